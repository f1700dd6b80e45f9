// A turn: bring a card into play (draw or take the discard), place it on fitting
// slots as often as the rules allow, each placement lifting the slot's card out as
// the new active card, and end with a discard. Each step changes the table state at
// once and starts the sequence that shows the move.
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "table/PassPlay.h"

namespace {
void SetStatus(engine::Text* t, const char* s) {
  if (t != nullptr) t->setText(s);
}
}  // namespace

bool PassPlay::Fits(int faceValue, int slot) const {
  return slot != 0 && (faceValue == slot || faceValue == selectedWildCard);
}

int PassPlay::FittingSlot(int chosen) const {
  const table::TableState& t = state();
  const table::Side& side = t.controlling();
  int slot = 0;
  for (int s = 1; s <= 10; ++s)
    if (side.card[s] != 0 && side.card[s] == chosen) slot = s;
  const int a = t.currentCardInActiveSlot;
  return a != 0 && Fits(t.FaceValue(a), slot) ? slot : 0;
}

void PassPlay::Step09MoveDrawToActive() {
  table::TableState& t = state();
  if (t.lastCardDrawnFromStack >= totalCardsInDeck) {
    // Every turn starts with a full draw pile; a draw that finds it empty anyway
    // goes back to waiting instead of taking a card that is not there.
    t.currentStep = Step::DrawACard;
    t.readyForCardClick = true;
    return;
  }
  SetStatus(StatusText, "Drawing A New Card To Play");
  const int k = ++t.lastCardDrawnFromStack;
  t.deck[k].place = table::kActive;
  t.deck[k].faceUp = true;
  t.currentCardInActiveSlot = k;
  t.currentStep = Step::MoveDrawToActiveChecking;
  startSequence(Step09PerformMoveDrawCardToActive(k, t.controllingPlayer));
}

void PassPlay::Step11MoveDiscardToActive() {
  table::TableState& t = state();
  const int k = t.currentCardInDiscardStack;
  if (k == 0) {
    // Nothing lies on the discard pile: back to the choice.
    t.currentStep = Step::DrawACard;
    t.readyForCardClick = true;
    return;
  }
  SetStatus(StatusText, "Putting Discarded Card Back Into Play");
  t.deck[k].place = table::kActive;
  t.deck[k].faceUp = true;
  t.currentCardInDiscardStack = 0;
  t.currentCardInActiveSlot = k;
  startSequence(Step11PerformMoveDiscardToActiveClient(k, t.controllingPlayer));
}

void PassPlay::Step10RaiseActiveCard() {
  const table::TableState& t = state();
  startSequence(Step10PerformRaiseActiveCard(t.currentCardInActiveSlot, t.controllingPlayer));
}

void PassPlay::Step14PlaceActiveInSlot() {
  table::TableState& t = state();
  SetStatus(StatusText, "Putting Active Card Into A Slot");
  table::Side& side = t.controlling();

  const int slot = FittingSlot(t.chosenCard);
  if (slot == 0) {
    SetStatus(StatusText, "Either Play The Active Card Or Discard It");
    t.currentStep = Step::PlayOrDiscardACard;
    t.readyForCardClick = true;
    return;
  }

  const int a = t.currentCardInActiveSlot;
  const int activeValue = t.FaceValue(a);
  const int c = t.chosenCard;
  t.deck[a].place = table::CardPlace::InSlot(t.controllingPlayer, slot);
  t.deck[c].place = table::kActive;
  const bool slotCardFaceUp = t.deck[c].faceUp;
  t.currentCardInActiveSlot = c;
  side.card[slot] = a;
  t.deck[c].faceUp = true;
  side.faceUp[slot] = true;
  side.faceValue[slot] = activeValue;
  startSequence(Step14PerformSwapActiveAndSlot(a, c, slot, t.controllingPlayer, slotCardFaceUp));
}

void PassPlay::Step15ReorderCards() {
  table::TableState& t = state();
  SetStatus(StatusText, "");
  // Slot cards are drawn above every other view: player 2's above player 1's,
  // higher slots above lower ones.
  for (const table::Side& side : t.sides)
    for (int s = 1; s <= 10; ++s)
      if (side.card[s] != 0 && CardObjects[side.card[s]] != nullptr)
        CardObjects[side.card[s]]->bringToFront();
  t.Go(Step::CheckForHandWinner, true);
}

void PassPlay::Step13MoveActiveToDiscard() {
  table::TableState& t = state();
  const int a = t.currentCardInActiveSlot;
  if (a == 0) {
    // No active card to discard (a stray key press): wait for the card again.
    t.currentStep = Step::PlayOrDiscardACard;
    return;
  }
  SetStatus(StatusText, "Discarding The Active Card");
  if (const int top = GetCardWithStatus(table::kDiscardTop); top != 0)
    t.deck[top].place = table::kDiscarded;
  t.deck[a].place = table::kDiscardTop;
  t.currentCardInDiscardStack = a;
  t.currentCardInActiveSlot = 0;
  startSequence(Step13PerformMoveActiveToDiscard(a));
}
