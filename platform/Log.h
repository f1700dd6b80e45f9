// Platform log line to standard error (the phone's system log).
#pragma once

#include <string_view>

namespace platform {

void logLine(std::string_view message);

}  // namespace platform
