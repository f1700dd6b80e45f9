#include "platform/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Page.h"
#endif

namespace platform {

namespace {

constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateDir = 0700;

std::string& currentDir() {
  static std::string dir;
  return dir;
}

// Creates `dir` and its missing parents, private to the user (0700 even under a
// umask that would take the owner's bits). Existing directories keep their permissions.
bool makeDirectories(const std::string& dir, std::string& error) {
  if (dir.empty()) {
    error = "no directory given";
    return false;
  }
  std::string partial;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    std::size_t next = dir.find('/', pos + 1);
    partial = dir.substr(0, next);
    pos = next;
    if (partial.empty() || partial == "/" || partial.back() == '/') continue;
    if (::mkdir(partial.c_str(), kPrivateDir) == 0) {
      ::chmod(partial.c_str(), kPrivateDir);
    } else if (errno != EEXIST) {
      error = "cannot create " + partial + ": " + std::strerror(errno);
      return false;
    }
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = dir + " is not a directory";
    return false;
  }
  return true;
}

std::string withoutTrailingSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

std::string defaultDataDir() {
  // XDG: a relative $XDG_DATA_HOME is invalid and ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return withoutTrailingSlashes(xdg) + "/tenslots";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0')
    return withoutTrailingSlashes(home) + "/.local/share/tenslots";
  return "./tenslots-data";
}

bool setDataDir(const std::string& dir, std::string* error) {
  currentDir() = withoutTrailingSlashes(dir.empty() ? defaultDataDir() : dir);
  std::string why;
  if (makeDirectories(currentDir(), why)) return true;
  logLine("data directory: " + why);
  if (error != nullptr) *error = why;
  return false;
}

const std::string& dataDir() {
  if (currentDir().empty()) setDataDir(defaultDataDir());
  return currentDir();
}

std::string dataPath(const std::string& fileName) { return dataDir() + "/" + fileName; }

int openPrivateFile(const std::string& path, int flags, std::string& error) {
  // O_NONBLOCK: a FIFO in the file's place must not hang the game on open.
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, kPrivateFile);
  if (fd < 0) {
    error = errno == ELOOP ? std::string("it is a symbolic link") : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "it is not a regular file";
    ::close(fd);
    return -1;
  }
  if ((st.st_mode & 07777) != kPrivateFile && st.st_uid == ::geteuid() &&
      ::fchmod(fd, kPrivateFile) != 0)
    logLine("data directory: cannot make " + path + " private: " + std::strerror(errno));
  // Back to blocking writes: a full disk must fail a write, not make it short.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

DataDirLock::Result DataDirLock::take(const std::string& dir, std::string& error) {
  if (fd_ >= 0) return Result::Taken;
#ifdef __EMSCRIPTEN__
  // In the browser every tab has a file system of its own: the claim is the page's,
  // taken before the game starts and held while the tab lives.
  if (!web::tabHoldsClaim()) return Result::HeldElsewhere;
#endif
  const std::string path = withoutTrailingSlashes(dir) + "/tenslots.lock";
  std::string why;
  const int fd = openPrivateFile(path, O_RDWR | O_CREAT, why);
  if (fd < 0) {
    error = "cannot open " + path + ": " + why;
    return Result::Failed;
  }
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::HeldElsewhere;
    error = "cannot lock " + path + ": " + std::strerror(err);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Taken;
}

}  // namespace platform
