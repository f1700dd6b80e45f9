// The slot markers: a numbered card place under every slot in play this hand, lying
// where that slot's card belongs in the current layout, so an empty slot (a card
// lifted out, a card still on its way from the deal) shows which card goes there.
#pragma once

#include <array>

#include "engine/Component.h"
#include "table/PassPlay.h"

class SlotMarkers : public engine::Component {
 public:
  struct Spot {
    float x = 0, y = 0, scale = 1;
    bool operator==(const Spot&) const = default;
  };

  // The text on the marker of slot s: "A" for the Ace's slot, then 2 to 10.
  static const char* Label(int slot);
  // Whether player 1's row is (or is moving to be) the large one: the deal lays it
  // out for the controlling player; from the first turn on it follows the slot
  // re-lay's targets.
  static bool HostRowLarge(const PassPlay& table, bool dealing);
  // Where slot s of a side lies in a layout.
  static Spot SpotOf(const PassPlay& table, bool host, int slot, bool large);

  void awake() override;
  void update() override;

 private:
  struct Marker {
    Spot to;  // where it lies or is moving to
    bool placed = false;
  };
  void Follow(engine::Object* marker, Marker& m, bool shown, Spot target);

  PassPlay* table_ = nullptr;
  std::array<Marker, PassPlay::kSlots> host_{}, client_{};
  bool dealing_ = true;
};
