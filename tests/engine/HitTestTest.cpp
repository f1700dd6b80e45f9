/*
 * Builds small scenes and checks which object answers a click at a given point. Cards write their
 * names to a shared log, so a test can compare the object deliverClick returns with the handlers
 * that ran. The last test uses hitTest, where only the object found matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/Widgets.h"

using namespace engine;
using enginetest::box;
using enginetest::Harness;

namespace {

struct Table {
  std::vector<std::string> clicks;
  Object* card(Object& parent, const char* name, Vec3 pos) {
    Object* o = box(parent, name, {100, 150}, pos);
    o->addComponent<Image>();
    // The handler keeps this and the bare name pointer, so the table must outlive the harness and
    // names must be literals; tests declare the table first for that reason.
    o->addComponent<ClickHandler>([this, name] { clicks.push_back(name); });
    return o;
  }
};

}  // namespace

TEST(HitTest, TopmostVisibleReceiverWins) {
  Table t;
  Harness h([&](Scene& s) {
    t.card(s.root(), "Low", {0, 0, 0});
    t.card(s.root(), "High", {30, 0, 0});
    // Last in the tree and over the same spot as Low, so it would take the clicks if inactive
    // objects counted.
    Object* hidden = t.card(s.root(), "Hidden", {0, 0, 0});
    hidden->setActive(false);
  });
  // High spans x from -20 to 80 and Low from -50 to 50, so both cover 10 and the later sibling
  // wins.
  EXPECT_EQ(h.engine.deliverClick({10, 0})->name(), "High");
  EXPECT_EQ(h.engine.deliverClick({-40, 0})->name(), "Low");  // outside High
  h.root().find("Low")->bringToFront();
  EXPECT_EQ(h.engine.deliverClick({10, 0})->name(), "Low");
  EXPECT_EQ(h.engine.deliverClick({500, 0}), nullptr);
  EXPECT_EQ(t.clicks, (std::vector<std::string>{"High", "Low", "Low"}));
  // Events go through the same path during a frame.
  h.engine.pushEvent({InputEvent::Kind::Click, {-40, 0}, Key::Space, {}});
  h.frames(1);
  EXPECT_EQ(t.clicks.back(), "Low");
}

TEST(HitTest, PanelBlocksAndClicksBubbleToAncestors) {
  Table t;
  int buttonPresses = 0;
  Harness h([&](Scene& s) {
    t.card(s.root(), "Card", {0, 0, 0});
    Object* panel = box(s.root(), "Panel", {400, 400});
    panel->addComponent<Image>();  // catches clicks, handles none
    Object* button = box(*panel, "Button", {100, 40}, {0, 100, 0});
    button->addComponent<Button>().addListener([&] { ++buttonPresses; });
    Object* label = box(*button, "Label", {100, 40});
    label->addComponent<Text>().setText("OK");
    label->addComponent<Image>();  // a picture on the button: the button answers
  });
  // A null result also stands for a click that was caught but found no handler on the way up, not
  // only for a miss.
  EXPECT_EQ(h.engine.deliverClick({0, 0}), nullptr);  // swallowed by the panel
  EXPECT_TRUE(t.clicks.empty());
  EXPECT_EQ(h.engine.deliverClick({0, 100})->name(), "Button");
  EXPECT_EQ(buttonPresses, 1);
  h.root().find("Panel/Button")->getComponent<Button>()->setInteractable(false);
  EXPECT_EQ(h.engine.deliverClick({0, 100})->name(), "Button");  // caught, not pressed
  EXPECT_EQ(buttonPresses, 1);
  h.root().find("Panel")->getComponent<Image>()->setRaycastTarget(false);
  EXPECT_EQ(h.engine.deliverClick({0, 0})->name(), "Card");
  h.root().find("Panel")->setActive(false);
  // The card reaches up to y 75, so 70 is still on it.
  EXPECT_EQ(h.engine.deliverClick({0, 70})->name(), "Card");
}

TEST(HitTest, UsesTheFullTransform) {
  Table t;
  Harness h([&](Scene& s) {
    Object* row = box(s.root(), "Row", {0, 0}, {200, 0, 0});
    row->setLocalScale(0.5f);
    Object* c = t.card(*row, "Card", {0, 0, 0});
    c->setLocalEulerAngles({0, 0, 90});  // lying on its side: 75 wide, 50 high
  });
  // Turned and halved, the card spans x 162.5 to 237.5 and y -25 to 25. Without the turn it would
  // end at x 225 and miss this point, yet reach y 37.5 and catch the next one.
  EXPECT_EQ(h.engine.hitTest({200 + 30, 0})->name(), "Card");
  EXPECT_EQ(h.engine.hitTest({200, 30}), nullptr);
  h.root().find("Row/Card")->setLocalEulerAngles({0, 90, 0});  // edge-on: no area
  EXPECT_EQ(h.engine.hitTest({200, 0}), nullptr);
}
