// Plays player 1 of a table game through the automation driver, by taps as a person
// would: "Start Game", the top of the draw pile, every slot card the active card
// fits, then "Discard". Between its moves it lets a few frames pass, and single
// frames while the table is leaving, so the return to the launcher is seen.
// openTable takes the program from its start (or the launcher) to the table.
#pragma once

#include <string>

#include "e2e/GameProcess.h"

namespace e2e {

// What one look at the program showed.
struct TableView {
  int scene = 0;     // the active scene's number
  std::string step;  // the table's current step (empty outside the table)
  int player1Score = -1, player2Score = -1;
  int controllingPlayer = 0;
  bool started = false;  // the table's start-up has run (its state is meaningful)
};

// From the splash or the launcher to the table, as a person would: a key skips the
// splash (which opens the table itself when a game is saved); in the launcher the
// stored choice of opponent is pressed (pass and play, or the computer level, Easy
// when none is stored) and then Play. Names the store lacks are stored first ("Player"
// and, for pass and play, "Guest"), as if typed. False, with the reason in error,
// when the table did not open.
bool openTable(GameClient& client, std::string& error);

class TablePlayer {
 public:
  explicit TablePlayer(GameClient& client, int framesPerLook = 6)
      : client_(client), framesPerLook_(framesPerLook) {}

  // Looks at the program, then makes player 1's move when one is due, or else lets
  // framesPerLook frames pass. False when an answer is missing or not ok (error()).
  bool step();
  const TableView& view() const { return view_; }
  const std::string& error() const { return error_; }
  int taps() const { return taps_; }

 private:
  bool ask(const std::string& command, engine::Json* answer = nullptr);
  bool tap(const std::string& path);
  // The slot of player 1 that the active card should go to, 0 to discard it.
  static int chooseSlot(const engine::Json& state);

  GameClient& client_;
  int framesPerLook_;
  TableView view_;
  std::string error_;
  int taps_ = 0;
};

}  // namespace e2e
