// Builds the launcher scene the way a scene file would, on the table's 800 x 1280
// canvas (origin at the centre, y up) and in the table's look. Every object is named
// after the controller field it is bound to.
#include "menus/LauncherScene.h"

#include "art/CardArt.h"
#include "art/MenuArt.h"
#include "engine/Engine.h"
#include "engine/FocusScope.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/TextEntry.h"
#include "engine/Widgets.h"
#include "menus/HelpTexts.h"
#include "menus/LandscapeColumns.h"
#include "menus/Launcher.h"
#include "menus/LauncherScreens.h"
#include "menus/NameEntry.h"
#include "menus/SceneParts.h"
#include "menus/Splash.h"
#include "menus/TablePicture.h"
#include "table/UnsavedNotice.h"

namespace menus {
namespace {

using engine::Align;
using engine::Object;
using engine::Text;
using engine::TextFit;

// A name entry: a dark field in the table's type, under the name rules.
Object* NameEntry(Object* parent, const char* name, float x, float y, Text* hint) {
  engine::TextEntry* entry = MakeEntryField(parent, name, x, y, 440, 60, 32, "Type a name");
  ApplyNameRules(*entry, hint);
  return &entry->object();
}

// The choice buttons' width: room for the circle at the left end of the longest caption's.
constexpr float kChoiceWidth = 460;

// A mode circle: the gold disc on a choice button.
Object* ModeCircle(Object* parent, const char* name, float x, float y) {
  Object* circle = addNode(parent, name, x, y, 40, 40);
  auto& ring = circle->addComponent<engine::Image>();
  ring.setSprite(art::choiceMarker());
  ring.setRaycastTarget(false);
  circle->setActive(false);
  return circle;
}

// One side's record: the name and its wins, losses and last win.
void RecordColumn(Object* parent, float x, const char* caption, Text** name, const char* nameName,
                  Text** wins, const char* winsName, Text** losses, const char* lossesName,
                  Text** lastWin, const char* lastWinName) {
  addLabel(parent, (std::string(caption) + "Caption").c_str(), x, 0, 320, 30, 24, kCream)
      ->setText(caption);
  // A name of 20 wide letters or a large count shrinks to its column, never over the other.
  *name = addLabel(parent, nameName, x, -40, 310, 40, 30, kWhite, true);
  (*name)->setFit(TextFit::Shrink, 16);
  *wins = addLabel(parent, winsName, x - 90, -84, 140, 34, 26, kGold, true, Align::Center);
  (*wins)->setFit(TextFit::Shrink);
  *losses = addLabel(parent, lossesName, x + 90, -84, 140, 34, 26, kGold, true, Align::Center);
  (*losses)->setFit(TextFit::Shrink);
  addLabel(parent, (std::string(caption) + "WinsCaption").c_str(), x - 90, -116, 140, 24, 18,
           kCream)
      ->setText("Won");
  addLabel(parent, (std::string(caption) + "LossesCaption").c_str(), x + 90, -116, 140, 24, 18,
           kCream)
      ->setText("Lost");
  *lastWin = addLabel(parent, lastWinName, x, -152, 310, 32, 20, kCream);
  (*lastWin)->setFit(TextFit::Shrink);
}

void BuildMainScreen(Launcher& l, Object* root) {
  Object* main = ScreenPanel(root, "MainScreenObject", "Ten Slots");
  l.MainScreenObject = main;

  addLabel(main, "HostNickNameCaption", 0, 470, 600, 30, 24, kCream)->setText("Your Name");
  l.NameHintText = addLabel(main, "NameHintText", 0, 380, 700, 26, 20, kGold);
  l.HostNickName = NameEntry(main, "HostNickName", 0, 424, l.NameHintText);
  l.HostNickName->addComponent<PlayerName>();

  l.OpponentCaption = addLabel(main, "OpponentCaption", 0, 330, 600, 30, 24, kCream);
  l.OpponentCaption->setText("Choose Your Opponent");
  // Shown in the caption's place while the choices are grey for want of a name.
  l.ChoiceHintText = addLabel(main, "ChoiceHintText", 0, 330, 600, 30, 24, kGold);
  l.ChoiceHintText->setText("Type your name first");
  l.ChoiceHintText->object().setActive(false);
  // The four choices in the column's middle, each chosen one's circle on its button's
  // left end, clear of its caption.
  struct Choice {
    const char* name;
    const char* caption;
    float y;
    void (Launcher::*press)();
    engine::Button* Launcher::*button;
    const char* circleName;
    Object* Launcher::*circle;
  };
  const Choice choices[] = {
      {"PassNPlayButton", "Pass And Play", 270, &Launcher::OnClickPassNPlay,
       &Launcher::PassNPlayButton, "PassNPlayCircleObject", &Launcher::PassNPlayCircleObject},
      {"ComputerEasyButton", "Computer: Easy", 194, &Launcher::OnClickEasy,
       &Launcher::ComputerEasyButton, "ComputerEasyCircleObject",
       &Launcher::ComputerEasyCircleObject},
      {"ComputerMediumButton", "Computer: Medium", 118, &Launcher::OnClickMedium,
       &Launcher::ComputerMediumButton, "ComputerMediumCircleObject",
       &Launcher::ComputerMediumCircleObject},
      {"ComputerHardButton", "Computer: Hard", 42, &Launcher::OnClickHard,
       &Launcher::ComputerHardButton, "ComputerHardCircleObject",
       &Launcher::ComputerHardCircleObject},
  };
  for (const Choice& c : choices)
    l.*c.button = MakeButton(main, c.name, c.caption, 0, c.y, kChoiceWidth, 62, 28,
                             [&l, press = c.press] { (l.*press)(); });
  for (const Choice& c : choices)
    l.*c.circle = ModeCircle(main, c.circleName, -kChoiceWidth / 2 + 32, c.y);

  l.PlayInfoText = addLabel(main, "PlayInfoText", 0, -30, 700, 64, 24, kCream);
  l.GuestNickNameTextObject =
      &addLabel(main, "GuestNickNameTextObject", 0, -20, 600, 30, 24, kCream)->object();
  l.GuestNickNameTextObject->getComponent<Text>()->setText("Guest's Name");
  l.GuestNickNameObject = addNode(main, "GuestNickNameObject", 0, -66, 440, 60);
  l.GuestNickName = NameEntry(l.GuestNickNameObject, "GuestNickName", 0, 0, l.NameHintText);
  l.GuestNickName->addComponent<GuestName>();

  Object* records = addNode(main, "Records", 0, -130, 760, 200);
  RecordColumn(records, -165, "Host", &l.HostPlayerName, "HostPlayerName", &l.GamesWonByHostPlayer,
               "GamesWonByHostPlayer", &l.GamesLostByHostPlayer, "GamesLostByHostPlayer",
               &l.LastWinByHostPlayer, "LastWinByHostPlayer");
  RecordColumn(records, 165, "Opponent", &l.GuestPlayerName, "GuestPlayerName",
               &l.GamesWonByGuestPlayer, "GamesWonByGuestPlayer", &l.GamesLostByGuestPlayer,
               "GamesLostByGuestPlayer", &l.LastWinByGuestPlayer, "LastWinByGuestPlayer");

  l.PlayGameButtonObject =
      &MakeButton(main, "PlayGameButtonObject", "Play", 0, -372, 320, 80, 40, [&l] {
         l.PlayGame();
       })->object();

  // One row across the column, as wide on either side of its middle.
  // Narrow enough for a column of a landscape panel.
  MakeButton(main, "SettingsButton", "Settings", -232, -490, 160, 60, kLeastFontSize,
             [&l] { l.DisplayScreen("Settings Screen"); });
  MakeButton(main, "ScoresButton", "Scores", -74, -490, 140, 60, kLeastFontSize,
             [&l] { l.DisplayScreen("Scores Main Screen"); });
  MakeButton(main, "HowToPlayButton", "How To Play", 102, -490, 196, 60, kLeastFontSize,
             [&l] { l.DisplayScreen("How To Play Screen"); });
  MakeButton(main, "ExitButton", "Exit", 258, -490, 100, 60, kLeastFontSize,
             [&l] { l.ExitReturnButton(); });

  // Hidden until a choice or a name shows them.
  l.GuestNickNameObject->setActive(false);
  l.GuestNickNameTextObject->setActive(false);
  l.PlayGameButtonObject->setActive(false);
}

void BuildSettingsScreen(Launcher& l, Object* root) {
  Object* settings = ScreenPanel(root, "SettingsScreenObject", "Settings");
  l.SettingsScreenObject = settings;
  struct Entry {
    const char* name;
    const char* caption;
    float x, y;
    std::function<void()> press;
  };
  const Entry entries[] = {
      {"AdjustSpeedButton", "Game Speed", -155, 440, [&l] { l.OpenAdjustSpeedScreen(); }},
      {"WildCardButton", "Wild Card", 155, 440, [&l] { l.OpenWildCardScreen(); }},
      {"CardBackButton", "Card Back", -155, 368, [&l] { l.OpenCardBackScreen(); }},
      {"CardDeckButton", "Card Faces", 155, 368, [&l] { l.OpenCardDeckScreen(); }},
      {"FieldColorButton", "Table Color", -155, 296, [&l] { l.OpenFieldColorScreen(); }},
      {"PrivacyButton", "Privacy", 155, 296, [&l] { l.DisplaySettingScreen("Privacy Screen"); }},
      {"ClearScoresButton", "Clear Scores", 0, 224,
       [&l] { l.DisplayScreen("Clear Choice Screen"); }},
  };
  for (const Entry& e : entries)
    MakeButton(settings, e.name, e.caption, e.x, e.y, 300, 62, 26, e.press);
  // Where the backups go, under the buttons that make and read them.
  MakeButton(settings, "BackupPlaceButton", "Backup Place", 0, -140, 320, 62, 26,
             [&l] { l.OpenBackupPlaceScreen(); });

  addLabel(settings, "ConnectionCaption", 0, 150, 700, 30, 24, kCream)->setText("Connection");
  l.ConnectionStatusText = addLabel(settings, "ConnectionStatusText", 0, 60, 700, 120, 26, kWhite);
  // Backup and restore reach the cloud; they wait for a sign-in.
  l.BackupScoresButton = MakeButton(settings, "BackupScoresButton", "Backup Scores", -155, -60, 300,
                                    62, 26, [&l] { l.AskToBackupScores(); });
  l.RestoreScoresButton = MakeButton(settings, "RestoreScoresButton", "Restore Scores", 155, -60,
                                     300, 62, 26, [&l] { l.AskToRestoreScores(); });
  MakeButton(settings, "SettingsBackButton", "Back", 0, -490, 240, 62, 28,
             [&l] { l.DisplayScreen("Main Screen"); });
}

// A screen with a text and one button back (the small screens of the launcher).
Object* MessageScreen(Object* root, const char* name, const char* title, const char* textName,
                      Text** text, const char* buttonName, const char* caption,
                      std::function<void()> press, float h = 600) {
  Object* panel = ScreenPanel(root, name, title, 0, 680, h);
  Text* t = addLabel(panel, textName, 0, 20, 620, h - 240, 28, kWhite);
  if (text != nullptr) *text = t;
  MakeButton(panel, buttonName, caption, 0, -h / 2 + 70, 240, 62, 28, std::move(press));
  return panel;
}

void BuildSmallScreens(Launcher& l, Object* root) {
  auto toMain = [&l] { l.DisplayScreen("Main Screen"); };
  l.HowToPlayScreenObject =
      MessageScreen(root, "HowToPlayScreenObject", "How To Play", "HowToPlayText", nullptr,
                    "HowToPlayBackButton", "Back", toMain, 1180);
  // The table as it looks, over the rules that name its parts.
  TablePicture(l.HowToPlayScreenObject, "HowToPlayPicture", 0, 340);
  TextSections(l.HowToPlayScreenObject, "HowToPlaySections", HowToPlaySections(), -130, 640, 540);
  // Its own text stays empty: the sections say it.
  if (auto* columns = l.HowToPlayScreenObject->getComponent<LandscapeColumns>())
    columns->leaveOut(l.HowToPlayScreenObject->find("HowToPlayText"));
  Text* error = nullptr;
  l.ErrorScreenObject =
      MessageScreen(root, "ErrorScreenObject", "Something Went Wrong", "ErrorScreenText", &error,
                    "ErrorScreenBackButton", "Back", toMain);
  error->setText("The last request could not be completed.\nPlease try again later.");
  l.CompleteScreenObject =
      MessageScreen(root, "CompleteScreenObject", "Done", "CompleteText", &l.CompleteText,
                    "CompleteScreenCloseButton", "OK", [&l] { l.CloseCompleteScreen(); });
  buildBackupScreens(l, root);
  // The error pop-up, over any screen.
  l.ErrorScreen = MessageScreen(
      root, "ErrorScreen", "Error", "ErrorText", &l.ErrorText, "ErrorScreenCloseButton", "Close",
      [&l] { l.CloseErrorScreen(); }, 420);
  l.ErrorScreen->addComponent<engine::FocusScope>();  // the keys stay on it while it shows
}

}  // namespace

void buildLauncherScene(engine::Scene& scene) {
  art::defineSprites();
  Object& root = scene.root();
  auto& launcher = root.addComponent<Launcher>();
  scene.setController(&launcher);
  launcher.offlineGame = offlinePlay();
  // Tab walks the buttons and fields, Return presses, Escape goes one screen back.
  scene.setKeyboardNavigation(true);
  scene.setBackHandler([&launcher] { launcher.GoBack(); });

  Object* cloth = addNode(&root, "LauncherBackground", 0, 0, engine::Engine::kCanvasWidth,
                          engine::Engine::kCanvasHeight);
  auto& clothImage = cloth->addComponent<engine::Image>();
  clothImage.setSprite(art::tableCloth(2));
  clothImage.setRaycastTarget(false);
  scene.setBackdrop(cloth);

  BuildMainScreen(launcher, &root);
  BuildSettingsScreen(launcher, &root);
  buildSettingsScreens(launcher, &root);
  buildScoreBoardScreens(launcher, &root);
  BuildSmallScreens(launcher, &root);
  buildUnsavedRecordMarks(launcher);
  // A save that failed is told on every screen, over all of them.
  table::addUnsavedNotice(&root);
  RaiseSmallText(&root);

  // Until start-up opens the main screen, no screen shows.
  for (Object* panel : {launcher.MainScreenObject, launcher.ErrorScreen})
    if (panel != nullptr) panel->setActive(false);
}

namespace {
bool offline = false;
}

void setOfflinePlay(bool on) { offline = on; }
bool offlinePlay() { return offline; }

void registerLauncherScene(engine::Engine& engine) {
  // Its screens stand in two columns on a window wider than tall (LandscapeColumns).
  engine.registerScene(kLauncherSceneNumber, kLauncherSceneName, buildLauncherScene, true);
}

void buildSplashScene(engine::Scene& scene) {
  Object& root = scene.root();
  auto& splash = root.addComponent<Splash>();
  scene.setController(&splash);
  // Only what the splash shows is painted now; the table's art waits for the table.
  Object* cloth = addNode(&root, "SplashBackground", 0, 0, engine::Engine::kCanvasWidth,
                          engine::Engine::kCanvasHeight);
  cloth->addComponent<engine::Image>().setSprite(art::tableCloth(2));
  // A click anywhere skips the splash.
  cloth->addComponent<engine::ClickHandler>([&splash] { splash.OpenNextScene(); });
  scene.setBackdrop(cloth);
  Object* logo = addNode(&root, "LogoImage", 0, 60, 640, 520);
  logo->addComponent<engine::Image>().setSprite(art::logo());
  logo->getComponent<engine::Image>()->setRaycastTarget(false);
  logo->addComponent<engine::FadeGroup>();
  splash.LogoImage = logo;
}

void registerSplashScene(engine::Engine& engine) {
  engine.registerScene(kSplashSceneNumber, kSplashSceneName, buildSplashScene);
}

}  // namespace menus
