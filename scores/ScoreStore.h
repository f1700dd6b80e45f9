// The score history, the mid-game save and the advertising counter, kept in the
// process-wide preference store, and the time stamps of the history. Only the
// recording operations flush.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Utilities {

// Results.
void OfflineGameResults(const std::string& hostPlayer, const std::string& guestPlayer,
                        const std::string& winningPlayer);
void OnlineGameResults(const std::string& hostPlayer, const std::string& guestPlayer,
                       const std::string& winningPlayer);
void AddToTotal(const std::string& listName, const std::string& playerName,
                const std::string& otherPlayerName);
void AddToMatchTotal(const std::string& listName, const std::string& player1Name,
                     const std::string& player2Name);
void AddToHostList(const std::string& hostPlayer);
void AddToGuestList(const std::string& guestPlayer);
void AddToRemoteList(const std::string& remotePlayer);
void AddToOfflineMatches(const std::string& playerName);
void AddToOnlineMatches(const std::string& playerName);
// The entries of a list text: split at "|", empty pieces dropped.
std::vector<std::string> SplitList(const std::string& text);
// The entries of the list stored under `listName` ("HostList", "OfflineMatches", ...).
std::vector<std::string> GetList(const std::string& listName);

// Readers.
// Two counts added (offline and online games), held at the ends of the 32-bit range
// instead of wrapping: a restored file may hold any value.
std::int32_t SumOfCounts(std::int32_t a, std::int32_t b);
std::int32_t GetScore(const std::string& playerName);
std::int32_t GetLoss(const std::string& playerName);
std::int32_t GetIScore(const std::string& playerName);
std::int32_t GetILoss(const std::string& playerName);
std::string GetLastWin(const std::string& playerName);
std::string GetILastWin(const std::string& playerName);
std::string GetCombinedLastWin(const std::string& playerName);
std::int32_t GetOfflineMatchScore(const std::string& playerName, const std::string& opponentName);
std::int32_t GetOfflineMatchLoss(const std::string& playerName, const std::string& opponentName);
std::string GetOfflineMatchLastWin(const std::string& playerName, const std::string& opponentName);
std::int32_t GetOnlineMatchScore(const std::string& playerName, const std::string& opponentName);
std::int32_t GetOnlineMatchLoss(const std::string& playerName, const std::string& opponentName);
std::string GetOnlineMatchLastWin(const std::string& playerName, const std::string& opponentName);

// Writes made while a HoldFlushes lives are committed by one flush when the last
// one ends, so that writes which belong together (a won game's result and the end
// of its save) land together or not at all.
class HoldFlushes {
 public:
  HoldFlushes();
  ~HoldFlushes();
  HoldFlushes(const HoldFlushes&) = delete;
  HoldFlushes& operator=(const HoldFlushes&) = delete;
};

// Mid-game save.
void SetMidGame(const std::string& midgameFlag, const std::string& midgameHost,
                const std::string& midgameOpponent, std::int32_t midgameHostScore,
                std::int32_t midgameOpponentScore);
std::string GetMidGameFlag();
std::string GetMidGameHost();
std::string GetMidGameOpponent();
std::int32_t GetMidGameHostScore();
std::int32_t GetMidGameOpponentScore();
// A pending save that cannot be resumed (a hand count outside 0 to 9, a name that is
// missing, empty, blank or against the name rules) is set aside: its keys are removed
// and flushed, the rest of the store is left alone, and one line in the log says why.
// True when one was.
bool SetAsideUnusableMidGame();

// Writes the store could not save (a full disk, a read-only data directory).
// The one line the screens show while a failed flush has left writes unsaved, such
// as "Your scores could not be saved: the disk is full"; empty text when all is saved.
std::string UnsavedLine();
// Why the last save failed, in words ("the disk is full"); empty text when it did not.
std::string UnsavedReason();
// Whether the record of `playerName` (or of a pairing text) that the screens show
// holds a result not yet stored.
bool RecordUnsaved(const std::string& playerName);
// What is held unsaved, in words for the player ("the results of the games of Ann and
// Easy Computer, the game in progress, 2 settings"); empty text when nothing is.
std::string UnsavedSummary();

// Advertising counter.
std::int32_t GetHBA();
void UpdateHBA(std::int32_t hbaValue);
void AddToHBA();

// Time stamps: "yyyyMMddHHmm" of the local time, and its display form
// "MM/dd/yyyy HH:mm"; a value that is not 12 digits is returned as it is.
std::string TimeStampNow();
std::string DisplayTimeStamp(const std::string& stamp);

}  // namespace Utilities
