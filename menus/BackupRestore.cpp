// The score history's backup to the backup place, its restore and its clearing.
// The payload is a text of records "key%value&"; names cannot hold "%" or "&" (the
// name entry and the command line refuse them), so nothing is escaped.
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Object.h"
#include "engine/Widgets.h"
#include "menus/Launcher.h"
#include "platform/DateText.h"
#include "platform/PreferenceStore.h"
#include "scores/DataFiles.h"
#include "scores/ScoreStore.h"
#include "services/BackupPlace.h"

namespace {

using Value = platform::PreferenceStore::Value;

constexpr const char* kSaveDateTimeKey = "QVX - Save Date Time";
constexpr const char* kGameStatsKey = "QVX - Game Stats";

// The per-player and per-pairing keys of the history; the first four hold integers.
constexpr const char* kEntryPrefixes[] = {"Score-", "IScore-",  "Loss-",
                                          "ILoss-", "LastWin-", "ILastWin-"};
constexpr std::size_t kIntPrefixes = 4;
constexpr const char* kListKeys[] = {"GuestList", "HostList", "RemoteList", "OfflineMatches",
                                     "OnlineMatches"};

// A restore logs at most this many skipped records one by one, then their count.
constexpr int kSkipLinesLogged = 10;

platform::PreferenceStore& store() { return platform::prefs(); }

// Every player and every ordered pairing of the history: each pairing of the two
// match lists gives its first name, its second name and itself, first occurrence
// kept.
std::vector<std::string> EntryList() {
  const std::string matches =
      store().getString("OfflineMatches") + "|" + store().getString("OnlineMatches");
  std::vector<std::string> entries;
  std::unordered_set<std::string> seen;
  auto add = [&](std::string e) {
    if (seen.insert(e).second) entries.push_back(std::move(e));
  };
  for (const std::string& pairing : Utilities::SplitList(matches)) {
    const std::size_t tilde = pairing.find('~');
    add(pairing.substr(0, tilde));
    // The second piece ends at a further "~", as a split keeping empty pieces gives.
    if (tilde == std::string::npos) {
      add(pairing);
      continue;
    }
    const std::size_t next = pairing.find('~', tilde + 1);
    add(pairing.substr(tilde + 1,
                       next == std::string::npos ? std::string::npos : next - tilde - 1));
    add(pairing);
  }
  return entries;
}

// The text a record holds, shortened for the log.
std::string Shown(const std::string& text) {
  constexpr std::size_t kMax = 60;
  if (text.size() <= kMax) return text;
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

// A date text as the prompts show it: the moment in today's culture when it reads
// as one, else as it was stored (another culture's form), without control characters.
std::string ShownDate(const std::optional<std::string>& stored) {
  if (!stored) return "An Unknown Date";
  if (auto when = platform::parseFullDateTime(*stored)) return platform::formatFullDateTime(*when);
  std::string clean;
  for (char c : *stored)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
  return clean.empty() ? "An Unknown Date" : Shown(clean);
}

// What a read of the record found: the date to show when a backup is there. A
// backup is there when the record holds score history ("QVX - Game Stats", even
// empty: a backup of a cleared history); its date is shown as well as it can be.
std::optional<std::string> ReadBackupRecord(Launcher& l, const services::Record& record) {
  std::optional<std::string> date;
  if (auto it = record.find(kSaveDateTimeKey); it != record.end()) date = it->second;
  auto stats = record.find(kGameStatsKey);
  if (stats == record.end()) return std::nullopt;
  l.cloudRestoreString = stats->second;
  return ShownDate(date);
}

bool IsListKey(const std::string& key) {
  for (const char* k : kListKeys)
    if (key == k) return true;
  return false;
}

// Which entry prefix a key starts with (followed by a name): its index, or -1.
int EntryPrefix(const std::string& key) {
  for (std::size_t i = 0; i < std::size(kEntryPrefixes); ++i) {
    const std::string_view prefix = kEntryPrefixes[i];
    if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

// A decimal 32-bit integer, the whole text.
std::optional<std::int32_t> ParseCount(const std::string& text) {
  std::int32_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

// Writes a set of changes (a value, or nullopt to delete) and flushes once. When the
// flush fails, the changed keys get their old values back, so that the store holds
// all of the change or none of it, now and after any later flush.
bool WriteAllOrNothing(const std::map<std::string, std::optional<Value>>& changes) {
  platform::PreferenceStore& s = store();
  const std::map<std::string, Value> before = s.all();
  auto put = [&s](const std::string& key, const std::optional<Value>& v) {
    if (!v)
      s.deleteKey(key);
    else if (const auto* i = std::get_if<std::int32_t>(&*v))
      s.setInt(key, *i);
    else
      s.setString(key, std::get<std::string>(*v));
  };
  for (const auto& [key, value] : changes) put(key, value);
  if (s.flush()) return true;
  for (const auto& [key, value] : changes) {
    auto old = before.find(key);
    put(key, old == before.end() ? std::nullopt : std::optional<Value>(old->second));
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// The payload.

std::string Launcher::AppendIntPref(const std::string& prefName) {
  if (!store().hasKey(prefName)) return "";
  return prefName + "%" + std::to_string(store().getInt(prefName)) + "&";
}

std::string Launcher::AppendStringPref(const std::string& prefName) {
  if (!store().hasKey(prefName)) return "";
  return prefName + "%" + store().getString(prefName) + "&";
}

std::string Launcher::CombineScores() {
  clearList.clear();
  std::string payload;
  for (const std::string& e : EntryList()) {
    for (std::size_t i = 0; i < std::size(kEntryPrefixes); ++i) {
      const std::string key = kEntryPrefixes[i] + e;
      payload += i < kIntPrefixes ? AppendIntPref(key) : AppendStringPref(key);
    }
  }
  for (const char* k : kListKeys) payload += AppendStringPref(k);
  return payload;
}

// ---------------------------------------------------------------------------
// Backup.

void Launcher::ShowBackupFailure(const std::string& line) {
  const std::pair<engine::Object*, engine::Text*> screens[] = {
      {BackupChoiceScreenObject, BackupChoiceFailureText},
      {RestoreChoiceScreenObject, RestoreChoiceFailureText},
      {ClearChoiceScreenObject, ClearChoiceFailureText},
      {SettingsScreenObject, SettingsBackupFailureText},
  };
  for (const auto& [panel, text] : screens) {
    if (panel == nullptr || text == nullptr || !panel->visible()) continue;
    text->setText(line);
    return;
  }
}

namespace {

void ClearFailureLines(Launcher& l) {
  for (engine::Text* t : {l.SettingsBackupFailureText, l.BackupChoiceFailureText,
                          l.RestoreChoiceFailureText, l.ClearChoiceFailureText})
    if (t != nullptr) t->setText("");
}

const std::string& LineOf(const services::Failure& f, const std::string& otherwise) {
  return f.message.empty() ? otherwise : f.message;
}

// A reply's callback that runs `f` on the launcher that sent the request, and does
// nothing once that launcher has gone.
template <class Reply>
std::function<void(Reply)> WhileAlive(Launcher& l, std::function<void(Launcher&, Reply)> f) {
  return [life = std::weak_ptr<Launcher*>(l.backupLifetime), f = std::move(f)](Reply reply) {
    if (std::shared_ptr<Launcher*> alive = life.lock()) f(**alive, std::move(reply));
  };
}

// Sends the read of the record; `show` gets the date of the backup found (or none)
// on the launcher that asked, if it is still there.
void ReadRecord(Launcher& asker, std::function<void(Launcher&, std::optional<std::string>)> show) {
  using Reply = services::Result<services::RecordReply>;
  services::backupPlace().getUserData(WhileAlive<Reply>(asker, [show = std::move(show)](
                                                                   Launcher& l, Reply reply) {
    if (!reply.ok()) {
      Utilities::WriteLog("Unable To Read User Cloud Save Data - Error: " + reply.failure.report);
      l.ShowBackupFailure(LineOf(reply.failure, "The backup could not be read"));
      return;
    }
    // A reply without any data map is not a record at all (an empty one is).
    if (!reply.value->has_value()) {
      Utilities::WriteLog("Unable To Read User Cloud Save Data - Error: the reply held no record");
      l.ShowBackupFailure("The backup place sent no record");
      return;
    }
    show(l, ReadBackupRecord(l, **reply.value));
  }));
}

}  // namespace

void Launcher::AskToBackupScores() {
  previousScreen = "Settings Screen";
  ClearFailureLines(*this);
  ReadRecord(*this, [](Launcher& l, std::optional<std::string> date) {
    ClearFailureLines(l);
    l.DisplayScreen("Backup Choice Screen");
    if (l.BackupScoresText == nullptr) return;
    l.BackupScoresText->setText(
        date ? "Current Score Backup Was On\n" + *date +
                   "\n\nDo You Wish To Overwrite\nThis With A New Backup?"
             : std::string(
                   "No Prior Backup Was Found.\n\nDo You Wish To Save\nThe Current Game Score "
                   "History?"));
  });
}

void Launcher::SaveScoresToCloud() {
  ClearFailureLines(*this);
  cloudSaveString = CombineScores();
  const services::Record set{
      {kSaveDateTimeKey, platform::formatFullDateTime(std::chrono::system_clock::now())},
      {kGameStatsKey, cloudSaveString}};
  using Reply = services::Result<bool>;
  services::backupPlace().updateUserData(
      set, WhileAlive<Reply>(*this, [](Launcher& l, Reply reply) {
        if (!reply.ok()) {
          Utilities::WriteLog("Error Updating User Game Data Cloud Save Data " +
                              reply.failure.report);
          l.ShowBackupFailure(LineOf(reply.failure, "The backup could not be saved"));
          return;
        }
        l.previousScreen = "Settings Screen";
        l.DisplayCompleteScreen("Backup Is Complete");
      }));
  // Logged as the request leaves; the Complete screen waits for the reply.
  Utilities::WriteLog("Data Saved");
  Utilities::WriteLog(cloudSaveString);
}

void Launcher::CancelBackup() {
  previousScreen = "Settings Screen";
  DisplayCompleteScreen("Backup Has Been Cancelled");
}

// ---------------------------------------------------------------------------
// Restore.

void Launcher::AskToRestoreScores() {
  previousScreen = "Settings Screen";
  ClearFailureLines(*this);
  ReadRecord(*this, [](Launcher& l, std::optional<std::string> date) {
    ClearFailureLines(l);
    l.DisplayScreen("Restore Choice Screen");
    if (l.RestoreScoresText != nullptr)
      l.RestoreScoresText->setText(
          date ? "Current Score Backup Was On\n" + *date +
                     "\n\nDo You Wish To Restore\nGame Scores From This Backup?"
               : std::string("No Prior Backup Was Found.\n\nThere Is Nothing To Restore"));
    if (l.RestoreYesButton != nullptr) l.RestoreYesButton->setInteractable(date.has_value());
  });
}

void Launcher::RestoreScores() {
  ClearFailureLines(*this);
  // Only the keys of the score history are written, so a record written by
  // something else cannot change the settings, the names, the mid-game save or the
  // advertising counter; a count that is not a 32-bit decimal number is left out
  // rather than stored as 0. Later records of a key overwrite earlier ones.
  std::map<std::string, std::optional<Value>> writes;
  int skipped = 0;
  auto skip = [&skipped](const std::string& why) {
    if (++skipped <= kSkipLinesLogged) Utilities::WriteLog("Restore skipped " + why);
  };
  std::size_t start = 0;
  while (start < cloudRestoreString.size()) {
    std::size_t end = cloudRestoreString.find('&', start);
    if (end == std::string::npos) end = cloudRestoreString.size();
    const std::string piece = cloudRestoreString.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const std::size_t percent = piece.find('%');
    if (percent == std::string::npos) {
      skip("a record without a value: " + Shown(piece));
      continue;
    }
    const std::string key = piece.substr(0, percent);
    const std::size_t valueEnd = piece.find('%', percent + 1);
    const std::string value = piece.substr(
        percent + 1, valueEnd == std::string::npos ? std::string::npos : valueEnd - percent - 1);
    const int prefix = EntryPrefix(key);
    if (prefix < 0 && !IsListKey(key)) {
      skip("a key that is not score history: " + Shown(key));
      continue;
    }
    if (prefix >= 0 && static_cast<std::size_t>(prefix) < kIntPrefixes) {
      std::optional<std::int32_t> count = ParseCount(value);
      if (!count) {
        skip("a count that is not a whole number: " + Shown(key) + " = " + Shown(value));
        continue;
      }
      writes[key] = Value(*count);
    } else {
      writes[key] = Value(value);
    }
  }
  if (skipped > kSkipLinesLogged)
    Utilities::WriteLog("Restore skipped " + std::to_string(skipped - kSkipLinesLogged) +
                        " more records");
  if (!WriteAllOrNothing(writes)) {
    Utilities::WriteLog("Restore failed: the scores could not be written; nothing was restored");
    ShowBackupFailure("The scores could not be saved on this device");
    return;
  }
  previousScreen = "Settings Screen";
  DisplayCompleteScreen("Scores Have Been\nRestored From The Cloud");
}

void Launcher::CancelRestore() {
  previousScreen = "Settings Screen";
  DisplayCompleteScreen("Restore Has Been Cancelled");
}

// ---------------------------------------------------------------------------
// Clearing.

void Launcher::ClearScores() {
  clearList.clear();
  ClearFailureLines(*this);
  std::map<std::string, std::optional<Value>> deletions;
  for (const std::string& e : EntryList())
    for (const char* prefix : kEntryPrefixes)
      if (store().hasKey(prefix + e)) deletions[prefix + e] = std::nullopt;
  for (const char* k : kListKeys)
    if (store().hasKey(k)) deletions[k] = std::nullopt;
  if (!WriteAllOrNothing(deletions)) {
    Utilities::WriteLog("Clearing failed: the store could not be written; nothing was erased");
    ShowBackupFailure("The scores could not be erased on this device");
    return;
  }
  previousScreen = "Settings Screen";
  DisplayCompleteScreen("All Score History\nHas Been Cleared");
}
