// The three places behind makeBackupPlace, and what they share: failures, the
// record as a JSON document, and callbacks that never outlive their place.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "services/BackupPlace.h"
#include "services/Pump.h"

namespace services {

Failure makeFailure(Failure::Kind kind, std::string message, std::string report);
template <class T>
Result<T> failedWith(Failure f) {
  Result<T> r;
  r.failure = std::move(f);
  return r;
}
template <class T>
Result<T> succeeded(T value) {
  Result<T> r;
  r.value = std::move(value);
  return r;
}

// A record as one JSON object of strings (nullopt for text that is not UTF-8), and
// back (nullopt, with the reason in *why, for anything but an object of strings).
std::optional<std::string> recordToJson(const Record& record, std::string* why);
std::optional<Record> recordFromJson(const std::string& text, std::string* why);

// `text` with every occurrence of `secret` replaced, for reports that quote a server.
std::string withoutSecret(std::string text, const std::string& secret);

// Something a place holds while it lives; its callbacks check it before they run,
// so a reply arriving after the place was destroyed goes nowhere.
using AliveToken = std::shared_ptr<char>;
template <class F>
auto whileAlive(const AliveToken& alive, F f) {
  return [weak = std::weak_ptr<char>(alive), f = std::move(f)](auto&&... args) mutable {
    if (!weak.expired()) f(std::forward<decltype(args)>(args)...);
  };
}

// The failure of a data call made before any successful login.
Failure notLoggedIn();

// Delivers `f` to `done` on a later frame, unless the place is gone by then.
template <class T>
void failLater(const AliveToken& alive, std::function<void(Result<T>)> done, Failure f) {
  post(whileAlive(alive, [done = std::move(done), f = std::move(f)]() { done(failedWith<T>(f)); }));
}

// A place whose two logins both take the id as the player id (the folder, WebDAV).
class PlayerIdPlace : public BackupPlace {
 public:
  void loginWithAndroidDeviceId(const std::string& id,
                                std::function<void(Result<LoginReply>)> done) override {
    login(id, std::move(done));
  }
  void loginWithCustomId(const std::string& id,
                         std::function<void(Result<LoginReply>)> done) override {
    login(id, std::move(done));
  }

 protected:
  virtual void login(const std::string& id, std::function<void(Result<LoginReply>)> done) = 0;
};

// Sixteen random hex digits, for temporary names.
std::string randomSuffix();

std::unique_ptr<BackupPlace> makeFolderPlace(const std::string& folder);
std::unique_ptr<BackupPlace> makeWebDavPlace(const std::string& url, const std::string& user,
                                             const std::string& password);
std::unique_ptr<BackupPlace> makeHostedPlace(const std::string& titleId,
                                             const std::string& baseUrl);
// Fails every request with NotConfigured and `reason`.
std::unique_ptr<BackupPlace> makeUnusablePlace(BackupPlace::Kind kind, std::string where,
                                               std::string reason);

// The folder as the player reads it: $HOME shown as "~".
std::string shortenedHome(const std::string& path);

}  // namespace services
