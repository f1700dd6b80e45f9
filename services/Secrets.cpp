// The WebDAV password: in the desktop's Secret Service through libsecret where a
// session bus runs, otherwise in "webdav-passwords.json" of the data directory
// (readable by its owner only, never through a symbolic link). libsecret is loaded
// only when a password is stored or looked up, and only when a session bus is
// there, so nothing waits on a missing bus or starts one.
#include "services/Secrets.h"

#include <dlfcn.h>
#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>

#include "platform/Log.h"
#include "services/PasswordFile.h"

namespace services {

namespace {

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
    if (ok) return storePasswordInFile(url, user, "", error);  // no second copy left behind
    keyringFailed() = true;
    platform::logLine("secrets: the desktop's keyring cannot be used (" + takeError(*api, e) +
                      "); the password goes to a private file");
  }
  return storePasswordInFile(url, user, password, error);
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
  return lookupPasswordInFile(url, user);
}

std::string passwordStoreName() { return secretApi() ? "the desktop's keyring" : "a private file"; }

}  // namespace services
