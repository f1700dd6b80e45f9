#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/Time.h"

using namespace engine;
using enginetest::Harness;

namespace {

struct Host : Component {};

// Frame numbers at which each step of a sequence ran.
Sequence waits(std::vector<std::uint64_t>* at, double seconds, int count, Clock clock) {
  at->push_back(Time::frameCount());
  for (int i = 0; i < count; ++i) {
    co_await WaitFor{clock, seconds};
    at->push_back(Time::frameCount());
  }
}

Host& addHost(Harness& h) { return h.root().addChild("Host")->addComponent<Host>(); }

}  // namespace

TEST(Frame, ClockDeltaAndTimeScale) {
  Harness h;
  h.frames(1);
  EXPECT_EQ(Time::frameCount(), 1u);
  EXPECT_EQ(Time::deltaTime(), 0.0f);  // the first frame has no predecessor
  EXPECT_EQ(Time::time(), 0.0);
  Time::setTimeScale(5);
  h.frames(1);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 60, 1e-7);
  EXPECT_NEAR(Time::deltaTime(), 5.0 / 60, 1e-6);
  EXPECT_NEAR(Time::time(), 5.0 / 60, 1e-9);
  EXPECT_NEAR(Time::realtime(), 1.0 / 60, 1e-9);
  Time::setTimeScale(-2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

// A wait ends at the first frame at or after its expiry; one advance per frame at most.
TEST(Frame, WaitEndsAtFirstFrameAtOrAfterExpiry) {
  struct Case {
    float timeScale;
    double wait;
    int count;
    std::vector<std::uint64_t> frames;  // frame of the start, then of each resumption
  };
  const Case cases[] = {
      {1, 0.001, 3, {1, 2, 3, 4}},  // shorter than a frame: still one frame each
      {1, 0.0, 2, {1, 2, 3}},       // nextFrame
      {1, 1.0 / 60, 2, {1, 2, 3}},  // exactly a frame
      {1, 0.05, 2, {1, 4, 7}},      // exactly three frames
      {1, 0.051, 1, {1, 5}},        // a hair over three
      {5, 0.01, 3, {1, 2, 3, 4}},   // 0.002 s real: a frame each
      {5, 0.1, 3, {1, 3, 5, 7}},    // 0.02 s real: two frames each
      {5, 0.25, 2, {1, 4, 7}},      // 0.05 s real: exactly three
      {0.5, 0.1, 1, {1, 13}},       // 0.2 s real: twelve frames
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " wait " << c.wait);
    Harness h;
    Host& host = addHost(h);
    h.frames(1);
    Time::setTimeScale(c.timeScale);
    h.frames(1);  // frame 2 now runs at the new scale; count from here
    std::vector<std::uint64_t> at;
    host.startSequence(waits(&at, c.wait, c.count, Clock::Game));
    h.frames(60);
    ASSERT_EQ(at.size(), c.frames.size());
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i] - 1, c.frames[i]) << i;
  }
}

TEST(Frame, RealtimeWaitsIgnoreTimeScale) {
  Harness h;
  Host& host = addHost(h);
  h.frames(1);
  Time::setTimeScale(5);
  std::vector<std::uint64_t> game, real;
  host.startSequence(waits(&game, 0.5, 1, Clock::Game));
  host.startSequence(waits(&real, 0.5, 1, Clock::Real));
  h.frames(40);
  // Started during frame 1's aftermath: both stretch at frame 1, then 0.1 s vs 0.5 s real.
  EXPECT_EQ(game, (std::vector<std::uint64_t>{1, 7}));
  EXPECT_EQ(real, (std::vector<std::uint64_t>{1, 31}));
  // Frozen game time: game waits never expire, real ones still do.
  Time::setTimeScale(0);
  std::vector<std::uint64_t> frozen, realFrozen;
  host.startSequence(waits(&frozen, 0.01, 1, Clock::Game));
  host.startSequence(waits(&realFrozen, 0.01, 1, Clock::Real));
  h.frames(10);
  EXPECT_EQ(frozen.size(), 1u);
  EXPECT_EQ(realFrozen.size(), 2u);
}

TEST(Frame, FirstStretchRunsInsideStartSequence) {
  Harness h;
  Host& host = addHost(h);
  h.frames(1);
  int counter = 0;
  auto seq = [](int* c) -> Sequence {
    ++*c;  // raised before the starter returns
    co_await wait(0.1);
    --*c;
  };
  host.startSequence(seq(&counter));
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(h.scene().scheduler().size(), 1u);
  h.frames(10);
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(h.scene().scheduler().size(), 0u);
}

TEST(Frame, NestedSequenceStartedInTickWaitsForNextFrame) {
  Harness h;
  Host& host = addHost(h);
  h.frames(1);
  std::vector<std::uint64_t> inner;
  auto outer = [](Host* host, std::vector<std::uint64_t>* inner) -> Sequence {
    co_await nextFrame();
    host->startSequence(waits(inner, 0, 1, Clock::Game));
  };
  host.startSequence(outer(&host, &inner));
  h.frames(3);
  EXPECT_EQ(inner, (std::vector<std::uint64_t>{2, 3}));
}

