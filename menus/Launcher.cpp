// The launcher's start-up, its screens and its frame handler.
#include "menus/Launcher.h"

#include <array>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/TextEntry.h"
#include "engine/TextFit.h"
#include "engine/Widgets.h"
#include "menus/LegacyImport.h"
#include "platform/Ads.h"
#include "platform/DebugMode.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/PreferenceStore.h"
#include "scores/DataFiles.h"
#include "scores/NameRules.h"
#include "scores/ScoreStore.h"
#include "services/BackupPlace.h"

namespace {

// The trace line of an operation: a debugging aid, on the console in debug runs only.
void Trace(const char* operation) {
  if (platform::debugMode()) platform::logLine(std::string("Launcher-") + operation);
}

// Pairs a screen's name with the Launcher field that holds its panel. A pointer to member lets the
// tables be constants, and this->*s.panel reads whatever is bound at the time of the call.
struct ScreenEntry {
  const char* name;
  engine::Object* Launcher::*panel;
};

// The screens DisplayScreen opens, and the settings sub-screens that open over
// Settings; nothing else opens.
constexpr std::array<ScreenEntry, 10> kScreens{{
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
}};
// The count must match the rows: a larger one would leave an entry with a null name, which the
// loops would compare with a std::string. GoBack also uses this table to tell which screens return
// to Settings.
constexpr std::array<ScreenEntry, 7> kSettingScreens{{
    {"Privacy Screen", &Launcher::PrivacyScreenObject},
    {"Field Color Screen", &Launcher::FieldColorScreenObject},
    {"Card Background Screen", &Launcher::CardBackgroundScreenObject},
    {"Card Deck Screen", &Launcher::CardDeckScreenObject},
    {"Wild Card Screen", &Launcher::WildCardScreenObject},
    {"Adjust Speed Screen", &Launcher::AdjustSpeedScreenObject},
    {"Backup Place Screen", &Launcher::BackupPlaceScreenObject},
}};

// Seconds of game time between two passes of a sign-in loop.
constexpr double kSignInRetrySeconds = 5;

}  // namespace

void Launcher::start() {
  Trace("Start");
  // The table runs on its own speed; menus run in real time.
  engine::Engine::instance().setTimeScale(1);
  // Holds update() back until Initialize sets it, so no refresh runs on a half-started launcher.
  readyToUpdate = false;
  if (!offlineGame) {
    // The place is made from the stored settings and carries its title.
    (void)services::backupPlace();
    // The connection flags are not the launcher's own and may still be set from an earlier one.
    // They are cleared before the loops start, as ConnectToGoogle would otherwise end without a
    // single pass.
    GP::googleConnected = false;
    GP::playFabConnected = false;
    startSequence(ConnectToGoogle());
    startSequence(ConnectToPlayFab());
  }
  oneTimeAction = false;
  Utilities::EmptyLog();
  Initialize();
}

Launcher::~Launcher() {
  // A sign-in answer that comes after the launcher has gone changes nothing: the
  // next launcher signs in anew.
  if (!offlineGame) GP::ForgetPendingAnswers();
}

// The flag is tested before each pass, so once it is set the loop makes no further call and ends
// at its next wake-up.
engine::Sequence Launcher::ConnectToGoogle() {
  while (!GP::googleConnected) {
    GP::ConnectToGoogle();
    co_await engine::wait(kSignInRetrySeconds);
  }
}

// Unlike the Google loop, this one does not look at its connection flag: it calls at 0, 5, 10
// seconds and so on, even after a successful sign-in.
engine::Sequence Launcher::ConnectToPlayFab() {
  for (;;) {
    GP::ConnectToPlayFab();
    co_await engine::wait(kSignInRetrySeconds);
  }
}

engine::Sequence Launcher::ConnectToPlayFab2() {
  for (;;) {
    GP::ConnectToPlayFab2();
    co_await engine::wait(kSignInRetrySeconds);
  }
}

void Launcher::Initialize() {
  Trace("Initialize");
  // Runs before the first read of the stored player name below, so whatever the import stores is
  // already there for it.
  RunLegacyImport();
  appID = platform::AdSettings::bannerAppId();
  platform::bannerAds().initialize(appID);
  RequestBanner();
  readyToUpdate = true;
  DisplayScreen("Main Screen");
  // DisplayScreen has just stored "Main Screen"; this replaces it with the name under which
  // update() runs MainMenuRefresh. Set before the call, it would be overwritten.
  currentScreen = "Main Menu";
  // At first start the name is the first thing to give: the keys go to its field.
  if (HostNickName != nullptr && Utilities::IsBlankName(platform::prefs().getString("PlayerName")))
    if (auto* field = HostNickName->getComponent<engine::TextEntry>())
      engine::Engine::instance().setFocus(field);
  oneTimeAction = true;
}

