// The score board's row records: one plain record per row, filled from the score
// store when the board or a player's detail is built.
#pragma once

#include <cstdint>
#include <string>

struct HostData {
  std::int32_t hostNumber = 0;
  std::int32_t sortPosition = 0;
  std::string hostName;
  std::int32_t totalWins = 0;
  std::int32_t totalLosses = 0;
  std::string lastWin;  // already in display form, or empty
};

struct GuestData {
  std::int32_t guestNumber = 0;
  std::int32_t sortPosition = 0;
  std::string guestName;
  std::int32_t totalWins = 0;
  std::int32_t totalLosses = 0;
  std::string lastWin;
};

// Players met in online games; the board builds no list of them yet.
struct RemoteData {
  std::int32_t remoteNumber = 0;
  std::int32_t sortPosition = 0;
  std::string remoteName;
  std::int32_t totalWins = 0;
  std::int32_t totalLosses = 0;
  std::string lastWin;
};

// One opponent in a player's detail: playerKey is the pairing text
// "player~opponent" whose counters the row shows.
struct OpponentData {
  std::int32_t opponentNumber = 0;
  std::int32_t sortPosition = 0;
  std::string playerKey;
  std::string playerName;  // left unset by the detail
  std::string opponentName;
  std::int32_t totalWins = 0;
  std::int32_t totalLosses = 0;
  std::string lastWin;
};

// A name offered by the clearing of scores.
struct ClearData {
  std::string clearName;
};
