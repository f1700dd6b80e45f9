// Who sits down at the next new game: player 1's name and, in pass and play, the
// guest's. The launcher seats them before it opens the table; a resumed game takes
// its names from its save instead.
#pragma once

#include <string>

namespace table {

struct Seating {
  std::string player1;
  std::string player2;  // the guest; unused against the computer
};

// Kept for the process: the launcher's scene is gone by the time the table starts.
Seating& nextSeating();

}  // namespace table
