/*
 * Swings the active card's view sideways around its resting place for a fraction of a second.
 * Shake records that place and starts Run, which moves the view once a frame until time is up or
 * StillHeld fails, and then Settle restores it. Clearing card_ is what stops a running sequence.
 */
#include "table/board/CardShake.h"

#include <cmath>
#include <numbers>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "table/PassPlay.h"

void CardShake::awake() {
  engine::Scene* scene = object().scene();
  table_ = scene != nullptr ? dynamic_cast<PassPlay*>(scene->controller()) : nullptr;
}

bool CardShake::StillHeld() const {
  const table::TableState& t = table_->state();
  if (t.currentCardInActiveSlot != card_) return false;
  // Waiting for the choice, or a refused choice about to be answered.
  return t.currentStep == table::Step::PlayOrDiscardACard ||
         (t.currentStep == table::Step::PlaceActiveInSlot && t.actionMethod &&
          table_->FittingSlot(t.chosenCard) == 0);
}

void CardShake::Shake(int k) {
  if (table_ == nullptr || k < 1 || k >= PassPlay::kDeckSize || table_->CardObjects[k] == nullptr)
    return;
  // For a card already shaking only the clock restarts; reading home_ again would record a
  // displaced position.
  if (card_ != k) {
    Settle();
    card_ = k;
    home_ = table_->CardObjects[k]->localPosition();
    // If the same card settles and shakes again before the old sequence wakes, card_ matches but
    // the run number does not, so the old one quits.
    ++run_;
    startSequence(Run());
  }
  startedAt_ = engine::Time::realtime();
}

void CardShake::Settle() {
  if (card_ == 0) return;
  if (table_ != nullptr && table_->CardObjects[card_] != nullptr)
    table_->CardObjects[card_]->setLocalPosition(home_);
  card_ = 0;
}

engine::Sequence CardShake::Run() {
  const int k = card_, run = run_;
  for (;;) {
    co_await engine::waitRealtime(0);          // once a frame
    if (card_ != k || run_ != run) co_return;  // settled, or a later shake took over
    const double t = engine::Time::realtime() - startedAt_;
    if (t >= kSeconds || !StillHeld()) {
      Settle();
      co_return;
    }
    engine::Object* view = table_->CardObjects[k];
    // The swing fades linearly: halfway through, at 0.1 seconds, its limit is 4.5 units at scale
    // 1.
    const double swing = std::sin(2 * std::numbers::pi * t / kPeriod) * (1 - t / kSeconds);
    const float dx = kAmplitude * view->localScale().x * static_cast<float>(swing);
    view->setLocalPosition({home_.x + dx, home_.y, home_.z});
  }
}
