// The score board's row records: one plain record per row, filled from the score
// store when the board or a player's detail is built.
#pragma once

#include <cstdint>
#include <string>

// One row of the board (a host or a guest) or of a player's detail (an opponent met):
// the name shown, the totals and the last win.
struct ScoreRow {
  std::string name;     // the host's, the guest's or the opponent's
  std::string pairing;  // a detail row's pairing text "player~opponent", whose counters it shows
  std::int32_t totalWins = 0;
  std::int32_t totalLosses = 0;
  std::string lastWin;  // already in display form, or empty
};

// A name offered by the clearing of scores.
struct ClearData {
  std::string clearName;
};
