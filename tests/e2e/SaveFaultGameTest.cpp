// The real program, without a window, on a data directory of its own small filesystem
// that fills up or turns read-only while the game runs: the player is told on screen,
// a result that is not stored is not shown as stored, everything lands once space
// comes back, and a quit with data still unsaved says so and exits with 5.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "e2e/GameProcess.h"
#include "e2e/TablePlayer.h"
#include "platform/ScratchMount.h"

namespace {

using e2e::ChildProcess;
using e2e::field;
using e2e::GameClient;
using e2e::isOk;
using e2e::TempDir;

// The two faults: the filesystem fills up, or the directory turns read-only under the
// open store; and how each ends.
struct Fault {
  const char* name;
  std::function<bool(ScratchMount&)> begin;
  std::function<void(ScratchMount&)> end;
  std::string reason;   // as the player is told
  std::string problem;  // as the automation's state names it
};

const Fault kDiskFull{"disk full", [](ScratchMount& m) { return m.fill(); },
                      [](ScratchMount& m) { m.release(); }, "the disk is full", "diskFull"};
const Fault kReadOnly{"read-only", [](ScratchMount& m) { return m.makeReadOnly(); },
                      [](ScratchMount& m) { m.makeWritable(); }, "the data folder is read-only",
                      "readOnly"};

class SaveFaultGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!mount_.ok()) GTEST_SKIP() << "no private filesystem can be mounted here: " << mount_.why();
    data_ = mount_.path() + "/data";
    ASSERT_EQ(::mkdir(data_.c_str(), 0700), 0);
    // Games begin at 8 hands each, so one is over in a few hands.
    std::ofstream(data_ + "/hand8.txt") << "\n";
  }

  ChildProcess start(const std::string& seed) {
    return ChildProcess(
        {e2e::gameBinary(), "--headless", "--automation", "--data-dir", data_, "--seed", seed}, {},
        logs_.path() + "/stderr.txt");
  }

  std::string stderrText() const {
    std::ifstream in(logs_.path() + "/stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // A top-level field of the controller's state, as text.
  static std::string State(GameClient& client, const std::string& key) {
    auto a = client.ask("state");
    if (!a || !isOk(*a)) return "<no answer: " + client.lastLine() + client.lastError() + ">";
    return field((*a)["state"], key);
  }

  // Whether the object shows (its "visible"), as text.
  static std::string Visible(GameClient& client, const std::string& path) {
    auto a = client.ask("get " + path);
    if (!a || !isOk(*a)) return "<no answer: " + client.lastLine() + client.lastError() + ">";
    return field(*a, "visible");
  }

  static std::string Pref(GameClient& client, const std::string& key) {
    auto a = client.ask("pref get \"" + key + "\"");
    if (!a || !isOk(*a)) return "<no answer>";
    return field(*a, "exists") == "true" ? field(*a, "value") : "<absent>";
  }

  void PlayAGameThrough(const Fault& fault);

  ScratchMount mount_{4 << 20};
  TempDir logs_;  // on the machine's own disk, which stays writable
  std::string data_;
};

// A game played to its end after the fault began, the launcher after it, the fault's
// end while the launcher waits, a quit and the next start.
void SaveFaultGame::PlayAGameThrough(const Fault& fault) {
  const std::string line = "Your scores could not be saved: " + fault.reason;
  {
    ChildProcess game = start("21");
    ASSERT_TRUE(game.started()) << game.startError();
    GameClient client(game);
    std::string error;
    ASSERT_TRUE(e2e::openTable(client, error)) << error;
    auto started = client.ask("until currentStep Step02StartGame 10");
    ASSERT_TRUE(started && field(*started, "reached") == "true") << client.lastLine();
    EXPECT_EQ(State(client, "unsavedLine"), "");
    ASSERT_TRUE(fault.begin(mount_));

    // Every hand's save and the result fail from now on; the table says so.
    e2e::TablePlayer player(client);
    bool toldOnTable = false, left = false;
    for (int i = 0; i < 50000 && !left; ++i) {
      ASSERT_TRUE(player.step()) << player.error();
      left = player.view().scene == 1;
      if (!toldOnTable && player.view().scene == 2 &&
          player.view().player1Score + player.view().player2Score > 16) {
        toldOnTable = true;
        EXPECT_EQ(State(client, "unsavedLine"), line);
        EXPECT_EQ(State(client, "saveProblem"), fault.problem);
        EXPECT_EQ(Visible(client, "UnsavedNotice/Line"), "true");
      }
    }
    ASSERT_TRUE(left) << "the game did not end; last step " << player.view().step;
    EXPECT_TRUE(toldOnTable);

    // The launcher shows the records with the unstored result, and says so.
    auto ready = client.ask("until readyToUpdate true 10");
    ASSERT_TRUE(ready && field(*ready, "reached") == "true") << client.lastLine();
    ASSERT_TRUE(client.ask("frames 2"));
    EXPECT_EQ(State(client, "unsavedLine"), line);
    EXPECT_EQ(Visible(client, "UnsavedNotice/Line"), "true");
    EXPECT_EQ(Visible(client, "MainScreenObject/Records/HostRecordUnsaved"), "true");

    // The fault ends while the launcher waits: the next retry stores everything
    // without another write of the game's, and the line and the marks go.
    fault.end(mount_);
    auto waited = client.ask("seconds 4");
    ASSERT_TRUE(waited && isOk(*waited)) << client.lastLine();
    EXPECT_EQ(State(client, "unsavedLine"), "");
    EXPECT_EQ(State(client, "unsavedWrites"), "false");
    EXPECT_EQ(Visible(client, "UnsavedNotice/Line"), "false");
    EXPECT_EQ(Visible(client, "MainScreenObject/Records/HostRecordUnsaved"), "false");
    auto quit = client.ask("quit");
    EXPECT_TRUE(quit && isOk(*quit));
    EXPECT_EQ(game.wait(10), 0) << stderrText();
  }

  // The next run opens the launcher, not the finished game, and finds its one result.
  ChildProcess again = start("22");
  ASSERT_TRUE(again.started()) << again.startError();
  GameClient client(again);
  ASSERT_TRUE(client.ask("key Space"));
  auto opened = client.ask("until readyToUpdate true 10");
  ASSERT_TRUE(opened && field(*opened, "reached") == "true") << client.lastLine();
  auto scene = client.ask("scene");
  ASSERT_TRUE(scene);
  EXPECT_EQ(field(*scene, "scene"), "1");
  EXPECT_EQ(Pref(client, "midgame_flag"), "N");
  const std::string host = Pref(client, "Score-Player"),
                    computer = Pref(client, "Score-Easy Computer");
  EXPECT_TRUE((host == "1" && computer == "0") || (host == "0" && computer == "1"))
      << host << " " << computer;
  auto quit = client.ask("quit");
  EXPECT_TRUE(quit && isOk(*quit));
  EXPECT_EQ(again.wait(10), 0);
}

TEST_F(SaveFaultGame, GameFinishedOnAFullDiskIsToldUntilSpaceReturnsThenStoredAndNotResumed) {
  PlayAGameThrough(kDiskFull);
}

TEST_F(SaveFaultGame, GameFinishedInAReadOnlyDirectoryIsToldUntilItIsWritableAgain) {
  PlayAGameThrough(kReadOnly);
}

TEST_F(SaveFaultGame, QuitWithUnsavedDataSaysWhatWasNotSavedAndExitsWith5) {
  for (const Fault* each : {&kDiskFull, &kReadOnly}) {
    const Fault& fault = *each;
    SCOPED_TRACE(fault.name);
    ChildProcess game = start("31");
    ASSERT_TRUE(game.started()) << game.startError();
    GameClient client(game);
    ASSERT_TRUE(client.ask("pref set PlayerName text Ann"));  // the choices need a name
    ASSERT_TRUE(client.ask("key Space"));
    auto opened = client.ask("until readyToUpdate true 10");
    ASSERT_TRUE(opened && field(*opened, "reached") == "true") << client.lastLine();
    ASSERT_TRUE(client.ask("frames 2"));
    ASSERT_TRUE(fault.begin(mount_));
    // A choice of opponent is stored and flushed at once; this one cannot be.
    auto tap = client.ask("tap MainScreenObject/ComputerHardButton");
    ASSERT_TRUE(tap && field(*tap, "hit") == "MainScreenObject/ComputerHardButton")
        << client.lastLine();
    EXPECT_EQ(State(client, "unsavedLine"), "Your settings could not be saved: " + fault.reason);
    auto quit = client.ask("quit");
    EXPECT_TRUE(quit && isOk(*quit));
    EXPECT_EQ(game.wait(10), 5);
    const std::string told = stderrText();
    EXPECT_NE(told.find("tenslots: the game quit with data it could not save in " + data_ +
                        "/prefs.db (" + fault.reason + "); not saved: 2 settings"),
              std::string::npos)
        << told;
    fault.end(mount_);
  }
}

}  // namespace
