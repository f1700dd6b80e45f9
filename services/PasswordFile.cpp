// The passwords' file: "webdav-passwords.json" in the data directory, readable by its
// owner only and never written through a symbolic link (a new file renamed over it).
#include "services/PasswordFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/DataDir.h"
#include "platform/Log.h"
#include "services/Places.h"

namespace services {

namespace {

// The name is relative to the data directory; readFile() and writeFile() both resolve it through
// platform::dataPath, so they mean the same file.
constexpr const char* kFile = "webdav-passwords.json";

// The file's entries: {"<url>": {"<user>": "<password>"}}.
nlohmann::json readFile() {
  std::string why;
  const int fd = platform::openPrivateFile(platform::dataPath(kFile), O_RDONLY, why);
  // A file that cannot be opened counts as one without passwords, so the first store starts from
  // an empty object.
  if (fd < 0) return nlohmann::json::object();
  std::string text;
  char buf[4096];
  ssize_t n;
  // The size test bounds what is held in memory: no further block is added once 1 MiB has been
  // read.
  while ((n = ::read(fd, buf, sizeof buf)) > 0 && text.size() < (1u << 20))
    text.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  // With exceptions turned off, text that does not parse comes back as a discarded value, which
  // the next test catches.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    platform::logLine(std::string("secrets: ") + kFile + " is damaged; it is written anew");
    return nlohmann::json::object();
  }
  return j;
}

// Writes the whole document to a new file beside the old one and renames it, so a failed write
// leaves the old passwords in place.
bool writeFile(const nlohmann::json& j, std::string* error) {
  const std::string path = platform::dataPath(kFile);
  const std::string tmp = path + ".tmp-" + randomSuffix();
  std::string why;
  // O_EXCL makes the call fail if the temporary name already exists, so nothing that is already
  // there gets opened.
  const int fd = platform::openPrivateFile(tmp, O_WRONLY | O_CREAT | O_EXCL, why);
  if (fd < 0) {
    if (error) *error = "cannot create " + tmp + ": " + why;
    return false;
  }
  const std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            ::fsync(fd) == 0;
  // close() stands first so that the descriptor is released even after a failed write; its own
  // error counts as well.
  ok = ::close(fd) == 0 && ok;
  // The rename replaces a symbolic link in the file's place, never what it points to.
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool storePasswordInFile(const std::string& url, const std::string& user,
                         const std::string& password, std::string* error) {
  nlohmann::json j = readFile();
  if (password.empty()) {
    // Forgetting an unknown password succeeds without touching the disk.
    if (!j.contains(url) || !j[url].is_object() || !j[url].contains(user)) return true;
    j[url].erase(user);
    // A URL goes with its last user, so no empty objects pile up.
    if (j[url].empty()) j.erase(url);
  } else {
    if (!j.contains(url) || !j[url].is_object()) j[url] = nlohmann::json::object();
    j[url][user] = password;
  }
  return writeFile(j, error);
}

std::optional<std::string> lookupPasswordInFile(const std::string& url, const std::string& user) {
  nlohmann::json j = readFile();
  // These tests must precede the read: operator[] on a non-const object would insert a null for a
  // missing key.
  if (!j.contains(url) || !j[url].is_object() || !j[url].contains(user) ||
      !j[url][user].is_string())
    return std::nullopt;
  return j[url][user].get<std::string>();
}

}  // namespace services
