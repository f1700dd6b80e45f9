// Tab order through a screen's widgets, Return on a focused button, Escape as back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/Backend.h"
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
  void key(const char* name) {
    auto k = keyPressFromName(name);
    InputEvent e{InputEvent::Kind::Key, {}, k->key, {}};
    e.shift = k->shift;
    h.engine.pushEvent(e);
    h.frames(1);
  }
  std::string focus() const {
    Component* f = h.engine.focused();
    return f ? f->object().name() : "-";
  }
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
