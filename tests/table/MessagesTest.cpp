#include <iterator>
#include <vector>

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

// The fade in and out of one hint, frame by frame at 60 frames/s (real time, so the
// speed setting does not matter): counted from the frame that sets the text, five
// steps of 0.2 every 0.1 s from 3.1 s, full from 3.5 s to 6.7 s, five steps down to
// 0 by 7.1 s, the text emptied at 7.2 s and the next hint set at 10.2 s.
TEST_F(Hints, EachHintFadesInAndOutInFifthsEveryTenthOfASecond) {
  Open();
  auto* fade = obj("MessageText")->getComponent<engine::FadeGroup>();
  const std::string first = "You Can Adjust Game Speed In Settings";
  int guard = 0;
  while (text("MessageText") != first && ++guard < 1000) engine_->runFrame();
  ASSERT_EQ(text("MessageText"), first);

  struct Change {
    int frame;
    float alpha;
    std::string text;
  };
  std::vector<Change> seen;
  float alpha = fade->alpha();
  std::string shown = first;
  for (int frame = 1; frame <= 613; ++frame) {
    engine_->runFrame();
    if (fade->alpha() != alpha || text("MessageText") != shown) {
      alpha = fade->alpha();
      shown = text("MessageText");
      seen.push_back({frame, alpha, shown});
    }
  }
  const std::string second = "Computer Difficulty Controls How Aggressive It Plays";
  const Change expected[] = {
      {186, 0.2f, first}, {192, 0.4f, first}, {198, 0.6f, first}, {204, 0.8f, first},
      {210, 1.0f, first}, {402, 0.8f, first}, {408, 0.6f, first}, {414, 0.4f, first},
      {420, 0.2f, first}, {426, 0.0f, first}, {432, 0.0f, ""},    {612, 0.0f, second},
  };
  EXPECT_EQ(seen.size(), std::size(expected));
  for (std::size_t i = 0; i < seen.size() && i < std::size(expected); ++i) {
    EXPECT_EQ(seen[i].frame, expected[i].frame) << i;
    EXPECT_NEAR(seen[i].alpha, expected[i].alpha, 1e-5) << i;
    EXPECT_EQ(seen[i].text, expected[i].text) << i;
  }
}

}  // namespace
