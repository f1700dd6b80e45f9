// The sign-in loops of the launcher and the connection state they keep: offline
// play, a place that answers only later, the games service's outcomes, answers that
// come after the launcher has gone, and the Settings line of each backup place.
#include <string>

#include "engine/Json.h"
#include "menus/ScreensFixture.h"
#include "menus/ScriptedServices.h"
#include "platform/Network.h"
#include "services/DeviceId.h"

namespace {

using Kind = services::BackupPlace::Kind;

class SignIn : public ScreensFixture {
 protected:
  void TearDown() override {
    platform::setNetworkReachabilityProvider({});
    ScreensFixture::TearDown();
  }
  bool Logged(const std::string& line) const {
    return LogText().find(line + "\n") != std::string::npos;
  }
  // Opens Settings (its refresh runs on that frame) and returns the status lines.
  std::string OpenSettings() {
    launcher().DisplayScreen("Settings Screen");
    Frames(1);
    return launcher().ConnectionStatusText->text();
  }
  std::string Status() { return launcher().ConnectionStatusText->text(); }
  static std::string ThirdLine(const std::string& status) {
    return status.substr(status.rfind('\n') + 1);
  }
  bool BackupEnabled() {
    return launcher().BackupScoresButton->interactable() &&
           launcher().RestoreScoresButton->interactable();
  }
  static constexpr int kFramesPerSecond = 60;
};

TEST_F(SignIn, OfflinePlaySignsInToNothingAndLeavesTheFlags) {
  auto place = scripted::InstallPlace(Kind::Hosted, "4F2A1");
  auto games = scripted::InstallGamesService();
  menus::setOfflinePlay(true);
  OpenLauncher();
  Frames(12 * kFramesPerSecond);
  EXPECT_EQ(place->androidLogins + place->customLogins, 0);
  EXPECT_EQ(games->authentications + games->activations, 0);
  EXPECT_TRUE(launcher().offlineGame);
  const std::string status = OpenSettings();
  EXPECT_NE(status.find("\nGoogle: Not Connected\nPlayFab: Not Connected"), std::string::npos)
      << status;
  EXPECT_FALSE(launcher().BackupScoresButton->interactable());
  EXPECT_FALSE(launcher().RestoreScoresButton->interactable());
  EXPECT_FALSE(GP::googleConnected || GP::playFabConnected);
}

TEST_F(SignIn, NoNetworkThenNetworkConnectsAtTheNextPassAndShowsOnTheNextOpening) {
  auto place = scripted::InstallPlace(Kind::Hosted, "4F2A1");
  auto games = scripted::InstallGamesService();
  place->succeed = false;
  games->succeed = false;
  OpenLauncher();
  // A pass at once, then one every 5 s: at 0, 5 and 10 s.
  Frames(12 * kFramesPerSecond);
  EXPECT_EQ(place->androidLogins, 3);
  EXPECT_EQ(games->authentications, 3);
  EXPECT_EQ(place->lastId, services::androidId());
  EXPECT_TRUE(Logged("Something went wrong with your API call.  :("));
  EXPECT_TRUE(Logged("Here's some debug information:"));
  EXPECT_TRUE(Logged("connect to the place: no route"));
  EXPECT_TRUE(Logged("Sign In With Google Failed"));
  const std::string before = OpenSettings();
  EXPECT_NE(before.find("\nGoogle: Not Connected\nPlayFab: Not Connected"), std::string::npos)
      << before;
  EXPECT_FALSE(BackupEnabled());

  // The network returns: both connect within one retry interval.
  place->succeed = true;
  games->succeed = true;
  int frames = 0;
  while (!(GP::playFabConnected && GP::googleConnected) && frames < 6 * kFramesPerSecond) {
    Frames(1);
    ++frames;
  }
  EXPECT_TRUE(GP::playFabConnected && GP::googleConnected);
  EXPECT_LE(frames, 5 * kFramesPerSecond + 2);
  EXPECT_EQ(GP::playFabID, scripted::LoginPlace::kPlayerId);
  EXPECT_EQ(GP::googleUserName, "Ann G");
  EXPECT_TRUE(Logged("Play Fab ID:  PLAYER-1"));
  EXPECT_TRUE(Logged("Signed In With Google"));
  EXPECT_TRUE(Logged("Google Player ID: G-42"));

  // Not while Settings stays open; on its next opening.
  EXPECT_EQ(Status(), before);
  EXPECT_FALSE(BackupEnabled());
  const std::string after = OpenSettings();
  EXPECT_NE(after.find("\nGoogle: Connected (Ann G)\nPlayFab: Connected (PLAYER-1)"),
            std::string::npos)
      << after;
  EXPECT_TRUE(BackupEnabled());

  // The games-service loop ended with its success; the back-end loop goes on but
  // sends nothing while logged in.
  const int authentications = games->authentications, logins = place->androidLogins;
  Frames(11 * kFramesPerSecond);
  EXPECT_EQ(games->authentications, authentications);
  EXPECT_EQ(place->androidLogins, logins);
  // The ticket is kept, and never logged or reported.
  EXPECT_EQ(GP::sessionTicket, scripted::LoginPlace::kTicket);
  EXPECT_EQ(LogText().find(scripted::LoginPlace::kTicket), std::string::npos);
  engine::Json state = engine::Json::object();
  launcher().writeState(state);
  EXPECT_EQ(state["playFabID"], "PLAYER-1");
  EXPECT_EQ(state["googleConnected"], true);
  EXPECT_EQ(state.dump().find(scripted::LoginPlace::kTicket), std::string::npos);
}

TEST_F(SignIn, AFailedGamesSignInDropsTheBackEndLoginOnlyWhereTheServiceExists) {
  struct Case {
    const char* name;
    bool scripted;  // false: the desktop's own service, which has none
    bool available;
    bool dropsLogin;
  } cases[] = {
      {"a platform with the service", true, true, true},
      {"a scripted platform without it", true, false, false},
      {"this desktop", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetConnections();
    auto place = scripted::InstallPlace(Kind::Hosted, "4F2A1");
    std::shared_ptr<scripted::ScriptedGamesService::Script> games;
    if (c.scripted) {
      games = scripted::InstallGamesService();
      games->available = c.available;
      games->succeed = false;
      games->answers.hold = true;
    }
    EXPECT_EQ(services::gamesService().available(), c.available);
    OpenLauncher();
    Frames(1);  // the login's answer
    ASSERT_TRUE(GP::playFabConnected);
    if (games) games->answers.release();
    Frames(1);  // the sign-in's answer
    EXPECT_TRUE(Logged("Sign In With Google Failed"));
    EXPECT_FALSE(GP::googleConnected);
    EXPECT_EQ(GP::googleUserName, "");
    EXPECT_EQ(GP::playFabConnected, !c.dropsLogin);
    EXPECT_EQ(place->androidLogins, 1);
    // The next pass of the back-end loop logs in again, where the login dropped.
    Frames(5 * kFramesPerSecond);
    EXPECT_TRUE(GP::playFabConnected);
    EXPECT_EQ(place->androidLogins, c.dropsLogin ? 2 : 1);
    EXPECT_EQ(place->customLogins, 0);  // the custom-id login is never started
  }
}

TEST_F(SignIn, AnswersAfterTheLauncherWasLeftChangeNothing) {
  auto place = scripted::InstallPlace(Kind::Hosted, "4F2A1");
  auto games = scripted::InstallGamesService();
  place->answers.hold = true;
  games->answers.hold = true;
  OpenLauncher();
  ASSERT_EQ(place->answers.size(), 1u);
  ASSERT_EQ(games->answers.size(), 1u);
  engine_->registerScene(7, "Elsewhere", [](engine::Scene&) {});
  engine_->loadScene(7);
  Frames(2);
  place->answers.release();
  games->answers.release();
  Frames(2);
  EXPECT_FALSE(GP::playFabConnected);
  EXPECT_FALSE(GP::googleConnected);
  EXPECT_EQ(GP::playFabID, "");
  EXPECT_EQ(GP::sessionTicket, "");
  EXPECT_FALSE(Logged("Play Fab ID:  PLAYER-1"));
  // Nothing keeps signing in while another scene shows.
  Frames(6 * kFramesPerSecond);
  EXPECT_EQ(place->androidLogins, 1);
  EXPECT_EQ(games->authentications, 1);
}

TEST_F(SignIn, TheOperationsNothingCallsDoWhatTheySay) {
  auto place = scripted::InstallPlace(Kind::Hosted, "4F2A1");
  auto games = scripted::InstallGamesService();
  menus::setOfflinePlay(true);  // nothing but the calls below
  OpenLauncher();
  using Ids = GPGSIds;
  // Reports only while signed in; a refused one is logged with its id.
  games->succeed = false;
  GP::MarkAchievement(Ids::achievement_win_your_first_hand);
  GP::UpdateLeaderboard(Ids::leaderboard_number_of_overall_wins, 12);
  EXPECT_TRUE(games->reports.empty());
  GP::googleConnected = true;
  GP::MarkAchievement(Ids::achievement_win_your_first_hand);
  GP::UpdateLeaderboard(Ids::leaderboard_number_of_overall_wins, 5000000000);
  Frames(1);
  EXPECT_EQ(games->reports,
            (std::vector<std::string>{"PLACEHOLDER-ACH-01 100", "PLACEHOLDER-LBD-01 5000000000"}));
  EXPECT_TRUE(Logged("Unable To Mark Achievement As Complete - ID: PLACEHOLDER-ACH-01"));
  EXPECT_TRUE(Logged("Unable To Update Google Play Leaderboard - ID: PLACEHOLDER-LBD-01"));
  // Toggling signs in when signed out and does nothing when signed in.
  GP::ToogleGoogle();
  EXPECT_EQ(games->authentications, 0);
  GP::googleConnected = false;
  GP::ToogleGoogle();
  EXPECT_EQ(games->authentications, 1);
  // The custom-id login: the device-unique id, and a failure logged in four lines.
  place->succeed = false;
  GP::ConnectToPlayFab2();
  Frames(1);
  EXPECT_EQ(place->customLogins, 1);
  EXPECT_EQ(place->lastId, services::deviceUniqueId());
  EXPECT_NE(place->lastId, services::androidId());
  EXPECT_NE(LogText().find("Something went wrong with your API call.  :(\n"
                           "Here's some debug information:\n"
                           "connect to the place: no route\n"
                           "The backup place cannot be reached\n"),
            std::string::npos)
      << LogText();
  place->succeed = true;
  GP::ConnectToPlayFab2();
  Frames(1);
  EXPECT_TRUE(GP::playFabConnected);
  EXPECT_TRUE(Logged("Play Fab ID:  PLAYER-1"));
  GP::ConnectToPlayFab2();  // logged in: nothing is sent
  EXPECT_EQ(place->customLogins, 2);
  for (const char* id :
       {Ids::achievement_win_your_first_hand, Ids::achievement_win_your_first_game,
        Ids::achievement_win_your_first_five_games, Ids::achievement_win_your_first_10_games,
        Ids::achievement_win_your_first_25_games, Ids::achievement_win_your_first_50_games,
        Ids::achievement_win_your_first_75_games, Ids::achievement_win_your_first_100_games,
        Ids::leaderboard_number_of_overall_wins})
    EXPECT_EQ(std::string(id).size(), 18u) << id;
}

TEST_F(SignIn, SettingsNamesTheBackupPlaceAndWhetherItIsReachable) {
  struct Case {
    Kind kind;
    const char* where;
    bool connected;
    const char* line;
  } cases[] = {
      {Kind::Folder, "~/Sync/tenslots", false, "Backup: Folder (~/Sync/tenslots) - Not Reachable"},
      {Kind::Folder, "~/Sync/tenslots", true, "Backup: Folder (~/Sync/tenslots)"},
      {Kind::WebDav, "cloud.example.org", false,
       "Backup: WebDAV (cloud.example.org) - Not Reachable"},
      {Kind::WebDav, "cloud.example.org", true, "Backup: WebDAV (cloud.example.org)"},
      {Kind::Hosted, "4F2A1", false, "PlayFab: Not Connected"},
      {Kind::Hosted, "4F2A1", true, "PlayFab: Connected (PLAYER-1)"},
  };
  menus::setOfflinePlay(true);  // the cases set the state themselves
  OpenLauncher();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    scripted::InstallPlace(c.kind, c.where);
    GP::playFabConnected = c.connected;
    GP::playFabID = "PLAYER-1";
    EXPECT_EQ(ThirdLine(OpenSettings()), c.line);
    EXPECT_EQ(BackupEnabled(), c.connected);
  }

  // A folder too long for the label is cut inside its parentheses.
  const std::string folder = "/home/ann/" + std::string(200, 'd');
  scripted::InstallPlace(Kind::Folder, folder);
  GP::playFabConnected = false;
  const std::string line = ThirdLine(OpenSettings());
  EXPECT_EQ(line.rfind("Backup: Folder (/home/ann/ddd", 0), 0u) << line;
  EXPECT_NE(line.find("\u2026) - Not Reachable"), std::string::npos) << line;
  engine::Text* label = launcher().ConnectionStatusText;
  EXPECT_LE(engine_->backend().measureText(line, label->fontSize()), label->object().size().x);
}

}  // namespace
