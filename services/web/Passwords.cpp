// The WebDAV password in the browser: there is no keyring, so it is kept as the
// desktop keeps it without one, in the data directory's private file, which lives in
// this browser's storage for the page's own origin.
#include "services/PasswordFile.h"
#include "services/Secrets.h"

namespace services {

bool storePassword(const std::string& url, const std::string& user, const std::string& password,
                   std::string* error) {
  return storePasswordInFile(url, user, password, error);
}

std::optional<std::string> lookupPassword(const std::string& url, const std::string& user) {
  return lookupPasswordInFile(url, user);
}

std::string passwordStoreName() { return "this browser's storage"; }

}  // namespace services
