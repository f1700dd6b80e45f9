// Rebuilding an empty draw pile from every card outside the slots, and laying the
// table out again: re-stack face down, re-deal the slot cards.
#include <cstdio>
#include <string_view>

#include "engine/Object.h"
#include "engine/Widgets.h"
#include "table/PassPlay.h"

namespace {
// Pads the slot number to two digits, so host slot 3 reads "HostSlot03" and slot 10 reads
// "HostSlot10".
std::string SlotStatus(const char* side, int s) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%02d", side, s);
  return buf;
}

// Tests only the side's prefix, so it holds for any slot number. Step 10 uses it to pass over
// cards that steps 7 and 8 have already placed.
bool IsSlotStatus(std::string_view status) {
  return status.starts_with("Host") || status.starts_with("Client");
}
}  // namespace

void PassPlay::ReShuffleTheCards(int /*keepLastDiscarded*/) {
  Debug("PassPlay-ReShuffleTheCards");
  // Each point scored takes one slot from that side: a score of 3 leaves slots 1 to 7.
  const int hostSlots = 10 - player1Score, clientSlots = 10 - player2Score;

  // 1.
  if (StatusText != nullptr) StatusText->setText("Reshuffling Remaining Cards - Please Wait");
  // 2.
  newDeck[0] = 0;
  newDeckStatus[0] = "undealt";
  inReshuffleMode = true;
  // 3. and 4. The new arrangement is built in the scratch arrays from the live ones,
  // which stay untouched until it is complete.
  for (int k = 1; k <= 52; ++k) newCardFaceUp[k] = false;
  for (int n = 1; n <= hostSlots; ++n) newCardFaceUp[n] = CardFaceUp[HostCard[n]];
  // The client block starts right behind the host's, in step with the count j in step 8: with 7
  // host slots, client slot 1 lands at position 8.
  const int clientOffset = hostSlots < 1 ? 0 : hostSlots;
  for (int m = 1; m <= clientSlots; ++m)
    newCardFaceUp[clientOffset + m] = CardFaceUp[ClientCard[m]];
  // 5.
  const engine::Object* hostFirst = CardObjects[HostCard[1]];
  // The exact comparison relies on the large row standing at precisely full scale, which MoveSlots
  // ensures by ending on its target value. Without an object for the first host card, the client's
  // row is taken as the large one.
  const bool hostLarge = hostFirst != nullptr && hostFirst->localScale().x == 1.0f;
  const bool clientLarge = !hostLarge;
  // 6. Slots above a side's count stay empty.
  for (int k = 1; k <= 52; ++k) {
    newDeck[k] = 0;
    newDeckStatus[k] = "undealt";
  }
  // Zero marks a slot without a card; MoveSlotController tests for it before it looks up an
  // object.
  newHostCard.fill(0);
  newClientCard.fill(0);
  newHostCardFaceValue.fill(0);
  newClientCardFaceValue.fill(0);
  // 7.
  int j = 0;
  for (int n = 1; n <= hostSlots; ++n) {
    ++j;
    newDeck[j] = FindCard(CardName[myDeck[HostCard[n]]]);
    newHostCard[n] = j;
    newHostCardFaceValue[n] = HostCardFaceValue[n];
    newDeckStatus[j] = SlotStatus("HostSlot", n);
  }
  // 8.
  for (int m = 1; m <= clientSlots; ++m) {
    ++j;
    newDeck[j] = FindCard(CardName[myDeck[ClientCard[m]]]);
    newClientCard[m] = j;
    newClientCardFaceValue[m] = ClientCardFaceValue[m];
    newDeckStatus[j] = SlotStatus("ClientSlot", m);
  }
  // 9.
  lastCardDrawnFromStack = j;
  // 10. Everything else returns face down, in the order of its old position.
  for (int k = 1; k <= 52; ++k) {
    // This reads the old statuses, so myDeckStatus must not be replaced before the loop ends. With
    // 7 host and 9 client cards placed, j stands at 16 and the first remaining card goes to
    // position 17.
    if (IsSlotStatus(myDeckStatus[k])) continue;
    ++j;
    newDeck[j] = FindCard(CardName[myDeck[k]]);
    newDeckStatus[j] = "undealt";
    newCardFaceUp[j] = false;
  }
  // 11.
  totalCardsInDeck = j;
  // 12.
  myDeck = newDeck;
  // The arrays are replaced together because the positions in HostCard and ClientCard are valid
  // only against the matching myDeck.
  myDeckStatus = newDeckStatus;
  CardFaceUp = newCardFaceUp;
  HostCard = newHostCard;
  ClientCard = newClientCard;
  HostCardFaceValue = newHostCardFaceValue;
  ClientCardFaceValue = newClientCardFaceValue;
  // 13.
  currentCardInActiveSlot = 0;
  currentCardInDiscardStack = GetCardWithStatus("DiscardSlot");
  // 14.
  startSequence(PlaceReshuffled(myDeck, myDeckStatus, 0, hostLarge, clientLarge));
}

