#include "table/SlotMarkers.h"

#include <algorithm>
#include <string_view>

#include "engine/Object.h"
#include "engine/Scene.h"

namespace {

// Before the deal of a hand the slots hold the last hand's cards: no markers.
bool BeforeTheDeal(std::string_view step) {
  return step == "Step01ReadyToStartGame" || step == "Step02StartGame" ||
         step == "Step03PrepareToDeal" || step == "Step03PrepareToDealChecking" ||
         step == "Step04ShuffleTheCards";
}

}  // namespace

const char* SlotMarkers::Label(int slot) {
  static const char* const kLabels[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  return slot >= 1 && slot <= 10 ? kLabels[slot] : "";
}

bool SlotMarkers::HostRowLarge(const PassPlay& table, bool dealing) {
  const float target = table.ToPlayerScale[1];
  if (dealing || !(target > 0)) return PassPlay::controllingPlayer == 1;
  return target > 0.75f;
}

SlotMarkers::Spot SlotMarkers::SpotOf(const PassPlay& table, bool host, int slot, bool large) {
  const int s = std::clamp(slot, 1, 10);
  if (host)
    return large ? Spot{table.PlayerLargeX[s], table.PlayerLargeY[s], 1}
                 : Spot{table.PlayerSmallX[s], table.PlayerSmallY[s], 0.5f};
  return large ? Spot{table.OpponentLargeX[s], table.OpponentLargeY[s], 1}
               : Spot{table.OpponentSmallX[s], table.OpponentSmallY[s], 0.5f};
}

void SlotMarkers::awake() {
  engine::Scene* scene = object().scene();
  table_ = scene != nullptr ? dynamic_cast<PassPlay*>(scene->controller()) : nullptr;
}

void SlotMarkers::update() {
  if (table_ == nullptr) return;
  const std::string& step = PassPlay::currentStep;
  const bool before = BeforeTheDeal(step);
  if (before || step == "Step06Dealing") dealing_ = true;
  // The first turn's re-lay has set the targets by the time its player may draw.
  if (step == "Step08DrawACard" || step == "Step08ComputerDrawACard") dealing_ = false;
  const bool hostLarge = HostRowLarge(*table_, dealing_);

  for (int s = 1; s <= 10; ++s) {
    for (bool host : {true, false}) {
      const int k = host ? PassPlay::HostCard[s] : PassPlay::ClientCard[s];
      const bool shown = !before && k > 0 && k < PassPlay::kDeckSize &&
                         table_->CardObjects[k] != nullptr && table_->CardObjects[k]->visible();
      Follow(host ? table_->HostSlots[s] : table_->GuestSlots[s], host ? host_[s] : client_[s],
             shown, SpotOf(*table_, host, s, host == hostLarge));
    }
  }
}

void SlotMarkers::Follow(engine::Object* marker, Marker& m, bool shown, Spot target) {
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
