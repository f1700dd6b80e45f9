// A turn: bring a card into play (draw or take the discard), place it on fitting
// slots as often as the rules allow, each placement lifting the slot's card out as
// the new active card, and end with a discard. Each step changes the table state at
// once and starts the sequence that shows the move.
#include <cstdio>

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

void PassPlay::Step09MoveDrawToActive() {
  // Not gated: it renames its own step at once.
  Debug("PassPlay-Step09MoveDrawToActive");
  if (lastCardDrawnFromStack >= totalCardsInDeck) {
    // Every turn starts with a full draw pile; a draw that finds it empty anyway
    // goes back to waiting instead of taking a card that is not there.
    currentStep = "Step08DrawACard";
    readyForCardClick = true;
    return;
  }
  SetStatus(StatusText, "Drawing A New Card To Play");
  const int k = ++lastCardDrawnFromStack;
  myDeckStatus[k] = "ActiveSlot";
  currentCardInActiveSlot = k;
  CardFaceUp[k] = true;
  currentStep = "Step09MoveDrawToActiveChecking";
  startSequence(Step09PerformMoveDrawCardToActive(k, controllingPlayer));
}

void PassPlay::Step11MoveDiscardToActive() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step11MoveDiscardToActive");
  const int k = currentCardInDiscardStack;
  if (k == 0) {
    // Nothing lies on the discard pile: back to the choice.
    currentStep = "Step08DrawACard";
    readyForCardClick = true;
    return;
  }
  SetStatus(StatusText, "Putting Discarded Card Back Into Play");
  myDeckStatus[k] = "ActiveSlot";
  currentCardInDiscardStack = 0;
  currentCardInActiveSlot = k;
  CardFaceUp[k] = true;
  startSequence(Step11PerformMoveDiscardToActiveClient(k, controllingPlayer));
}

void PassPlay::Step10RaiseActiveCard() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step10RaiseActiveCard");
  startSequence(Step10PerformRaiseActiveCard(currentCardInActiveSlot, controllingPlayer));
}

void PassPlay::Step14PlaceActiveInSlot() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step14PlaceActiveInSlot");
  SetStatus(StatusText, "Putting Active Card Into A Slot");

  const bool host = controllingPlayer == 1;
  auto& cards = host ? HostCard : ClientCard;
  auto& faceUp = host ? HostFaceUp : ClientFaceUp;
  auto& faceValues = host ? HostCardFaceValue : ClientCardFaceValue;

  int slot = 0;
  for (int s = 1; s <= 10; ++s)
    if (cards[s] != 0 && cards[s] == chosenCard) slot = s;

  const int a = currentCardInActiveSlot;
  const int activeValue = a != 0 ? CardFaceValue[myDeck[a]] : 0;
  if (a == 0 || !Fits(activeValue, slot)) {
    SetStatus(StatusText, "Either Play The Active Card Or Discard It");
    currentStep = "Step12PlayOrDiscardACard";
    readyForCardClick = true;
    return;
  }

  const int c = chosenCard;
  char status[24];
  std::snprintf(status, sizeof status, "%s%02d", host ? "HostSlot" : "ClientSlot", slot);
  myDeckStatus[a] = status;
  myDeckStatus[c] = "ActiveSlot";
  const bool slotCardFaceUp = CardFaceUp[c];
  currentCardInActiveSlot = c;
  cards[slot] = a;
  CardFaceUp[c] = true;
  faceUp[slot] = true;
  faceValues[slot] = activeValue;
  startSequence(Step14PerformSwapActiveAndSlot(a, c, slot, controllingPlayer, slotCardFaceUp));
}

void PassPlay::Step15ReorderCards() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step15ReorderCards");
  SetStatus(StatusText, "");
  // Slot cards are drawn above every other view: player 2's above player 1's,
  // higher slots above lower ones.
  for (int s = 1; s <= 10; ++s)
    if (HostCard[s] != 0 && CardObjects[HostCard[s]] != nullptr)
      CardObjects[HostCard[s]]->bringToFront();
  for (int s = 1; s <= 10; ++s)
    if (ClientCard[s] != 0 && CardObjects[ClientCard[s]] != nullptr)
      CardObjects[ClientCard[s]]->bringToFront();
  actionMethod = true;
  currentStep = "Step16CheckForHandWinner";
}

void PassPlay::Step13MoveActiveToDiscard() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step13MoveActiveToDiscard");
  const int a = currentCardInActiveSlot;
  if (a == 0) {
    // No active card to discard (a stray key press): wait for the card again.
    currentStep = "Step12PlayOrDiscardACard";
    return;
  }
  SetStatus(StatusText, "Discarding The Active Card");
  if (const int top = GetCardWithStatus("DiscardSlot"); top != 0) myDeckStatus[top] = "Discarded";
  myDeckStatus[a] = "DiscardSlot";
  currentCardInDiscardStack = a;
  currentCardInActiveSlot = 0;
  startSequence(Step13PerformMoveActiveToDiscard(a));
}
