/*
 * Derives two stable ids from one machine id: the id text is found in a system file or made and
 * kept by the game, then hashed behind a different salt for each. Empty text means "no id" at
 * every step and is passed up to the caller.
 */
#include "services/DeviceId.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/DataDir.h"
#include "platform/Log.h"

namespace services {

namespace {

std::string& machineIdPath() {
  static std::string path;
  return path;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A file that is missing or cannot be opened gives empty text, the same as a blank one.
std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return trimmed(ss.str());
}

// A machine without a machine id (some containers and minimal systems) gets one of
// the game's own: random, made once and kept in the data directory, so that its
// backups keep one player id from run to run.
std::string ownMachineId() {
  if (platform::dataDir().empty()) return "";
  const std::string path = platform::dataPath("device-id");
  std::string error;
  int fd = platform::openPrivateFile(path, O_RDONLY, error);
  if (fd >= 0) {
    char buf[64] = {};
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    const std::string id = trimmed(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0));
    // Only the form written below is accepted, 32 lowercase hex digits. Anything else, such as a
    // file cut short after 10, is replaced by a new id.
    if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
  }
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    // High half first: the byte 0xa7 becomes "a7", so 16 bytes give 32 digits.
    id.push_back(hex[b >> 4]);
    id.push_back(hex[b & 15]);
  }
  fd = platform::openPrivateFile(path, O_WRONLY | O_CREAT | O_TRUNC, error);
  if (fd < 0) {
    platform::logLine("device id: cannot keep the game's own machine id: " + error);
    return "";
  }
  const std::string line = id + "\n";
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                       ::fsync(fd) == 0;
  ::close(fd);
  // An id that did not reach the disk is not used, since the next run would make another and look
  // for its backups under a different player id.
  return written ? id : "";
}

std::string machineId() {
  // When a path is set, the system files are not consulted; an empty result goes straight to the
  // game's own id.
  if (!machineIdPath().empty()) {
    std::string id = fileText(machineIdPath());
    return id.empty() ? ownMachineId() : id;
  }
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    if (std::string id = fileText(path); !id.empty()) return id;
  return ownMachineId();
}

std::string saltedHash(const char* salt) {
  const std::string id = machineId();
  if (id.empty()) return "";
  const std::string input = std::string(salt) + id;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &len, EVP_sha256(), nullptr) != 1) return "";
  static const char* hex = "0123456789abcdef";
  std::string out;
  // SHA-256 gives 32 bytes, so the id is 64 hex digits.
  for (unsigned int i = 0; i < len; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

bool& hasAndroidId() {
  static bool has = false;
  return has;
}

}  // namespace

namespace {

// The ids do not change while the program runs: each is hashed once (the sign-in
// asks for it every 5 seconds). An empty id is asked again.
const std::string& cachedHash(std::string& cache, const char* salt) {
  if (cache.empty()) cache = saltedHash(salt);
  return cache;
}
std::string cachedAndroidId, cachedDeviceUniqueId;

}  // namespace

// The salt is part of the hashed input: changing its text changes the id, and records kept under
// the old one would no longer be found.
std::string androidId() { return cachedHash(cachedAndroidId, "tenslots/android-id/1:"); }
std::string deviceUniqueId() {
  return cachedHash(cachedDeviceUniqueId, "tenslots/device-unique-id/1:");
}
bool platformHasAndroidId() { return hasAndroidId(); }
void setPlatformHasAndroidIdForTests(bool has) { hasAndroidId() = has; }
void setMachineIdPathForTests(const std::string& path) {
  // Both caches must be emptied with the path, or ids hashed from the earlier machine id would
  // still be returned.
  machineIdPath() = path;
  cachedAndroidId.clear();
  cachedDeviceUniqueId.clear();
}

}  // namespace services
