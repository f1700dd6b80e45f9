// The log and file checks in the application's data directory, and the optional
// on-screen log panel "DebugWindow".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Widgets.h"
#include "platform/DataDir.h"
#include "platform/Log.h"
#include "scores/Utilities.h"

namespace Utilities {

namespace {

const char* const kLogFile = "log.txt";

engine::Object* DebugPanel() {
  engine::Engine* e = engine::Engine::instanceOrNull();
  if (e == nullptr || e->activeScene() == nullptr) return nullptr;
  return e->activeScene()->findObject("DebugWindow");
}

// Appends `bytes` to the file, opened and closed within the call. False with the
// reason in `error` when any part failed.
bool AppendToFile(const std::string& path, const std::string& bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::strerror(errno);
      ok = false;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  if (::close(fd) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace

bool WriteLog(const std::string& debugLine) {
  std::string error;
  const bool written = AppendToFile(platform::dataPath(kLogFile), debugLine + "\n", error);
  engine::consoleLog(debugLine);
  if (!written) {
    platform::logLine("log: cannot write " + platform::dataPath(kLogFile) + ": " + error);
    return false;
  }
  if (engine::Object* panel = DebugPanel()) {
    if (auto* text = panel->getComponentInChildren<engine::Text>())
      text->setText(debugLine + "\n" + text->text());
    panel->bringToFront();
  }
  return true;
}

void EmptyLog() {
  const std::string path = platform::dataPath(kLogFile);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    platform::logLine("log: cannot delete " + path + ": " + std::strerror(errno));
  if (engine::Object* panel = DebugPanel()) {
    if (auto* text = panel->getComponentInChildren<engine::Text>()) text->setText("");
  }
}

bool CheckFile(const std::string& filename) {
  // Only plain names: nothing that could reach outside the data directory.
  if (filename.empty() || filename.find('/') != std::string::npos ||
      filename.find("..") != std::string::npos || filename.find('\0') != std::string::npos)
    return false;
  struct stat st {};
  return ::stat(platform::dataPath(filename).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace Utilities
