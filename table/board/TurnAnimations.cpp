// The active card's travels during a turn: from the draw pile or the discard pile to
// the active place, the swap with a slot card (which turns face up), and the
// discard. Waits are in game time; the pauses after a move in a computer game let a
// person follow it.
#include <algorithm>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "table/PassPlay.h"

namespace {

// A stepped move: the increments are computed once from where the view stands,
// then subtracted step by step.
struct SteppedMove {
  // Not owned. A null view turns the constructor and step() into no-ops, so callers need no check
  // of their own before stepping.
  engine::Object* view = nullptr;
  float x = 0, y = 0, dx = 0, dy = 0;
  // The increment is start minus target, which is why step() subtracts it: from x = 0 to 100 in 10
  // steps, dx is -10 and each step adds 10. The steps argument must not be 0.
  SteppedMove(engine::Object* v, float toX, float toY, int steps) : view(v) {
    if (view == nullptr) return;
    const engine::Vec3 p = view->localPosition();
    x = p.x;
    y = p.y;
    dx = (x - toX) / static_cast<float>(steps);
    dy = (y - toY) / static_cast<float>(steps);
  }
  // Keeps no count of its steps, so the caller must call it exactly as often as it told the
  // constructor. Ten rounded subtractions can end a hair off the target; Step13 and Step14 set the
  // exact place afterwards.
  void step() {
    if (view == nullptr) return;
    x -= dx;
    y -= dy;
    view->setLocalPosition({x, y, 0});
  }
};

// The start of the active card's flights: opaque, a stepped move in ten steps,
// drawn above every other view.
SteppedMove TakeActiveView(PassPlay& t, int k, float toX, float toY) {
  // The alpha and the view are looked up in separate arrays under the same deck position, and
  // either may be null without stopping the other.
  if (t.CardGC[k] != nullptr) t.CardGC[k]->setAlpha(1);
  SteppedMove move(t.CardObjects[k], toX, toY, 10);
  if (t.CardObjects[k] != nullptr) t.CardObjects[k]->bringToFront();
  return move;
}

// Shared by the three ways a card becomes the active one (Step09, Step10 and Step11). Step13 hides
// the button again once the card has reached the discard pile.
void ShowDiscardButton(PassPlay& t) {
  PassPlay::ObjectVisible(t.ActionButtonObject, true);
  if (t.ActionButton != nullptr) t.ActionButton->setInteractable(true);
  if (t.ActionButtonText != nullptr) t.ActionButtonText->setText("Discard");
}

void SetStatus(PassPlay& t, const char* s) {
  if (t.StatusText != nullptr) t.StatusText->setText(s);
}

}  // namespace

// Brings the drawn card to the active place. cardToMove is a deck position, not a card number; the
// card number is read from the deck at that position.
engine::Sequence PassPlay::Step09PerformMoveDrawCardToActive(int cardToMove,
                                                             int /*controllingPlayer*/) {
  Trace();
  co_await engine::wait(0.01);
  const float toX = activePositionX, toY = activePositionY;
  co_await engine::wait(0.01);

  engine::Object* view = CardObjects[cardToMove];
  SteppedMove move(view, toX, toY, 10);
  if (view != nullptr) view->bringToFront();
  if (CardGC[cardToMove] != nullptr) CardGC[cardToMove]->setAlpha(1);
  // The face is set before the flight, so the card travels face up. Step11 leaves the sprite as it
  // is.
  if (CardSprites[cardToMove] != nullptr)
    CardSprites[cardToMove]->setSprite(CardImages[state().deck[cardToMove].card]);
  for (int i = 0; i < 10; ++i) {
    move.step();
    co_await engine::wait(0.1);
  }

  // Player 2's slot cards show opaque, whoever drew.
  const auto& row = state().side(2).card;
  for (int s = 1; s <= 10; ++s)
    if (row[s] != 0 && CardGC[row[s]] != nullptr) CardGC[row[s]]->setAlpha(1);

  state().readyForCardClick = true;
  ShowDiscardButton(*this);
  // The step changes only after this pause, so in a computer game currentStep keeps its old value
  // for three more seconds.
  if (state().isComputer) co_await engine::wait(3);
  state().Go(Step::PlayOrDiscardACard, true);
  SetStatus(*this, "Either Play The Active Card Or Discard It");
}

// Enlarges the card where it stands, without moving it. Unlike Step09 and Step11, it neither
// touches readyForCardClick nor pauses for a computer game.
engine::Sequence PassPlay::Step10PerformRaiseActiveCard(int cardToRaise,
                                                        int /*controllingPlayer*/) {
  Trace();
  co_await engine::wait(0.1);
  engine::Object* view = CardObjects[cardToRaise];
  if (view != nullptr) view->bringToFront();
  if (CardGC[cardToRaise] != nullptr) CardGC[cardToRaise]->setAlpha(1);
  float scale = 1.0f;
  SetCardScale(cardToRaise, scale);
  co_await engine::wait(0.01);
  for (;;) {
    scale += 0.025f;
    // Ten sizes are applied, from 1.025 up to about 1.25; the eleventh, about 1.275, fails the
    // test before it is used.
    if (!(scale <= 1.25f)) break;
    SetCardScale(cardToRaise, scale);
    co_await engine::wait(0.01);
  }
  ShowDiscardButton(*this);
  SetStatus(*this, "Either Play The Active Card Or Discard It");
  state().currentStep = Step::PlayOrDiscardACard;
}

