#include <fstream>

#include "TableFixture.h"
#include "engine/Time.h"
#include "scores/Utilities.h"

namespace {

using HandEnd = TableFixture;

// Both sides played by the computer from 8:8 hands: the game runs through the
// real steps and sequences to its end, records one result and leaves for scene 1.
TEST_F(HandEnd, WholeGamePlaysToTheLauncher) {
  std::ofstream(dir_ + "/hand8.txt") << "\n";
  prefs().setString("ComputerDifficulty", "Hard");
  PassPlay::autoPlayer1 = true;
  Open();
  RegisterLauncher();
  const int frames = FramesUntil([&] { return SceneNumber() == 1; }, 400000);
  PassPlay::autoPlayer1 = false;
  ASSERT_GE(frames, 0) << PassPlay::currentStep;
  EXPECT_EQ(Utilities::GetScore("Ann") + Utilities::GetScore("Hard Computer"), 1);
  EXPECT_EQ(Utilities::GetMidGameFlag(), "N");
}

}  // namespace
