/*
 * Compares a table's records with one another and with the saved game, and changes none of them.
 * The free checks judge a single moment: first the deck as a permutation of 52 cards, then the
 * cards' statuses against the slot and pile records. TableWatch adds what needs memory: it holds
 * the step, scores and last drawn position from one frame to the next and runs the free checks
 * only at steps where they can hold. afterFrame has to be called throughout the game, because
 * afterGame relies on the scores and hand count gathered there.
 */
#include "table/TableChecks.h"

#include <algorithm>
#include <array>

#include "scores/ScoreStore.h"

namespace table {

namespace {

std::string Name(int side) { return side == 1 ? "player 1" : "player 2"; }

// Every slot of the side has received a fitting card.
bool Completed(const PassPlay& t, int side, int slots) {
  // A face value of 0 marks a slot without a face-up card, and the wild rank fits anywhere. With
  // three slots and wild rank 7, the values 1, 7, 3 are complete and 1, 0, 3 are not.
  const auto& values = t.state().side(side).faceValue;
  for (int s = 1; s <= slots; ++s)
    if (values[s] == 0 || (values[s] != s && values[s] != t.selectedWildCard)) return false;
  return true;
}

// Steps at which the whole table must be consistent: a turn under way and the end of
// a hand. Not checked: the start of a hand up to the end of the deal (the old hand's
// face-up flags are cleared only by the shuffle, the slots fill card by card) and
// the turn start, where a reshuffle rebuilds the deck.
bool ConsistentAt(Step step) {
  using enum Step;
  // A step missing from this list gets no slot check, so a new step has to be added here to be
  // covered.
  static constexpr Step kSteps[] = {
      DrawACard,
      ComputerDrawACard,
      MoveDrawToActiveChecking,
      MoveDiscardToActive,
      PlayOrDiscardACard,
      ComputerPlayOrDiscardACard,
      MoveActiveToDiscard,
      PlaceActiveInSlot,
      ReorderCards,
      CheckForHandWinner,
      CheckForGameWinner,
      PerformFireworksChecking,
      ReadyToSwitchPlayersMidHand,
      ReadyToSwitchPlayersMidGame,
      LeaveTheGame,
  };
  return std::find(std::begin(kSteps), std::end(kSteps), step) != std::end(kSteps);
}

// Steps at which a completed hand must already have been noticed.
bool PlayGoesOnAt(Step step) {
  // These also have to be in the list above, since afterFrame asks about completion only after a
  // slot check. CheckForHandWinner is left out because a completed hand may still stand there.
  return step == Step::DrawACard || step == Step::ComputerDrawACard ||
         step == Step::PlayOrDiscardACard || step == Step::ComputerPlayOrDiscardACard;
}

bool IsDrawStep(Step step) { return step == Step::DrawACard || step == Step::ComputerDrawACard; }

}  // namespace

std::string checkDeck(const PassPlay& t) {
  if (t.totalCardsInDeck != 52)
    return "totalCardsInDeck is " + std::to_string(t.totalCardsInDeck) + ", not 52";
  // Indexed by card identity, holding the deck position where it was met. Positions start at 1, so
  // 0 means not met yet. 52 positions with valid identities and no repeat leave no card missing.
  std::array<int, PassPlay::kDeckSize> where{};
  for (int k = 1; k <= 52; ++k) {
    const int id = t.state().deck[k].card;
    if (id < 1 || id > 52)
      return "deck position " + std::to_string(k) + " holds " + std::to_string(id) +
             ", which is no card";
    if (where[id] != 0)
      return PassPlay::CardName[id] + " lies at deck positions " + std::to_string(where[id]) +
             " and " + std::to_string(k);
    where[id] = k;
  }
  return {};
}

std::string checkSlots(const PassPlay& t, int player1Slots, int player2Slots) {
  using Where = CardPlace::Where;
  const TableState& state = t.state();
  // Built from the cards' statuses alone, so that the slot arrays can be compared with it further
  // down. Deck positions start at 1, so 0 means that no card claims the slot.
  std::array<std::array<int, PassPlay::kSlots>, 2> slotAt{};  // by player, by slot
  int active = 0, discard = 0;
  for (int k = 1; k <= 52; ++k) {
    const CardPlace place = state.deck[k].place;
    auto pos = [k] { return "deck position " + std::to_string(k); };
    auto both = [&](int other) {
      return "deck positions " + std::to_string(other) + " and " + std::to_string(k) +
             " both claim \"" + StatusText(place) + "\"";
    };
    switch (place.where) {
      case Where::Slot: {
        // Has to come before the lookup below, which uses both numbers as indexes.
        if (place.player < 1 || place.player > 2 || place.slot < 1 || place.slot > 10)
          return pos() + " lies in player " + std::to_string(place.player) + "'s slot " +
                 std::to_string(place.slot);
        int& at = slotAt[place.player - 1][place.slot];
        if (at != 0) return both(at);
        at = k;
        break;
      }
      case Where::Active:
      case Where::DiscardTop: {
        // The active place and the discard top hold at most one card each, so both share the
        // duplicate test; the reference picks the counter to fill.
        int& one = place.where == Where::Active ? active : discard;
        if (one != 0) return both(one);
        one = k;
        break;
      }
      case Where::None:
        return pos() + " has the status \"\"";
      case Where::DrawPile:
      case Where::Discarded:
        break;
    }
    // The draw pile is exactly the positions above the last one drawn.
    const bool inDrawPile = k > state.lastCardDrawnFromStack;
    // Tested in both directions: with 20 as the last one drawn, positions 21 to 52 must say draw
    // pile and positions 1 to 20 must not.
    if (inDrawPile != (place.where == Where::DrawPile))
      return pos() + " has the status \"" + StatusText(place) + "\" with lastCardDrawnFromStack " +
             std::to_string(state.lastCardDrawnFromStack);
    if (inDrawPile && state.deck[k].faceUp) return pos() + " lies face up in the draw pile";
  }
  // An empty place is 0 on both sides, so this also catches a record without a card and a card
  // without a record.
  if (state.currentCardInActiveSlot != active)
    return "currentCardInActiveSlot is " + std::to_string(state.currentCardInActiveSlot) +
           " but the \"ActiveSlot\" status is at deck position " + std::to_string(active);
  if (active != 0 && !state.deck[active].faceUp) return "the active card is face down";
  if (state.currentCardInDiscardStack != discard)
    return "currentCardInDiscardStack is " + std::to_string(state.currentCardInDiscardStack) +
           " but the \"DiscardSlot\" status is at deck position " + std::to_string(discard);

  for (int player = 1; player <= 2; ++player) {
    const Side& row = state.side(player);
    const auto& at = slotAt[player - 1];
    const int slots = player == 1 ? player1Slots : player2Slots;
    for (int s = 1; s <= 10; ++s) {
      auto slot = [player, s] { return Name(player) + "'s slot " + std::to_string(s); };
      const int c = row.card[s];
      if (s > slots) {
        // Slots the player no longer has must be empty in the slot array and in the statuses
        // alike.
        if (c != 0 || at[s] != 0)
          return slot() + " is beyond the player's " + std::to_string(slots) +
                 " slots but is used (position " + std::to_string(c != 0 ? c : at[s]) + ")";
        continue;
      }
      // An empty slot fails here too, as the deal has filled every slot in play; past this line c
      // is a valid deck index.
      if (c < 1 || c > 52) return slot() + " holds " + std::to_string(c);
      if (at[s] != c)
        return slot() + " holds deck position " + std::to_string(c) + ", whose status is \"" +
               StatusText(state.deck[c].place) + "\"";
      if (state.deck[c].faceUp != row.faceUp[s])
        return slot() + ": the card's face-up flag differs from the slot's";
      // A face-down card must be recorded as 0, or Completed would count a card that nobody has
      // turned up yet.
      const int expected = row.faceUp[s] ? state.FaceValue(c) : 0;
      if (row.faceValue[s] != expected)
        return slot() + " records the face value " + std::to_string(row.faceValue[s]) + ", not " +
               std::to_string(expected) + (row.faceUp[s] ? "" : " (it is face down)");
    }
  }
  return {};
}

std::string checkTable(const PassPlay& table, int player1Slots, int player2Slots) {
  // The deck goes first, so a wrong card identity is reported as such and not as a face value that
  // follows from it.
  if (std::string e = checkDeck(table); !e.empty()) return e;
  return checkSlots(table, player1Slots, player2Slots);
}

std::string TableWatch::afterFrame(const PassPlay& t, double gameTime) {
  const TableState& state = t.state();
  const Step step = state.currentStep;
  const int score1 = state.side(1).score, score2 = state.side(2).score;
  if (step != step_) {
    // Read before step_ is overwritten; passing from one draw step straight to the other is not a
    // new turn.
    const bool wasDrawStep = IsDrawStep(step_);
    step_ = step;
    stepSince_ = gameTime;
    consistentHere_ = ConsistentAt(step);
    playGoesOnHere_ = PlayGoesOnAt(step);
    if (step == Step::Dealing) {
      if (++hands_ > kMaxHands)
        return "more than " + std::to_string(kMaxHands) + " hands were dealt";
      shuffled_ = true;
      // Each hand won takes a slot away: at 3:1 the players are dealt 7 and 9. The counts stay
      // fixed until the next deal, even when a score rises meanwhile.
      slots1_ = 10 - score1;
      slots2_ = 10 - score2;
      handWon_ = false;
    } else if (IsDrawStep(step) && !wasDrawStep) {
      ++turns_;
    } else if (step == Step::ReadyToStartGame && handWon_) {
      // The hand before was saved with its result.
      if (Utilities::GetMidGameFlag() != "Y" || Utilities::GetMidGameHostScore() != score1_ ||
          Utilities::GetMidGameOpponentScore() != score2_)
        return "the saved game does not hold the score " + std::to_string(score1_) + ":" +
               std::to_string(score2_) + " of the hand just won";
    }
  } else if (gameTime - stepSince_ > kMaxSecondsInStep) {
    return "the step has not changed for more than " +
           std::to_string(static_cast<int>(kMaxSecondsInStep)) + " s of game time";
  }

  // A drop of the last drawn position at the turn start is a reshuffle.
  if (state.lastCardDrawnFromStack < lastDrawn_ && step == Step::GetReadyToPlay) {
    ++reshuffles_;
    if (!t.inReshuffleMode) return "the deck was rebuilt outside the reshuffle";
  }
  // Updated at every step, so a drop outside the turn start, as when a new hand begins, is taken
  // over without counting as a reshuffle.
  lastDrawn_ = state.lastCardDrawnFromStack;

  // Scores only grow, by one per hand, for the player whose turn it is.
  if (score1 != score1_ || score2 != score2_) {
    const int side = score1 != score1_ ? 1 : 2;
    const int before = side == 1 ? score1_ : score2_, after = side == 1 ? score1 : score2;
    // From 3:1 only 4:1 or 3:2 is accepted, and only once per deal; 5:1 and 4:2 both fail.
    if (handWon_ || after != before + 1 || (score1 != score1_ && score2 != score2_))
      return "the score went from " + std::to_string(score1_) + ":" + std::to_string(score2_) +
             " to " + std::to_string(score1) + ":" + std::to_string(score2) + " in one hand";
    if (side != state.controllingPlayer)
      return Name(side) + " won a hand during the other player's turn";
    // Uses the slot counts from the deal: a player going from 3 to 4 must have filled 7 slots, not
    // the 6 of the next hand.
    if (!Completed(t, side, side == 1 ? slots1_ : slots2_))
      return Name(side) + " won a hand without fitting cards in every slot";
    handWon_ = true;
    score1_ = score1;
    score2_ = score2;
  }

  if (shuffled_) {
    // Once a hand has been dealt the deck must be whole at every step, a reshuffle included;
    // before that it may not be filled yet.
    if (std::string e = checkDeck(t); !e.empty()) return e;
  }
  if (shuffled_ && consistentHere_) {
    if (std::string e = checkSlots(t, slots1_, slots2_); !e.empty()) return e;
    if (playGoesOnHere_) {
      for (int side = 1; side <= 2; ++side)
        if (Completed(t, side, side == 1 ? slots1_ : slots2_))
          return Name(side) + " has completed the hand but play goes on";
    }
  }
  return {};
}

std::string TableWatch::afterGame(const std::string& player1Name,
                                  const std::string& player2Name) const {
  if (score1_ != 10 && score2_ != 10)
    return "the table left at " + std::to_string(score1_) + ":" + std::to_string(score2_) +
           ", before a player had won 10 hands";
  // Each hand dealt must have given exactly one win: from 3:2 to 10:6 that is 7 + 4 = 11 hands.
  if (hands_ != score1_ - start1_ + score2_ - start2_)
    return std::to_string(hands_) + " hands were dealt for a score of " + std::to_string(score1_) +
           ":" + std::to_string(score2_) +
           (start1_ + start2_ > 0
                ? " from " + std::to_string(start1_) + ":" + std::to_string(start2_)
                : std::string());
  const std::string& winner = score1_ == 10 ? player1Name : player2Name;
  const std::string& loser = score1_ == 10 ? player2Name : player1Name;
  // The exact counts require two different names, neither with a win in the store before the game.
  if (Utilities::GetScore(winner) != 1 || Utilities::GetScore(loser) != 0)
    return "the score store holds " + std::to_string(Utilities::GetScore(winner)) +
           " wins for the winner and " + std::to_string(Utilities::GetScore(loser)) +
           " for the loser after one game";
  if (Utilities::GetMidGameFlag() == "Y") return "the won game is still saved";
  return {};
}

}  // namespace table
