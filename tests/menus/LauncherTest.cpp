// The launcher's screen table, its refreshes, the Complete screen, the error pop-up
// and the Settings status lines, on the real launcher scene.
#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/Widgets.h"
#include "menus/ScreensFixture.h"
#include "menus/ScriptedServices.h"
#include "platform/Network.h"

namespace {

using Panel = engine::Object* Launcher::*;

// A row pairs the name that the launcher's display methods take with the member that holds the
// panel. The panel is a pointer to member, so the tables need no launcher to exist; Shown()
// applies it to the one that is open.
struct Screen {
  const char* name;
  Panel panel;
};

// The names must match the launcher's own letter for letter, since the tests pass them to
// DisplayScreen and compare them with currentScreen.
const std::vector<Screen> kScreens = {
    {"Main Screen", &Launcher::MainScreenObject},
    {"Error Screen", &Launcher::ErrorScreenObject},
    {"Settings Screen", &Launcher::SettingsScreenObject},
    {"Scores Main Screen", &Launcher::ScoresMainScreenObject},
    {"Scores Detail Screen", &Launcher::ScoresDetailScreenObject},
    {"Clear Choice Screen", &Launcher::ClearChoiceScreenObject},
    {"Backup Choice Screen", &Launcher::BackupChoiceScreenObject},
    {"Restore Choice Screen", &Launcher::RestoreChoiceScreenObject},
    {"Complete Screen", &Launcher::CompleteScreenObject},
    {"How To Play Screen", &Launcher::HowToPlayScreenObject},
};
// These open through DisplaySettingScreen and lie over Settings, so they have their own table.
// EscapeGoesOneScreenBack looks names up here to choose which call opens them.
const std::vector<Screen> kSettingScreens = {
    {"Privacy Screen", &Launcher::PrivacyScreenObject},
    {"Field Color Screen", &Launcher::FieldColorScreenObject},
    {"Card Background Screen", &Launcher::CardBackgroundScreenObject},
    {"Wild Card Screen", &Launcher::WildCardScreenObject},
    {"Adjust Speed Screen", &Launcher::AdjustSpeedScreenObject},
};

class LauncherScreens : public ScreensFixture {
 protected:
  // The GP fields are static and the reachability provider is set globally, so both outlive the
  // launcher. Without this reset a later test would start with the connection state of an earlier
  // one.
  void TearDown() override {
    platform::setNetworkReachabilityProvider({});
    GP::googleConnected = GP::playFabConnected = false;
    GP::googleUserName.clear();
    GP::playFabID.clear();
    ScreensFixture::TearDown();
  }
  // The names of the fifteen panels that show.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    // Names come out in table order, not in the order of opening, and kScreens goes first. An
    // expected list must therefore put "Settings Screen" before its sub-screen.
    for (const auto* table : {&kScreens, &kSettingScreens})
      for (const Screen& s : *table) {
        engine::Object* panel = launcher().*s.panel;
        EXPECT_NE(panel, nullptr) << s.name;
        if (panel != nullptr && panel->visible()) shown.push_back(s.name);
      }
    return shown;
  }
  using Names = std::vector<std::string>;
};

TEST_F(LauncherScreens, StartUpShowsTheMainScreenAndRunsTheMainMenuRefreshOnce) {
  OpenLauncher();
  EXPECT_EQ(Shown(), Names{"Main Screen"});
  // The start value is not the panel's name, "Main Screen". DisplayScreen does not know "Main
  // Menu" either, as the next test shows.
  EXPECT_EQ(launcher().currentScreen, "Main Menu");
  EXPECT_FALSE(Launcher::oneTimeAction);  // the first frame ran the refresh
  EXPECT_FALSE(launcher().offlineGame);   // sign-in runs unless the run is offline
  EXPECT_FALSE(launcher().ErrorScreen->visible());
  EXPECT_NE(launcher().bannerView, nullptr);
}

