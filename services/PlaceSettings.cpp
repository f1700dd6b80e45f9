/*
 * Turns the player's stored settings into the backup place in use. Settings are loaded from the
 * preference store, checked, and handed to the maker for their kind; when the check fails, the
 * result is a place that fails its requests with the reason. One slot holds the current place: it
 * is filled from the preferences on first use and can be replaced from outside. A password is not
 * loaded with the settings but looked up when a WebDAV place is made.
 */
#include <cctype>

#include "platform/PreferenceStore.h"
#include "services/Places.h"
#include "services/Secrets.h"
#include "services/Url.h"

namespace services {

namespace {

// These texts are the stored form and must match the ones loadPlaceSettings() compares with, or a
// saved choice would not be recognised.
const char* kindName(BackupPlace::Kind k) {
  switch (k) {
    case BackupPlace::Kind::WebDav:
      return "WebDAV";
    case BackupPlace::Kind::Hosted:
      return "Hosted";
    case BackupPlace::Kind::Folder:
      break;
  }
  return "Folder";
}

// "~/x" as the player types it, with $HOME put in.
std::string expandHome(const std::string& path) {
  // Only the bare "~" and "~/" are expanded. "~other/x", or "~/x" without HOME, stays as typed,
  // and checkPlaceSettings() then refuses it for not beginning with a slash.
  if (path == "~" || path.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + path.substr(1);
  }
  return path;
}

// Accepts 1 to 32 letters and digits. The cast matters because isalnum() is undefined for negative
// char values.
bool isTitleId(const std::string& id) {
  if (id.empty() || id.size() > 32) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Null until backupPlace() or setBackupPlace() fills it.
std::unique_ptr<BackupPlace>& current() {
  static std::unique_ptr<BackupPlace> place;
  return place;
}

}  // namespace

PlaceSettings loadPlaceSettings(const platform::PreferenceStore& store) {
  PlaceSettings s;
  // Any text other than "WebDAV" and "Hosted" leaves the kind that PlaceSettings starts with.
  const std::string kind = store.getString("BackupPlace", "Folder");
  if (kind == "WebDAV")
    s.kind = BackupPlace::Kind::WebDav;
  else if (kind == "Hosted")
    s.kind = BackupPlace::Kind::Hosted;
  s.folder = store.getString("BackupFolder");
  s.webDavUrl = store.getString("BackupWebDavUrl");
  s.webDavUser = store.getString("BackupWebDavUser");
  s.titleId = store.getString("BackupHostedTitleId");
  s.hostedUrl = store.getString("BackupHostedUrl");
  return s;
}

// Since empty fields lose their key, a later load sees a cleared field just like one never set.
void storePlaceSettings(platform::PreferenceStore& store, const PlaceSettings& s) {
  store.setString("BackupPlace", kindName(s.kind));
  // Empty fields are removed rather than kept as empty texts.
  auto put = [&store](const char* key, const std::string& v) {
    if (v.empty())
      store.deleteKey(key);
    else
      store.setString(key, v);
  };
  put("BackupFolder", s.folder);
  put("BackupWebDavUrl", s.webDavUrl);
  put("BackupWebDavUser", s.webDavUser);
  put("BackupHostedTitleId", s.titleId);
  put("BackupHostedUrl", s.hostedUrl);
  store.flush();
}

std::string checkPlaceSettings(const PlaceSettings& s) {
  switch (s.kind) {
    case BackupPlace::Kind::Folder: {
      const std::string f = expandHome(s.folder);
      // The test looks at the expanded path, so "~/backups" passes when HOME is an absolute path.
      // An empty folder passes too and reaches makeFolderPlace() as an empty text.
      if (!f.empty() && f.front() != '/') return "The backup folder must be a full path";
      return "";
    }
    case BackupPlace::Kind::WebDav:
      return checkServerUrl(s.webDavUrl);
    case BackupPlace::Kind::Hosted:
      if (s.titleId.empty()) return "The back-end's title id is not set";
      if (!isTitleId(s.titleId)) return "The title id holds only letters and digits";
      // The hosted address is optional; only one that was entered has to pass the server check.
      return s.hostedUrl.empty() ? "" : checkServerUrl(s.hostedUrl);
  }
  return "";
}

// Never returns null: a failed check gives an unusable place that still shows the folder, host or
// title id it was meant for.
std::unique_ptr<BackupPlace> makeBackupPlace(const PlaceSettings& s) {
  const std::string why = checkPlaceSettings(s);
  switch (s.kind) {
    case BackupPlace::Kind::Folder: {
      const std::string f = expandHome(s.folder);
      if (!why.empty()) return makeUnusablePlace(s.kind, shortenedHome(f), why);
      return makeFolderPlace(f);
    }
    case BackupPlace::Kind::WebDav: {
      // The URL may be the very thing that failed the check, so the parse can be empty; the host
      // is then shown as an empty text.
      auto u = parseUrl(s.webDavUrl);
      if (!why.empty()) return makeUnusablePlace(s.kind, u ? u->host : "", why);
      // Without a user name no password is looked up, which leaves the keyring alone. A password
      // that is not found becomes an empty one.
      return makeWebDavPlace(s.webDavUrl, s.webDavUser,
                             s.webDavUser.empty()
                                 ? std::string()
                                 : lookupPassword(s.webDavUrl, s.webDavUser).value_or(""));
    }
    case BackupPlace::Kind::Hosted:
      if (!why.empty()) return makeUnusablePlace(s.kind, s.titleId, why);
      return makeHostedPlace(s.titleId, s.hostedUrl);
  }
  return makeFolderPlace("");
}

// The reference is valid only until the next setBackupPlace(), so callers should fetch it anew
// rather than keep it.
BackupPlace& backupPlace() {
  auto& p = current();
  if (!p) p = makeBackupPlace(loadPlaceSettings(platform::prefs()));
  return *p;
}

// Destroys the previous place, and with it the delivery of its pending callbacks. Passing null
// makes the next backupPlace() build one from the stored settings, which is how changed settings
// take effect.
void setBackupPlace(std::unique_ptr<BackupPlace> place) { current() = std::move(place); }

}  // namespace services
