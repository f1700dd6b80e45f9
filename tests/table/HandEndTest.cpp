// The end of a hand and of a game on a dealt table: the hand-winner test, the save
// after a hand, the result of a won game, passing control, leaving, the banner and
// a damaged save.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "TableFixture.h"
#include "engine/Time.h"
#include "platform/Ads.h"
#include "scores/ScoreStore.h"

namespace {

// A store that keeps everything in memory, counts its flushes, remembers the keys
// each one committed and calls `onFlush` before committing.
class WatchedStore : public platform::PreferenceStore {
 public:
  bool flush() override {
    if (onFlush) onFlush(*this);
    std::set<std::string> keys;
    for (const auto& [key, value] : pending_) keys.insert(key);
    commits.push_back(std::move(keys));
    pending_.clear();
    return true;
  }
  std::function<void(WatchedStore&)> onFlush;
  std::vector<std::set<std::string>> commits;
};

class HandEnd : public TableFixture {
 protected:
  // A store that sees every flush; installed before the table opens.
  WatchedStore& Watch() {
    auto s = std::make_unique<WatchedStore>();
    store_ = s.get();
    platform::setPrefs(std::move(s));
    return *store_;
  }

  // The first hand dealt, player 1 to move. `difficulty` empty: pass and play.
  void Deal(int score1, int score2, const std::string& difficulty = "") {
    if (difficulty.empty())
      prefs().setString("LocalPlayType", "PassAndPlay");
    else
      prefs().setString("ComputerDifficulty", difficulty);
    const std::string player2 = difficulty.empty() ? "Bob" : difficulty + " Computer";
    if (score1 + score2 > 0) Utilities::SetMidGame("Y", "Ann", player2, score1, score2);
    Open();
    PressStartAndDeal();
  }

  // Every slot of the player holds a fitting card placed in this hand.
  void Complete(int player) {
    for (int s = 1; s <= table().slotCount(player); ++s) {
      table().setSlotFaceValue(player, s, s);
      table().setSlotFaceUp(player, s, true);
    }
  }

  // Names a step with the gate open and runs the frame in which it works.
  void RunStep(const std::string& step) {
    table().setStep(step);
    table().setGateOpen(true);
    Frames(1);
  }

