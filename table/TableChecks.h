// The rules the table keeps while a game runs, checked from outside it: by the
// simulator after every frame of its games and by the tests after every frame of
// theirs. A check answers with the first broken rule as a sentence, or empty.
#pragma once

#include <string>

#include "table/PassPlay.h"

namespace table {

// A step that has not changed for this long (game time) is stuck.
inline constexpr double kMaxSecondsInStep = 120;
// Scores start at 0:0 and the game ends at 10, so at most 10 + 9 hands are dealt.
inline constexpr int kMaxHands = 19;

// Every card identity exactly once in the deck.
std::string checkDeck(const PassPlay& table);
// The statuses, the slot arrays, the piles and the face-value records agree, for a
// hand dealt with these slot counts.
std::string checkSlots(const PassPlay& table, int player1Slots, int player2Slots);
// Both, in that order.
std::string checkTable(const PassPlay& table, int player1Slots, int player2Slots);

// Follows one game from the opening of the table and checks, after every frame, what
// holds across frames besides the table itself: no step stuck, at most kMaxHands
// hands, a reshuffle only where one belongs, scores growing by one for the player
// who completed the hand, a won hand saved with its score.
class TableWatch {
 public:
  // A game that starts at these scores (0:0, or those of a resumed or arranged game).
  explicit TableWatch(int score1 = 0, int score2 = 0)
      : score1_(score1), score2_(score2), start1_(score1), start2_(score2) {}

  // After a frame with the table open, at the engine's game time `gameTime`.
  std::string afterFrame(const PassPlay& table, double gameTime);
  // Once the table has gone back to the launcher: the game is over at 10 and recorded
  // once in the score store under these names, and no longer saved.
  std::string afterGame(const std::string& player1Name, const std::string& player2Name) const;

  int hands() const { return hands_; }
  int turns() const { return turns_; }
  int reshuffles() const { return reshuffles_; }
  // Hands won so far, as the watch has seen them won.
  int score(int player) const { return player == 1 ? score1_ : score2_; }

 private:
  Step step_ = Step::None;
  double stepSince_ = 0;
  bool shuffled_ = false;          // a hand has been dealt
  bool consistentHere_ = false;    // the current step is one with a consistent table
  bool playGoesOnHere_ = false;    // the current step is one where play goes on
  int slots1_ = 10, slots2_ = 10;  // of the hand being played
  int score1_, score2_;
  int start1_, start2_;
  int lastDrawn_ = 0;
  bool handWon_ = false;  // in the hand being played
  int hands_ = 0, turns_ = 0, reshuffles_ = 0;
};

}  // namespace table
