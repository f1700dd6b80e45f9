// The slot markers: a numbered card place under every slot in play this hand, lying
// where that slot's card belongs in the current layout, so an empty slot (a card
// lifted out, a card still on its way from the deal) shows which card goes there.
#pragma once

#include <array>

#include "engine/Component.h"
#include "table/PassPlay.h"

class SlotMarkers : public engine::Component {
 public:
  // The text on the marker of slot s: "A" for the Ace's slot, then 2 to 10.
  static const char* Label(int slot);
  // Whether player 1's row is (or is moving to be) the large one: the deal lays it
  // out for the controlling player; from the first turn on it follows the slot
  // re-lay's targets.
  static bool Player1RowLarge(const PassPlay& table, bool dealing);
  // Where slot s of a player's row lies in a layout.
  static table::Spot SpotOf(const PassPlay& table, int player, int slot, bool large);

  void awake() override;
  void update() override;

 private:
  struct Marker {
    table::Spot to;  // where it lies or is moving to
    bool placed = false;
  };
  void Follow(engine::Object* marker, Marker& m, bool shown, table::Spot target);

  PassPlay* table_ = nullptr;
  std::array<std::array<Marker, PassPlay::kSlots>, 2> markers_{};  // by player, by slot
  bool dealing_ = true;
};
