// Stacking the deck face down on the draw pile and dealing the slot cards in
// timed flights; every wait is in game time, scaled by the speed setting.
#include <cstdio>

#include "engine/Object.h"
#include "engine/Widgets.h"
#include "table/PassPlay.h"

namespace {
// Runs the deal as coroutines that hand over to each other through currentStep and cardsInMotion.
// Step03PerformDealCards builds the pile; Step06DealCards then assigns cards to slots and starts
// one Step06MoveCards flight per card without waiting for it to land. Step06CheckCards holds the
// game back until the count of flights is zero, and Step07ShiftCardSize later resizes both rows
// for the player in control. Slots are numbered from 1, and a slot value of 0 means empty.
std::string SlotStatus(const char* side, int s) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%02d", side, s);
  return buf;
}
}  // namespace

void PassPlay::SetCardScale(int k, float s) {
  if (CardObjects[k] != nullptr) CardObjects[k]->setLocalScale(s);
}

// Each card lies 0.125 further along x and lower in y than the one before, so n = 40 is shifted by
// 5 in both. Bringing each to the front makes the last one placed the top card.
void PassPlay::PutOnDrawPile(int k, int n) {
  engine::Object* view = CardObjects[k];
  if (view == nullptr) return;
  view->setLocalPosition({drawPositionX + 0.125f * static_cast<float>(n),
                          drawPositionY - 0.125f * static_cast<float>(n), 0});
  view->setLocalEulerAngles({0, 0, drawRotation});
  if (CardSprites[k] != nullptr) CardSprites[k]->setSprite(BackImages[selectedBackColor]);
  view->setActive(true);
  view->bringToFront();
}

engine::Sequence PassPlay::Step03PerformDealCards() {
  Debug("PassPlay-Step03PerformDealCards");
  int n = 0;
  // Counts down so that card 1 ends on top of the pile, matching the deal, which takes card
  // numbers in rising order.
  for (int k = totalCardsInDeck; k >= 1; --k) {
    ++n;
    PutOnDrawPile(k, n);
    CardFaceUp[k] = false;
    co_await engine::wait(0.01);
  }
  actionMethod = true;
  currentStep = "Step04ShuffleTheCards";
}

// The parameter controllingPlayer hides the member of the same name, so the layout follows the
// caller's choice.
engine::Sequence PassPlay::Step06DealCards(int controllingPlayer, int player1Cards,
                                           int player2Cards) {
  Debug("PassPlay-Step06DealCards");
  co_await engine::wait(0.1);
  cardsInMotion = 0;

  // The controlling player's row is large, the other small.
  const bool hostControls = controllingPlayer == 1;
  const LayoutTable& p1X = hostControls ? PlayerLargeX : PlayerSmallX;
  const LayoutTable& p1Y = hostControls ? PlayerLargeY : PlayerSmallY;
  const float p1Scale = hostControls ? 1.0f : 0.5f;
  const LayoutTable& p2X = hostControls ? OpponentSmallX : OpponentLargeX;
  const LayoutTable& p2Y = hostControls ? OpponentSmallY : OpponentLargeY;
  const float p2Scale = hostControls ? 0.5f : 1.0f;

  for (int s = 1; s <= player1Cards && s <= 10; ++s) {
    if (lastCardDrawnFromStack >= totalCardsInDeck) break;
    // lastCardDrawnFromStack is the number of the last card taken. Starting from 0 with ten slots
    // each, player 1 gets cards 1 to 10 and player 2 gets 11 to 20.
    const int k = ++lastCardDrawnFromStack;
    HostCard[s] = k;
    // Slot 3 is recorded as "HostSlot03".
    myDeckStatus[k] = SlotStatus("HostSlot", s);
    startSequence(Step06MoveCards(s, k, p1X[s], p1Y[s], p1Scale));
    // A flight takes about 2 s of game time, so with this shorter gap several cards are in the air
    // together.
    co_await engine::wait(0.25);
  }
  for (int s = 1; s <= player2Cards && s <= 10; ++s) {
    if (lastCardDrawnFromStack >= totalCardsInDeck) break;
    const int k = ++lastCardDrawnFromStack;
    ClientCard[s] = k;
    myDeckStatus[k] = SlotStatus("ClientSlot", s);
    startSequence(Step06MoveCards(s, k, p2X[s], p2Y[s], p2Scale));
    co_await engine::wait(0.25);
  }
  // Started after the last flight; when no card was dealt the count is already 0 and the game
  // moves on after the first wait.
  startSequence(Step06CheckCards());
}

