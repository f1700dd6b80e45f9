// The program's log. Every line is written by logLine to standard error, the phone's
// system log (never to standard output, which belongs to the automation driver's
// answers). The lines of the game's own log, which the data directory's log file
// keeps, are also handed to the listeners, such as a log panel on the screen.
#pragma once

#include <string_view>

namespace platform {

// One line per message, written at once, so that lines from different sources (and
// threads) neither break nor interleave; a line break in the message is written as a
// space.
void logLine(std::string_view message);

// Hears the game's log: each line kept in it, and the log being emptied. Listeners
// are added, called and removed on the main thread, in the order they were added.
class LogListener {
 public:
  virtual void onKeptLine(std::string_view message) = 0;
  virtual void onLogEmptied() = 0;

 protected:
  ~LogListener() = default;
};

// A listener is added once (adding it again changes nothing) and must be removed
// before it is destroyed; removing one that is not added changes nothing.
void addLogListener(LogListener& listener);
void removeLogListener(LogListener& listener);

// A line kept in the game's log: written as logLine writes it, then heard by every
// listener.
void logKeptLine(std::string_view message);
// The game's log was emptied: every listener hears it.
void logEmptied();

}  // namespace platform
