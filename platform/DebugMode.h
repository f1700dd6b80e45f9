// Whether the program runs with --debug: debugging aids (such as the table's
// counter line) are shown only then.
#pragma once

namespace platform {

bool debugMode();
void setDebugMode(bool on);

}  // namespace platform
