// Whole games of the real program without a window, player 1 played by taps through
// the automation driver against the Easy computer, from 8 hands each ("hand8.txt"):
// one played to the end, whose result must be recorded once; and one killed again and
// again at seeded moments, which must resume each time at the last finished hand.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "e2e/GameProcess.h"
#include "e2e/TablePlayer.h"

namespace {

using e2e::ChildProcess;
using e2e::field;
using e2e::GameClient;
using e2e::isOk;
using e2e::TablePlayer;
using e2e::TempDir;

const std::string kHost = "Ann";
const std::string kComputer = "Easy Computer";

// What the store must hold about finished games and the saved one.
struct Expected {
  int hostWins = 0, computerWins = 0;
  bool saved = false;  // a finished hand of the game under way
  int saved1 = 0, saved2 = 0;
};

class WholeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    std::ofstream(dir_.path() + "/hand8.txt") << "\n";
    // The choices go into the store in a run of their own, as a player made them earlier.
    ChildProcess setup = start("1");
    ASSERT_TRUE(setup.started()) << setup.startError();
    GameClient client(setup);
    for (const char* command : {"pref set PlayerName text Ann", "pref set LocalPlayType text \"\"",
                                "pref set ComputerDifficulty text Easy", "quit"}) {
      auto answer = client.ask(command);
      ASSERT_TRUE(answer && isOk(*answer))
          << command << ": " << client.lastLine() << client.lastError();
    }
    ASSERT_EQ(setup.wait(10), 0);
  }

  ChildProcess start(const std::string& seed) {
    return ChildProcess({e2e::gameBinary(), "--headless", "--automation", "--data-dir", dir_.path(),
                         "--seed", seed},
                        {}, dir_.path() + "/stderr.txt");
  }

  // From the start of the program (or the launcher) to the table, and the table's
  // start-up: it waits for "Start Game" (player 1 starts every visit).
  static bool WaitForTheTable(GameClient& client) {
    std::string error;
    if (!e2e::openTable(client, error)) {
      ADD_FAILURE() << "the table did not open: " << error;
      return false;
    }
    auto answer = client.ask("until currentStep Step02StartGame 10");
    if (answer && isOk(*answer) && field(*answer, "reached") == "true") return true;
    ADD_FAILURE() << "the table did not start: " << client.lastLine() << client.lastError();
    return false;
  }

  // The stored text or integer under key, as text; "<absent>" when it is not stored.
  static std::string Pref(GameClient& client, const std::string& key) {
    auto answer = client.ask("pref get \"" + key + "\"");
    if (!answer || !isOk(*answer)) {
      ADD_FAILURE() << "pref get " << key << ": " << client.lastLine() << client.lastError();
      return "<no answer>";
    }
    return field(*answer, "exists") == "true" ? field(*answer, "value") : "<absent>";
  }

  // The results and the save in the store match what the games so far should have left.
  static void ExpectStore(GameClient& client, const Expected& e, const std::string& when) {
    SCOPED_TRACE(when);
    const int games = e.hostWins + e.computerWins;
    auto count = [](int n) { return std::to_string(n); };
    auto orAbsent = [&](int n) { return games == 0 ? std::string("<absent>") : count(n); };
    EXPECT_EQ(Pref(client, "Score-" + kHost), orAbsent(e.hostWins));
    EXPECT_EQ(Pref(client, "Loss-" + kHost), orAbsent(e.computerWins));
    EXPECT_EQ(Pref(client, "Score-" + kComputer), orAbsent(e.computerWins));
    EXPECT_EQ(Pref(client, "Loss-" + kComputer), orAbsent(e.hostWins));
    EXPECT_EQ(Pref(client, "Score-" + kHost + "~" + kComputer), orAbsent(e.hostWins));
    EXPECT_EQ(Pref(client, "Loss-" + kComputer + "~" + kHost), orAbsent(e.hostWins));
    EXPECT_EQ(Pref(client, "Score-" + kComputer + "~" + kHost), orAbsent(e.computerWins));
    EXPECT_EQ(Pref(client, "Loss-" + kHost + "~" + kComputer), orAbsent(e.computerWins));
    EXPECT_EQ(Pref(client, "HostList"), games == 0 ? "<absent>" : kHost);
    EXPECT_EQ(Pref(client, "GuestList"), games == 0 ? "<absent>" : kComputer);
    EXPECT_EQ(Pref(client, "OfflineMatches"),
              games == 0 ? "<absent>" : kHost + "~" + kComputer + "|" + kComputer + "~" + kHost);
    const std::string flag = Pref(client, "midgame_flag");
    if (e.saved) {
      EXPECT_EQ(flag, "Y");
      EXPECT_EQ(Pref(client, "midgame_host"), kHost);
      EXPECT_EQ(Pref(client, "midgame_opponent"), kComputer);
      EXPECT_EQ(Pref(client, "midgame_host_score"), count(e.saved1));
      EXPECT_EQ(Pref(client, "midgame_opponent_score"), count(e.saved2));
    } else {
      EXPECT_TRUE(flag == "N" || (games == 0 && flag == "<absent>")) << flag;
    }
  }

  TempDir dir_;
};

