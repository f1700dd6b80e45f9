// The files of the application's data directory: the game's log "log.txt" and the
// check for a file's presence.
#pragma once

#include <string>

namespace Utilities {

// Appends one line to "log.txt" (kept to about 1 MiB across runs, the oldest half
// dropped first) and writes it to standard error. A line the file keeps is heard by
// the log's listeners (platform/Log.h), such as a log panel. False when the file could
// not be written; the reason is then written to standard error.
bool WriteLog(const std::string& debugLine);
// Deletes "log.txt"; the log's listeners hear that it is empty.
void EmptyLog();
// True when a regular file of that plain name lies directly in the data directory.
bool CheckFile(const std::string& filename);

}  // namespace Utilities
