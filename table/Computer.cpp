// The computer's two decisions: where to take the active card from at the start of
// its turn, and for each active card whether to place it (and where) or discard it.
// The rules are written for any side so the simulator can play player 1 with them.
#include "platform/Log.h"
#include "table/PassPlay.h"

bool PassPlay::autoPlayer1 = false;
ComputerLevel PassPlay::autoPlayer1Level = ComputerLevel::Medium;

namespace {
bool IsWild(int slotCard, int wildCard) {
  return slotCard != 0 && PassPlay::CardFaceValue[PassPlay::myDeck[slotCard]] == wildCard;
}
}  // namespace

bool PassPlay::ComputerControls(ComputerLevel* level) const {
  ComputerLevel l;
  if (isComputer && controllingPlayer == 2) {
    // With none of the flags set the computer plays as Medium does.
    l = isComputerEasy   ? ComputerLevel::Easy
        : isComputerHard ? ComputerLevel::Hard
                         : ComputerLevel::Medium;
  } else if (autoPlayer1 && controllingPlayer == 1) {
    l = autoPlayer1Level;
  } else {
    return false;
  }
  if (level != nullptr) *level = l;
  return true;
}

bool PassPlay::ComputerTakesDiscard(ComputerLevel level, const std::array<int, kSlots>& slots,
                                    int slotCount, int discardFaceValue, int wildCard) {
  if (discardFaceValue == wildCard) return level == ComputerLevel::Hard;
  if (discardFaceValue < 1 || discardFaceValue > slotCount || discardFaceValue > 10) return false;
  const int c = slots[discardFaceValue];
  return (c != 0 && !CardFaceUp[c]) || IsWild(c, wildCard);
}

int PassPlay::ComputerPlacementSlot(ComputerLevel level, const std::array<int, kSlots>& slots,
                                    int slotCount, int activeFaceValue, int wildCard,
                                    int cardsPlayed) {
  if (level == ComputerLevel::Easy && cardsPlayed > 1) return 0;
  if (activeFaceValue == wildCard) {
    if (level != ComputerLevel::Hard) return 0;
    for (int s = 1; s <= slotCount && s <= 10; ++s)
      if (slots[s] != 0 && !CardFaceUp[slots[s]]) return s;
    return -1;
  }
  if (activeFaceValue < 1 || activeFaceValue > slotCount || activeFaceValue > 10) return 0;
  const int c = slots[activeFaceValue];
  if (c == 0) return 0;
  if (!CardFaceUp[c] || IsWild(c, wildCard)) return activeFaceValue;
  return 0;
}

void PassPlay::Step08ComputerDrawACard() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step08ComputerDrawACard");
  ComputerLevel level = ComputerLevel::Medium;
  ComputerControls(&level);
  const bool host = controllingPlayer == 1;
  const int d = currentCardInDiscardStack;
  const bool take = d != 0 && ComputerTakesDiscard(level, host ? HostCard : ClientCard,
                                                   10 - (host ? player1Score : player2Score),
                                                   CardFaceValue[myDeck[d]], selectedWildCard);
  currentStep = take ? "Step11MoveDiscardToActive" : "Step09MoveDrawToActive";
  actionMethod = true;
}

void PassPlay::Step12ComputerPlayOrDiscardACard() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step12ComputerPlayOrDiscardACard");
  ComputerLevel level = ComputerLevel::Medium;
  ComputerControls(&level);
  const bool host = controllingPlayer == 1;
  const auto& slots = host ? HostCard : ClientCard;
  const int a = currentCardInActiveSlot;
  int slot = a == 0 ? 0
                    : ComputerPlacementSlot(level, slots, 10 - (host ? player1Score : player2Score),
                                            CardFaceValue[myDeck[a]], selectedWildCard,
                                            numberOfCardsPlayed);
  if (slot < 0) {
    // A wild card with no open slot: the hand would already have been won. Discard,
    // so the turn ends instead of asking again on every frame.
    platform::logLine("This REALLY Should Not Happen");
    slot = 0;
  }
  if (slot > 0) {
    ++numberOfCardsPlayed;
    chosenCard = slots[slot];
    currentStep = "Step14PlaceActiveInSlot";
  } else {
    currentStep = "Step13MoveActiveToDiscard";
  }
  actionMethod = true;
}