engine::Sequence PassPlay::PlaceReshuffled(const std::array<int, kDeckSize>& /*incomingDeck*/,
                                           const std::array<std::string, kDeckSize>&
                                           /*incomingDeckStatus*/,
                                           int /*deckFloor*/, bool hostLarge, bool clientLarge) {
  Debug("PassPlay-PlaceReshuffled");
  int n = 0;
  // Runs from the last position to the first while n counts up: with 52 cards, position 52 is
  // stacked with n = 1 and position 1, the first to be dealt, with n = 52.
  for (int k = totalCardsInDeck; k >= 1; --k) {
    ++n;
    // The stacking of a new hand, with the scale of the slot rows undone.
    SetCardScale(k, 1.0f);
    PutOnDrawPile(k, n);
    co_await engine::wait(0.01);
  }
  co_await engine::wait(0.01);
  startSequence(PlaceReshuffled2(controllingPlayer, 10 - player1Score, 10 - player2Score, hostLarge,
                                 clientLarge));
}

engine::Sequence PassPlay::PlaceReshuffled2(int /*controllingPlayer*/, int player1Cards,
                                            int player2Cards, bool hostLarge, bool clientLarge) {
  Debug("PassPlay-PlaceReshuffled2");
  co_await engine::wait(0.1);
  int c = 0;
  cardsInMotion = 0;
  // Player 1's slots first, whoever controls.
  for (int s = 1; s <= player1Cards && s <= 10; ++s) {
    // c runs through the host slots and then the client slots, the same order as steps 7 and 8, so
    // it names the position already prepared for this slot.
    ++c;
    HostCard[s] = c;
    myDeckStatus[c] = SlotStatus("HostSlot", s);
    // Only a slot marked face up gets its card's picture; the others keep the sprite they have
    // from the stacking.
    if (HostFaceUp[s] && CardSprites[c] != nullptr)
      CardSprites[c]->setSprite(CardImages[myDeck[c]]);
    if (hostLarge)
      startSequence(StepxxMoveCards(s, c, PlayerLargeX[s], PlayerLargeY[s], 1));
    else
      startSequence(StepxxMoveCards(s, c, PlayerSmallX[s], PlayerSmallY[s], 0.5f));
    co_await engine::wait(0.25);
  }
  for (int s = 1; s <= player2Cards && s <= 10; ++s) {
    ++c;
    ClientCard[s] = c;
    myDeckStatus[c] = SlotStatus("ClientSlot", s);
    if (ClientFaceUp[s] && CardSprites[c] != nullptr)
      CardSprites[c]->setSprite(CardImages[myDeck[c]]);
    if (clientLarge)
      startSequence(StepxxMoveCards(s, c, OpponentLargeX[s], OpponentLargeY[s], 1));
    else
      startSequence(StepxxMoveCards(s, c, OpponentSmallX[s], OpponentSmallY[s], 0.5f));
    co_await engine::wait(0.25);
  }
  startSequence(StepxxCheckCards());
}
