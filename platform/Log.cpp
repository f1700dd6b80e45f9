#include "platform/Log.h"

#include <cstdio>
#include <string>

namespace platform {

void logLine(std::string_view message) {
  // One line per message, written at once, so that lines from different sources
  // neither break nor interleave.
  std::string line;
  line.reserve(message.size() + 1);
  for (char c : message) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform
