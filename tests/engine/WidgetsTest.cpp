#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/Widgets.h"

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
  EXPECT_EQ(Sprites::generation(), g + 3);
}
