#include "table/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "table/PassPlay.h"
#include "table/TableInput.h"

namespace {

using engine::Input;
using engine::Key;
using Kind = TableKeyboard::Place::Kind;

// Cards whose centres lie closer than this in height are on one line.
constexpr float kSameLine = 40;

// The keys of this frame that move a focus: Tab (and whether with Shift), and the
// arrow pressed (Key::Count for none).
struct FocusKeyPresses {
  bool tab, back;
  Key arrow;
};
FocusKeyPresses FocusKeys() {
  FocusKeyPresses keys{Input::keyDown(Key::Tab), Input::keyDownWithShift(Key::Tab), Key::Count};
  for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down})
    if (Input::keyDown(k)) keys.arrow = k;
  return keys;
}

}  // namespace

int TableKeyboard::CardAt(const PassPlay& table, Place place) {
  const table::TableState& t = table.state();
  switch (place.kind) {
    case Kind::DrawPile:
      return t.lastCardDrawnFromStack < table.totalCardsInDeck ? t.lastCardDrawnFromStack + 1 : 0;
    case Kind::DiscardPile:
      return t.currentCardInDiscardStack;
    case Kind::Slot:
      if (place.slot < 1 || place.slot > std::min(10, t.controlling().SlotCount())) return 0;
      return t.controlling().card[place.slot];
    case Kind::None:
      break;
  }
  return 0;
}

std::vector<TableKeyboard::Place> TableKeyboard::Choosable(const PassPlay& table) {
  std::vector<Place> places;
  const table::TableState& t = table.state();
  if (!t.readyForCardClick || table.ComputerControls() || table::LeaveDialogOpen(table))
    return places;
  if (t.currentStep == table::Step::DrawACard) {
    places = {{Kind::DrawPile, 0}, {Kind::DiscardPile, 0}};
  } else if (t.currentStep == table::Step::PlayOrDiscardACard) {
    for (int s = 1; s <= 10; ++s) places.push_back({Kind::Slot, s});
  }
  // Only what holds a card that is shown can be chosen.
  std::erase_if(places, [&table](Place p) {
    const int k = CardAt(table, p);
    return k < 1 || k >= PassPlay::kDeckSize || table.CardObjects[k] == nullptr ||
           !table.CardObjects[k]->visible();
  });
  return places;
}

int TableKeyboard::Neighbour(const std::vector<engine::Vec2>& points, int from, Key arrow) {
  if (from < 0 || from >= static_cast<int>(points.size())) return from;
  const engine::Vec2 at = points[static_cast<std::size_t>(from)];
  const bool across = arrow == Key::Left || arrow == Key::Right;
  // Canvas y points up: Up looks for larger y.
  const float sign = (arrow == Key::Right || arrow == Key::Up) ? 1.0f : -1.0f;
  int best = from;
  float bestLine = 0, bestOffset = 0;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    if (i == from) continue;
    const float dx = points[static_cast<std::size_t>(i)].x - at.x;
    const float dy = points[static_cast<std::size_t>(i)].y - at.y;
    float line, offset;  // how far to its line, and along that line
    if (across) {
      if (std::abs(dy) > kSameLine || dx * sign <= 0) continue;
      line = 0;
      offset = std::abs(dx);
    } else {
      if (dy * sign <= kSameLine) continue;
      line = std::abs(dy);
      offset = std::abs(dx);
    }
    // The nearest line first (lines lie far apart), then the nearest card on it.
    const bool better = best == from || line < bestLine - kSameLine ||
                        (std::abs(line - bestLine) <= kSameLine && offset < bestOffset);
    if (better) {
      best = i;
      bestLine = line;
      bestOffset = offset;
    }
  }
  if (best != from || !across) return best;
  // At a line's end the ring goes on in reading order: Right to the first card of the
  // nearest line below, Left to the last card of the nearest line above (y points up).
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const float dx = points[static_cast<std::size_t>(i)].x - at.x;
    const float dy = points[static_cast<std::size_t>(i)].y - at.y;
    if (-dy * sign <= kSameLine) continue;
    const float line = std::abs(dy);
    const float offset = -dx * sign;  // the far end of the line first
    const bool better = best == from || line < bestLine - kSameLine ||
                        (std::abs(line - bestLine) <= kSameLine && offset > bestOffset);
    if (better) {
      best = i;
      bestLine = line;
      bestOffset = offset;
    }
  }
  return best;
}

void TableKeyboard::awake() {
  engine::Scene* scene = object().scene();
  table_ = scene != nullptr ? dynamic_cast<PassPlay*>(scene->controller()) : nullptr;
  leaveButton_ = scene != nullptr ? scene->findObject("LeaveButton") : nullptr;
  if (scene != nullptr) {
    dialogButtons_[0] = scene->findObject("CancelLeaveButton");
    dialogButtons_[1] = scene->findObject("AcceptLeaveButton");
  }
  if (ring != nullptr) ring->setActive(false);
}