TEST(Frame, LeavingSceneDropsSequencesAndTheirLocals) {
  struct Flag {
    bool* alive;
    explicit Flag(bool* a) : alive(a) { *alive = true; }
    ~Flag() { *alive = false; }
  };
  bool alive = false;
  int advanced = 0;
  Harness h;
  h.engine.registerScene(2, "Other", [](Scene& s) { s.root().addChild("New"); });
  Host& host = addHost(h);
  h.frames(1);
  auto seq = [](bool* alive, int* advanced) -> Sequence {
    Flag f(alive);
    for (;;) {
      co_await wait(0.0);
      ++*advanced;
    }
  };
  host.startSequence(seq(&alive, &advanced));
  EXPECT_TRUE(alive);
  h.engine.loadScene(2);
  EXPECT_EQ(h.engine.activeScene()->name(), "Test");  // deferred to the frame's end
  h.frames(1);
  EXPECT_EQ(advanced, 1);  // the old scene finished its frame
  EXPECT_FALSE(alive);
  EXPECT_EQ(h.engine.activeScene()->name(), "Other");
  EXPECT_NE(h.engine.activeScene()->findObject("New"), nullptr);
  EXPECT_EQ(h.engine.activeScene()->scheduler().size(), 0u);
  h.engine.loadScene(99);  // unknown: refused, the scene stays
  h.frames(1);
  EXPECT_EQ(h.engine.activeScene()->name(), "Other");
}

TEST(Frame, InputLastsOneFrame) {
  Harness h;
  h.engine.pushEvent({InputEvent::Kind::Key, {}, Key::Space, {}});
  h.engine.pushEvent({InputEvent::Kind::Text, {}, Key::Space, "h\xC3\xA9"});
  h.frames(1);
  EXPECT_TRUE(Input::keyDown(Key::Space));
  EXPECT_FALSE(Input::keyDown(Key::A));
  EXPECT_EQ(Input::textInput(), "h\xC3\xA9");
  h.frames(1);
  EXPECT_FALSE(Input::keyDown(Key::Space));
  EXPECT_EQ(Input::textInput(), "");
  h.engine.pushEvent({InputEvent::Kind::Quit, {}, Key::Space, {}});
  EXPECT_EQ(h.engine.run(), 0);  // returns after the frame that saw the quit
  EXPECT_TRUE(h.engine.quitRequested());
}

TEST(Frame, KeyNames) {
  EXPECT_EQ(keyFromName("Space"), Key::Space);
  EXPECT_EQ(keyFromName("Enter"), Key::Return);
  EXPECT_EQ(keyFromName("Return"), Key::Return);
  EXPECT_EQ(keyFromName("q"), Key::Q);
  EXPECT_EQ(keyFromName("Q"), Key::Q);
  EXPECT_EQ(keyFromName("F1"), std::nullopt);
  EXPECT_EQ(keyFromName(""), std::nullopt);
  EXPECT_EQ(keyName(Key::Z), "Z");
  EXPECT_EQ(keyName(Key::Backspace), "Backspace");
  // Every key's name reads back as the key.
  for (int i = 0; i < static_cast<int>(Key::Count); ++i)
    EXPECT_EQ(keyFromName(keyName(static_cast<Key>(i))), static_cast<Key>(i)) << i;
  struct Case {
    const char* name;
    std::optional<KeyPress> press;
  };
  const Case cases[] = {
      {"Tab", KeyPress{Key::Tab, false}},
      {"Shift+Tab", KeyPress{Key::Tab, true}},
      {"shift+tab", KeyPress{Key::Tab, true}},
      {"Left", KeyPress{Key::Left, false}},
      {"Shift+Down", KeyPress{Key::Down, true}},
      {"Shift+", std::nullopt},
      {"Shift+F1", std::nullopt},
      {"Ctrl+V", KeyPress{Key::V, false, true}},
      {"shift+ctrl+Home", KeyPress{Key::Home, true, true}},
      {"Ctrl+Ctrl+V", std::nullopt},
      {"PageDown", KeyPress{Key::PageDown, false}},
      {"Alt+Tab", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyPressFromName(c.name), c.press) << c.name;
    if (c.press) {
      EXPECT_EQ(keyPressFromName(keyPressName(*c.press)), c.press) << c.name;
    }
  }
}

TEST(Frame, ShiftIsKeptPerKey) {
  Harness h;
  InputEvent tab;
  tab.kind = InputEvent::Kind::Key;
  tab.key = Key::Tab;
  tab.shift = true;
  h.engine.pushEvent(tab);
  InputEvent right = tab;
  right.key = Key::Right;
  right.shift = false;
  h.engine.pushEvent(right);
  h.frames(1);
  EXPECT_TRUE(Input::keyDown(Key::Tab));
  EXPECT_TRUE(Input::keyDownWithShift(Key::Tab));
  EXPECT_TRUE(Input::keyDown(Key::Right));
  EXPECT_FALSE(Input::keyDownWithShift(Key::Right));
  h.frames(1);
  EXPECT_FALSE(Input::keyDownWithShift(Key::Tab));
}

TEST(Frame, SecondsUntilNextDueFollowsTheEarliestWait) {
  Harness h;
  Host& host = addHost(h);
  h.frames(1);
  EXPECT_LT(h.engine.secondsUntilNextDue(), 0);
  Time::setTimeScale(5);
  std::vector<std::uint64_t> a, b;
  host.startSequence(waits(&a, 1.0, 1, Clock::Game));  // 0.2 s real
  host.startSequence(waits(&b, 0.5, 1, Clock::Real));
  EXPECT_NEAR(h.engine.secondsUntilNextDue(), 0.2, 1e-6);
}