engine::Sequence PassPlay::Step11PerformMoveDiscardToActiveClient(int cardToMove,
                                                                  int /*controllingPlayer*/) {
  Trace();
  co_await engine::wait(0.1);
  const float toX = activePositionX, toY = activePositionY;
  co_await engine::wait(0.05);

  // The increments come from where the card lies now, so this must run before anything else moves
  // the view.
  SteppedMove move = TakeActiveView(*this, cardToMove, toX, toY);
  for (int i = 0; i < 10; ++i) {
    move.step();
    co_await engine::wait(0.1);
  }

  ShowDiscardButton(*this);
  state().readyForCardClick = true;
  if (state().isComputer) co_await engine::wait(3);
  SetStatus(*this, "Either Play The Active Card Or Discard It");
  state().currentStep = Step::PlayOrDiscardACard;
}

// Flies the active card to the discard pile, then closes the turn: clicks off, button hidden, a
// second's wait, and only then the next step.
engine::Sequence PassPlay::Step13PerformMoveActiveToDiscard(int cardToMove) {
  Trace();
  co_await engine::wait(0.01);
  const float toX = discardPositionX, toY = discardPositionY;
  co_await engine::wait(0.01);

  SteppedMove move = TakeActiveView(*this, cardToMove, toX, toY);
  for (int i = 0; i < 10; ++i) {
    move.step();
    co_await engine::wait(0.1);
  }
  // Sets the exact place, so rounding left over from the ten steps does not remain on the pile.
  if (CardObjects[cardToMove] != nullptr) CardObjects[cardToMove]->setLocalPosition({toX, toY, 0});

  // Clicks are shut off before the wait, so readyForCardClick is already false during the second
  // in which the old step still stands.
  state().readyForCardClick = false;
  ObjectVisible(ActionButtonObject, false);
  co_await engine::wait(1);
  state().Go(Step::ReadyToSwitchPlayersMidHand, true);
}

// Turns the slot card over if it was face down, then lets the two cards change places. Both card
// arguments are deck positions, and slotCardFaceUp must describe the slot card as it was before
// the swap.
engine::Sequence PassPlay::Step14PerformSwapActiveAndSlot(int beforeCardInActive,
                                                          int beforeCardInSlot, int /*slotNumber*/,
                                                          int controllingPlayer,
                                                          bool slotCardFaceUp) {
  Trace();
  co_await engine::wait(0.01);
  float elapsed = 0;
  // The length of each half of the turn, measured in the frame times added up in elapsed.
  const float total = 0.1f;

  engine::Object* a = CardObjects[beforeCardInActive];
  engine::Object* b = CardObjects[beforeCardInSlot];
  if (CardGC[beforeCardInActive] != nullptr) CardGC[beforeCardInActive]->setAlpha(1);
  if (CardGC[beforeCardInSlot] != nullptr) CardGC[beforeCardInSlot]->setAlpha(1);
  if (CardLabels[beforeCardInSlot] != nullptr) CardLabels[beforeCardInSlot]->setText("");
  if (a != nullptr) a->bringToFront();
  // Raised after the active card, so the slot card is drawn above it where the two cross.
  if (b != nullptr) b->bringToFront();

  // Both moves are computed before anything moves.
  const engine::Vec3 aAt = a != nullptr ? a->localPosition() : engine::Vec3{};
  const engine::Vec3 bAt = b != nullptr ? b->localPosition() : engine::Vec3{};
  SteppedMove moveA(a, bAt.x, bAt.y, 10);
  SteppedMove moveB(b, aAt.x, aAt.y, 10);

  if (!slotCardFaceUp && b != nullptr) {
    const engine::Vec3 r = b->eulerAngles();
    const engine::Quat start = b->rotation();
    const engine::Quat middle = engine::Quat::fromEuler({-r.z, 90, r.z});
    const engine::Quat end = start;

    // First half, within this frame: the card turns edge-on.
    do {
      // Nothing is awaited in this loop, so each round adds the same frame time: at 0.016 s, seven
      // rounds reach 0.112 and end it.
      const float dt = engine::Time::deltaTime();
      elapsed = dt > 0 ? elapsed + dt : total;  // a stopped clock must not spin here
      b->setRotation(engine::Quat::slerp(start, middle, std::min(elapsed / total, 1.0f)));
    } while (elapsed < total);
    b->setRotation(middle);

    // The sprite is exchanged while the card stands edge-on, so the change from back to face is
    // not seen.
    if (CardSprites[beforeCardInSlot] != nullptr)
      CardSprites[beforeCardInSlot]->setSprite(CardImages[state().deck[beforeCardInSlot].card]);
    elapsed = 0;

    // Second half, showing the face; slower on the computer's turn.
    const bool computersTurn = state().isComputer && controllingPlayer == 2;
    // Each round adds one frame time but waits far longer. At a steady 0.016 s the seven rounds
    // take about 0.7 s, or 3.5 s on the computer's turn.
    while (elapsed < total) {
      const float dt = engine::Time::deltaTime();
      elapsed = dt > 0 ? elapsed + dt : total;
      const float f = std::min(elapsed / total, 1.0f);
      // The last round sets the starting rotation itself rather than an interpolated one, so the
      // card ends exactly as it lay before the turn.
      b->setRotation(f >= 1.0f ? end : engine::Quat::slerp(middle, end, f));
      co_await engine::wait(computersTurn ? 0.5 : 0.1);
    }
  }

  // Both moves have ten steps and share one wait, so the cards arrive together.
  for (int i = 0; i < 10; ++i) {
    moveA.step();
    moveB.step();
    co_await engine::wait(0.1);
  }
  if (a != nullptr) a->setLocalPosition({bAt.x, bAt.y, 0});
  if (b != nullptr) b->setLocalPosition({aAt.x, aAt.y, 0});

  // Here the pause comes before clicks are let in; Step09 and Step11 set readyForCardClick first
  // and pause afterwards.
  if (state().isComputer) co_await engine::wait(3);
  state().readyForCardClick = true;
  state().Go(Step::ReorderCards, true);
}
