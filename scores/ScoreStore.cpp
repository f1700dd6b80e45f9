// The score history, the mid-game save and the advertising counter, kept in the
// process-wide preference store. Only the recording operations flush.
#include "scores/ScoreStore.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "engine/Utf8.h"
#include "platform/PreferenceStore.h"
#include "scores/DataFiles.h"
#include "scores/NameRules.h"

namespace Utilities {

namespace {

platform::PreferenceStore& store() { return platform::prefs(); }

// Holds may nest, so this is a count and not a flag; Flush() writes at once when it is 0.
int heldFlushes = 0;  // live HoldFlushes
// Set when Flush() was put off, and cleared by the last hold to end, so several recordings under
// one hold end in a single flush.
bool flushDue = false;

// The flush of a recording operation, put off while a HoldFlushes lives.
void Flush() {
  if (heldFlushes > 0)
    flushDue = true;
  else
    store().flush();
}

// Counters saturate rather than wrap into negative totals.
std::int32_t plusOne(std::int32_t v) {
  return v == std::numeric_limits<std::int32_t>::max() ? v : v + 1;
}

// Raises ownKey by one, starting at 1 when it is absent, and gives otherKey a 0 if it has no value
// yet, so both sides of a result have a counter. An existing counter of the other side is left as
// it is. The two win lists also store the time under stampSuffix, which is a player's name or a
// pairing; the loss lists store no time.
void CountStep(const std::string& listName, const std::string& ownKey, const std::string& otherKey,
               const std::string& stampSuffix) {
  store().setInt(ownKey, store().hasKey(ownKey) ? plusOne(store().getInt(ownKey)) : 1);
  if (listName == "Score")
    store().setString("LastWin-" + stampSuffix, TimeStampNow());
  else if (listName == "IScore")
    store().setString("ILastWin-" + stampSuffix, TimeStampNow());
  if (!store().hasKey(otherKey)) store().setInt(otherKey, 0);
}

// Adds entry at the end of the "|"-joined list unless an equal piece is already there, so the list
// keeps the order of first appearance. Whole pieces are compared: a list holding "AB" still takes
// "A". An entry must not contain "|" itself, since it would read back as several pieces and never
// be recognised as a duplicate.
void AddToList(const std::string& key, const std::string& entry) {
  if (!store().hasKey(key)) {
    store().setString(key, entry);
    return;
  }
  const std::string old = store().getString(key);
  for (const auto& piece : SplitList(old))
    if (piece == entry) return;
  store().setString(key, old + "|" + entry);
}

// Records one finished game: the player lists, the overall counters, the counters of the pairing
// and the list of matches. An online win of A over B raises IScore-A, ILoss-B, IScore-A~B and
// ILoss-B~A, and creates the four mirrored counters (IScore-B, ILoss-A, IScore-B~A, ILoss-A~B) as
// 0 where they are absent.
void GameResults(const std::string& hostPlayer, const std::string& guestPlayer,
                 const std::string& winningPlayer, bool online) {
  // The winner is compared with the host by name, so any winningPlayer other than the host makes
  // the host the loser.
  const std::string& loser = hostPlayer == winningPlayer ? guestPlayer : hostPlayer;
  const std::string score = online ? "IScore" : "Score";
  const std::string loss = online ? "ILoss" : "Loss";
  AddToHostList(hostPlayer);
  if (online)
    AddToRemoteList(guestPlayer);
  else
    AddToGuestList(guestPlayer);
  AddToTotal(score, winningPlayer, loser);
  AddToTotal(loss, loser, winningPlayer);
  AddToMatchTotal(score, winningPlayer, loser);
  AddToMatchTotal(loss, loser, winningPlayer);
  const std::string key = online ? "OnlineMatches" : "OfflineMatches";
  // Both orders are listed because the counters of a pairing are kept per direction, one key for
  // each player's view.
  AddToList(key, hostPlayer + "~" + guestPlayer);
  AddToList(key, guestPlayer + "~" + hostPlayer);
  // Comes after all the writes so that one flush covers the whole game; the list and counter
  // functions above do not flush by themselves.
  Flush();
}

std::string LastWinOf(const std::string& key) { return DisplayTimeStamp(store().getString(key)); }

}  // namespace

// ---------------------------------------------------------------------------
// Results.

void OfflineGameResults(const std::string& hostPlayer, const std::string& guestPlayer,
                        const std::string& winningPlayer) {
  GameResults(hostPlayer, guestPlayer, winningPlayer, false);
}

void OnlineGameResults(const std::string& hostPlayer, const std::string& guestPlayer,
                       const std::string& winningPlayer) {
  GameResults(hostPlayer, guestPlayer, winningPlayer, true);
}

// Works on the overall counters: "Score", "A", "B" raises Score-A, stamps LastWin-A and makes sure
// that Score-B exists. The opponent's name serves for nothing else here.
void AddToTotal(const std::string& listName, const std::string& playerName,
                const std::string& otherPlayerName) {
  CountStep(listName, listName + "-" + playerName, listName + "-" + otherPlayerName, playerName);
}

void AddToMatchTotal(const std::string& listName, const std::string& player1Name,
                     const std::string& player2Name) {
  // Pairings are ordered: "A~B" is the record of A against B, and "B~A" that of B against A. The
  // name rules refuse "~", which keeps a pairing's key distinct from a player's own key.
  const std::string pairing = player1Name + "~" + player2Name;
  CountStep(listName, listName + "-" + pairing, listName + "-" + player2Name + "~" + player1Name,
            pairing);
}

void AddToHostList(const std::string& hostPlayer) { AddToList("HostList", hostPlayer); }
void AddToGuestList(const std::string& guestPlayer) { AddToList("GuestList", guestPlayer); }
void AddToRemoteList(const std::string& remotePlayer) { AddToList("RemoteList", remotePlayer); }
void AddToOfflineMatches(const std::string& playerName) { AddToList("OfflineMatches", playerName); }
void AddToOnlineMatches(const std::string& playerName) { AddToList("OnlineMatches", playerName); }

// Empty pieces are dropped, so "a||b|" gives "a" and "b", and an empty text gives an empty list.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // start may equal the size after a trailing "|"; that pass finds an empty piece, drops it and
  // moves start past the end, which stops the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('|', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::vector<std::string> GetList(const std::string& listName) {
  return SplitList(store().getString(listName));
}

