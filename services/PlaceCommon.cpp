/*
 * Gives the backup places their common ground: failures, records as JSON text, masked reports,
 * temporary names, and a place for settings that cannot be used. The helpers are plain functions
 * that report a problem through their return value and an optional reason. The unusable place
 * answers each request with the reason it was built with, and does so through failLater(), so its
 * callers get their answer on a later frame.
 */
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>

#include "services/Places.h"

namespace services {

// The message is the short text for the player; the report carries the technical detail.
Failure makeFailure(Failure::Kind kind, std::string message, std::string report) {
  Failure f;
  f.kind = kind;
  f.message = std::move(message);
  f.report = std::move(report);
  return f;
}

Failure notLoggedIn() {
  return makeFailure(Failure::Kind::Refused, "Not logged in to the backup place",
                     "a request before a successful login");
}

std::optional<std::string> recordToJson(const Record& record, std::string* why) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : record) j[k] = v;
  // Text that is not UTF-8 cannot go into JSON as it is: refused, never altered.
  try {
    // The strict handler throws on invalid UTF-8, which is why the dump sits in a try block.
    return j.dump(1, ' ', false, nlohmann::json::error_handler_t::strict);
  } catch (const nlohmann::json::exception& e) {
    if (why) *why = e.what();
    return std::nullopt;
  }
}

// Checks in order that the text parses, that it is an object and that its values are strings; the
// reason names the first test that failed.
std::optional<Record> recordFromJson(const std::string& text, std::string* why) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (why) *why = "not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    if (why) *why = "not a JSON object";
    return std::nullopt;
  }
  Record r;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // One wrong value refuses the whole record: {"a": "1", "b": 2} yields nullopt and names "b",
    // rather than a record that silently lacks a key.
    if (!it.value().is_string()) {
      if (why) *why = "the value of \"" + it.key() + "\" is not a string";
      return std::nullopt;
    }
    r[it.key()] = it.value().get<std::string>();
  }
  return r;
}

std::string withoutSecret(std::string text, const std::string& secret) {
  // An empty text is found at every position, so the loop below would insert stars without end.
  if (secret.empty()) return text;
  // The search resumes behind the three stars just written. With the secret "*", "a*b" becomes
  // "a***b" and the search goes on at index 4; starting at the stars again would never end.
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
    text.replace(at, secret.size(), "***");
  return text;
}

std::string randomSuffix() {
  static std::mt19937_64 gen{std::random_device{}()};
  static const char* hex = "0123456789abcdef";
  std::string s;
  std::uint64_t v = gen();
  // Each digit takes the lowest four bits, so sixteen digits use up the 64-bit value, the last hex
  // digit coming first.
  for (int i = 0; i < 16; ++i, v >>= 4) s.push_back(hex[v & 15]);
  return s;
}

// With HOME=/home/me/, "/home/me/x" becomes "~/x", while "/home/merge" stays as it is because the
// character after the home path must be a slash.
std::string shortenedHome(const std::string& path) {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return path;
  std::string h = home;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  if (path == h) return "~";
  if (path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
    return "~" + path.substr(h.size());
  return path;
}

namespace {

// Lets callers hold a working object even when the settings are wrong, so they need no null check
// and learn the reason from their first request.
class UnusablePlace : public BackupPlace {
 public:
  UnusablePlace(Kind kind, std::string where, std::string reason)
      : kind_(kind), where_(std::move(where)), reason_(std::move(reason)) {}
  Kind kind() const override { return kind_; }
  std::string where() const override { return where_; }
  void loginWithAndroidDeviceId(const std::string&,
                                std::function<void(Result<LoginReply>)> done) override {
    fail(std::move(done));
  }
  void loginWithCustomId(const std::string&,
                         std::function<void(Result<LoginReply>)> done) override {
    fail(std::move(done));
  }
  void getUserData(std::function<void(Result<RecordReply>)> done) override {
    fail(std::move(done));
  }
  void updateUserData(const Record&, std::function<void(Result<bool>)> done) override {
    fail(std::move(done));
  }

 private:
  template <class T>
  void fail(std::function<void(Result<T>)> done) {
    // The callback is queued, never run inside the request, and is dropped if this place is
    // destroyed first.
    failLater(alive_, std::move(done),
              makeFailure(Failure::Kind::NotConfigured, reason_,
                          "the backup place is not set up: " + reason_));
  }

  Kind kind_;
  std::string where_, reason_;
  // The place holds the strong reference and queued callbacks a weak one, so destroying the place
  // silences them.
  AliveToken alive_ = std::make_shared<char>();
};

}  // namespace

std::unique_ptr<BackupPlace> makeUnusablePlace(BackupPlace::Kind kind, std::string where,
                                               std::string reason) {
  return std::make_unique<UnusablePlace>(kind, std::move(where), std::move(reason));
}

}  // namespace services
