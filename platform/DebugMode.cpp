/*
 * Holds one process-wide flag, off until setDebugMode turns it on.
 */
#include "platform/DebugMode.h"

namespace platform {

namespace {
bool gDebugMode = false;
}

bool debugMode() { return gDebugMode; }
void setDebugMode(bool on) { gDebugMode = on; }

}  // namespace platform
