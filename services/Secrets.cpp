// The WebDAV password: in the desktop's Secret Service through libsecret where a
// session bus runs, otherwise in "webdav-passwords.json" of the data directory
// (readable by its owner only, never through a symbolic link). libsecret is loaded
// only when a password is stored or looked up, and only when a session bus is
// there, so nothing waits on a missing bus or starts one.
#include "services/Secrets.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/DataDir.h"
#include "platform/Log.h"
#include "services/Places.h"

namespace services {

namespace {

constexpr const char* kFile = "webdav-passwords.json";

struct SecretApi {
  gboolean (*store)(const SecretSchema*, const gchar*, const gchar*, const gchar*, GCancellable*,
                    GError**, ...);
  gchar* (*lookup)(const SecretSchema*, GCancellable*, GError**, ...);
  gboolean (*clear)(const SecretSchema*, GCancellable*, GError**, ...);
  void (*free)(gchar*);
  void (*errorFree)(GError*);
};

bool sessionBus() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (!run || !*run) return false;
  struct stat st {};
  return ::stat((std::string(run) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Set once the keyring has failed in this process (a bus without a Secret Service):
// the passwords go to the file from then on.
bool& keyringFailed() {
  static bool failed = false;
  return failed;
}

const SecretApi* secretApi() {
  if (keyringFailed() || !sessionBus()) return nullptr;
  static std::once_flag once;
  static SecretApi* api = nullptr;
  std::call_once(once, [] {
    void* lib = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    SecretApi a{};
    a.store = reinterpret_cast<decltype(a.store)>(::dlsym(lib, "secret_password_store_sync"));
    a.lookup = reinterpret_cast<decltype(a.lookup)>(::dlsym(lib, "secret_password_lookup_sync"));
    a.clear = reinterpret_cast<decltype(a.clear)>(::dlsym(lib, "secret_password_clear_sync"));
    a.free = reinterpret_cast<decltype(a.free)>(::dlsym(lib, "secret_password_free"));
    a.errorFree = reinterpret_cast<decltype(a.errorFree)>(::dlsym(lib, "g_error_free"));
    if (a.store && a.lookup && a.clear && a.free && a.errorFree) api = new SecretApi(a);
  });
  return api;
}

const SecretSchema* schema() {
  static const SecretSchema s = [] {
    SecretSchema x{};
    x.name = "org.tenslots.WebDavPassword";
    x.flags = SECRET_SCHEMA_NONE;
    x.attributes[0].name = "url";
    x.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    x.attributes[1].name = "user";
    x.attributes[1].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    return x;
  }();
  return &s;
}

std::string takeError(const SecretApi& api, GError* e) {
  std::string why = e && e->message ? e->message : "unknown error";
  if (e) api.errorFree(e);
  return why;
}

// The file's entries: {"<url>": {"<user>": "<password>"}}.
nlohmann::json readFile() {
  std::string why;
  const int fd = platform::openPrivateFile(platform::dataPath(kFile), O_RDONLY, why);
  if (fd < 0) return nlohmann::json::object();
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0 && text.size() < (1u << 20))
    text.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    platform::logLine(std::string("secrets: ") + kFile + " is damaged; it is written anew");
    return nlohmann::json::object();
  }
  return j;
}

bool writeFile(const nlohmann::json& j, std::string* error) {
  const std::string path = platform::dataPath(kFile);
  const std::string tmp = path + ".tmp-" + randomSuffix();
  std::string why;
  const int fd = platform::openPrivateFile(tmp, O_WRONLY | O_CREAT | O_EXCL, why);
  if (fd < 0) {
    if (error) *error = "cannot create " + tmp + ": " + why;
    return false;
  }
  const std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // The rename replaces a symbolic link in the file's place, never what it points to.
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool storeInFile(const std::string& url, const std::string& user, const std::string& password,
                 std::string* error) {
  nlohmann::json j = readFile();
  if (password.empty()) {
    if (!j.contains(url) || !j[url].is_object() || !j[url].contains(user)) return true;
    j[url].erase(user);
    if (j[url].empty()) j.erase(url);
  } else {
    if (!j.contains(url) || !j[url].is_object()) j[url] = nlohmann::json::object();
    j[url][user] = password;
  }
  return writeFile(j, error);
}

std::optional<std::string> lookupInFile(const std::string& url, const std::string& user) {
  nlohmann::json j = readFile();
  if (!j.contains(url) || !j[url].is_object() || !j[url].contains(user) ||
      !j[url][user].is_string())
    return std::nullopt;
  return j[url][user].get<std::string>();
}

}  // namespace

bool storePassword(const std::string& url, const std::string& user, const std::string& password,
                   std::string* error) {
  if (const SecretApi* api = secretApi()) {
    GError* e = nullptr;
    bool ok;
    if (password.empty()) {
      api->clear(schema(), nullptr, &e, "url", url.c_str(), "user", user.c_str(), nullptr);
      ok = e == nullptr;
    } else {
      const std::string label = "Ten Slots backup password for " + user;
      ok = api->store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                      &e, "url", url.c_str(), "user", user.c_str(), nullptr);
    }
    if (ok) return storeInFile(url, user, "", error);  // no second copy left behind
    keyringFailed() = true;
    platform::logLine("secrets: the desktop's keyring cannot be used (" + takeError(*api, e) +
                      "); the password goes to a private file");
  }
  return storeInFile(url, user, password, error);
}

std::optional<std::string> lookupPassword(const std::string& url, const std::string& user) {
  if (const SecretApi* api = secretApi()) {
    GError* e = nullptr;
    gchar* found =
        api->lookup(schema(), nullptr, &e, "url", url.c_str(), "user", user.c_str(), nullptr);
    if (found) {
      std::string pw = found;
      api->free(found);
      return pw;
    }
    if (e) {
      keyringFailed() = true;
      platform::logLine("secrets: the desktop's keyring cannot be read (" + takeError(*api, e) +
                        "); passwords are kept in a private file");
    }
  }
  return lookupInFile(url, user);
}

std::string passwordStoreName() { return secretApi() ? "the desktop's keyring" : "a private file"; }

}  // namespace services
