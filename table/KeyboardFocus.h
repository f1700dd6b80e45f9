// Playing the table from the keyboard. Tab, Shift+Tab and the arrow keys move a
// focus ring over the cards that can be chosen now; Return chooses the focused card
// exactly as a click on it does, or presses the action button when no card has the
// focus; Escape opens the leave dialog and closes it again. While the dialog asks,
// Tab, Shift+Tab and the arrows move the focus between its two buttons and Return
// presses the focused one. While a card is to be played, the ring comes up on the
// first slot where it fits.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"

class PassPlay;

namespace engine {
class Object;
}

class TableKeyboard : public engine::Component {
 public:
  // A place that can hold the focus: the top of a pile, or a slot of the controlling
  // player. A slot keeps the focus while its card changes (a placement).
  struct Place {
    enum class Kind { None, DrawPile, DiscardPile, Slot } kind = Kind::None;
    int slot = 0;
    bool operator==(const Place&) const = default;
  };

  // The places a person may choose now, in Tab order: the draw pile and the discard
  // pile while a card is to be brought into play, the controlling player's slots while
  // the active card is to be played. None while card clicks are off, while the
  // computer controls or while the leave dialog is open.
  static std::vector<Place> Choosable(const PassPlay& table);
  // The deck position lying at a place now; 0 for none.
  static int CardAt(const PassPlay& table, Place place);
  // Where an arrow key moves from points[from]: along the line for Left and Right, on
  // at a line's end to the first card of the next line below (Right) or the last of
  // the line above (Left); to the nearest line above or below for Up and Down; `from`
  // when nothing lies that way.
  static int Neighbour(const std::vector<engine::Vec2>& points, int from, engine::Key arrow);

  // The card the ring shows, 0 when none.
  int FocusedCard() const { return shown_; }
  Place focus() const { return focus_; }

  engine::Object* ring = nullptr;  // the outline, bound by the scene builder

  void awake() override;
  void update() override;

 private:
  void MoveFocus(const std::vector<Place>& places);
  void ShowRing(const std::vector<Place>& places);  // the cards choosable now
  void MoveDialogFocus();                           // between the leave dialog's buttons

  PassPlay* table_ = nullptr;
  engine::Object* leaveButton_ = nullptr;
  engine::Object* dialogButtons_[2] = {};  // "Keep Playing", "Leave"
  bool asked_ = false;                     // the dialog was open at the last update
  Place focus_;
  int shown_ = 0;
};
