// Where the table's objects lie for the canvas in force. Portrait: as the scene
// builder placed them. Landscape: the two slot rows on the left, drawn larger, with
// the status line over them and the hint line under them; the player boxes, the
// computer's description, the piles, the wild cards and the buttons in a column on
// their right. The board (the card views, the slot markers and numbers) keeps its own
// coordinates in both, the slot places included: only the piles lie elsewhere, and
// the board's groups carry the landscape's scale and offset.
#pragma once

#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Math.h"

class PassPlay;

namespace engine {
class Object;
}

namespace table {

// Board coordinates to canvas units: canvas = offset + scale * board.
struct BoardFrame {
  float scale = 1;
  engine::Vec2 offset{};
  engine::Vec2 toCanvas(engine::Vec2 board) const {
    return {offset.x + scale * board.x, offset.y + scale * board.y};
  }
};
BoardFrame boardFrame(engine::Arrangement arrangement);

// The three piles' places on the board, in the order draw, active, discard.
struct PilePlaces {
  engine::Vec2 draw, active, discard;
};
PilePlaces pilePlaces(engine::Arrangement arrangement);

class TableArrangement : public engine::Component {
 public:
  explicit TableArrangement(PassPlay& table) : table_(&table) {}

  // Records the builder's (portrait) places, then lays the table out for the canvas
  // in force; before the controller starts, so the deal uses the piles' places.
  void awake() override;
  // A resize across square: the table is laid out again and the cards on the piles
  // move to the piles' new places; the slot cards keep theirs.
  void onCanvasChanged() override;
  // For a while after a change, the cards that lie on a pile are put back on it each
  // frame: a flight that began before the change ends at the pile's old place.
  void update() override;

  engine::Arrangement arrangement() const { return arrangement_; }

 private:
  struct Saved {
    engine::Object* object;
    engine::Vec3 position;
    engine::Vec2 size;
    engine::Vec3 scale;
  };
  void apply(engine::Arrangement arrangement);
  void save(engine::Object* o);
  void restorePortrait();
  void placeLandscape();
  void putCardsOnPiles();

  PassPlay* table_;
  engine::Arrangement arrangement_ = engine::Arrangement::Portrait;
  std::vector<Saved> portrait_;
  double settleUntil_ = -1;  // game time until which pile cards are put back
};

}  // namespace table
