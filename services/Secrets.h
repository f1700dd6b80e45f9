// The WebDAV password: in the desktop's Secret Service where one runs, otherwise in
// a file of the data directory readable by its owner only. Never in the preference
// store, the log or an automation answer.
#pragma once

#include <optional>
#include <string>

namespace services {

// Stores (or, for an empty password, forgets) the password of `user` at `url`;
// false, with the reason in *error, when it could not be stored.
bool storePassword(const std::string& url, const std::string& user, const std::string& password,
                   std::string* error = nullptr);
std::optional<std::string> lookupPassword(const std::string& url, const std::string& user);
// Where passwords go on this machine now: "the desktop's keyring" or "a private file".
std::string passwordStoreName();

}  // namespace services
