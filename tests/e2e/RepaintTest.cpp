// A window paints only what changed between frames. With TENSLOTS_VERIFY_REPAINT the
// program paints each such frame once more, whole, and reports every pixel where the
// two differ: a walk through the launcher's screens, a deal, turns, swaps and a hand's
// end must show none.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/GameProcess.h"
#include "e2e/TablePlayer.h"
#include "e2e/VirtualDisplay.h"

namespace {

using e2e::field;
using e2e::isOk;

TEST(Repaint, PaintingTheChangesAloneGivesTheWholeFramesPixels) {
  const std::string xvfb = e2e::findXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
  e2e::TempDir dir;
  e2e::VirtualDisplay display(xvfb, dir.path() + "/xvfb.txt", "1280x900x24");
  ASSERT_GE(display.number, 0) << display.error;
  std::ofstream(dir.path() + "/hand8.txt") << "\n";  // games from 8 hands each: hands end soon
  const std::string errFile = dir.path() + "/stderr.txt";
  // Wider than tall, so the canvas has bars beside it.
  e2e::ChildProcess game(
      {e2e::gameBinary(), "--automation", "--data-dir", dir.path(), "--seed", "7", "--name", "Ann",
       "--window", "1000x700"},
      {"DISPLAY=:" + std::to_string(display.number), "TENSLOTS_VERIFY_REPAINT=1"}, errFile);
  ASSERT_TRUE(game.started()) << game.startError();
  e2e::GameClient client(game);
  auto ask = [&](const std::string& command, double timeout = 30) {
    auto a = client.ask(command, timeout);
    EXPECT_TRUE(a && isOk(*a)) << command << ": " << client.lastLine() << client.lastError();
    return a ? *a : engine::Json::object();
  };

  // The logo fading in, then the launcher: typing, the caret, the focus ring, the
  // settings and their sub-screens, the score board and How To Play.
  ask("seconds 1");
  ask("key Space");
  ASSERT_EQ(field(ask("until readyToUpdate true 10"), "reached"), "true");
  ask("tap MainScreenObject/HostNickName");
  ask("type x");
  ask("seconds 0.6");
  ask("key Backspace");
  ask("key Tab");
  ask("key Tab");
  ask("seconds 0.3");
  for (const char* screen :
       {"AdjustSpeedButton", "WildCardButton", "CardBackButton", "FieldColorButton",
        "PrivacyButton", "ClearScoresButton", "BackupPlaceButton"}) {
    SCOPED_TRACE(screen);
    EXPECT_EQ(field(ask("tap MainScreenObject/SettingsButton"), "hit"),
              "MainScreenObject/SettingsButton");
    ask("seconds 0.3");
    const std::string button = std::string("SettingsScreenObject/") + screen;
    EXPECT_EQ(field(ask("tap " + button), "hit"), button);
    ask("seconds 0.3");
    ask("key Escape");
    ask("key Escape");
    ask("seconds 0.3");
  }
  ask("tap ScoresButton");
  ask("seconds 0.3");
  ask("key Escape");
  ask("tap HowToPlayButton");
  ask("seconds 0.3");
  ask("key Escape");
  ask("seconds 0.3");

  // A game against the computer at the fastest speed: the deal, turns, swaps and the
  // hands' ends with their panels and fireworks, until the launcher shows again.
  ask("pref set SpeedFactor int 5");
  std::string error;
  ASSERT_TRUE(e2e::openTable(client, error)) << error;
  e2e::TablePlayer player(client);
  bool back = false;
  for (int i = 0; i < 20000 && !back; ++i) {
    ASSERT_TRUE(player.step()) << player.error();
    back = player.view().scene == 1;
  }
  EXPECT_TRUE(back) << "the game did not end; last step " << player.view().step;
  ask("seconds 0.5");
  EXPECT_TRUE(isOk(ask("quit")));
  EXPECT_EQ(game.wait(20), 0);

  std::ifstream in(errFile);
  std::stringstream all;
  all << in.rdbuf();
  const std::string log = all.str();
  EXPECT_EQ(log.find("pixels differ"), std::string::npos) << log;
  // The check ran: frames were painted in part and compared.
  const std::string checked = "frames painted in part";
  const auto at = log.find(checked);
  ASSERT_NE(at, std::string::npos) << log;
  const auto lineStart = log.rfind('\n', at);
  const std::string line = log.substr(lineStart == std::string::npos ? 0 : lineStart + 1,
                                      log.find('\n', at) - (lineStart + 1));
  EXPECT_NE(line.find("repaint: "), std::string::npos) << line;
  const long frames = std::stol(line.substr(line.find("repaint: ") + 9));
  EXPECT_GT(frames, 100) << line;
}

}  // namespace