void TableKeyboard::update() {
  if (table_ == nullptr) return;

  // Escape answers the dialog the way its buttons do: open it while the Leave
  // button could be pressed, close it while it is open (not both in one frame).
  if (Input::keyDown(Key::Escape)) {
    if (table::LeaveDialogOpen(*table_)) {
      table_->CancelLeaveTheGame();
    } else if (!asked_ && leaveButton_ != nullptr && leaveButton_->visible()) {
      auto* button = leaveButton_->getComponent<engine::Button>();
      if (button == nullptr || button->interactable()) table_->LeaveTheGame();
    }
  }

  // Keys pressed while the dialog asked are its own, also in the frame its button
  // closed it: Return on "Keep Playing" presses no table button after it.
  const bool asking = table::LeaveDialogOpen(*table_);
  const bool dialogKeys = asking || asked_;
  asked_ = asking;
  if (asking) MoveDialogFocus();

  std::vector<Place> places = Choosable(*table_);
  if (dialogKeys) return ShowRing(places);
  // The focus waits out a pause (a move being shown, the computer's turn) and is
  // dropped when other cards can be chosen (the next step).
  if (!places.empty() && std::find(places.begin(), places.end(), focus_) == places.end())
    focus_ = {};
  if (!places.empty()) MoveFocus(places);

  if (Input::keyDown(Key::Return)) {
    const int k = places.empty() || focus_.kind == Kind::None ? 0 : CardAt(*table_, focus_);
    if (k != 0) {
      // The same steps as a click on the card, with every rule and refusal.
      if (auto* card = table_->CardObjects[k]->getComponent<CardMgr>()) card->onPointerClick();
    } else if (table_->ActionButtonObject != nullptr && table_->ActionButton != nullptr &&
               table_->ActionButtonObject->visible() && table_->ActionButton->interactable()) {
      table_->ActionButton->press();
    }
    places = Choosable(*table_);  // the choice may have moved the game on
  }
  ShowRing(places);
}

void TableKeyboard::MoveFocus(const std::vector<Place>& places) {
  const auto [tab, back, arrow] = FocusKeys();
  if (!tab && arrow == Key::Count) return;

  const int n = static_cast<int>(places.size());
  const auto it = std::find(places.begin(), places.end(), focus_);
  if (it == places.end()) {
    // The first press only brings the ring up: on the first slot (the last, going
    // back) where the active card fits, else on the first (last) place.
    focus_ = back ? places.back() : places.front();
    const table::TableState& t = table_->state();
    const int active = t.currentCardInActiveSlot;
    if (active == 0) return;
    auto fits = [this, value = t.FaceValue(active)](Place p) {
      return p.kind == Kind::Slot && table_->Fits(value, p.slot);
    };
    if (back) {
      if (auto r = std::find_if(places.rbegin(), places.rend(), fits); r != places.rend())
        focus_ = *r;
    } else if (auto f = std::find_if(places.begin(), places.end(), fits); f != places.end()) {
      focus_ = *f;
    }
    return;
  }
  int i = static_cast<int>(it - places.begin());
  if (tab) {
    i = (i + (back ? n - 1 : 1)) % n;
  } else {
    std::vector<engine::Vec2> points;
    for (Place p : places) points.push_back(table_->CardObjects[CardAt(*table_, p)]->worldCenter());
    i = Neighbour(points, i, arrow);
  }
  focus_ = places[static_cast<std::size_t>(i)];
}

void TableKeyboard::MoveDialogFocus() {
  // Return reaches the focused button before the scene's update, as on every screen.
  engine::Engine* e = engine::Engine::instanceOrNull();
  if (e == nullptr) return;
  const auto [tab, back, arrow] = FocusKeys();
  if (!tab && arrow == Key::Count) return;

  std::vector<engine::Button*> buttons;
  std::vector<engine::Vec2> points;
  int at = -1;
  for (engine::Object* o : dialogButtons_) {
    auto* b = o != nullptr && o->visible() ? o->getComponent<engine::Button>() : nullptr;
    if (b == nullptr || !b->interactable()) continue;
    if (e->hasFocus(*b)) at = static_cast<int>(buttons.size());
    buttons.push_back(b);
    points.push_back(o->worldCenter());
  }
  if (buttons.empty()) return;
  const int n = static_cast<int>(buttons.size());
  int i;
  if (at < 0)
    i = back ? n - 1 : 0;  // the focus was lost (a click beside the buttons)
  else if (tab)
    i = (at + (back ? n - 1 : 1)) % n;
  else
    i = Neighbour(points, at, arrow);
  e->setFocus(buttons[static_cast<std::size_t>(i)]);
}

void TableKeyboard::ShowRing(const std::vector<Place>& places) {
  const bool focused = std::find(places.begin(), places.end(), focus_) != places.end();
  shown_ = focused ? CardAt(*table_, focus_) : 0;
  if (ring == nullptr) return;
  if (shown_ == 0) {
    if (ring->activeSelf()) ring->setActive(false);
    return;
  }
  const engine::Object* card = table_->CardObjects[shown_];
  const engine::Vec2 c = card->worldCenter();
  ring->setLocalPosition({c.x, c.y, 0});
  // Cards wait for a choice unturned; their group may be scaled (a landscape table).
  const float group = card->parent() != nullptr ? card->parent()->localScale().x : 1.0f;
  ring->setLocalScale(card->localScale().x * group);
  if (!ring->activeSelf()) ring->setActive(true);
}
