// The score backup of the real program without a window, to the default backup
// folder in its data directory: a game played to its end by taps, the history backed
// up from Settings; in a second run cleared and restored from that backup. The store
// after the restore holds every key as it did after the backup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "e2e/GameProcess.h"
#include "e2e/TablePlayer.h"
#include "platform/PreferenceStore.h"

namespace {

using e2e::ChildProcess;
using e2e::field;
using e2e::GameClient;
using e2e::isOk;
using Values = std::map<std::string, platform::PreferenceStore::Value>;

class BackupGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    std::ofstream(dir_.path() + "/hand8.txt") << "\n";
  }
  void Start(const std::string& seed) {
    client_.reset();
    game_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{e2e::gameBinary(), "--headless", "--automation", "--data-dir",
                                 dir_.path(), "--seed", seed},
        std::vector<std::string>{}, dir_.path() + "/stderr.txt");
    ASSERT_TRUE(game_->started()) << game_->startError();
    client_ = std::make_unique<GameClient>(*game_);
  }
  void Quit() {
    Ask("quit", "ok");
    EXPECT_EQ(game_->wait(10), 0);
  }
  std::string Ask(const std::string& command, const std::string& key, double timeout = 20) {
    auto a = client_->ask(command, timeout);
    EXPECT_TRUE(a && isOk(*a)) << command << ": " << client_->lastLine() << client_->lastError();
    return a ? field(*a, key) : "<no answer>";
  }
  std::string Text(const std::string& path) { return Ask("get " + path, "text"); }
  bool Until(const std::string& key, const std::string& value, int seconds = 10) {
    return Ask("until " + key + " \"" + value + "\" " + std::to_string(seconds), "reached") ==
           "true";
  }
  // From the main screen to Settings once the backup place is signed in: the screen
  // shows the state of its opening, so it is opened again until its buttons work.
  bool OpenSettingsSignedIn() {
    for (int attempt = 0; attempt < 6; ++attempt) {
      Ask("tap MainScreenObject/SettingsButton", "hit");
      Ask("frames 2", "frames");
      if (Ask("get SettingsScreenObject/BackupScoresButton", "interactable") == "true") return true;
      Ask("tap SettingsScreenObject/SettingsBackButton", "hit");
      Ask("seconds 6", "frames");
    }
    return false;
  }
  // Every key of the store the program left, read from its file.
  Values StoreOnDisk() {
    std::string why;
    auto store = platform::PreferenceStore::open(dir_.path() + "/prefs.db", &why);
    EXPECT_NE(store, nullptr) << why;
    return store ? store->all() : Values{};
  }

  e2e::TempDir dir_;
  std::unique_ptr<ChildProcess> game_;
  std::unique_ptr<GameClient> client_;
};

TEST_F(BackupGame, PlayedBackedUpClearedAndRestoredToEveryKey) {
  // A game against the Easy computer, to its end.
  Start("5");
  for (const char* command :
       {"pref set PlayerName text Ann", "pref set LocalPlayType text \"\"",
        "pref set ComputerDifficulty text Easy", "pref set WildCard text King"})
    Ask(command, "ok");
  std::string error;
  ASSERT_TRUE(e2e::openTable(*client_, error)) << error;
  e2e::TablePlayer player(*client_);
  bool ended = false;
  for (int look = 0; look < 50000 && !ended; ++look) {
    ASSERT_TRUE(player.step()) << player.error();
    ended = player.view().scene == 1;
  }
  ASSERT_TRUE(ended) << "the game did not end";
  ASSERT_TRUE(Until("readyToUpdate", "true", 5));
  Ask("frames 2", "frames");
  ASSERT_EQ(Ask("pref get HostList", "value"), "Ann");

  // The backup, to the folder place of a fresh data directory: no backup before it.
  ASSERT_TRUE(OpenSettingsSignedIn());
  Ask("tap SettingsScreenObject/BackupScoresButton", "hit");
  ASSERT_TRUE(Until("currentScreen", "Backup Choice Screen"));
  EXPECT_EQ(
      Text("BackupChoiceScreenObject/BackupScoresText").rfind("No Prior Backup Was Found.", 0), 0u);
  Ask("tap BackupChoiceScreenObject/BackupYesButton", "hit");
  ASSERT_TRUE(Until("currentScreen", "Complete Screen"));
  EXPECT_EQ(Text("CompleteScreenObject/CompleteText"), "Backup Is Complete");
  Ask("tap CompleteScreenObject/CompleteScreenCloseButton", "hit");
  Quit();
  const Values backedUp = StoreOnDisk();
  ASSERT_TRUE(backedUp.count("Score-Ann") && backedUp.count("OfflineMatches"));
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir_.path() + "/backup"))
    files += f.path().extension() == ".json";
  EXPECT_EQ(files, 1);

  // The next run: the history cleared, then restored from the backup.
  Start("6");
  Ask("key Space", "key");
  ASSERT_TRUE(Until("readyToUpdate", "true", 5));
  Ask("frames 2", "frames");
  ASSERT_TRUE(OpenSettingsSignedIn());
  Ask("tap SettingsScreenObject/ClearScoresButton", "hit");
  ASSERT_TRUE(Until("currentScreen", "Clear Choice Screen"));
  Ask("tap ClearChoiceScreenObject/ClearYesButton", "hit");
  ASSERT_TRUE(Until("currentScreen", "Complete Screen"));
  EXPECT_EQ(Text("CompleteScreenObject/CompleteText"), "All Score History\nHas Been Cleared");
  EXPECT_EQ(Ask("pref get Score-Ann", "exists"), "false");
  EXPECT_EQ(Ask("pref get HostList", "exists"), "false");
  EXPECT_EQ(Ask("pref get WildCard", "value"), "King");
  Ask("tap CompleteScreenObject/CompleteScreenCloseButton", "hit");
  ASSERT_TRUE(Until("currentScreen", "Settings Screen"));

  Ask("tap SettingsScreenObject/RestoreScoresButton", "hit");
  ASSERT_TRUE(Until("currentScreen", "Restore Choice Screen"));
  EXPECT_EQ(
      Text("RestoreChoiceScreenObject/RestoreScoresText").rfind("Current Score Backup Was On\n", 0),
      0u);
  EXPECT_EQ(Ask("get RestoreChoiceScreenObject/RestoreYesButton", "interactable"), "true");
  Ask("tap RestoreChoiceScreenObject/RestoreYesButton", "hit");
  ASSERT_TRUE(Until("currentScreen", "Complete Screen"));
  EXPECT_EQ(Text("CompleteScreenObject/CompleteText"), "Scores Have Been\nRestored From The Cloud");
  Quit();
  EXPECT_EQ(StoreOnDisk(), backedUp);
}

}  // namespace