engine::Sequence PassPlay::Step06MoveCards(int /*slotNumber*/, int cardNumber, float destinationX,
                                           float destinationY, float destinationScale) {
  // Counted before the first wait, so a flight that has not moved yet still holds back
  // Step06CheckCards.
  ++cardsInMotion;
  co_await engine::wait(0.05);

  engine::Object* view = CardObjects[cardNumber];
  if (view != nullptr) {
    constexpr int kSteps = 20;
    const engine::Vec3 p = view->localPosition();
    float x = p.x, y = p.y, s = view->localScale().x;
    // The differences are start minus target and are subtracted: from x = 100 to 20 the step is 4,
    // and twenty steps arrive at 20.
    const float dx = (x - destinationX) / kSteps;
    const float dy = (y - destinationY) / kSteps;
    const float ds = (s - destinationScale) / kSteps;
    view->bringToFront();
    for (int i = 0; i < kSteps; ++i) {
      x -= dx;
      y -= dy;
      s -= ds;
      view->setLocalPosition({x, y, 0});
      view->setLocalScale(s);
      co_await engine::wait(0.1);
    }
    // Sets the exact target, because twenty float subtractions can leave a small rounding error.
    view->setLocalPosition({destinationX, destinationY, 0});
    view->setLocalScale(destinationScale);
    if (CardLabels[cardNumber] != nullptr) CardLabels[cardNumber]->setText(" ");
  }
  // Stands outside the null check so that a card without an object also lowers the count;
  // otherwise Step06CheckCards would wait forever.
  --cardsInMotion;
}

engine::Sequence PassPlay::Step06CheckCards() {
  Debug("PassPlay-Step06CheckCards");
  co_await engine::wait(0.5);
  while (cardsInMotion > 0) co_await engine::wait(0.1);
  actionMethod = true;
  ObjectVisible(ActionButtonObject, false);
  currentStep = "Step07GetReadyToPlay";
}

engine::Sequence PassPlay::Step07ShiftCardSize() {
  Debug("PassPlay-Step07ShiftCardSize");
  co_await engine::wait(0.1);
  if (isComputer && controllingPlayer == 2) numberOfCardsPlayed = 0;

  const bool hostControls = controllingPlayer == 1;
  const float hostTarget = hostControls ? 1.0f : 0.5f;
  const float clientTarget = hostControls ? 0.5f : 1.0f;

  // Each side starts from the scale of the card in its highest occupied slot.
  auto startScale = [this](const std::array<int, kSlots>& slots) {
    // Stays 0 for an empty row, which does no harm since there is then no card to scale.
    float scale = 0;
    for (int s = 1; s <= 10; ++s)
      if (slots[s] != 0 && CardObjects[slots[s]] != nullptr)
        scale = CardObjects[slots[s]]->localScale().x;
    return scale;
  };
  float hostScale = startScale(HostCard);
  float clientScale = startScale(ClientCard);
  // Growing from 0.5 to 1.0 gives a step of -0.025, so subtracting it enlarges the cards.
  const float hostStep = (hostScale - hostTarget) / 20;
  const float clientStep = (clientScale - clientTarget) / 20;
  for (int i = 0; i < 20; ++i) {
    hostScale -= hostStep;
    clientScale -= clientStep;
    // One scale is written to the whole row, so cards of differing sizes become equal in the first
    // round.
    for (int s = 1; s <= 10; ++s) {
      if (HostCard[s] != 0) SetCardScale(HostCard[s], hostScale);
      if (ClientCard[s] != 0) SetCardScale(ClientCard[s], clientScale);
    }
    co_await engine::wait(0.01);
  }
  // Set only after the resize has finished, together with the move to the drawing step.
  readyForCardClick = true;
  currentStep = "Step08DrawACard";
  if (StatusText != nullptr) StatusText->setText("Click On Card To Put It Into Play");
}
