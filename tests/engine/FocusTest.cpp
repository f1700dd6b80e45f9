// Tab order through a screen's widgets, Return on a focused button, Escape as back;
// focus scopes, which keep the keys on a panel over a screen while it shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/Backend.h"
#include "engine/FocusScope.h"
#include "engine/Slider.h"
#include "engine/TextEntry.h"
#include "engine/Widgets.h"

using namespace engine;
using enginetest::box;
using enginetest::Harness;

namespace {

struct Screen {
  std::vector<std::string> log;
  Button *play = nullptr, *off = nullptr, *hidden = nullptr, *exit = nullptr;
  TextEntry* name = nullptr;
  Slider* speed = nullptr;
  explicit Screen(bool navigation)
      : h([this, navigation](Scene& s) {
          s.setKeyboardNavigation(navigation);
          s.setBackHandler([this] { log.push_back("back"); });
          name = &box(s.root(), "Name", {300, 50})->addComponent<TextEntry>();
          Object* panel = box(s.root(), "Panel", {600, 600});
          play = &button(*panel, "Play");
          off = &button(*panel, "Off");
          off->setInteractable(false);
          Object* closed = box(*panel, "Closed", {10, 10});
          hidden = &button(*closed, "Hidden");
          closed->setActive(false);
          speed = &box(*panel, "Speed", {300, 40})->addComponent<Slider>();
          exit = &button(s.root(), "Exit");
        }) {}
  Button& button(Object& parent, const char* n) {
    auto& b = box(parent, n, {100, 40})->addComponent<Button>();
    b.addListener([this, n] { log.push_back(n); });
    return b;
  }
  void key(const char* name) { ASSERT_TRUE(enginetest::pressKey(h.engine, name)) << name; }
  std::string focus() const { return enginetest::focusName(h.engine); }
  Harness h;
};

}  // namespace

TEST(Focus, TabWalksVisibleInteractableWidgetsInTreeOrder) {
  Screen s(true);
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    s.key("Tab");
    seen.push_back(s.focus());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Name", "Play", "Speed", "Exit", "Name"}));
  s.key("Shift+Tab");
  EXPECT_EQ(s.focus(), "Exit");
  s.key("Shift+Tab");
  EXPECT_EQ(s.focus(), "Speed");
  // The hidden and the disabled button join once they can be pressed.
  s.off->setInteractable(true);
  s.hidden->object().parent()->setActive(true);
  s.key("Shift+Tab");
  EXPECT_EQ(s.focus(), "Hidden");
  s.key("Shift+Tab");
  EXPECT_EQ(s.focus(), "Off");
  // Return presses the focused button; a button losing its press drops the focus.
  s.key("Return");
  s.off->setInteractable(false);
  s.h.frames(1);
  EXPECT_EQ(s.focus(), "-");
  s.key("Escape");
  EXPECT_EQ(s.log, (std::vector<std::string>{"Off", "back"}));
  // Keys the focused widget uses stay with it: Left on the slider, not navigation.
  s.h.engine.setFocus(s.speed);
  s.key("Right");
  EXPECT_EQ(s.speed->value(), 1);
}

TEST(Focus, SceneWithoutNavigationIsLeftAlone) {
  Screen s(false);
  s.key("Tab");
  s.key("Escape");
  EXPECT_EQ(s.focus(), "-");
  EXPECT_TRUE(s.log.empty());
  EXPECT_TRUE(Input::keyDown(Key::Escape));  // still there for the scene's own handling
}

