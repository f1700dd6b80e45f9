// The real program without a window, from its start to the end of a game and back:
// the splash skipped by a key, a host name typed into the launcher, the Hard computer
// chosen, Play, a game from 8 hands each ("hand8.txt") played by taps, and the
// launcher again with the host's record updated, on the score board and in the host's
// detail.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/GameProcess.h"
#include "e2e/TablePlayer.h"

namespace {

using e2e::ChildProcess;
using e2e::field;
using e2e::GameClient;
using e2e::isOk;

class LauncherGame : public ::testing::Test {
 protected:
  // The answer's field, failing the test when there is no ok answer.
  std::string Ask(const std::string& command, const std::string& key, double timeout = 20) {
    auto a = client_->ask(command, timeout);
    EXPECT_TRUE(a && isOk(*a)) << command << ": " << client_->lastLine() << client_->lastError();
    return a ? field(*a, key) : "<no answer>";
  }
  std::string Text(const std::string& path) { return Ask("get " + path, "text"); }
  std::string Visible(const std::string& path) { return Ask("get " + path, "visible"); }

  e2e::TempDir dir_;
  std::unique_ptr<ChildProcess> game_;
  std::unique_ptr<GameClient> client_;
};

TEST_F(LauncherGame, TypedNameHardComputerPlayedToTheEndAndBack) {
  std::ofstream(dir_.path() + "/hand8.txt") << "\n";
  game_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{e2e::gameBinary(), "--headless", "--automation", "--data-dir",
                               dir_.path(), "--seed", "21"},
      std::vector<std::string>{}, dir_.path() + "/stderr.txt");
  ASSERT_TRUE(game_->started()) << game_->startError();
  client_ = std::make_unique<GameClient>(*game_);

  EXPECT_EQ(Ask("scene", "name"), "Splash");
  Ask("frames 30", "frames");
  Ask("key Space", "key");
  EXPECT_EQ(Ask("scene", "name"), "Launcher");
  ASSERT_EQ(Ask("until readyToUpdate true 5", "reached"), "true");
  Ask("frames 1", "frames");

  // No name yet: nothing to choose.
  EXPECT_EQ(Ask("get MainScreenObject/ComputerHardButton", "interactable"), "false");
  EXPECT_EQ(Ask("tap MainScreenObject/HostNickName", "hit"), "MainScreenObject/HostNickName");
  EXPECT_EQ(Ask("get MainScreenObject/HostNickName", "focused"), "true");
  Ask("type Ann|", "ok");
  EXPECT_EQ(Text("MainScreenObject/NameHintText"), "Names cannot hold | ~ % or &");
  EXPECT_EQ(Ask("pref get PlayerName", "value"), "Ann");
  EXPECT_EQ(Text("MainScreenObject/Records/HostPlayerName"), "Ann");
  EXPECT_EQ(Ask("get MainScreenObject/ComputerHardButton", "interactable"), "true");
  EXPECT_EQ(Visible("MainScreenObject/PlayGameButtonObject"), "false");

  EXPECT_EQ(Ask("tap MainScreenObject/ComputerHardButton", "hit"),
            "MainScreenObject/ComputerHardButton");
  EXPECT_EQ(Ask("pref get ComputerDifficulty", "value"), "Hard");
  EXPECT_EQ(Ask("pref get LocalPlayType", "value"), "");
  EXPECT_EQ(Visible("MainScreenObject/ComputerHardCircleObject"), "true");
  EXPECT_EQ(Text("MainScreenObject/Records/GuestPlayerName"), "Hard Computer");
  EXPECT_EQ(Text("MainScreenObject/PlayInfoText"),
            "Uses Wild Cards\nPlays Unlimited Cards Per Turn");
  ASSERT_EQ(Visible("MainScreenObject/PlayGameButtonObject"), "true");
  EXPECT_EQ(Ask("tap MainScreenObject/PlayGameButtonObject", "hit"),
            "MainScreenObject/PlayGameButtonObject");
  ASSERT_EQ(Ask("until currentStep Step02StartGame 10", "reached"), "true");
  // The table plays the choice: the names as chosen, from 8 hands each.
  EXPECT_EQ(Ask("until player1Name Ann 1", "reached"), "true");
  EXPECT_EQ(Ask("until player2Name \"Hard Computer\" 1", "reached"), "true");
  EXPECT_EQ(Ask("until player1Score 8 1", "reached"), "true");

  // The whole game, to the launcher.
  e2e::TablePlayer player(*client_);
  bool back = false;
  for (int i = 0; i < 50000 && !back; ++i) {
    ASSERT_TRUE(player.step()) << player.error();
    back = player.view().scene == 1;
  }
  ASSERT_TRUE(back) << "the game did not end; last step " << player.view().step;
  ASSERT_EQ(Ask("until readyToUpdate true 5", "reached"), "true");
  Ask("frames 1", "frames");
  auto count = [](const std::string& v) { return v == "<absent>" ? 0 : std::stoi(v); };
  const int wins = count(Ask("pref get Score-Ann", "value"));
  const int losses = count(Ask("pref get Loss-Ann", "value"));
  EXPECT_EQ(wins + losses, 1);
  // The launcher shows the new record and asks for a new choice.
  EXPECT_EQ(Text("MainScreenObject/Records/HostPlayerName"), "Ann");
  EXPECT_EQ(Text("MainScreenObject/Records/GamesWonByHostPlayer"), std::to_string(wins));
  EXPECT_EQ(Text("MainScreenObject/Records/GamesLostByHostPlayer"), std::to_string(losses));
  EXPECT_EQ(Visible("MainScreenObject/PlayGameButtonObject"), "false");
  EXPECT_EQ(Visible("MainScreenObject/ComputerHardCircleObject"), "false");

  // The score board: one host and one guest, with the game on each side.
  EXPECT_EQ(Ask("tap ScoresButton", "hit"), "MainScreenObject/ScoresButton");
  Ask("frames 2", "frames");
  EXPECT_EQ(Visible("ScoresMainScreenObject"), "true");
  EXPECT_EQ(Text("HostName0001"), "Ann");
  EXPECT_EQ(Text("HostWins0001"), std::to_string(wins));
  EXPECT_EQ(Text("HostLosses0001"), std::to_string(losses));
  EXPECT_EQ(Text("GuestName0001"), "Hard Computer");
  EXPECT_EQ(Text("GuestWins0001"), std::to_string(losses));
  EXPECT_EQ(Text("GuestLosses0001"), std::to_string(wins));
  auto absent = client_->ask("get HostName0002");
  EXPECT_TRUE(absent && !isOk(*absent)) << client_->lastLine();
  // The host's detail: one row, the computer it played.
  EXPECT_NE(Ask("tap HostButton0001", "hit"), "null");
  Ask("frames 2", "frames");
  EXPECT_EQ(Visible("ScoresDetailScreenObject"), "true");
  EXPECT_EQ(Text("SDPlayerName"), "Ann");
  EXPECT_EQ(Text("SDPlayerWins"), std::to_string(wins));
  EXPECT_EQ(Text("OppName0001"), "Hard Computer");
  EXPECT_EQ(Text("OppWins0001"), std::to_string(wins));
  EXPECT_EQ(Text("OppLosses0001"), std::to_string(losses));
  absent = client_->ask("get OppName0002");
  EXPECT_TRUE(absent && !isOk(*absent)) << client_->lastLine();

  EXPECT_EQ(Ask("quit", "ok"), "true");
  EXPECT_EQ(game_->wait(10), 0);
}

}  // namespace
