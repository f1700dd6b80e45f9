// The application's private data directory: per user by default, overridable
// with --data-dir. Created on first use, readable by the owner only.
#pragma once

#include <string>

namespace platform {

// $XDG_DATA_HOME/tenslots, else $HOME/.local/share/tenslots, else ./tenslots-data.
std::string defaultDataDir();
// Creates it when missing (each directory made here is 0700); false, with the reason
// in *error and on the log, when it cannot be created or is not a directory.
bool setDataDir(const std::string& dir, std::string* error = nullptr);
const std::string& dataDir();
// dataDir() + "/" + fileName.
std::string dataPath(const std::string& fileName);

// Opens a file of the data directory with `flags` (access mode plus O_CREAT, O_APPEND,
// O_TRUNC, O_EXCL as needed), never through a symbolic link and never anything but a
// regular file; a file created, or found readable by others, is left readable by the
// owner only (0600) whatever the umask or the directory's defaults. -1, with the
// reason in `error`, when it cannot be opened.
int openPrivateFile(const std::string& path, int flags, std::string& error);

// One copy of the game per data directory: an exclusive lock on "tenslots.lock" in it,
// held while this object lives and released by the system when the process ends,
// however it ends, so a killed game leaves no stale lock.
class DataDirLock {
 public:
  enum class Result { Taken, HeldElsewhere, Failed };

  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // HeldElsewhere when another process (or another lock object) holds it; Failed, with
  // the reason in `error`, when the lock file cannot be opened.
  Result take(const std::string& dir, std::string& error);

 private:
  int fd_ = -1;
};

}  // namespace platform