// Follows the game from one look to the next: a change of score is a finished hand
// (saved while both scores are below 10), and a game is recorded once its celebration
// has begun. Returns false when the look shows something impossible.
struct GameWatcher {
  Expected expected;
  int score1 = -1, score2 = -1;
  bool recorded = false;  // the game under way has been recorded
  int hands = 0;

  void startVisit(const e2e::TableView& v) {
    score1 = v.player1Score;
    score2 = v.player2Score;
    recorded = false;
  }
  void look(const e2e::TableView& v) {
    if (v.scene != 2 || !v.started) return;
    if (v.player1Score != score1 || v.player2Score != score2) {
      if (v.player1Score < 10 && v.player2Score < 10 && recorded) {
        startVisit(v);  // the next game, after the launcher
        return;
      }
      EXPECT_EQ(v.player1Score + v.player2Score, score1 + score2 + 1) << v.step;
      ++hands;
      score1 = v.player1Score;
      score2 = v.player2Score;
      if (score1 < 10 && score2 < 10) {
        expected.saved = true;
        expected.saved1 = score1;
        expected.saved2 = score2;
      }
    }
    if ((score1 == 10 || score2 == 10) && !recorded &&
        (v.step == "Step17PerformFireworksChecking" || v.step == "Step99LeaveTheGame")) {
      recorded = true;
      expected.saved = false;
      ++(score1 == 10 ? expected.hostWins : expected.computerWins);
    }
  }
};

TEST_F(WholeGame, PlayedToTheEndRecordsTheResultOnce) {
  ChildProcess game = start("11");
  ASSERT_TRUE(game.started()) << game.startError();
  GameClient client(game);
  TablePlayer player(client);
  GameWatcher watch;
  ASSERT_TRUE(WaitForTheTable(client));
  ASSERT_TRUE(player.step()) << player.error();
  ASSERT_EQ(player.view().player1Score, 8);
  ASSERT_EQ(player.view().player2Score, 8);
  watch.startVisit(player.view());

  // Until the table has handed over to the launcher scene.
  bool left = false;
  for (int i = 0; i < 50000 && !left; ++i) {
    ASSERT_TRUE(player.step()) << player.error();
    const int handsBefore = watch.hands;
    watch.look(player.view());
    left = player.view().scene == 1;
    if (watch.hands != handsBefore && !watch.recorded && watch.expected.saved) {
      // Each finished hand is saved before its announcement has gone.
      ExpectStore(client, watch.expected, "after hand " + std::to_string(watch.hands));
    }
  }
  ASSERT_TRUE(left) << "the game did not end; last step " << player.view().step;
  EXPECT_TRUE(watch.recorded);
  EXPECT_GE(watch.hands, 2);
  EXPECT_EQ(watch.expected.hostWins + watch.expected.computerWins, 1);
  EXPECT_GT(player.taps(), 4);
  ExpectStore(client, watch.expected, "after the game");

  // Back in the launcher, whose Play opens the table again on a new game from 8 to 8.
  auto launcher = client.ask("until readyToUpdate true 10");
  ASSERT_TRUE(launcher && field(*launcher, "reached") == "true") << client.lastLine();
  ASSERT_TRUE(WaitForTheTable(client));
  auto state = client.ask("state");
  ASSERT_TRUE(state && isOk(*state)) << client.lastLine();
  EXPECT_EQ(field((*state)["state"], "player1Score"), "8");
  EXPECT_EQ(field((*state)["state"], "player2Score"), "8");
  auto quit = client.ask("quit");
  EXPECT_TRUE(quit && isOk(*quit));
  EXPECT_EQ(game.wait(10), 0);

  // The next run starts afresh and finds the one result.
  ChildProcess again = start("12");
  GameClient client2(again);
  ExpectStore(client2, watch.expected, "in the next run");
}