TEST_F(LauncherScreens, DisplayScreenShowsExactlyTheNamedPanel) {
  OpenLauncher();
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    launcher().DisplaySettingScreen("Privacy Screen");  // a sub-screen goes too
    // Cleared by hand so that the true expected below can come only from DisplayScreen. No frame
    // is run in between, as a refresh would clear the flag again.
    Launcher::oneTimeAction = false;
    launcher().DisplayScreen(s.name);
    EXPECT_EQ(Shown(), Names{s.name});
    EXPECT_EQ(launcher().currentScreen, s.name);
    EXPECT_TRUE(Launcher::oneTimeAction);
  }
  // An unknown name hides everything and changes nothing else.
  for (const char* unknown : {"", "Nonsense", "main screen", "Main Menu", "Score Detail"}) {
    SCOPED_TRACE(unknown);
    // Opens a known screen first, so that there is a panel to hide and a currentScreen value that
    // must survive the unknown name.
    launcher().DisplayScreen("How To Play Screen");
    Launcher::oneTimeAction = false;
    launcher().DisplayScreen(unknown);
    EXPECT_EQ(Shown(), Names{});
    EXPECT_EQ(launcher().currentScreen, "How To Play Screen");
    EXPECT_FALSE(Launcher::oneTimeAction);
  }
}

TEST_F(LauncherScreens, SettingSubScreensOpenOverSettings) {
  OpenLauncher();
  launcher().DisplayScreen("Settings Screen");
  for (const Screen& s : kSettingScreens) {
    SCOPED_TRACE(s.name);
    Launcher::oneTimeAction = false;
    launcher().DisplaySettingScreen(s.name);
    // Exactly two names: Settings stays underneath, while the sub-screen of the previous round has
    // gone.
    EXPECT_EQ(Shown(), (Names{"Settings Screen", s.name}));
    EXPECT_EQ(launcher().currentScreen, s.name);
    EXPECT_TRUE(Launcher::oneTimeAction);
  }
  Launcher::oneTimeAction = false;
  launcher().DisplaySettingScreen("Settings Screen");  // not a sub-screen
  EXPECT_EQ(Shown(), Names{"Settings Screen"});
  // The name left over from the last round of the loop, so this depends on the last row of
  // kSettingScreens.
  EXPECT_EQ(launcher().currentScreen, "Adjust Speed Screen");
  EXPECT_FALSE(Launcher::oneTimeAction);
}

TEST_F(LauncherScreens, CompleteScreenReturnsToSettingsAfterTheClearChoice) {
  OpenLauncher();
  launcher().DisplayScreen("Clear Choice Screen");
  // Settings was never opened in this test: showing the choice screen itself sets where the
  // Complete screen's close button leads.
  EXPECT_EQ(launcher().previousScreen, "Settings Screen");
  launcher().DisplayCompleteScreen("Scores Cleared");
  EXPECT_EQ(Shown(), Names{"Complete Screen"});
  EXPECT_EQ(launcher().CompleteText->text(), "Scores Cleared");
  Tap("CompleteScreenCloseButton");
  EXPECT_EQ(Shown(), Names{"Settings Screen"});
  EXPECT_EQ(launcher().currentScreen, "Settings Screen");
  EXPECT_FALSE(Launcher::oneTimeAction);  // the Settings refresh ran
  EXPECT_NE(launcher().ConnectionStatusText->text(), "");
}

TEST_F(LauncherScreens, ErrorPopUpStaysOverScreenChangesUntilClosed) {
  OpenLauncher();
  launcher().DisplayErrorMsg("No connection");
  EXPECT_TRUE(launcher().ErrorScreen->visible());
  EXPECT_EQ(launcher().ErrorText->text(), "No connection");
  launcher().DisplayScreen("Settings Screen");
  EXPECT_TRUE(launcher().ErrorScreen->visible());
  Tap("ErrorScreenCloseButton");
  EXPECT_FALSE(launcher().ErrorScreen->visible());
}

TEST_F(LauncherScreens, HidingWhatItsParentHidesLeavesItsOwnFlag) {
  OpenLauncher();
  engine::Object* circle = launcher().ComputerEasyCircleObject;
  circle->setActive(true);
  launcher().DisplayScreen("Settings Screen");  // the main screen, its parent, goes
  // The circle is already out of sight because its parent is hidden, and hiding it now leaves its
  // own active flag set. That is why it shows again as soon as the main screen returns.
  Launcher::ObjectVisible(circle, false);
  EXPECT_TRUE(circle->activeSelf());
  launcher().DisplayScreen("Main Screen");
  EXPECT_TRUE(circle->visible());
}

