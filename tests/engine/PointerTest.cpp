// Buttons act on release over themselves, as desktop buttons do, and show the
// pointer: pressed while held over them, hover under a resting mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/Backend.h"
#include "engine/Widgets.h"

using namespace engine;
using enginetest::box;
using enginetest::Harness;

namespace {

constexpr Vec2 kOnA{-100, 0}, kOnB{100, 0}, kOnCard{0, -300}, kNowhere{0, 300}, kOffCanvas{-500, 0};

struct Board {
  std::vector<std::string> presses;
  Button* a = nullptr;
  Button* b = nullptr;
  Object* card = nullptr;
  Harness h{[this](Scene& s) {
    a = &button(s.root(), "A", {-100, 0, 0});
    b = &button(s.root(), "B", {100, 0, 0});
    card = box(s.root(), "Card", {100, 150}, {0, -300, 0});
    card->addComponent<Image>();
    card->addComponent<ClickHandler>([this] { presses.push_back("Card"); });
  }};

  Button& button(Object& parent, const char* name, Vec3 pos) {
    Object* o = box(parent, name, {120, 60}, pos);
    o->addComponent<Image>();
    auto& btn = o->addComponent<Button>();
    btn.addListener([this, name] { presses.push_back(name); });
    return btn;
  }
  void event(InputEvent::Kind kind, Vec2 p, bool touch = false) {
    InputEvent e;
    e.kind = kind;
    e.point = p;
    e.touch = touch;
    h.engine.pushEvent(e);
    h.frames(1);
  }
  void down(Vec2 p, bool touch = false) { event(InputEvent::Kind::PointerDown, p, touch); }
  void up(Vec2 p, bool touch = false) { event(InputEvent::Kind::PointerUp, p, touch); }
  void move(Vec2 p, bool touch = false) { event(InputEvent::Kind::PointerMove, p, touch); }
};

using Look = Button::Look;
using Presses = std::vector<std::string>;

TEST(Pointer, ButtonsActOnReleaseOverThemselvesOnly) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;  // down at the first point, moves, up at the last
    bool touch;
    Presses presses;
  };
  const Case cases[] = {
      {"down and up on A", {kOnA, kOnA}, false, {"A"}},
      {"a finger too", {kOnA, kOnA}, true, {"A"}},
      {"up elsewhere cancels", {kOnA, kNowhere}, false, {}},
      {"up on another button cancels", {kOnA, kOnB}, false, {}},
      {"out and back in still presses", {kOnA, kNowhere, kOnA}, false, {"A"}},
      {"down elsewhere, up on A", {kNowhere, kOnA}, false, {}},
      {"up on the bars cancels", {kOnA, kOffCanvas}, false, {}},
      {"a card takes the click on release too", {kOnCard, kOnCard}, false, {"Card"}},
      {"a card pressed, released on a button", {kOnCard, kOnB}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board t;
    t.down(c.path.front(), c.touch);
    EXPECT_TRUE(t.presses.empty()) << "acted on the press";
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) t.move(c.path[i], c.touch);
    t.up(c.path.back(), c.touch);
    EXPECT_EQ(t.presses, c.presses);
  }
}

TEST(Pointer, PressedLookFollowsThePointerWhileHeld) {
  Board t;
  EXPECT_EQ(t.a->look(), Look::Normal);
  t.down(kOnA);
  EXPECT_EQ(t.a->look(), Look::Pressed);
  EXPECT_EQ(t.b->look(), Look::Normal);
  t.move(kOnB);  // dragged off: neither shows a press, B no hover while held
  EXPECT_EQ(t.a->look(), Look::Normal);
  EXPECT_EQ(t.b->look(), Look::Normal);
  t.move(kOnA);
  EXPECT_EQ(t.a->look(), Look::Pressed);
  t.up(kOnA);
  EXPECT_EQ(t.presses, Presses{"A"});
  EXPECT_EQ(t.a->look(), Look::Hover);  // the mouse rests on it
  // A button that cannot be pressed shows nothing and does nothing.
  t.b->setInteractable(false);
  t.move(kOnB);
  EXPECT_EQ(t.b->look(), Look::Normal);
  t.down(kOnB);
  EXPECT_EQ(t.b->look(), Look::Normal);
  t.up(kOnB);
  EXPECT_EQ(t.presses, Presses{"A"});
}

TEST(Pointer, HoverIsForTheMouseOnly) {
  Board t;
  t.move(kOnA);
  EXPECT_EQ(t.a->look(), Look::Hover);
  t.move(kOnB);
  EXPECT_EQ(t.a->look(), Look::Normal);
  EXPECT_EQ(t.b->look(), Look::Hover);
  t.event(InputEvent::Kind::PointerLeave, {});
  EXPECT_EQ(t.b->look(), Look::Normal);

  Board f;
  f.move(kOnA, true);
  f.down(kOnA, true);
  f.up(kOnA, true);
  EXPECT_EQ(f.presses, Presses{"A"});
  EXPECT_EQ(f.a->look(), Look::Normal);  // a finger lifted leaves no hover behind
}

TEST(Pointer, HoverFollowsTheSceneUnderARestingMouse) {
  Board t;
  t.move(kOnA);
  ASSERT_EQ(t.a->look(), Look::Hover);
  t.a->object().setActive(false);
  t.h.frames(1);
  EXPECT_EQ(t.a->look(), Look::Normal);
  t.b->object().setLocalPosition({-100, 0, 0});  // slides under the mouse
  t.h.frames(1);
  EXPECT_EQ(t.b->look(), Look::Hover);
}

TEST(Pointer, APressOnARemovedButtonIsForgotten) {
  Board t;
  t.down(kOnA);
  t.a->object().destroy();
  t.h.frames(1);
  // A new button where the old one was does not take the old press.
  t.button(t.h.root(), "C", {-100, 0, 0});
  t.up(kOnA);
  EXPECT_TRUE(t.presses.empty());
}

TEST(Pointer, AClickIsAPressAndAReleaseAtOnePoint) {
  Board t;
  EXPECT_EQ(t.h.engine.deliverClick(kOnB), &t.b->object());
  t.event(InputEvent::Kind::Click, kOnA);
  EXPECT_EQ(t.presses, (Presses{"B", "A"}));
  EXPECT_EQ(t.a->look(), Look::Normal);  // nothing stays pressed
}

}  // namespace
