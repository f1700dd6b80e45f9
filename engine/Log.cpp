#include "engine/Log.h"

#include <cstdio>
#include <string>

namespace engine {

void consoleLog(std::string_view message) {
  // One write per line, so lines from different threads do not interleave.
  std::string line(message);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace engine
