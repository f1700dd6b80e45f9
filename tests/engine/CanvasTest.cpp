// The canvas follows the window's shape: portrait up to square, landscape beyond;
// the scene's components hear of a change once, and the pointer reaches the whole
// landscape canvas.
#include <gtest/gtest.h>

#include <string>

#include "EngineHarness.h"
#include "engine/Automation.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Widgets.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

using engine::Arrangement;

TEST(CanvasTest, TheWindowsShapePicksTheCanvas) {
  struct Case {
    int w, h;
    Arrangement expected;
  } cases[] = {{800, 1280, Arrangement::Portrait},  {540, 864, Arrangement::Portrait},
               {360, 640, Arrangement::Portrait},   {600, 600, Arrangement::Portrait},
               {601, 600, Arrangement::Landscape},  {1280, 600, Arrangement::Landscape},
               {1920, 1080, Arrangement::Landscape}};
  for (const Case& c : cases) {
    const engine::Canvas canvas = engine::canvasForWindow(c.w, c.h);
    EXPECT_EQ(canvas.arrangement, c.expected) << c.w << "x" << c.h;
    if (c.expected == Arrangement::Portrait) {
      EXPECT_EQ(canvas.width, engine::Engine::kCanvasWidth);
      EXPECT_EQ(canvas.height, engine::Engine::kCanvasHeight);
    } else {
      EXPECT_GT(canvas.width, canvas.height);
    }
  }
}

// Counts the notices; sits on a hidden object, which hears them too.
struct Listener : engine::Component {
  void onCanvasChanged() override {
    ++notices;
    seen = engine::Engine::canvas();
  }
  int notices = 0;
  engine::Canvas seen;
};

TEST(CanvasTest, AResizeAcrossSquareTellsEveryComponentOnce) {
  Listener* listener = nullptr;
  int clicks = 0;
  enginetest::Harness h(
      [&](engine::Scene& s) {
        engine::Object* hidden = s.root().addChild("Hidden");
        listener = &hidden->addComponent<Listener>();
        hidden->setActive(false);
        // Beyond the portrait canvas's right edge, inside the landscape one's.
        engine::Object* far = enginetest::box(s.root(), "Far", {80, 80}, {560, 0, 0});
        far->addComponent<engine::Button>().addListener([&clicks] { ++clicks; });
      },
      true);
  h.frames(1);
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(engine::Engine::canvas(), engine::kPortraitCanvas);
  // A mouse press and release there, as the window gives them.
  auto press = [&h] {
    h.engine.pointerDown({560, 0});
    return h.engine.pointerUp({560, 0});
  };
  EXPECT_EQ(press(), nullptr) << "off the portrait canvas";

  std::string why;
  ASSERT_TRUE(h.engine.backend().resizeWindow(1280, 600, why)) << why;
  h.frames(1);
  EXPECT_EQ(engine::Engine::canvas(), engine::kLandscapeCanvas);
  EXPECT_EQ(listener->notices, 1);
  EXPECT_EQ(listener->seen, engine::kLandscapeCanvas);
  EXPECT_NE(press(), nullptr);
  h.frames(1);
  EXPECT_EQ(clicks, 1);

  // Another landscape window keeps the canvas: no notice.
  ASSERT_TRUE(h.engine.backend().resizeWindow(1920, 1080, why));
  h.frames(2);
  EXPECT_EQ(listener->notices, 1);

  ASSERT_TRUE(h.engine.backend().resizeWindow(540, 864, why));
  h.frames(1);
  EXPECT_EQ(listener->notices, 2);
  EXPECT_EQ(listener->seen, engine::kPortraitCanvas);
}

TEST(CanvasTest, ASceneWithoutALandscapeArrangementKeepsThePortraitCanvas) {
  enginetest::Harness h;
  std::string why;
  ASSERT_TRUE(h.engine.backend().resizeWindow(1920, 1080, why));
  h.frames(1);
  EXPECT_EQ(engine::Engine::canvas(), engine::kPortraitCanvas);
  // One that has it gets the landscape canvas as it opens, before it is built.
  engine::Canvas built;
  h.engine.registerScene(
      2, "Wide", [&built](engine::Scene&) { built = engine::Engine::canvas(); }, true);
  h.engine.loadScene(2);
  h.frames(1);
  EXPECT_EQ(built, engine::kLandscapeCanvas);
}

TEST(CanvasTest, TheWindowCommandAnswersTheArrangement) {
  enginetest::Harness h({}, true);
  engine::Automation driver(h.engine, [](const std::string&) { return true; });
  auto run = [&](const char* line) {
    return engine::Json::parse(driver.execute(line), nullptr, false);
  };
  engine::Json a = run("window 1920 1080");
  ASSERT_TRUE(a.value("ok", false)) << a.dump();
  EXPECT_EQ(a["arrangement"], "landscape");
  EXPECT_EQ(a["canvas"], engine::Json::array({1280, 720}));
  EXPECT_EQ(a["width"], 1920);
  EXPECT_EQ(a["height"], 1080);
  a = run("window 540 864");
  EXPECT_EQ(a["arrangement"], "portrait");
  EXPECT_EQ(a["canvas"], engine::Json::array({800, 1280}));
  for (const char* bad : {"window", "window 0 100", "window 100", "window 10 10 10", "window a b"})
    EXPECT_FALSE(run(bad).value("ok", true)) << bad;
}

}  // namespace
