// What tells the slots apart on the table. Under every slot in play this hand lies a
// numbered card place where that slot's card belongs in the current layout, so an
// empty slot (a card lifted out, a card still on its way from the deal) shows which
// card goes there. Beside every slot card a tag carries the slot's number; while a
// person chooses where the active card goes, the slots it fits glow behind their
// cards and their tags turn gold.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "table/PassPlay.h"

class SlotMarkers : public engine::Component {
 public:
  // The number tags, in canvas units. The font keeps 12 px on the smallest
  // portrait window of 360 x 640 pixels (0.45 pixels a unit).
  static constexpr float kTagWidth = 52, kTagHeight = 28, kTagFont = 27;
  // A large card's tag stands on its top edge, reaching this far over the card's
  // top margin (between the index in the corner and the face's pips); a small card's
  // tag lies this far beside the card, on the side of the other row.
  static constexpr float kTagInset = 18, kTagGap = 3;
  // How far the fit glow reaches beyond the card on every side.
  static constexpr float kGlowMargin = 8;

  // The text on the marker of slot s: "A" for the Ace's slot, then 2 to 10.
  static const char* Label(int slot);
  // Whether player 1's row is (or is moving to be) the large one: the deal lays it
  // out for the controlling player; from the first turn on it follows the slot
  // re-lay's targets.
  static bool Player1RowLarge(const PassPlay& table, bool dealing);
  // Where slot s of a player's row lies in a layout.
  static table::Spot SpotOf(const PassPlay& table, int player, int slot, bool large);
  // The centre of the number tag of a player's slot whose card place stands at `at`
  // with `scale`: on the top edge of a large card, beside a small one, and between
  // the two while the row changes size.
  static engine::Vec2 TagPlace(const PassPlay& table, int player, int slot, engine::Vec3 at,
                               float scale);
  // A person chooses where the active card goes: the moment the fitting slots show.
  static bool PersonChooses(const PassPlay& table);

  // Adds the number tags (over the cards) and the fit glows (behind them) to the
  // scene whose root carries this component; called once the card views exist.
  static void AddNumbersAndFitMarks(engine::Object& root, PassPlay& pp);

  void awake() override;
  void update() override;

 private:
  struct Marker {
    table::Spot to;  // where it lies or is moving to
    bool placed = false;
  };
  void Follow(engine::Object* marker, Marker& m, bool shown, table::Spot target);
  struct Tag {
    engine::Object* object = nullptr;
    engine::Image* face = nullptr;
    engine::Text* number = nullptr;
  };
  void ShowTag(const Tag& tag, int player, int slot, const engine::Object* marker, bool fits);

  PassPlay* table_ = nullptr;
  std::array<std::array<Marker, PassPlay::kSlots>, 2> markers_{};  // by player, by slot
  std::array<std::array<Tag, PassPlay::kSlots>, 2> tags_{};
  std::array<std::array<engine::Object*, PassPlay::kSlots>, 2> glows_{};
  bool dealing_ = true;
};
