#include "table/SlotMarkers.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Scene.h"

namespace {

// Before the deal of a hand the slots hold the last hand's cards: no markers.
bool BeforeTheDeal(table::Step step) {
  using enum table::Step;
  return step == ReadyToStartGame || step == StartGame || step == PrepareToDeal ||
         step == PrepareToDealChecking || step == ShuffleTheCards;
}

}  // namespace

const char* SlotMarkers::Label(int slot) {
  static const char* const kLabels[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  return slot >= 1 && slot <= 10 ? kLabels[slot] : "";
}

bool SlotMarkers::Player1RowLarge(const PassPlay& table, bool dealing) {
  const float target = table.state().side(1).to[1].scale;
  if (dealing || !(target > 0)) return table.state().controllingPlayer == 1;
  return target > 0.75f;
}

table::Spot SlotMarkers::SpotOf(const PassPlay& table, int player, int slot, bool large) {
  const table::Side& side = table.state().side(player);
  const int s = std::clamp(slot, 1, 10);
  return large ? side.large[s] : side.small[s];
}

void SlotMarkers::awake() {
  engine::Scene* scene = object().scene();
  table_ = scene != nullptr ? dynamic_cast<PassPlay*>(scene->controller()) : nullptr;
}

void SlotMarkers::update() {
  if (table_ == nullptr) return;
  const table::Step step = table_->state().currentStep;
  const bool before = BeforeTheDeal(step);
  if (before || step == table::Step::Dealing) dealing_ = true;
  // The first turn's re-lay has set the targets by the time its player may draw.
  if (step == table::Step::DrawACard || step == table::Step::ComputerDrawACard) dealing_ = false;
  const bool player1Large = Player1RowLarge(*table_, dealing_);

  for (int s = 1; s <= 10; ++s) {
    for (int player : {1, 2}) {
      const int k = table_->state().side(player).card[s];
      const bool shown = !before && k > 0 && k < PassPlay::kDeckSize &&
                         table_->CardObjects[k] != nullptr && table_->CardObjects[k]->visible();
      Follow(player == 1 ? table_->HostSlots[s] : table_->GuestSlots[s], markers_[player - 1][s],
             shown, SpotOf(*table_, player, s, (player == 1) == player1Large));
    }
  }
}

void SlotMarkers::Follow(engine::Object* marker, Marker& m, bool shown, table::Spot target) {
  if (marker == nullptr) return;
  if (!shown) {
    m.placed = false;
    if (marker->activeSelf()) marker->setActive(false);
    return;
  }
  if (!m.placed) {
    marker->setLocalPosition({target.x, target.y, 0});
    marker->setLocalScale(target.scale);
    m = {target, true};
  } else if (!(target == m.to)) {
    // The re-lay has just started the cards' moves: the marker moves alongside, step
    // for step (among the markers only, so it stays behind the cards).
    const engine::Vec3 p = marker->localPosition();
    startSequence(table_->MoveSlots(marker, p.x, p.y, marker->localScale().x, target.x, target.y,
                                    target.scale));
    m.to = target;
  }
  if (!marker->activeSelf()) marker->setActive(true);
}
