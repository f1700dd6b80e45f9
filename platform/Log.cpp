/*
 * Writes each message to standard error as one line and passes kept lines and emptying events to
 * registered listeners. The listener list holds plain pointers and owns none of them.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

namespace {

std::vector<LogListener*>& listeners() {
  static std::vector<LogListener*> all;
  return all;
}

// Calls `hear` on every listener; one removed by an earlier one's call is skipped.
template <typename Hear>
void tellListeners(Hear hear) {
  // A listener may add or remove listeners while it is called, which could invalidate iterators
  // into the live list, so the loop runs over a copy. One added meanwhile first hears the next
  // event.
  const std::vector<LogListener*> now = listeners();
  for (LogListener* l : now) {
    const auto& live = listeners();
    if (std::find(live.begin(), live.end(), l) != live.end()) hear(*l);
  }
}

}  // namespace

void logLine(std::string_view message) {
  std::string line;
  line.reserve(message.size() + 1);
  for (char c : message) line.push_back(c == '\n' || c == '\r' ? ' ' : c);
  line.push_back('\n');
  // The line and its break go out in one call.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void addLogListener(LogListener& listener) {
  auto& all = listeners();
  if (std::find(all.begin(), all.end(), &listener) == all.end()) all.push_back(&listener);
}

void removeLogListener(LogListener& listener) { std::erase(listeners(), &listener); }

void logKeptLine(std::string_view message) {
  logLine(message);
  tellListeners([message](LogListener& l) { l.onKeptLine(message); });
}

void logEmptied() {
  tellListeners([](LogListener& l) { l.onLogEmptied(); });
}

}  // namespace platform