void Launcher::RequestBanner() { bannerView = platform::requestBottomBanner(); }

// Opening a screen sets oneTimeAction, and the next frame runs that screen's refresh once. The
// flag is cleared before the refresh, so a screen opened from inside one still gets its own. The
// two name flags are only read here; clearing them is left to the refresh methods.
void Launcher::update() {
  if (!readyToUpdate) return;
  if (updatedHostNickName) HostNameChangeRefresh();
  if (updatedGuestNickName) GuestNameChangeRefresh();
  if (currentScreen == "Main Menu" && oneTimeAction) {
    oneTimeAction = false;
    MainMenuRefresh();
  }
  if (currentScreen == "Settings Screen" && oneTimeAction) {
    oneTimeAction = false;
    SettingsRefresh();
  }
  if (currentScreen == "Scores Main Screen" && oneTimeAction) {
    oneTimeAction = false;
    RebuildScoreBoard();
  }
}

// Hides every panel of both tables, then shows the one that matches. The name must be spelled as
// in kScreens: with any other, all panels stay hidden and currentScreen keeps its old value. The
// error pop-up is in neither table, so it stays up across a change of screen.
void Launcher::DisplayScreen(const std::string& screenName) {
  for (const ScreenEntry& s : kScreens) ObjectVisible(this->*s.panel, false);
  for (const ScreenEntry& s : kSettingScreens) ObjectVisible(this->*s.panel, false);
  for (const ScreenEntry& s : kScreens) {
    if (screenName != s.name) continue;
    ObjectVisible(this->*s.panel, true);
    currentScreen = screenName;
    oneTimeAction = true;
    // CloseCompleteScreen goes back to previousScreen, so a Complete screen that follows the clear
    // prompt closes to Settings and not to the prompt.
    if (screenName == "Clear Choice Screen") previousScreen = "Settings Screen";
    return;
  }
}

// Leaves the kScreens panels alone, so Settings stays shown beneath the sub-screen. Only
// currentScreen moves on, which is how GoBack knows a sub-screen is open.
void Launcher::DisplaySettingScreen(const std::string& screenName) {
  for (const ScreenEntry& s : kSettingScreens) ObjectVisible(this->*s.panel, false);
  for (const ScreenEntry& s : kSettingScreens) {
    if (screenName != s.name) continue;
    ObjectVisible(this->*s.panel, true);
    currentScreen = screenName;
    oneTimeAction = true;
    return;
  }
}

void Launcher::OnClickOpenScoreDetail() { DisplayScreen("Scores Detail Screen"); }

void Launcher::CloseCompleteScreen() { DisplayScreen(previousScreen); }

void Launcher::CloseErrorScreen() { ObjectVisible(ErrorScreen, false); }

void Launcher::ExitReturnButton() {
  Trace("ExitReturnButton");
  engine::Engine::instance().quit();
}

void Launcher::DisplayCompleteScreen(const std::string& msg) {
  DisplayScreen("Complete Screen");
  if (CompleteText != nullptr) CompleteText->setText(msg);
}

// The pop-up lies over the screen in view and leaves currentScreen untouched, so closing it needs
// no screen to return to.
void Launcher::DisplayErrorMsg(const std::string& errorMsg) {
  ObjectVisible(ErrorScreen, true);
  if (ErrorText != nullptr) ErrorText->setText(errorMsg);
}

void Launcher::ObjectVisible(engine::Object* obj, bool newVisiblityStatus) {
  // Panels and parts that were not bound are null; skipping them lets callers walk whole tables
  // unchecked.
  if (obj == nullptr) return;
  // Hiding something already hidden by its parent leaves its own flag alone, so it
  // shows again with the parent.
  if (newVisiblityStatus && !obj->visible()) obj->setActive(true);
  if (!newVisiblityStatus && obj->visible()) obj->setActive(false);
}

void Launcher::GoBack() {
  // The pop-up goes first because it lies on top. It is found by its visibility, as currentScreen
  // still names the screen below.
  if (ErrorScreen != nullptr && ErrorScreen->visible()) return CloseErrorScreen();
  for (const ScreenEntry& s : kSettingScreens)
    if (currentScreen == s.name) return DisplayScreen("Settings Screen");
  if (currentScreen == "Complete Screen") return CloseCompleteScreen();
  if (currentScreen == "Scores Detail Screen" || currentScreen == "Score Detail")
    return DisplayScreen("Scores Main Screen");
  if (currentScreen == "Clear Choice Screen" || currentScreen == "Backup Choice Screen" ||
      currentScreen == "Restore Choice Screen")
    return DisplayScreen("Settings Screen");
  if (currentScreen == "Main Screen" || currentScreen == "Main Menu") return;
  // What is left, such as Settings, the score board and How To Play, goes to the main screen. From
  // "Wild Card Screen", for example, three presses lead to Settings, then the main screen, then
  // nowhere.
  DisplayScreen("Main Screen");
}