TEST_F(LauncherScreens, SettingsShowsTheConnectionAndEnablesBackupOnlyWithTheBackEnd) {
  using R = platform::NetworkReachability;
  struct Case {
    R reach;
    bool google, playFab;
    const char* status;
  } cases[] = {
      {R::NotReachable, false, false,
       "Internet: Not Reachable\nGoogle: Not Connected\nPlayFab: Not Connected"},
      {R::ViaCarrierData, true, false,
       "Internet: Reachable Via Data\nGoogle: Connected (Ann G)\nPlayFab: Not Connected"},
      {R::ViaLocalAreaNetwork, true, true,
       "Internet: Reachable Via LAN\nGoogle: Connected (Ann G)\nPlayFab: Connected (4F2A)"},
      {R::ViaLocalAreaNetwork, false, true,
       "Internet: Reachable Via LAN\nGoogle: Not Connected\nPlayFab: Connected (4F2A)"},
  };
  // Offline, so no sign-in changes the state the cases set; on the hosted back-end,
  // whose line names it.
  menus::setOfflinePlay(true);
  services::setBackupPlace(
      std::make_unique<scripted::LoginPlace>(services::BackupPlace::Kind::Hosted));
  OpenLauncher();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The value is captured by copy, so the provider stays valid after this round's case is gone.
    platform::setNetworkReachabilityProvider([r = c.reach] { return r; });
    GP::googleConnected = c.google;
    GP::playFabConnected = c.playFab;
    // Both names are set in every round, even when nothing is connected. The "Not Connected" lines
    // thus also prove that a known name is left out.
    GP::googleUserName = "Ann G";
    GP::playFabID = "4F2A";
    Tap("SettingsButton");
    EXPECT_EQ(launcher().ConnectionStatusText->text(), c.status);
    // The buttons follow PlayFab alone: the second case has Google connected and they stay
    // disabled, the fourth has only PlayFab and they are enabled.
    EXPECT_EQ(launcher().BackupScoresButton->interactable(), c.playFab);
    EXPECT_EQ(launcher().RestoreScoresButton->interactable(), c.playFab);
    EXPECT_EQ(Shown(), Names{"Settings Screen"});
    // Computed on opening only: a sign-in meanwhile shows next time.
    GP::playFabConnected = !c.playFab;
    Frames(2);
    EXPECT_EQ(launcher().ConnectionStatusText->text(), c.status);
    // Leaves Settings so that the next round's tap opens it afresh and computes the status again.
    launcher().DisplayScreen("Main Screen");
  }
}

TEST_F(LauncherScreens, OfflineStartUpLeavesTheConnectionStateAlone) {
  menus::setOfflinePlay(true);
  // Both are set before the launcher opens, and to true, so that a start-up which cleared them
  // would be noticed.
  GP::googleConnected = true;
  GP::playFabConnected = true;
  OpenLauncher();
  EXPECT_TRUE(GP::googleConnected);
  EXPECT_TRUE(GP::playFabConnected);
}

TEST_F(LauncherScreens, ExitQuits) {
  OpenLauncher();
  // Checked before the tap too, so the quit request must come from the button.
  EXPECT_FALSE(engine_->quitRequested());
  Tap("ExitButton");
  EXPECT_TRUE(engine_->quitRequested());
}

