#include "TableFixture.h"

namespace {

using Hints = TableFixture;

// The hint line waits in real time whatever the speed: the first hint is fully
// shown about 8.5 s after the table starts, the next one follows 10.2 s later.
TEST_F(Hints, HintLineCyclesInRealTime) {
  prefs().setInt("SpeedFactor", 5);  // game time runs 25 times faster; hints must not
  Open();
  auto* fade = obj("MessageText")->getComponent<engine::FadeGroup>();
  auto atSecond = [&](double s) {
    while (engine_->realTime() < s - 1e-9) engine_->runFrame();
  };
  atSecond(4.9);
  EXPECT_EQ(text("MessageText"), "");
  EXPECT_FLOAT_EQ(fade->alpha(), 0);
  atSecond(5.2);
  EXPECT_EQ(text("MessageText"), "You Can Adjust Game Speed In Settings");
  EXPECT_FLOAT_EQ(fade->alpha(), 0);
  atSecond(8.7);
  EXPECT_FLOAT_EQ(fade->alpha(), 1);
  atSecond(12.4);
  EXPECT_EQ(text("MessageText"), "");
  atSecond(15.6);
  EXPECT_EQ(text("MessageText"), "Computer Difficulty Controls How Aggressive It Plays");
  // After the sixth hint the first comes again (six cycles of about 10.2 s).
  atSecond(5.0 + 6 * 10.3 + 0.5);
  EXPECT_EQ(text("MessageText"), "You Can Adjust Game Speed In Settings");
}

}  // namespace