// SIGKILL at seeded moments of a game (between the driver's commands, so the moments
// repeat), several games in a row: every restart resumes at the last finished hand,
// or begins a new game when none was finished, and no result is lost or counted twice.
// The moments fall anywhere in a game, shortly after a hand has ended (while its
// announcement shows, before anything else is stored) and shortly after a game has
// been recorded (during the celebration and the wait before leaving).
TEST_F(WholeGame, KilledAtAnyMomentResumesAtTheLastFinishedHand) {
  enum class KillAt { AnyMoment, AfterAHand, AfterTheGame };
  const KillAt plan[] = {KillAt::AfterAHand,   KillAt::AnyMoment,  KillAt::AfterAHand,
                         KillAt::AfterTheGame, KillAt::AfterAHand, KillAt::AnyMoment,
                         KillAt::AfterTheGame};
  std::mt19937 rng(20261223);
  auto uniform = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  GameWatcher watch;
  int resumed = 0, fresh = 0;
  const int runs = static_cast<int>(std::size(plan)) + 1;
  for (int run = 0; run < runs; ++run) {
    ChildProcess game = start(std::to_string(100 + run));
    ASSERT_TRUE(game.started()) << game.startError();
    GameClient client(game);
    TablePlayer player(client);
    const std::string when = "run " + std::to_string(run);
    ASSERT_TRUE(WaitForTheTable(client)) << when;
    ASSERT_TRUE(player.step()) << when << ": " << player.error();
    const e2e::TableView& v = player.view();
    ASSERT_EQ(v.scene, 2) << when;
    // The table resumes at the saved hand counts, or starts at 8 to 8.
    if (watch.expected.saved) {
      EXPECT_EQ(v.player1Score, watch.expected.saved1) << when;
      EXPECT_EQ(v.player2Score, watch.expected.saved2) << when;
      ++resumed;
    } else {
      EXPECT_EQ(v.player1Score, 8) << when;
      EXPECT_EQ(v.player2Score, 8) << when;
      ++fresh;
    }
    ExpectStore(client, watch.expected, when + " at its start");
    if (HasFailure()) return;
    watch.startVisit(v);

    const bool last = run == runs - 1;
    const KillAt at = last ? KillAt::AnyMoment : plan[run];
    int left = last ? 50000 : at == KillAt::AnyMoment ? uniform(1, 900) : 50000;
    const int hands = watch.hands;
    const int games = watch.expected.hostWins + watch.expected.computerWins;
    for (; left > 0; --left) {
      ASSERT_TRUE(player.step()) << when << ": " << player.error();
      watch.look(player.view());
      if (last && player.view().scene == 1) break;
      // The moment has come: a few looks more, then the kill.
      if (at == KillAt::AfterAHand && watch.hands > hands && left > 40) left = uniform(1, 30);
      if (at == KillAt::AfterTheGame &&
          watch.expected.hostWins + watch.expected.computerWins > games && left > 200)
        left = uniform(1, 150);
    }
    if (last) {
      ASSERT_EQ(player.view().scene, 1) << "the last game did not end";
      ExpectStore(client, watch.expected, "after the last game");
    } else {
      game.kill();
      EXPECT_EQ(game.wait(10), 128 + 9) << when;
    }
  }
  // The plan gives both kinds of restart, and whole games on the way.
  EXPECT_GT(resumed, 1);
  EXPECT_GT(fresh, 1);
  EXPECT_GE(watch.expected.hostWins + watch.expected.computerWins, 2);
}

}  // namespace
