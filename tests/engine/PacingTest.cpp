#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Widgets.h"

using namespace engine;

namespace {

// A windowed back-end stand-in: counts renders and records how long the loop
// asked to sleep. Its clock moves only when the test says so.
struct FakeWindow : Backend {
  double clock = 0;
  int renders = 0;
  std::vector<double> waits;
  bool headless() const override { return false; }
  double now() override { return clock; }
  void pollEvents(std::vector<InputEvent>&) override {}
  void render(const Scene&) override { ++renders; }
  void waitForEvents(double s) override { waits.push_back(s); }
  bool screenshot(const std::string&, std::string&) override { return false; }
};

struct Host : Component {};

Sequence realWait(double s) { co_await waitRealtime(s); }

}  // namespace

TEST(Pacing, RendersOnlyChangesAndSleepsUntilTheNextWait) {
  auto owned = std::make_unique<FakeWindow>();
  FakeWindow& win = *owned;
  Engine engine(std::move(owned));
  Object* label = nullptr;
  engine.registerScene(1, "S", [&](Scene& s) {
    label = s.root().addChild("Label");
    label->addComponent<Text>().setText("a");
    label->addComponent<Host>();
  });
  engine.loadScene(1);

  // One run, scripted between frames. Frame 1 draws and keeps the display rate;
  // frame 2 sees nothing to do and waits without a limit, since no sequence waits.
  // Frame 3 has a real-time wait of half a second pending: the loop sleeps until it
  // is due. Frame 4 renders a change; frame 5 (the same text again) does not.
  int calls = 0;
  engine.run([&] {
    win.clock += 1.0 / 60;
    Text* text = label->getComponent<Text>();
    switch (++calls) {
      case 3:
        EXPECT_EQ(win.renders, 1);
        EXPECT_EQ(win.waits, (std::vector<double>{-1.0}));
        win.waits.clear();
        label->getComponent<Host>()->startSequence(realWait(0.5));
        break;
      case 4:
        ASSERT_EQ(win.waits.size(), 1u);
        EXPECT_NEAR(win.waits[0], 0.5 - 1.0 / 60, 1e-6);
        EXPECT_EQ(win.renders, 1);
        text->setText("b");
        break;
      case 5:
        EXPECT_EQ(win.renders, 2);
        text->setText("b");
        break;
      case 6:
        EXPECT_EQ(win.renders, 2);
        EXPECT_EQ(win.waits.size(), 2u);
        engine.quit();
        break;
    }
  });
  EXPECT_EQ(calls, 6);
}

// A loop of the host's (the browser's animation frames) runs the frames itself and
// asks after each whether the next is due: busy while something changed or an event
// waits, else the time of the next wait (negative when none waits).
TEST(Pacing, NextFrameTellsAHostLoopWhenToComeBack) {
  auto owned = std::make_unique<FakeWindow>();
  FakeWindow& win = *owned;
  Engine engine(std::move(owned));
  Object* host = nullptr;
  engine.registerScene(1, "S", [&](Scene& s) {
    host = s.root().addChild("Host");
    host->addComponent<Text>().setText("a");
    host->addComponent<Host>();
  });
  engine.loadScene(1);
  auto frame = [&] {
    win.clock += 1.0 / 60;
    engine.runFrame();
    return engine.nextFrame();
  };
  EXPECT_TRUE(frame().busy);  // the first frame draws
  Engine::NextFrame idle = frame();
  EXPECT_FALSE(idle.busy);
  EXPECT_LT(idle.due, 0);
  host->getComponent<Host>()->startSequence(realWait(0.5));
  Engine::NextFrame waiting = frame();
  EXPECT_FALSE(waiting.busy);
  EXPECT_NEAR(waiting.due, 0.5 - 1.0 / 60, 1e-6);
  InputEvent redraw;
  redraw.kind = InputEvent::Kind::Redraw;
  engine.pushEvent(redraw);
  EXPECT_TRUE(engine.nextFrame().busy);  // an event for the next frame
  host->getComponent<Text>()->setText("b");
  EXPECT_TRUE(frame().busy);  // it rendered the change
  win.clock += 0.5;
  Engine::NextFrame after = frame();  // the wait came due and ended: nothing waits
  EXPECT_FALSE(after.busy);
  EXPECT_LT(after.due, 0);
}
