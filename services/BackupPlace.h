// Where a player's score backup lives: one asynchronous interface over the backup
// folder, a WebDAV server and the hosted back-end. Every callback runs on the frame
// loop's thread, never inside the call that started the request, and never after
// the place has been destroyed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class PreferenceStore;
}

namespace services {

// What went wrong with a request.
struct Failure {
  enum class Kind {
    Unreachable,    // no connection, a timeout, a folder that cannot be written
    Refused,        // the server refused the login or the password
    TooLarge,       // more than the place takes (checked before sending), or a reply over 4 MB
    BadReply,       // a reply that is not what the protocol says
    NotConfigured,  // the place lacks a setting (no title id, no URL)
    Other
  };
  Kind kind = Kind::Other;
  std::string message;  // one short line for the player ("The backup place cannot be reached")
  std::string report;   // the whole error report, for the log; never a password or ticket
};

// A value or the reason there is none.
template <class T>
struct Result {
  std::optional<T> value;
  Failure failure;  // meaningful when !value
  bool ok() const { return value.has_value(); }
};

// A player's record: text keys to text values.
using Record = std::map<std::string, std::string>;

struct LoginReply {
  std::string playerId;       // the key of the player's record
  std::string sessionTicket;  // a secret: never logged, shown or stored
};

// The reply to a read of the record: nullopt when the reply carries no data map at
// all (an empty map is a record without keys).
using RecordReply = std::optional<Record>;

class BackupPlace {
 public:
  enum class Kind { Folder, WebDav, Hosted };

  virtual ~BackupPlace() = default;
  virtual Kind kind() const = 0;
  // Where the backups go, for the Settings screen: the folder ("~/Sync/tenslots"),
  // the server's host ("cloud.example.org") or the hosted title id.
  virtual std::string where() const = 0;

  // Logs in; a first login creates the player. The folder and WebDAV places take the
  // id as the player id. The hosted one sends LoginWithAndroidDeviceID or
  // LoginWithCustomID.
  virtual void loginWithAndroidDeviceId(const std::string& androidId,
                                        std::function<void(Result<LoginReply>)> done) = 0;
  virtual void loginWithCustomId(const std::string& customId,
                                 std::function<void(Result<LoginReply>)> done) = 0;
  // The record of the latest successful login (Refused/NotConfigured before any).
  virtual void getUserData(std::function<void(Result<RecordReply>)> done) = 0;
  // Sets the given keys in that record and leaves its other keys alone.
  virtual void updateUserData(const Record& set, std::function<void(Result<bool>)> done) = 0;
};

// The player's choice of place, as kept in the preference store.
struct PlaceSettings {
  BackupPlace::Kind kind = BackupPlace::Kind::Folder;
  std::string folder;                 // empty: <data dir>/backup
  std::string webDavUrl, webDavUser;  // the password lives in the secret store
  std::string titleId;                // the hosted back-end's title
  std::string hostedUrl;              // empty: https://{titleId}.playfabapi.com
};

// Preference keys: "BackupPlace" ("Folder", "WebDAV", "Hosted"), "BackupFolder",
// "BackupWebDavUrl", "BackupWebDavUser", "BackupHostedTitleId", "BackupHostedUrl".
PlaceSettings loadPlaceSettings(const platform::PreferenceStore& store);
void storePlaceSettings(platform::PreferenceStore& store, const PlaceSettings& settings);
// Empty when the settings can be used; else why not, in a short line ("Plain http is
// accepted only to a loopback address").
std::string checkPlaceSettings(const PlaceSettings& settings);

// A place for the settings (never nullptr: a place whose settings cannot be used
// fails every request with NotConfigured and the reason).
std::unique_ptr<BackupPlace> makeBackupPlace(const PlaceSettings& settings);

// The process-wide place the launcher uses. Until one is set, the folder place of
// the stored settings is made on first use; tests install a scripted one.
BackupPlace& backupPlace();
void setBackupPlace(std::unique_ptr<BackupPlace> place);  // nullptr: made again from the store

}  // namespace services
