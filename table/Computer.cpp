// The computer's two decisions: where to take the active card from at the start of
// its turn, and for each active card whether to place it (and where) or discard it.
// The rules are written for any side so the simulator can play player 1 with them.
#include "platform/Log.h"
#include "table/PassPlay.h"

namespace {
bool IsWild(const table::TableState& t, int slotCard, int wildCard) {
  return slotCard != 0 && t.FaceValue(slotCard) == wildCard;
}
}  // namespace

bool PassPlay::ComputerControls(ComputerLevel* level) const {
  const table::TableState& t = state();
  ComputerLevel l;
  if (t.isComputer && t.controllingPlayer == 2) {
    // With no level set yet the computer plays as Medium does.
    l = t.computerLevel.value_or(ComputerLevel::Medium);
  } else if (t.player1Computer && t.controllingPlayer == 1) {
    l = *t.player1Computer;
  } else {
    return false;
  }
  if (level != nullptr) *level = l;
  return true;
}

bool PassPlay::ComputerTakesDiscard(ComputerLevel level, const table::TableState& t,
                                    const table::Side& side, int discardFaceValue, int wildCard) {
  if (discardFaceValue == wildCard) return level == ComputerLevel::Hard;
  if (discardFaceValue < 1 || discardFaceValue > side.SlotCount() || discardFaceValue > 10)
    return false;
  const int c = side.card[discardFaceValue];
  return (c != 0 && !t.deck[c].faceUp) || IsWild(t, c, wildCard);
}

int PassPlay::ComputerPlacementSlot(ComputerLevel level, const table::TableState& t,
                                    const table::Side& side, int activeFaceValue, int wildCard,
                                    int cardsPlayed) {
  if (level == ComputerLevel::Easy && cardsPlayed > 1) return 0;
  const int slotCount = side.SlotCount();
  if (activeFaceValue == wildCard) {
    if (level != ComputerLevel::Hard) return 0;
    for (int s = 1; s <= slotCount && s <= 10; ++s)
      if (side.card[s] != 0 && !t.deck[side.card[s]].faceUp) return s;
    return -1;
  }
  if (activeFaceValue < 1 || activeFaceValue > slotCount || activeFaceValue > 10) return 0;
  const int c = side.card[activeFaceValue];
  if (c == 0) return 0;
  if (!t.deck[c].faceUp || IsWild(t, c, wildCard)) return activeFaceValue;
  return 0;
}

void PassPlay::Step08ComputerDrawACard() {
  table::TableState& t = state();
  ComputerLevel level = ComputerLevel::Medium;
  ComputerControls(&level);
  const int d = t.currentCardInDiscardStack;
  const bool take =
      d != 0 && ComputerTakesDiscard(level, t, t.controlling(), t.FaceValue(d), selectedWildCard);
  t.Go(take ? Step::MoveDiscardToActive : Step::MoveDrawToActive, true);
}

void PassPlay::Step12ComputerPlayOrDiscardACard() {
  table::TableState& t = state();
  ComputerLevel level = ComputerLevel::Medium;
  ComputerControls(&level);
  const table::Side& side = t.controlling();
  const int a = t.currentCardInActiveSlot;
  int slot = a == 0 ? 0
                    : ComputerPlacementSlot(level, t, side, t.FaceValue(a), selectedWildCard,
                                            numberOfCardsPlayed);
  if (slot < 0) {
    // A wild card with no open slot: the hand would already have been won. Discard,
    // so the turn ends instead of asking again on every frame.
    platform::logLine("This REALLY Should Not Happen");
    slot = 0;
  }
  if (slot > 0) {
    ++numberOfCardsPlayed;
    t.chosenCard = side.card[slot];
    t.Go(Step::PlaceActiveInSlot, true);
  } else {
    t.Go(Step::MoveActiveToDiscard, true);
  }
}