void Launcher::Debug(const std::string& message) { platform::logLine(message); }

// The argument is true when the application is shown, the reverse of what the method's name
// suggests. A scale of 0 also holds the sign-in loops, whose waits count game time.
void Launcher::OnApplicationPause(bool shown) {
  engine::Engine::instance().setTimeScale(shown ? 1.0f : 0.0f);
}

// Builds a three-line status: network, Google, backup place. It is a snapshot: a sign-in that
// completes later shows only when this runs again.
void Launcher::SettingsRefresh() {
  std::string status;
  switch (platform::networkReachability()) {
    case platform::NetworkReachability::NotReachable:
      status = "Internet: Not Reachable";
      break;
    case platform::NetworkReachability::ViaCarrierData:
      status = "Internet: Reachable Via Data";
      break;
    case platform::NetworkReachability::ViaLocalAreaNetwork:
      status = "Internet: Reachable Via LAN";
      break;
  }
  status += "\n";
  status += GP::googleConnected ? "Google: Connected (" + GP::googleUserName + ")"
                                : std::string("Google: Not Connected");
  status += "\n";
  if (ConnectionStatusText != nullptr)
    status +=
        BackupPlaceLine(ConnectionStatusText->object().size().x, ConnectionStatusText->fontSize());
  else
    status += BackupPlaceLine(0, 0);
  // For a folder or WebDAV place the same flag stands for reachable, as BackupPlaceLine words it,
  // so this one test serves all kinds of place.
  for (engine::Button* b : {BackupScoresButton, RestoreScoresButton})
    if (b != nullptr) b->setInteractable(GP::playFabConnected);
  if (ConnectionStatusText != nullptr) ConnectionStatusText->setText(status);
  for (const ScreenEntry& s : kSettingScreens) ObjectVisible(this->*s.panel, false);
  // A password typed on the Backup Place screen and not saved goes with the screen.
  if (BackupPasswordEntry != nullptr) BackupPasswordEntry->setText("", false);
}

std::string Launcher::BackupPlaceLine(float width, float fontSize) {
  const services::BackupPlace& place = services::backupPlace();
  if (place.kind() == services::BackupPlace::Kind::Hosted)
    return GP::playFabConnected ? "PlayFab: Connected (" + GP::playFabID + ")"
                                : std::string("PlayFab: Not Connected");
  const std::string head =
      place.kind() == services::BackupPlace::Kind::Folder ? "Backup: Folder (" : "Backup: WebDAV (";
  // Closes the bracket that head opens, giving for example "Backup: Folder (place) - Not
  // Reachable".
  const std::string tail = GP::playFabConnected ? ")" : ") - Not Reachable";
  std::string where = place.where();
  engine::Engine* e = engine::Engine::instanceOrNull();
  // Measuring needs the engine's backend; without an engine, or with a zero width or font size,
  // the line is returned uncut.
  if (e != nullptr && width > 0 && fontSize > 0) {
    // A long folder or host is cut, never the kind or the state.
    const float size = fontSize;
    auto measure = [e](std::string_view line, float fontSize) {
      return e->backend().measureText(line, fontSize);
    };
    // The fixed parts are measured first and the place gets what remains: with a width of 700 and
    // 300 taken by head and tail, a place 500 wide is cut to fit 400.
    const float room = width - measure(head + tail, size);
    if (measure(where, size) > room) where = engine::ellipsize(where, room, size, measure);
  }
  return head + where + tail;
}

// Mixes this launcher's fields with class-level and connection state that outlives it. An offline
// launcher does not reset the connection flags, so it can report those an earlier one left.
void Launcher::writeState(engine::Json& out) const {
  out["readyToUpdate"] = readyToUpdate;
  out["currentScreen"] = currentScreen;
  out["previousScreen"] = previousScreen;
  out["oneTimeAction"] = oneTimeAction;
  out["computerDifficulty"] = computerDifficulty;
  out["offlineGame"] = offlineGame;
  out["hostNickName"] = hostNickName;
  out["guestNickName"] = guestNickName;
  // The connection state, without the session ticket.
  out["googleConnected"] = GP::googleConnected;
  out["playFabConnected"] = GP::playFabConnected;
  out["playFabID"] = GP::playFabID;
  out["googleUserName"] = GP::googleUserName;
  // The line on screen while a save has failed ("" while everything is saved).
  out["unsavedLine"] = Utilities::UnsavedLine();
}