namespace {

// Field, A and B make the screen; panels P (P1, P2) and Q (Q1) open over it, both
// scopes, hidden at first.
struct Overlays {
  std::vector<std::string> log;
  std::map<std::string, Component*> widgets;
  Object *p = nullptr, *q = nullptr;
  Harness h{[this](Scene& s) {
    s.setKeyboardNavigation(true);
    s.setBackHandler([this] { log.push_back("back"); });
    widgets["Field"] = &box(s.root(), "Field", {300, 50}, {0, 300, 0})->addComponent<TextEntry>();
    button(s.root(), "A");
    button(s.root(), "B");
    p = panel(s.root(), "P");
    button(*p, "P1");
    button(*p, "P2");
    q = panel(s.root(), "Q");
    button(*q, "Q1");
  }};
  Object* panel(Object& parent, const char* n) {
    Object* o = box(parent, n, {400, 400});
    o->addComponent<FocusScope>();
    o->setActive(false);
    return o;
  }
  void button(Object& parent, const char* n) {
    auto& b = box(parent, n, {100, 40})->addComponent<Button>();
    b.addListener([this, n] { log.push_back(n); });
    widgets[n] = &b;
  }
  // One step: "open P", "close P", "open PQ" (both in one frame), "destroy P",
  // "focus X", "hide X", "click X", "compose TEXT" (an input method's composition for
  // the field), or a key by name.
  void step(const std::string& s) {
    const std::string arg = s.substr(s.find(' ') + 1);
    if (s.starts_with("open ") || s.starts_with("close ")) {
      for (char c : arg) (c == 'P' ? p : q)->setActive(s.starts_with("open "));
    } else if (s.starts_with("focus ")) {
      h.engine.setFocus(widgets.at(arg));
    } else if (s.starts_with("hide ")) {
      widgets.at(arg)->object().setActive(false);
    } else if (s.starts_with("destroy ")) {
      for (char c : arg) (c == 'P' ? p : q)->destroy();
    } else if (s.starts_with("compose ")) {
      h.engine.pushEvent({InputEvent::Kind::TextEditing, {}, Key::Space, arg});
    } else if (s.starts_with("click ")) {
      h.engine.deliverClick(widgets.at(arg)->object().worldCenter());
    } else {
      ASSERT_TRUE(enginetest::pressKey(h.engine, s)) << s;
      return;
    }
    h.frames(1);
  }
  std::string focus() const { return enginetest::focusName(h.engine); }
};

struct Step {
  std::string action;
  std::string focus;  // the focused widget after it ("-": none)
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> log;  // presses and back calls, in order
};

const Case kCases[] = {
    {"Tab and Shift+Tab stay inside the open panel",
     {{"open P", "-"}, {"Tab", "P1"}, {"Tab", "P2"}, {"Tab", "P1"}, {"Shift+Tab", "P2"}},
     {}},
    {"a focus beneath moves into the panel and comes back when it closes",
     {{"focus B", "B"}, {"open P", "P1"}, {"Tab", "P2"}, {"close P", "B"}, {"Tab", "Field"}},
     {}},
    {"Return presses only inside; code cannot focus beneath",
     {{"focus A", "A"}, {"open P", "P1"}, {"Return", "P1"}, {"focus A", "-"}, {"Return", "-"}},
     {"P1"}},
    {"the newest panel wins; closing it returns to the older one",
     {{"open P", "-"},
      {"Tab", "P1"},
      {"Tab", "P2"},
      {"open Q", "Q1"},
      {"Tab", "Q1"},
      {"close Q", "P2"},
      {"close P", "Field"}},  // P opened with no focus held: the screen's first
     {}},
    {"the newest wins over one later in tree order",
     {{"open Q", "-"}, {"Tab", "Q1"}, {"open P", "P1"}, {"Tab", "P2"}, {"close P", "Q1"}},
     {}},
    {"panels shown in one frame: the later in tree order wins",
     {{"open PQ", "-"}, {"Tab", "Q1"}, {"close Q", "P1"}, {"Tab", "P2"}},
     {}},
    {"a pointer user gets no focus from opening or closing",
     {{"open P", "-"}, {"close P", "-"}, {"Tab", "Field"}},
     {}},
    {"a press on a field beneath does not focus it",
     {{"open P", "-"}, {"click Field", "-"}, {"close P", "-"}, {"click Field", "Field"}},
     {}},
    {"the opener gone: the screen's first widget",
     {{"focus B", "B"}, {"open P", "P1"}, {"hide B", "P1"}, {"close P", "Field"}},
     {}},
    {"Escape still goes back while a panel shows",
     {{"focus B", "B"}, {"open P", "P1"}, {"Escape", "P1"}},
     {"back"}},
    {"a panel destroyed, not hidden, hands the focus back too",
     {{"focus B", "B"}, {"open P", "P1"}, {"destroy P", "B"}, {"Tab", "Field"}},
     {}},
    {"while an input method composes, Tab and Escape are its own",
     {{"focus Field", "Field"}, {"compose ka", "Field"}, {"Tab", "Field"}, {"Escape", "Field"}},
     {}},
};

TEST(FocusScope, KeepsTheFocusInsideTheNewestShownPanel) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Overlays s;
    for (const Step& st : c.steps) {
      s.step(st.action);
      EXPECT_EQ(s.focus(), st.focus) << "after " << st.action;
    }
    EXPECT_EQ(s.log, c.log);
  }
}

TEST(FocusScope, ADisabledOrRemovedScopeHoldsNothing) {
  Overlays s;
  s.step("open P");
  s.p->getComponent<FocusScope>()->setEnabled(false);
  EXPECT_EQ(s.h.engine.focusScope(), nullptr);
  s.step("Tab");
  EXPECT_EQ(s.focus(), "Field");
  s.p->getComponent<FocusScope>()->setEnabled(true);
  EXPECT_EQ(s.h.engine.focusScope(), s.p);
  s.p->destroy();
  s.h.frames(1);
  EXPECT_EQ(s.h.engine.focusScope(), nullptr);
  s.step("Tab");
  EXPECT_EQ(s.focus(), "A");
}

}  // namespace
