// The vertical layout stacks visible rows; the scroll view clips, culls and scrolls them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/Backend.h"
#include "engine/Layout.h"
#include "engine/ScrollView.h"
#include "engine/Widgets.h"

using namespace engine;
using enginetest::box;
using enginetest::Harness;

namespace {

float y(const Object* o) { return o->localPosition().y; }

// A 400x300 viewport at (0, 100) over rows 50 high with 10 between them: row n's
// centre starts at 150 - 25 - 60 n in the viewport's units.
struct Board {
  Object* view = nullptr;
  Object* content = nullptr;
  Object* row = nullptr;  // template, hidden
  ScrollView* scroll = nullptr;
  std::vector<std::string> pressed;
  Harness h{[this](Scene& s) {
    // Under the viewport's lower part and beyond: rows scrolled out must not cover it.
    Object* below = box(s.root(), "Below", {400, 200}, {0, -150, 0});
    below->addComponent<Image>();
    below->addComponent<ClickHandler>([this] { pressed.push_back("Below"); });
    view = box(s.root(), "View", {400, 300}, {0, 100, 0});
    scroll = &view->addComponent<ScrollView>();
    content = box(*view, "Content", {400, 0});
    content->addComponent<VerticalLayout>().setSpacing(10);
    row = box(*content, "Row", {380, 50});
    row->addComponent<Image>();
    row->addComponent<Button>();
    row->setActive(false);
  }};

  Object* addRow(int n) {
    Object* r = row->clone(content);
    r->setName("Row" + std::to_string(n));
    r->setActive(true);
    r->getComponent<Button>()->addListener([this, n] { pressed.push_back(std::to_string(n)); });
    return r;
  }
  void rows(int count) {
    for (int i = 0; i < count; ++i) addRow(i);
    h.frames(1);
  }
  void event(InputEvent e) {
    h.engine.pushEvent(std::move(e));
    h.frames(1);
  }
  void pointer(InputEvent::Kind k, Vec2 p) { event({k, p, Key::Space, {}}); }
  void click(Vec2 p) {
    pointer(InputEvent::Kind::PointerDown, p);
    pointer(InputEvent::Kind::PointerUp, p);
  }
};

}  // namespace

TEST(Layout, StacksVisibleChildrenAndFollowsChanges) {
  Board b;
  b.rows(3);
  Object* r0 = b.content->child(1);
  Object* r1 = b.content->child(2);
  Object* r2 = b.content->child(3);
  EXPECT_EQ(b.content->size().y, 170);  // three rows and two gaps; the template is hidden
  EXPECT_EQ(y(r0), 60);
  EXPECT_EQ(y(r1), 0);
  EXPECT_EQ(y(r2), -60);
  // The content's top edge sits at the viewport's top.
  EXPECT_EQ(y(b.content), 150 - 85);
  r1->setActive(false);
  b.h.frames(1);
  EXPECT_EQ(b.content->size().y, 110);
  EXPECT_EQ(y(r2), 55 - 25 - 60);
  r1->setActive(true);
  r0->destroy();  // gone from the stack at once, though removed at the frame's end
  b.content->getComponent<VerticalLayout>()->layoutNow();
  EXPECT_EQ(y(r1), 55 - 25);
  b.h.frames(1);
  EXPECT_EQ(y(r1), 55 - 25);
  EXPECT_EQ(b.content->size().y, 110);
  b.content->getComponent<VerticalLayout>()->setPadding(20, 5);
  b.h.frames(1);
  EXPECT_EQ(b.content->size().y, 135);
  EXPECT_EQ(y(r1), 135 / 2.0f - 20 - 25);
}

TEST(Layout, ScrollViewClipsHitsAndScrollsWithinLimits) {
  Board b;
  b.rows(10);  // 590 high in a 300 viewport: 290 to scroll
  EXPECT_EQ(b.scroll->maxOffset(), 290);
  // Row 6 lies below the viewport, over "Below": the press reaches "Below".
  b.click({0, 100 + 150 - 25 - 60 * 6});
  b.click({0, 100 + 150 - 25});
  // Row 5 straddles the viewport's lower edge: only its part inside is hit.
  b.scroll->setOffset(20);
  b.click({0, -70});
  b.click({0, -40});
  b.scroll->setOffset(0);
  EXPECT_EQ(b.pressed, (std::vector<std::string>{"Below", "0", "Below", "5"}));
  // The wheel: one notch is one step; held at both ends.
  b.scroll->setStep(60);
  b.event({InputEvent::Kind::Wheel, {0, 100}, Key::Space, {}});  // 0 notches: nothing
  InputEvent w{InputEvent::Kind::Wheel, {0, 100}, Key::Space, {}};
  w.wheel = -2;
  b.event(w);
  EXPECT_EQ(b.scroll->offset(), 120);
  w.wheel = -10;
  b.event(w);
  EXPECT_EQ(b.scroll->offset(), 290);
  w.point = {0, -120};  // over "Below", not the view
  w.wheel = 3;
  b.event(w);
  EXPECT_EQ(b.scroll->offset(), 290);
  // A drag moves the content with the pointer and presses no row.
  b.pointer(InputEvent::Kind::PointerDown, {0, 100});
  b.pointer(InputEvent::Kind::PointerMove, {0, 60});
  b.pointer(InputEvent::Kind::PointerMove, {0, 0});
  EXPECT_EQ(b.scroll->offset(), 190);
  b.pointer(InputEvent::Kind::PointerUp, {0, 0});
  EXPECT_EQ(b.pressed.size(), 4u);
  b.pointer(InputEvent::Kind::PointerDown, {0, 100});
  b.pointer(InputEvent::Kind::PointerMove, {0, -400});
  b.pointer(InputEvent::Kind::PointerUp, {0, -400});
  EXPECT_EQ(b.scroll->offset(), 0);
  // Keys with the focus.
  b.h.engine.setFocus(b.scroll);
  struct Step {
    Key key;
    float offset;
  };
  const Step steps[] = {{Key::Down, 60},  {Key::PageDown, 300}, {Key::Up, 230},
                        {Key::PageUp, 0}, {Key::End, 290},      {Key::Home, 0}};
  for (const Step& st : steps) {
    b.event({InputEvent::Kind::Key, {}, st.key, {}});
    EXPECT_EQ(b.scroll->offset(), std::min(st.offset, 290.0f)) << keyName(st.key);
  }
}

TEST(Layout, OnlyRowsInTheViewportAreVisited) {
  Board b;
  b.rows(500);
  auto [first, last] = b.scroll->visibleContentChildren();
  // The template is child 0; rows 0..4 reach into the first 300 units.
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(last, 6u);
  b.scroll->setOffset(60 * 250 + 5);
  std::tie(first, last) = b.scroll->visibleContentChildren();
  EXPECT_EQ(first, 251u);
  EXPECT_EQ(last, 257u);
  // Hits follow: the row at the viewport's top is row 250.
  b.click({0, 100 + 150 - 20});
  EXPECT_EQ(b.pressed, std::vector<std::string>{"250"});
  // A focused row far down is brought into view, with room below it for the focus
  // ring; one above the viewport likewise, with room above it.
  b.h.engine.setFocus(b.content->child(400)->getComponent<Button>());
  EXPECT_GE(b.scroll->offset(), 60 * 399 + 50 - 300 + 8);
  EXPECT_LE(b.scroll->offset(), 60 * 399);
  b.h.engine.setFocus(b.content->child(300)->getComponent<Button>());
  EXPECT_LE(b.scroll->offset(), 60 * 299 - 8);
}
