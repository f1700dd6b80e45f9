#include "platform/DataDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Log.h"

namespace platform {

namespace {

std::string& currentDir() {
  static std::string dir;
  return dir;
}

// Creates `dir` and its missing parents, private to the user (0700). Existing
// directories keep their permissions.
bool makeDirectories(const std::string& dir) {
  if (dir.empty()) return false;
  std::string partial;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    std::size_t next = dir.find('/', pos + 1);
    partial = dir.substr(0, next);
    pos = next;
    if (partial.empty() || partial == "/" || partial.back() == '/') continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      logLine("data directory: cannot create " + partial + ": " + std::strerror(errno));
      return false;
    }
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    logLine("data directory: " + dir + " is not a directory");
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

void setDataDir(const std::string& dir) {
  currentDir() = withoutTrailingSlashes(dir.empty() ? defaultDataDir() : dir);
  makeDirectories(currentDir());
}

const std::string& dataDir() {
  if (currentDir().empty()) setDataDir(defaultDataDir());
  return currentDir();
}

std::string dataPath(const std::string& fileName) { return dataDir() + "/" + fileName; }

}  // namespace platform
