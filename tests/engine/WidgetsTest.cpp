/*
 * Runs single widgets in small scenes and checks what they show after a given number of frames.
 * Each scene callback stores pointers to the components it adds; the test then drives those
 * components, steps the harness and reads their state back. The sprite test needs no scene: it
 * works on a registry reached through static calls, so it measures from a starting generation
 * instead of expecting a fixed number.
 */
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "engine/LogPanel.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "platform/Log.h"

using namespace engine;
using enginetest::Harness;

TEST(Widgets, ParticlesBurstFallFadeAndStop) {
  ParticleEffect* fx = nullptr;
  Harness h(
      [&](Scene& s) { fx = &s.root().addChild("Fireworks")->addComponent<ParticleEffect>(); });
  h.frames(2);
  EXPECT_TRUE(fx->particles().empty());
  fx->play();
  EXPECT_TRUE(fx->isPlaying());
  h.frames(2);
  ASSERT_FALSE(fx->particles().empty());
  // A copy, since later frames change the particles and stop() empties the list, while these
  // values are compared at the very end.
  ParticleEffect::Particle first = fx->particles().front();
  h.frames(20);
  std::size_t most = 0;
  for (int i = 0; i < 600; ++i) {
    h.frames(1);
    most = std::max(most, fx->particles().size());
  }
  EXPECT_LE(most, 400u);
  EXPECT_GT(most, 40u);
  fx->stop();
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_TRUE(fx->particles().empty());
  // Same seed, same sparks.
  ParticleEffect* again = nullptr;
  Harness h2([&](Scene& s) { again = &s.root().addChild("F")->addComponent<ParticleEffect>(); });
  // The frame counts match the first run, two before play() and two after, so both front particles
  // are compared at the same age.
  h2.frames(2);
  again->play();
  h2.frames(2);
  ASSERT_FALSE(again->particles().empty());
  EXPECT_EQ(again->particles().front().pos.x, first.pos.x);
  EXPECT_EQ(again->particles().front().vel.y, first.vel.y);
}

TEST(Widgets, SpriteNamesKeepTheirIds) {
  unsigned g = Sprites::generation();
  SpriteId a = Sprites::define("test-a", [](Painter&) {});
  SpriteId b = Sprites::define("test-b", {});
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(Sprites::define("test-a", [](Painter&) {}), a);
  EXPECT_EQ(Sprites::find("test-b"), b);
  EXPECT_EQ(Sprites::find("missing"), 0);
  EXPECT_EQ(Sprites::name(a), "test-a");
  EXPECT_EQ(Sprites::name(0), "");
  EXPECT_EQ(Sprites::paint(12345), nullptr);
  // Three calls to define make three steps, even though the second "test-a" keeps its id; the
  // lookups add none.
  EXPECT_EQ(Sprites::generation(), g + 3);
}

TEST(Widgets, AButtonThatCannotBePressedShowsItsLabelFaded) {
  Button* button = nullptr;
  FadeGroup* label = nullptr;
  Harness h([&](Scene& s) {
    Object* o = s.root().addChild("Play");
    button = &o->addComponent<Button>();
    o->addComponent<ButtonMgr>();
    Object* text = o->addChild("PlayText");
    text->addComponent<Text>().setText("Play");
    label = &text->addComponent<FadeGroup>();
  });
  h.frames(1);
  EXPECT_EQ(label->alpha(), 1.0f);
  button->setInteractable(false);
  h.frames(1);
  EXPECT_EQ(label->alpha(), 0.5f);
  button->setInteractable(true);
  h.frames(1);
  EXPECT_EQ(label->alpha(), 1.0f);
}

TEST(Widgets, ALogPanelShowsTheLogUntilItIsDestroyed) {
  Text* first = nullptr;
  Object* firstPanel = nullptr;
  Text* second = nullptr;
  auto panel = [](Scene& s, Text** text) {
    Object* p = s.root().addChild("DebugWindow");
    p->addComponent<LogPanel>();
    *text = &p->addChild("Body")->addComponent<Text>();
    s.root().addChild("Menu");
    return p;
  };
  Harness h([&](Scene& s) { firstPanel = panel(s, &first); });
  h.engine.registerScene(2, "Other", [&](Scene& s) { panel(s, &second); });
  h.frames(1);
  ASSERT_EQ(firstPanel->siblingIndex(), 0);

  platform::logKeptLine("one");
  platform::logKeptLine("two");
  EXPECT_EQ(first->text(), "two\none\n");
  // The panel was added before Menu, at index 0; a kept line moves it behind its sibling, to the
  // last place.
  EXPECT_EQ(firstPanel->siblingIndex(), 1);
  platform::logLine("not kept");
  EXPECT_EQ(first->text(), "two\none\n");
  platform::logEmptied();
  EXPECT_EQ(first->text(), "");

  // The first scene's panel is gone with its scene; the next one's shows what follows.
  h.engine.loadScene(2);
  h.frames(1);
  platform::logKeptLine("three");
  EXPECT_EQ(second->text(), "three\n");

  // A panel destroyed within its scene stops listening too.
  h.scene().findObject("DebugWindow")->destroy();
  h.frames(1);
  // No expectation follows: the line only has to pass without reaching the Text of the destroyed
  // panel.
  platform::logKeptLine("four");
}