  WatchedStore* store_ = nullptr;
};

TEST_F(HandEnd, HandWinnerTest) {
  struct Case {
    const char* what;
    int score1, score2;
    std::function<void()> place;
    int winner;  // 0: the hand goes on
  };
  auto record = [this](int player, int slot, int value) {
    table().setSlotFaceValue(player, slot, value);
  };
  const Case cases[] = {
      {"one slot, an Ace", 9, 3, [&] { record(1, 1, 1); }, 1},
      {"one slot, the wild Jack", 9, 3, [&] { record(1, 1, 11); }, 1},
      {"one slot, a Queen while the Jack is wild", 9, 3, [&] { record(1, 1, 12); }, 0},
      {"one slot, the dealt card an Ace still face down", 9, 3,
       [&] {
         // The dealt card is an Ace, but nothing was placed: no record.
         const int k = table().side(1).card[1];
         for (int j = 1; j <= 52; ++j)
           if (table().face(j) == 1) table().exchange(j, k);
         ASSERT_EQ(table().face(k), 1);
       },
       0},
      {"ten slots, the tenth still dealt", 0, 0,
       [&] {
         Complete(1);
         record(1, 10, 0);
       },
       0},
      {"ten slots, one of them a wrong card", 0, 0,
       [&] {
         Complete(1);
         record(1, 4, 5);
       },
       0},
      {"ten slots complete", 0, 0, [&] { Complete(1); }, 1},
      {"player 2 with seven slots complete", 0, 3, [&] { Complete(2); }, 2},
      {"both complete: player 2 is tested first", 2, 3,
       [&] {
         Complete(1);
         Complete(2);
       },
       2},
  };
  for (const auto& c : cases) {
    platform::setPrefs(platform::PreferenceStore::inMemory());
    Deal(c.score1, c.score2);
    c.place();
    RunStep("Step16CheckForHandWinner");
    EXPECT_EQ(table().score(1), c.score1 + (c.winner == 1)) << c.what;
    EXPECT_EQ(table().score(2), c.score2 + (c.winner == 2)) << c.what;
    if (c.winner == 0) {
      EXPECT_EQ(table().step(), "Step12PlayOrDiscardACard") << c.what;
      EXPECT_TRUE(table().gateOpen()) << c.what;
      EXPECT_EQ(text("StatusText"), "Either Play The Active Card Or Discard It") << c.what;
      EXPECT_FALSE(obj("WinHandScreen")->visible()) << c.what;
    } else if (table().score(1) == 10) {
      // The deciding hand goes straight to the game's end.
      EXPECT_EQ(table().step(), "Step17CheckForGameWinner") << c.what;
      EXPECT_TRUE(table().gateOpen()) << c.what;
    } else {
      EXPECT_EQ(table().step(), "Step16CheckForHandWinner") << c.what;
      EXPECT_FALSE(table().gateOpen()) << c.what;
      EXPECT_TRUE(obj("WinHandScreen")->visible()) << c.what;
      EXPECT_EQ(text("WinHandText"),
                std::string(c.winner == 1 ? "Ann" : "Bob") + "\nHas Won This Hand")
          << c.what;
    }
  }
}

// The hand is saved before its announcement shows, so a kill during the panel
// resumes with the hand counted.
TEST_F(HandEnd, WonHandIsSavedBeforeTheAnnouncement) {
  struct Case {
    const char* difficulty;
    int winner;
    const char* announcement;
  };
  const Case cases[] = {
      {"", 1, "Ann\nHas Won This Hand"},
      {"", 2, "Bob\nHas Won This Hand"},
      {"Medium", 2, "The Computer\nHas Won This Hand"},
  };
  for (const auto& c : cases) {
    WatchedStore& store = Watch();
    Deal(4, 6, c.difficulty);
    const std::string player2 = *c.difficulty ? std::string(c.difficulty) + " Computer" : "Bob";
    bool savedWhileHidden = false;
    store.onFlush = [&](WatchedStore& s) {
      if (s.getString("midgame_flag") == "Y" &&
          s.getInt("midgame_host_score") == 4 + (c.winner == 1))
        savedWhileHidden = !obj("WinHandScreen")->visible();
    };
    Complete(c.winner);
    RunStep("Step16CheckForHandWinner");
    EXPECT_TRUE(savedWhileHidden) << c.announcement;
    EXPECT_EQ(Utilities::GetMidGameFlag(), "Y");
    EXPECT_EQ(Utilities::GetMidGameHost(), "Ann");
    EXPECT_EQ(Utilities::GetMidGameOpponent(), player2);
    EXPECT_EQ(Utilities::GetMidGameHostScore(), 4 + (c.winner == 1));
    EXPECT_EQ(Utilities::GetMidGameOpponentScore(), 6 + (c.winner == 2));
    EXPECT_TRUE(obj("WinHandScreen")->visible());
    EXPECT_EQ(text("WinHandText"), c.announcement);
    store.onFlush = nullptr;
  }
}

// The hand that takes a score to 10 has no announcement, no video count and no
// save; the game's result and the end of the save are one commit.
TEST_F(HandEnd, DecidingHandRecordsTheResultAndClearsTheSaveInOneFlush) {
  struct Case {
    const char* difficulty;
    int winner;
    const char* winnerName;
    const char* loserName;
    const char* text;
    bool difficultyGone = false;  // the stored difficulty deleted during the game
  };
  const Case cases[] = {
      {"", 1, "Ann", "Bob", "Ann\nHas Won The Game!"},
      {"", 2, "Bob", "Ann", "Bob\nHas Won The Game!"},
      {"Easy", 2, "Easy Computer", "Ann", "The Computer\nHas Won The Game!"},
      {"Medium", 2, "Medium Computer", "Ann", "The Computer\nHas Won The Game!"},
      {"Hard", 2, "Hard Computer", "Ann", "The Computer\nHas Won The Game!"},
      {"Hard", 1, "Ann", "Hard Computer", "Ann\nHas Won The Game!"},
      // The winner is then the computer of the save, not " Computer".
      {"Hard", 2, "Hard Computer", "Ann", "The Computer\nHas Won The Game!", true},
  };
  for (const auto& c : cases) {
    WatchedStore& store = Watch();
    prefs().setInt("hba", 2);
    Deal(9, 9, c.difficulty);
    if (c.difficultyGone) prefs().deleteKey("ComputerDifficulty");
    store.commits.clear();
    Complete(c.winner);
    RunStep("Step16CheckForHandWinner");
    EXPECT_EQ(table().step(), "Step17CheckForGameWinner") << c.winnerName;
    EXPECT_TRUE(table().gateOpen());
    EXPECT_FALSE(obj("WinHandScreen")->visible()) << c.winnerName;
    EXPECT_TRUE(store.commits.empty()) << c.winnerName << ": nothing saved before the result";

    Frames(1);  // Step17CheckForGameWinner
    EXPECT_EQ(table().step(), "Step17PerformFireworksChecking") << c.winnerName;
    ASSERT_EQ(store.commits.size(), 1u) << c.winnerName;
    EXPECT_EQ(store.commits[0].count("midgame_flag"), 1u) << c.winnerName;
    EXPECT_EQ(store.commits[0].count(std::string("Score-") + c.winnerName), 1u) << c.winnerName;
    EXPECT_EQ(Utilities::GetMidGameFlag(), "N") << c.winnerName;
    EXPECT_EQ(Utilities::GetScore(c.winnerName), 1) << c.winnerName;
    EXPECT_EQ(Utilities::GetLoss(c.loserName), 1) << c.winnerName;
    EXPECT_EQ(Utilities::GetOfflineMatchScore(c.winnerName, c.loserName), 1) << c.winnerName;
    EXPECT_EQ(Utilities::GetHBA(), 2) << c.winnerName;
    EXPECT_EQ(pp().currentHBA, 2) << c.winnerName;

    Frames(60);  // the celebration's first 0.5 s have passed
    EXPECT_TRUE(obj("WinGameScreen")->visible()) << c.winnerName;
    EXPECT_EQ(text("WinGameText"), c.text);
    EXPECT_FALSE(obj("WinHandScreen")->visible()) << c.winnerName;
  }
}

// A resumed game goes on against the opponent it was saved with, whatever the
// launcher has chosen since: its level plays, and its name is in the result.
TEST_F(HandEnd, ResumedGamePlaysAndRecordsTheSavedOpponent) {
  struct Case {
    const char* what;
    const char* saved;       // the save's opponent
    const char* playType;    // "LocalPlayType" at the resume
    const char* difficulty;  // "ComputerDifficulty" at the resume
    bool computer;
    ComputerLevel level;  // when `computer`
    const char* guestCaption;
    const char* opponentLabel;
  };
  const Case cases[] = {
      {"saved Hard, resumed with easy", "Hard Computer", "", "Easy", true, ComputerLevel::Hard,
       "Computer", "* Hard"},
      {"saved Hard, resumed with a guest", "Hard Computer", "PassAndPlay", "", true,
       ComputerLevel::Hard, "Computer", "* Hard"},
      {"saved Easy, resumed with hard", "Easy Computer", "", "Hard", true, ComputerLevel::Easy,
       "Computer", "* Easy"},
      {"saved guest, resumed with hard", "Bob", "", "Hard", false, ComputerLevel::Medium,
       "Guest Player", "Bob"},
  };
  for (const auto& c : cases) {
    platform::setPrefs(platform::PreferenceStore::inMemory());
    prefs().setString("LocalPlayType", c.playType);
    prefs().setString("ComputerDifficulty", c.difficulty);
    Utilities::SetMidGame("Y", "Ann", c.saved, 9, 9);
    Open();
    EXPECT_EQ(table().opponentIsComputer(), c.computer) << c.what;
    for (ComputerLevel l : {ComputerLevel::Easy, ComputerLevel::Medium, ComputerLevel::Hard})
      EXPECT_EQ(table().computerIs(l), c.computer && l == c.level) << c.what;
    EXPECT_EQ(text("GuestTypeText"), c.guestCaption) << c.what;
    EXPECT_EQ(text("OpponentName"), c.opponentLabel) << c.what;
    PressStartAndDeal();
    Complete(2);
    RunStep("Step16CheckForHandWinner");
    Frames(1);  // Step17CheckForGameWinner records the result
    EXPECT_EQ(Utilities::GetScore(c.saved), 1) << c.what;
    EXPECT_EQ(Utilities::GetOfflineMatchScore(c.saved, "Ann"), 1) << c.what;
    for (const char* other : {"Easy Computer", "Medium Computer", "Hard Computer", "Bob"})
      if (std::string(other) != c.saved) {
        EXPECT_EQ(Utilities::GetScore(other), 0) << c.what << ": " << other;
      }
  }
}

TEST_F(HandEnd, HandsAlternateTheStartingPlayerWhateverTheResults) {
  Deal(0, 0);
  const int winners[] = {1, 1, 2, 2, 1};
  int starter = 1;
  for (int hand = 0; hand < 5; ++hand) {
    ASSERT_EQ(table().startingPlayer(), starter) << "hand " << hand + 1;
    ASSERT_EQ(table().controllingPlayer(), starter) << "hand " << hand + 1;
    if (hand % 2 == 1) {
      // The other player takes a turn, so the hand ends under the other control.
      RunStep("Step20ReadyToSwitchPlayersMidHand");
      ASSERT_TRUE(RunUntil("Step08DrawACard", 10));
    }
    Complete(winners[hand]);
    RunStep("Step16CheckForHandWinner");
    ASSERT_TRUE(RunUntil("Step21ReadyToSwitchPlayersMidGame", 1000)) << table().step();
    Frames(1);
    starter = 3 - starter;
    EXPECT_EQ(table().step(), "Step01ReadyToStartGame");
    EXPECT_EQ(text("StatusText"), "Now Playing: " + std::string(starter == 1 ? "Ann" : "Bob"));
    ASSERT_TRUE(RunUntil("Step02StartGame", 10));
    PressStartAndDeal();
  }
  EXPECT_EQ(table().score(1), 3);
  EXPECT_EQ(table().score(2), 2);
}

TEST_F(HandEnd, ControlPassesAfterEveryDiscard) {
  Deal(0, 0);
  for (int expected : {2, 1, 2}) {
    RunStep("Step20ReadyToSwitchPlayersMidHand");
    EXPECT_EQ(table().controllingPlayer(), expected);
    EXPECT_EQ(table().startingPlayer(), 1);
    EXPECT_EQ(table().step(), "Step07GetReadyToPlay");
    EXPECT_TRUE(table().gateOpen());
    EXPECT_EQ(text("StatusText"), "Now Playing: " + std::string(expected == 1 ? "Ann" : "Bob"));
  }
}

TEST_F(HandEnd, LeaveDialog) {
  WatchedStore& store = Watch();
  prefs().setInt("SpeedFactor", 3);
  Deal(4, 6);
  RegisterLauncher();
  engine::Object* root = obj("LeaveGameScreen")->parent();

  // Leave shows the dialog over everything, even over a panel shown after it.
  Tap("LeaveButton");
  EXPECT_TRUE(obj("LeaveGameScreen")->visible());
  EXPECT_EQ(root->child(root->childCount() - 1), obj("LeaveGameScreen"));
  Tap("CancelLeaveButton");
  EXPECT_FALSE(obj("LeaveGameScreen")->visible());
  EXPECT_EQ(SceneNumber(), 2);

  // The game goes on underneath the dialog.
  Tap("LeaveButton");
  char top[24];
  std::snprintf(top, sizeof top, "Card%02d", table().drawTop());
  Tap(top);  // the top of the draw pile
  EXPECT_NE(table().step(), "Step08DrawACard");
  EXPECT_TRUE(obj("LeaveGameScreen")->visible());

  store.commits.clear();
  Tap("AcceptLeaveButton");
  EXPECT_EQ(SceneNumber(), 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Utilities::GetMidGameFlag(), "N");
  ASSERT_EQ(store.commits.size(), 1u);
  for (const auto& key : store.commits[0]) EXPECT_EQ(key.rfind("midgame_", 0), 0u) << key;
  EXPECT_TRUE(Utilities::GetList("HostList").empty());
  EXPECT_EQ(Utilities::GetScore("Ann") + Utilities::GetLoss("Ann"), 0);
}

TEST_F(HandEnd, LeavingTheRoomWaitsSevenSecondsOfGameTime) {
  Deal(0, 0);
  RegisterLauncher();
  engine::Time::setTimeScale(5);
  RunStep("Step98LeaveTheRoom");
  EXPECT_TRUE(obj("ExitingTheGameScreen")->visible());
  engine::Object* root = obj("ExitingTheGameScreen")->parent();
  EXPECT_EQ(root->child(root->childCount() - 1), obj("ExitingTheGameScreen"));
  // 7 s at time scale 5 is 1.4 s of real time: 84 frames.
  EXPECT_EQ(FramesUntil([&] { return SceneNumber() == 1; }), 84);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Both sides played by the computer from 8:8 hands: the game runs through the
// real steps and sequences to its end, records one result and leaves for scene 1.
TEST_F(HandEnd, WholeGamePlaysToTheLauncher) {
  std::ofstream(dir_ + "/hand8.txt") << "\n";
  prefs().setString("ComputerDifficulty", "Hard");
  shared_->player1Computer = ComputerLevel::Medium;
  Open();
  RegisterLauncher();
  const int frames = FramesUntil([&] { return SceneNumber() == 1; }, 400000);
  ASSERT_GE(frames, 0) << table().step();
  EXPECT_EQ(Utilities::GetScore("Ann") + Utilities::GetScore("Hard Computer"), 1);
  EXPECT_EQ(Utilities::GetLoss("Ann") + Utilities::GetLoss("Hard Computer"), 1);
  EXPECT_EQ(Utilities::GetMidGameFlag(), "N");
}

// The banner belongs to the process: it outlives the table scene, and a second
// request replaces it instead of stacking another one.
TEST_F(HandEnd, BannerOutlivesTheTableAndIsNeverStacked) {
  struct Counts {
    int created = 0, destroyed = 0, loads = 0;
  };
  static Counts counts;
  struct CountedBanner : platform::Banner {
    ~CountedBanner() override { ++counts.destroyed; }
    void loadAd() override { ++counts.loads; }
  };
  struct Service : platform::BannerAdService {
    void initialize(const std::string&) override {}
    std::unique_ptr<platform::Banner> createBanner(const std::string&, Position) override {
      ++counts.created;
      return std::make_unique<CountedBanner>();
    }
  };
  counts = {};
  platform::setBannerAds(std::make_unique<Service>());
  for (int visit = 1; visit <= 3; ++visit) {
    Utilities::SetMidGame("Y", "Ann", "Bob", 1, 2);
    Open();
    ASSERT_NE(pp().bannerView, nullptr);
    RegisterLauncher();
    pp().AcceptLeaveTheGame();
    Frames(1);
    ASSERT_EQ(SceneNumber(), 1);
    EXPECT_EQ(counts.created - counts.destroyed, 1) << "visit " << visit;
  }
  EXPECT_EQ(counts.loads, 3);
  platform::setBannerAds(nullptr);
}

// A resumed game takes its hand counts from the store, where anything may stand:
// counts outside 0 to 9 start a new game instead, with one line in the log.
TEST_F(HandEnd, SaveWithImpossibleHandCountsIsNotResumed) {
  struct Case {
    int score1, score2;
    bool resumed;
    bool hand8;
  };
  const Case cases[] = {
      {9, 9, true, false},
      {0, 9, true, false},
      {10, 0, false, false},
      {0, 10, false, false},
      {-1, 3, false, false},
      {3, 1000, false, false},
      {-2147483647 - 1, 0, false, false},
      {4, 11, false, true},
      {9, 2, true, true},
  };
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.score1) + "/" + std::to_string(c.score2) +
                             (c.hand8 ? " with hand8.txt" : "");
    platform::setPrefs(platform::PreferenceStore::inMemory());
    std::filesystem::remove(dir_ + "/log.txt");
    std::filesystem::remove(dir_ + "/hand8.txt");
    if (c.hand8) std::ofstream(dir_ + "/hand8.txt") << "\n";
    prefs().setString("LocalPlayType", "PassAndPlay");
    Utilities::SetMidGame("Y", "Zed", "Yan", c.score1, c.score2);
    Open();
    const int floor = c.hand8 ? 8 : 0;
    if (c.resumed) {
      EXPECT_EQ(table().name(1), "Zed") << what;
      EXPECT_EQ(table().score(1), std::max(c.score1, floor)) << what;
      EXPECT_EQ(table().score(2), std::max(c.score2, floor)) << what;
      EXPECT_FALSE(std::filesystem::exists(dir_ + "/log.txt")) << what;
    } else {
      EXPECT_EQ(table().name(1), "Ann") << what;
      EXPECT_EQ(table().name(2), "Bob") << what;
      EXPECT_EQ(table().score(1), floor) << what;
      EXPECT_EQ(table().score(2), floor) << what;
      std::ifstream log(dir_ + "/log.txt");
      std::stringstream lines;
      lines << log.rdbuf();
      const std::string all = lines.str();
      EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1) << what << ": " << all;
      EXPECT_NE(all.find(std::to_string(c.score2)), std::string::npos) << what << ": " << all;
    }
    PressStartAndDeal();
    int host = 0, client = 0;
    for (int s = 1; s <= 10; ++s) {
      host += table().side(1).card[s] != 0;
      client += table().side(2).card[s] != 0;
    }
    EXPECT_EQ(host, table().slotCount(1)) << what;
    EXPECT_EQ(client, table().slotCount(2)) << what;
  }
}

}  // namespace
