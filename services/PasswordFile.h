// The file that keeps the WebDAV passwords where no keyring does: the desktop
// without a Secret Service, and the browser (the data directory it keeps).
#pragma once

#include <optional>
#include <string>

namespace services {

// Stores (an empty password: forgets) the password of `user` at `url`; false, with
// the reason in *error, when the file could not be written.
bool storePasswordInFile(const std::string& url, const std::string& user,
                         const std::string& password, std::string* error);
std::optional<std::string> lookupPasswordInFile(const std::string& url, const std::string& user);

}  // namespace services
