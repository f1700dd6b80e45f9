#include "services/DeviceId.h"

#include <openssl/evp.h>

#include <fstream>
#include <sstream>

namespace services {

namespace {

std::string& machineIdPath() {
  static std::string path;
  return path;
}

std::string machineId() {
  std::ifstream in(machineIdPath().empty() ? "/etc/machine-id" : machineIdPath());
  std::stringstream ss;
  ss << in.rdbuf();
  std::string id = ss.str();
  const auto first = id.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = id.find_last_not_of(" \t\r\n");
  return id.substr(first, last - first + 1);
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

std::string androidId() { return saltedHash("tenslots/android-id/1:"); }
std::string deviceUniqueId() { return saltedHash("tenslots/device-unique-id/1:"); }
bool platformHasAndroidId() { return hasAndroidId(); }
void setPlatformHasAndroidIdForTests(bool has) { hasAndroidId() = has; }
void setMachineIdPathForTests(const std::string& path) { machineIdPath() = path; }

}  // namespace services
