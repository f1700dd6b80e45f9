// Stacking the deck face down on the draw pile and dealing the slot cards in
// timed flights; every wait is in game time, scaled by the speed setting.
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "table/PassPlay.h"

void PassPlay::SetCardScale(int k, float s) {
  if (CardObjects[k] != nullptr) CardObjects[k]->setLocalScale(s);
}

// n is the card's height in the pile, each level lying 0.125 units further right and down; level
// 52 is shifted by 6.5. Calls must go from the bottom up, because each one brings its card to the
// front.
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

// Runs from the last position down to 1, so position 1 ends on top, matching the dealing order,
// which takes position 1 first.
engine::Sequence PassPlay::Step03PerformDealCards() {
  Trace();
  table::TableState& t = state();
  int n = 0;
  for (int k = totalCardsInDeck; k >= 1; --k) {
    ++n;
    PutOnDrawPile(k, n);
    t.deck[k].faceUp = false;
    co_await engine::wait(0.01);
  }
  t.Go(Step::ShuffleTheCards, true);
}

// Updates slots and deck places at once and leaves the movement to separate flights, so the state
// runs ahead of what the screen shows.
engine::Sequence PassPlay::Step06DealCards() {
  Trace();
  table::TableState& t = state();
  co_await engine::wait(0.1);
  cardsInMotion = 0;

  // The controlling player's row is large, the other small; player 1 is dealt first.
  for (int player : {1, 2}) {
    table::Side& side = t.side(player);
    const bool large = player == t.controllingPlayer;
    // A side with score 3 gets 7 cards; one with score 10 gets none.
    for (int s = 1; s <= side.SlotCount() && s <= 10; ++s) {
      if (t.lastCardDrawnFromStack >= totalCardsInDeck) break;
      const int k = ++t.lastCardDrawnFromStack;
      side.card[s] = k;
      t.deck[k].place = table::CardPlace::InSlot(player, s);
      const table::Spot to = large ? side.large[s] : side.small[s];
      // Not awaited: a flight lasts about 2.05 seconds and the next starts after 0.25, so several
      // are in the air together.
      startSequence(Step06MoveCards(s, k, to.x, to.y, to.scale));
      co_await engine::wait(0.25);
    }
  }
  startSequence(Step06CheckCards());
}
// Counts itself in before its first wait and out at the end, even when the card has no view;
// otherwise Step06CheckCards would wait forever.
engine::Sequence PassPlay::Step06MoveCards(int /*slotNumber*/, int cardNumber, float destinationX,
                                           float destinationY, float destinationScale) {
  ++cardsInMotion;
  co_await engine::wait(0.05);

  engine::Object* view = CardObjects[cardNumber];
  if (view != nullptr) {
    constexpr int kSteps = 20;
    const engine::Vec3 p = view->localPosition();
    float x = p.x, y = p.y, s = view->localScale().x;
    // The differences are start minus destination, hence the subtraction below: from 100 to 300,
    // dx is -10 and x grows by 10 a step.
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
    // Sets the exact target, removing the rounding error of twenty float steps.
    view->setLocalPosition({destinationX, destinationY, 0});
    view->setLocalScale(destinationScale);
    if (CardLabels[cardNumber] != nullptr) CardLabels[cardNumber]->setText(" ");
  }
  --cardsInMotion;
}

// Polls cardsInMotion until the last flight has landed, and only then lets the game move on.
engine::Sequence PassPlay::Step06CheckCards() {
  Trace();
  co_await engine::wait(0.5);
  while (cardsInMotion > 0) co_await engine::wait(0.1);
  ObjectVisible(ActionButtonObject, false);
  state().Go(Step::GetReadyToPlay, true);
}

// Resizes both rows in twenty small steps without moving any card, then opens the turn for a draw.
engine::Sequence PassPlay::Step07ShiftCardSize() {
  Trace();
  table::TableState& t = state();
  co_await engine::wait(0.1);
  if (t.isComputer && t.controllingPlayer == 2) numberOfCardsPlayed = 0;

  // Each side starts from the scale of the card in its highest occupied slot and
  // ends at full size for the controlling player, half size for the other.
  std::array<float, 2> scale{}, step{};
  for (int player : {1, 2}) {
    const table::Side& side = t.side(player);
    for (int s = 1; s <= 10; ++s)
      if (side.card[s] != 0 && CardObjects[side.card[s]] != nullptr)
        scale[player - 1] = CardObjects[side.card[s]]->localScale().x;
    const float target = player == t.controllingPlayer ? 1.0f : 0.5f;
    // Growing from 0.5 to 1 gives -0.025 a step; a row already at its target gets 0 and stays
    // still.
    step[player - 1] = (scale[player - 1] - target) / 20;
  }
  for (int i = 0; i < 20; ++i) {
    for (int player : {1, 2}) {
      scale[player - 1] -= step[player - 1];
      for (int s = 1; s <= 10; ++s)
        if (const int k = t.side(player).card[s]; k != 0) SetCardScale(k, scale[player - 1]);
    }
    co_await engine::wait(0.01);
  }
  // Card touches are accepted only once the resizing is over. The step is set directly, leaving
  // actionMethod as it was.
  t.readyForCardClick = true;
  t.currentStep = Step::DrawACard;
  if (StatusText != nullptr) StatusText->setText("Click On Card To Put It Into Play");
}