// ---------------------------------------------------------------------------
// Readers.

std::int32_t SumOfCounts(std::int32_t a, std::int32_t b) {
  // Adding in 64 bits keeps the sum from overflowing before it is clamped: 2147483647 + 1 is
  // computed in full and then returned as 2147483647.
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t GetScore(const std::string& playerName) {
  return store().getInt("Score-" + playerName);
}
std::int32_t GetLoss(const std::string& playerName) { return store().getInt("Loss-" + playerName); }
std::int32_t GetIScore(const std::string& playerName) {
  return store().getInt("IScore-" + playerName);
}
std::int32_t GetILoss(const std::string& playerName) {
  return store().getInt("ILoss-" + playerName);
}
std::string GetLastWin(const std::string& playerName) { return LastWinOf("LastWin-" + playerName); }
std::string GetILastWin(const std::string& playerName) {
  return LastWinOf("ILastWin-" + playerName);
}

std::string GetCombinedLastWin(const std::string& playerName) {
  const std::string offline = store().getString("LastWin-" + playerName);
  const std::string online = store().getString("ILastWin-" + playerName);
  if (offline.empty() && online.empty()) return "";
  if (online.empty()) return DisplayTimeStamp(offline);
  if (offline.empty()) return DisplayTimeStamp(online);
  // Comparing as text finds the later time because the stamps of TimeStampNow have a fixed width
  // and run from year down to minute. The comparison must use the stored form: the display form
  // starts with the month and would sort wrongly across years.
  return DisplayTimeStamp(offline >= online ? offline : online);  // a tie goes to offline
}

// The order of the arguments matters: this reads the wins of playerName over opponentName, and
// swapping them reads the opponent's wins.
std::int32_t GetOfflineMatchScore(const std::string& playerName, const std::string& opponentName) {
  return store().getInt("Score-" + playerName + "~" + opponentName);
}
std::int32_t GetOfflineMatchLoss(const std::string& playerName, const std::string& opponentName) {
  return store().getInt("Loss-" + playerName + "~" + opponentName);
}
std::string GetOfflineMatchLastWin(const std::string& playerName, const std::string& opponentName) {
  return LastWinOf("LastWin-" + playerName + "~" + opponentName);
}
std::int32_t GetOnlineMatchScore(const std::string& playerName, const std::string& opponentName) {
  return store().getInt("IScore-" + playerName + "~" + opponentName);
}
std::int32_t GetOnlineMatchLoss(const std::string& playerName, const std::string& opponentName) {
  return store().getInt("ILoss-" + playerName + "~" + opponentName);
}
std::string GetOnlineMatchLastWin(const std::string& playerName, const std::string& opponentName) {
  return LastWinOf("ILastWin-" + playerName + "~" + opponentName);
}

// ---------------------------------------------------------------------------
// Holding flushes.

HoldFlushes::HoldFlushes() { ++heldFlushes; }

// With two nested holds the inner one takes the count from 2 to 1 and writes nothing; the outer
// one reaches 0 and flushes, provided a recording asked for it meanwhile.
HoldFlushes::~HoldFlushes() {
  if (--heldFlushes > 0 || !flushDue) return;
  flushDue = false;
  store().flush();
}

// ---------------------------------------------------------------------------
// Mid-game save.

void SetMidGame(const std::string& midgameFlag, const std::string& midgameHost,
                const std::string& midgameOpponent, std::int32_t midgameHostScore,
                std::int32_t midgameOpponentScore) {
  // Any flag other than "Y" counts as the end of the game, and the other four arguments are then
  // ignored.
  if (midgameFlag == "Y") {
    store().setString("midgame_flag", "Y");
    store().setString("midgame_host", midgameHost);
    store().setString("midgame_opponent", midgameOpponent);
    store().setInt("midgame_host_score", midgameHostScore);
    store().setInt("midgame_opponent_score", midgameOpponentScore);
  } else {
    // The names and counts of the last game stay; only the flag says it is over.
    store().setString("midgame_flag", "N");
  }
  Flush();
}

// The default "N" makes a store that never held a mid-game save, or had it deleted, read as no
// game in progress.
std::string GetMidGameFlag() { return store().getString("midgame_flag", "N"); }
std::string GetMidGameHost() { return store().getString("midgame_host"); }
std::string GetMidGameOpponent() { return store().getString("midgame_opponent"); }
std::int32_t GetMidGameHostScore() { return store().getInt("midgame_host_score"); }
std::int32_t GetMidGameOpponentScore() { return store().getInt("midgame_opponent_score"); }

// Tests a save marked "Y" and, if it cannot be played on, deletes it and logs the reason. The
// result is true when a save was deleted, and false both for a usable save and for none. The tests
// run from missing names to blank names, broken name rules and hand counts, and the first that
// fails supplies the reason.
bool SetAsideUnusableMidGame() {
  if (GetMidGameFlag() != "Y") return false;
  const std::int32_t hostScore = GetMidGameHostScore();
  const std::int32_t opponentScore = GetMidGameOpponentScore();
  const NameFault hostFault = CheckName(GetMidGameHost());
  const NameFault opponentFault = CheckName(GetMidGameOpponent());
  std::string why;
  // hasKey separates a name that was never stored from one stored empty, which the next test
  // reports.
  if (!store().hasKey("midgame_host") || !store().hasKey("midgame_opponent")) {
    why = "a player's name is missing";
  } else if (IsBlankName(GetMidGameHost()) || IsBlankName(GetMidGameOpponent())) {
    why = "a player's name is empty";
  } else if (hostFault != NameFault::None || opponentFault != NameFault::None) {
    // The name itself stays out of the log: it may hold a line break.
    why = std::string("a player's name breaks the name rules (") +
          NameHint(hostFault != NameFault::None ? hostFault : opponentFault) + ")";
  } else if (hostScore < 0 || hostScore > 9 || opponentScore < 0 || opponentScore > 9) {
    // A side would have no slots, or more than ten.
    why = "the hand counts " + std::to_string(hostScore) + " and " + std::to_string(opponentScore) +
          " are outside 0 to 9";
  }
  if (why.empty()) return false;
  // The flag goes together with the rest, so the next call reads the default "N" and returns at
  // once.
  for (const char* key : {"midgame_flag", "midgame_host", "midgame_opponent", "midgame_host_score",
                          "midgame_opponent_score"})
    store().deleteKey(key);
  Flush();
  WriteLog("saved game set aside, not resumed: " + why);
  return true;
}

// ---------------------------------------------------------------------------
// Advertising counter.

std::int32_t GetHBA() { return store().getInt("hba"); }

void UpdateHBA(std::int32_t hbaValue) {
  store().setInt("hba", hbaValue);
  Flush();
}

void AddToHBA() {
  // Counts up from the stored value and stays at 2147483647 once there, whereas UpdateHBA replaces
  // the value outright.
  store().setInt("hba", plusOne(store().getInt("hba")));
  Flush();
}

// ---------------------------------------------------------------------------
// Unsaved writes.

namespace {

using SaveProblem = platform::PreferenceStore::SaveProblem;

// Must match the keys built by CountStep and the readers. They are compared with the start of a
// key, so "Score-" does not cover "IScore-A" and both forms are listed.
constexpr const char* kRecordPrefixes[] = {"Score-",  "Loss-",  "LastWin-",
                                           "IScore-", "ILoss-", "ILastWin-"};

// rfind with position 0 can match nowhere but at the start, which makes it a prefix test; the list
// names have no suffix and are compared whole.
bool IsHistoryKey(const std::string& key) {
  for (const char* prefix : kRecordPrefixes)
    if (key.rfind(prefix, 0) == 0) return true;
  for (const char* list :
       {"HostList", "GuestList", "RemoteList", "OfflineMatches", "OnlineMatches"})
    if (key == list) return true;
  return false;
}

bool IsSavedGameKey(const std::string& key) { return key.rfind("midgame_", 0) == 0; }

// Both conditions are needed: writes that merely wait for the next flush are no failure, and a
// past problem with nothing left unsaved is no reason to warn.
bool Failing() { return store().saveProblem() != SaveProblem::None && store().hasUnsavedWrites(); }

}  // namespace

// A single unsaved history or mid-game key is enough for the line to speak of scores; it speaks of
// settings when no such key is waiting. Empty while nothing is failing.
std::string UnsavedLine() {
  if (!Failing()) return "";
  bool scores = false;
  for (const std::string& key : store().unsavedKeys())
    if (IsHistoryKey(key) || IsSavedGameKey(key)) scores = true;
  return (scores ? "Your scores could not be saved: " : "Your settings could not be saved: ") +
         UnsavedReason();
}

std::string UnsavedReason() {
  switch (store().saveProblem()) {
    case SaveProblem::None:
      return "";
    case SaveProblem::DiskFull:
      return "the disk is full";
    case SaveProblem::ReadOnly:
      return "the data folder is read-only";
    case SaveProblem::WriteFailed:
      break;
  }
  // Reached for WriteFailed, whose case leaves the switch by break.
  return "the data folder could not be written";
}

// Looks for the exact keys of one record, so a pairing such as "A~B" can be passed as well as a
// plain name, and neither answers for the other.
bool RecordUnsaved(const std::string& playerName) {
  if (!Failing()) return false;
  for (const char* prefix : kRecordPrefixes)
    if (store().isUnsaved(prefix + playerName)) return true;
  return false;
}

// Describes what is waiting to be saved, whether or not a save has failed, unlike UnsavedLine.
// With Score-A, IScore-A, Score-B and hba unsaved, in that order, A is named once and the text is
// "the results of the games of A and B, 1 setting".
std::string UnsavedSummary() {
  if (!store().hasUnsavedWrites()) return "";
  std::vector<std::string> players;
  bool history = false, savedGame = false;
  int others = 0;
  for (const std::string& key : store().unsavedKeys()) {
    if (IsSavedGameKey(key)) {
      savedGame = true;
    } else if (IsHistoryKey(key)) {
      history = true;
      // The players' own counters name them; pairings and lists add nobody new.
      for (const std::string prefix : {"Score-", "IScore-"}) {
        if (key.rfind(prefix, 0) != 0 || key.find('~') != std::string::npos) continue;
        const std::string name = key.substr(prefix.size());
        if (std::find(players.begin(), players.end(), name) == players.end())
          players.push_back(name);
      }
    } else {
      ++others;
    }
  }
  std::vector<std::string> parts;
  if (history) {
    std::string names;
    // Three names become "A, B and C": nothing before the first, a comma before the second, and "
    // and " before the last.
    for (std::size_t i = 0; i < players.size(); ++i)
      names += (i == 0 ? "" : i + 1 == players.size() ? " and " : ", ") + players[i];
    // No player is known when the unsaved keys are just lists, pairings, losses or time stamps, so
    // the general wording is used.
    parts.push_back(players.empty() ? "the score history" : "the results of the games of " + names);
  }
  // The flag is read from the store's current values: "Y" means the running game is unsaved, and
  // anything else means its end is, in which case an older "Y" may still be what was saved.
  if (savedGame)
    parts.push_back(GetMidGameFlag() == "Y"
                        ? "the game in progress"
                        : "the end of the last game, which may resume at the next start");
  if (others == 1) parts.push_back("1 setting");
  if (others > 1) parts.push_back(std::to_string(others) + " settings");
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : ", ") + parts[i];
  return text;
}

// ---------------------------------------------------------------------------
// Time stamps.

std::string TimeStampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Fills the caller's own struct, where plain localtime would return a shared buffer. The stamp
  // is local time, so a clock or time zone change can make a later win carry an earlier stamp.
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M", &local);
  return stamp;
}

std::string DisplayTimeStamp(const std::string& stamp) {
  // Anything but 12 digits (a foreign backup record) is shown as it is stored.
  if (stamp.size() != 12 || stamp.find_first_not_of("0123456789") != std::string::npos)
    return stamp;
  // Reorders the digits without checking their ranges: "123456789012" becomes "56/78/1234 90:12".
  return stamp.substr(4, 2) + "/" + stamp.substr(6, 2) + "/" + stamp.substr(0, 4) + " " +
         stamp.substr(8, 2) + ":" + stamp.substr(10, 2);
}

}  // namespace Utilities
