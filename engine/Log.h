// The engine's console: messages go to standard error, never to standard output
// (which belongs to the automation driver's answers).
#pragma once

#include <string_view>

namespace engine {

void consoleLog(std::string_view message);

}  // namespace engine