TEST_F(LauncherScreens, MainScreenButtonsOpenTheirScreens) {
  OpenLauncher();
  struct Case {
    const char* button;
    const char* screen;
  } cases[] = {{"SettingsButton", "Settings Screen"},
               {"ScoresButton", "Scores Main Screen"},
               {"HowToPlayButton", "How To Play Screen"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The buttons are on the main screen, which the previous round left for another one.
    launcher().DisplayScreen("Main Screen");
    Tap(c.button);
    EXPECT_EQ(Shown(), Names{c.screen});
  }
}

TEST_F(LauncherScreens, EscapeGoesOneScreenBack) {
  // All rows run on one launcher, so each begins with a full screen that replaces whatever the row
  // before left open. A row needs at least one name, because the trace reads the last one.
  struct Case {
    std::vector<std::string> opened;  // screens, then sub-screens
    Names shown;                      // after Escape
  } cases[] = {
      {{"Main Screen"}, {"Main Screen"}},  // leaving goes through Exit only
      {{"Settings Screen"}, {"Main Screen"}},
      {{"Settings Screen", "Wild Card Screen"}, {"Settings Screen"}},
      {{"Scores Main Screen"}, {"Main Screen"}},
      {{"Scores Main Screen", "Scores Detail Screen"}, {"Scores Main Screen"}},
      {{"How To Play Screen"}, {"Main Screen"}},
      {{"Clear Choice Screen"}, {"Settings Screen"}},
      {{"Clear Choice Screen", "Complete Screen"}, {"Settings Screen"}},
  };
  OpenLauncher();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened.back());
    for (const std::string& name : c.opened) {
      bool sub = false;
      // A name found among the setting screens is opened as a sub-screen, which keeps Settings
      // below it for Escape to return to.
      for (const Screen& s : kSettingScreens) sub = sub || name == s.name;
      if (sub)
        launcher().DisplaySettingScreen(name);
      else
        launcher().DisplayScreen(name);
    }
    enginetest::pressKey(*engine_, "Escape");
    EXPECT_EQ(Shown(), c.shown);
  }
  // The error pop-up goes first.
  launcher().DisplayScreen("Settings Screen");
  launcher().DisplayErrorMsg("No connection");
  // One press closes only the pop-up; the screen beneath needs a press of its own.
  enginetest::pressKey(*engine_, "Escape");
  EXPECT_FALSE(launcher().ErrorScreen->visible());
  EXPECT_EQ(Shown(), Names{"Settings Screen"});
}

TEST_F(LauncherScreens, KeysStayOnAPanelOverAScreenAndComeBackWhenItCloses) {
  OpenLauncher();
  // A failed ASSERT inside a lambda leaves only the lambda, so the test itself carries on after a
  // key that was not taken.
  auto key = [this](const char* name) { ASSERT_TRUE(enginetest::pressKey(*engine_, name)); };
  auto focus = [this] { return enginetest::focusName(*engine_); };
  // Walks up from the focused object through its parents. The panel itself counts as below, and
  // having no focus gives false.
  auto below = [this](const engine::Object* panel) {
    engine::Component* f = engine_->focused();
    for (const engine::Object* o = f != nullptr ? &f->object() : nullptr; o; o = o->parent())
      if (o == panel) return true;
    return false;
  };
  launcher().DisplayScreen("Settings Screen");
  Frames(1);
  // The limit of 20 makes a button that Tab cannot reach fail at the check below instead of
  // looping for ever.
  for (int i = 0; i < 20 && focus() != "WildCardButton"; ++i) key("Tab");
  ASSERT_EQ(focus(), "WildCardButton");

  key("Return");
  ASSERT_EQ(Shown(), (Names{"Settings Screen", "Wild Card Screen"}));
  // Jack, the stored choice, cannot be pressed: the walk is Queen, King, Done.
  std::vector<std::string> seen;
  // Four Tabs give King, Done, Queen, King, and two Shift+Tabs then give Queen, Done. The walk
  // thus passes the end once in each direction, where the focus could otherwise slip to the
  // Settings buttons underneath.
  for (const char* k : {"Tab", "Tab", "Tab", "Tab", "Shift+Tab", "Shift+Tab"}) {
    key(k);
    EXPECT_TRUE(below(launcher().WildCardScreenObject)) << k << " reached " << focus();
    seen.push_back(focus());
  }
  EXPECT_EQ(seen,
            (Names{"WildCardKingButton", "WildCardScreenObjectDoneButton", "WildCardQueenButton",
                   "WildCardKingButton", "WildCardQueenButton", "WildCardScreenObjectDoneButton"}));

  // The error pop-up over it takes the keys in turn; Return closes it.
  launcher().DisplayErrorMsg("No connection");
  // The close button is the only stop on the pop-up, so moving either way stays on it.
  for (const char* k : {"Tab", "Shift+Tab", "Tab"}) {
    key(k);
    EXPECT_EQ(focus(), "ErrorScreenCloseButton") << k;
  }
  key("Return");
  EXPECT_FALSE(launcher().ErrorScreen->visible());
  // Done is where the last Shift+Tab left the focus before the pop-up came, so closing it restores
  // that place rather than starting the walk again.
  EXPECT_EQ(focus(), "WildCardScreenObjectDoneButton");

  // Escape still goes one screen back, to the button that opened the sub-screen.
  key("Escape");
  EXPECT_EQ(Shown(), Names{"Settings Screen"});
  EXPECT_EQ(focus(), "WildCardButton");
}

}  // namespace
