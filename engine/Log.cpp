/*
 * Passes each message straight to the platform's log, unchanged.
 */
#include "engine/Log.h"

#include "platform/Log.h"

namespace engine {

void consoleLog(std::string_view message) { platform::logLine(message); }

}  // namespace engine
