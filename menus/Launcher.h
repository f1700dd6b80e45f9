// The launcher scene's controller: start-up, one visible screen at a time with a
// one-time refresh on the frame after it opens, the main screen's choice of
// opponent and names, and the operations the scene's buttons call. Its member
// functions are spread over menus/ by topic (Launcher.cpp: start-up, the sign-in
// loops, screens, frame handler; MainScreen.cpp: the main screen; SettingsScreens.cpp
// and ScoreBoard.cpp: the settings sub-screens, Backup Place among them, and the
// score board).
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "menus/ScoreRecords.h"  // the score board's row lists
#include "scores/GP.h"           // the connection state the Settings screen shows

namespace engine {
class Object;
class Text;
class Button;
class Slider;
class Sequence;
class TextEntry;
}  // namespace engine

namespace platform {
class Banner;
}

class Launcher : public engine::Component {
 public:
  // ---- Class-level state: one copy per process; it outlives the scene.
  static inline bool oneTimeAction = false;
  static inline std::string hostNickName;
  static inline std::string guestNickName;
  static inline bool updatedHostNickName = false;
  static inline bool updatedGuestNickName = false;

  // ---- Instance state.
  bool readyToUpdate = false;
  std::string currentScreen;
  std::string previousScreen;
  std::string appID;
  platform::Banner* bannerView = nullptr;  // the process keeps the banner itself
  std::string computerDifficulty;
  // Set by the scene for offline play (the --offline option): no sign-in loop starts
  // and the connection state is left as it was.
  bool offlineGame = false;

  // ---- Scene objects bound by the scene builder.
  // The fifteen screen panels; exactly one screen (and at most one settings
  // sub-screen over Settings) is visible.
  engine::Object* MainScreenObject = nullptr;
  engine::Object* ErrorScreenObject = nullptr;
  engine::Object* SettingsScreenObject = nullptr;
  engine::Object* ScoresMainScreenObject = nullptr;
  engine::Object* ScoresDetailScreenObject = nullptr;
  engine::Object* ClearChoiceScreenObject = nullptr;
  engine::Object* BackupChoiceScreenObject = nullptr;
  engine::Object* RestoreChoiceScreenObject = nullptr;
  engine::Object* CompleteScreenObject = nullptr;
  engine::Object* HowToPlayScreenObject = nullptr;
  engine::Object* PrivacyScreenObject = nullptr;
  engine::Object* FieldColorScreenObject = nullptr;
  engine::Object* CardBackgroundScreenObject = nullptr;
  engine::Object* CardDeckScreenObject = nullptr;
  engine::Text* CardDeckNameText = nullptr;   // the deck shown: "Standard", "Built-in"
  engine::Text* CardDeckCountText = nullptr;  // "2 of 41"
  engine::Object* WildCardScreenObject = nullptr;
  engine::Object* AdjustSpeedScreenObject = nullptr;

  // The error pop-up (a panel apart from the Error Screen) and the Complete screen.
  engine::Object* ErrorScreen = nullptr;
  engine::Text* ErrorText = nullptr;
  engine::Text* CompleteText = nullptr;

  // Settings screen.
  engine::Text* ConnectionStatusText = nullptr;
  engine::Button* BackupScoresButton = nullptr;
  engine::Button* RestoreScoresButton = nullptr;

  // Main screen.
  engine::Button* PassNPlayButton = nullptr;
  engine::Button* ComputerEasyButton = nullptr;
  engine::Button* ComputerMediumButton = nullptr;
  engine::Button* ComputerHardButton = nullptr;
  engine::Object* PassNPlayCircleObject = nullptr;
  engine::Object* ComputerEasyCircleObject = nullptr;
  engine::Object* ComputerMediumCircleObject = nullptr;
  engine::Object* ComputerHardCircleObject = nullptr;
  engine::Text* PlayInfoText = nullptr;
  engine::Object* HostNickName = nullptr;  // the host name's entry field
  engine::Object* GuestNickNameObject = nullptr;
  engine::Object* GuestNickName = nullptr;  // the guest name's entry field
  engine::Object* GuestNickNameTextObject = nullptr;
  engine::Text* NameHintText = nullptr;     // one line under the fields: why a key did nothing
  engine::Text* OpponentCaption = nullptr;  // "Choose Your Opponent" over the choice buttons
  engine::Text* ChoiceHintText = nullptr;  // in its place while no name is typed: why they are grey
  engine::Object* PlayGameButtonObject = nullptr;
  engine::Text* HostPlayerName = nullptr;
  engine::Text* GamesWonByHostPlayer = nullptr;
  engine::Text* GamesLostByHostPlayer = nullptr;
  engine::Text* LastWinByHostPlayer = nullptr;
  engine::Text* GuestPlayerName = nullptr;
  engine::Text* GamesWonByGuestPlayer = nullptr;
  engine::Text* GamesLostByGuestPlayer = nullptr;
  engine::Text* LastWinByGuestPlayer = nullptr;

  // ---- Engine hooks: start-up, and the frame handler.
  ~Launcher() override;
  void start() override;
  void update() override;
  void writeState(nlohmann::ordered_json& out) const override;

  // ---- Screens.
  void DisplayScreen(const std::string& screenName);
  void DisplaySettingScreen(const std::string& screenName);
  void OnClickOpenScoreDetail();
  void CloseCompleteScreen();
  void CloseErrorScreen();
  void ExitReturnButton();
  void DisplayCompleteScreen(const std::string& msg);
  void DisplayErrorMsg(const std::string& errorMsg);
  static void ObjectVisible(engine::Object* obj, bool newVisiblityStatus);
  void Initialize();
  void RequestBanner();
  void Debug(const std::string& message);
  void OnApplicationPause(bool shown);  // time scale 1 while shown, 0 while hidden
  void SettingsRefresh();
  // The line of the backup place on the Settings screen: the hosted back-end as
  // "PlayFab: ...", the others by kind and place, at most `width` canvas units wide
  // at `fontSize` (0: uncut).
  static std::string BackupPlaceLine(float width, float fontSize);

  // ---- Sign-in loops: a pass at once, then one every 5 seconds of game time, as
  // long as the scene lives (the games service's until it signs in).
  engine::Sequence ConnectToGoogle();
  engine::Sequence ConnectToPlayFab();
  engine::Sequence ConnectToPlayFab2();  // nothing starts it

  // ---- The Backup Place sub-screen (menus/SettingsScreens.cpp): where backups go.
  engine::Object* BackupPlaceScreenObject = nullptr;
  engine::Button* BackupFolderKindButton = nullptr;
  engine::Button* BackupWebDavKindButton = nullptr;
  engine::Button* BackupHostedKindButton = nullptr;
  engine::Object* BackupFolderFields = nullptr;
  engine::Object* BackupWebDavFields = nullptr;
  engine::Object* BackupHostedFields = nullptr;
  engine::TextEntry* BackupFolderEntry = nullptr;
  engine::TextEntry* BackupUrlEntry = nullptr;
  engine::TextEntry* BackupUserEntry = nullptr;
  engine::TextEntry* BackupPasswordEntry = nullptr;  // dots; its text goes to the secret store only
  engine::TextEntry* BackupTitleIdEntry = nullptr;
  engine::Text* BackupPlaceStatusText = nullptr;  // why a Save was refused, or that it was saved
  std::string backupPlaceKind;                    // the kind chosen on the screen: "Folder", ...
  void OpenBackupPlaceScreen();
  void ChooseBackupPlaceKind(const std::string& kind);
  void SaveBackupPlace();
  // Escape: one screen back (a sub-screen to Settings, Settings and the other main
  // menus to the main screen, the choice screens to Settings); nothing on the main
  // screen, which is left by Exit only.
  void GoBack();

  // ---- Main screen.
  void OnClickPassNPlay();
  void OnClickEasy();
  void OnClickMedium();
  void OnClickHard();
  void PlayGame();
  void MainMenuRefresh();
  void HostNameChangeRefresh();
  void GuestNameChangeRefresh();

  // ==== Settings sub-screens and score board: fields and operations below this
  // line belong to menus/SettingsScreens.cpp and menus/ScoreBoard.cpp.
  // The score board rebuild the frame handler runs when the board opens.
  void RebuildScoreBoard();

  // Class-level row lists: the records of the board's and the detail's last build.
  static inline std::vector<ScoreRow> hostList, guestList, opponentList;
  engine::Text* NoGamesText = nullptr;  // shown over the empty lists of a board without a game
  static inline std::vector<ClearData> clearList;

  // Adjust speed: the slider (-5 to 5 in whole steps) and the label of its value.
  engine::Slider* SpeedSlider = nullptr;
  engine::Text* SpeedFactor = nullptr;
  // Wild card rank.
  engine::Text* WildCardJackText = nullptr;
  engine::Text* WildCardQueenText = nullptr;
  engine::Text* WildCardKingText = nullptr;
  engine::Button* WildCardJackButton = nullptr;
  engine::Button* WildCardQueenButton = nullptr;
  engine::Button* WildCardKingButton = nullptr;
  // Card back colour.
  engine::Text* CardBackBlueText = nullptr;
  engine::Text* CardBackGrayText = nullptr;
  engine::Text* CardBackGreenText = nullptr;
  engine::Text* CardBackPurpleText = nullptr;
  engine::Text* CardBackRedText = nullptr;
  engine::Button* CardBackBlueButton = nullptr;
  engine::Button* CardBackGrayButton = nullptr;
  engine::Button* CardBackGreenButton = nullptr;
  engine::Button* CardBackPurpleButton = nullptr;
  engine::Button* CardBackRedButton = nullptr;
  // Field colour.
  engine::Text* FieldBlueText = nullptr;
  engine::Text* FieldGreenText = nullptr;
  engine::Text* FieldPurpleText = nullptr;
  engine::Text* FieldRedText = nullptr;
  engine::Text* FieldGrayText = nullptr;
  engine::Button* FieldBlueButton = nullptr;
  engine::Button* FieldGreenButton = nullptr;
  engine::Button* FieldPurpleButton = nullptr;
  engine::Button* FieldRedButton = nullptr;
  engine::Button* FieldGrayButton = nullptr;

  // Score board: the row containers and templates, and the detail's header.
  engine::Object* HostContent = nullptr;
  engine::Object* GuestContent = nullptr;
  engine::Object* HostObject = nullptr;
  engine::Object* GuestObject = nullptr;
  engine::Object* ScoresMainScreen = nullptr;
  engine::Object* ScoresDetailScreen = nullptr;
  engine::Text* SDPlayerType = nullptr;
  engine::Text* SDPlayerName = nullptr;
  engine::Text* SDPlayerWins = nullptr;
  engine::Text* SDPlayerLosses = nullptr;
  engine::Text* SDPlayerLastWin = nullptr;
  engine::Object* OpponentContent = nullptr;
  engine::Object* OpponentObject = nullptr;

  void OpenAdjustSpeedScreen();
  void ChooseAdjustSpeed();  // on every change of the slider's value
  void OpenWildCardScreen();
  void ChooseWildCard(const std::string& selection);
  void OpenCardBackScreen();
  void ChooseCardBack(const std::string& selection);
  void OpenFieldColorScreen();
  void ChooseFieldColor(const std::string& selection);
  // The card faces: the built-in ones or an installed deck, one step back or on.
  void OpenCardDeckScreen();
  void StepCardDeck(int step);
  void ChooseCardDeck(const std::string& id);
  // The label of a stored speed: "50%" to "500%", empty outside -5 to 5.
  static std::string SpeedLabel(int speedFactor);

  void LoadScoreDetail(const std::string& playerType, const std::string& playerName,
                       const std::string& playerWins, const std::string& playerLosses,
                       const std::string& playerLastWin);
  // ==== End of the settings and score-board region.

  // ==== Backup, restore and clearing: fields and operations below this line belong
  // to menus/BackupRestore.cpp and menus/BackupScreens.cpp.
  std::string cloudSaveString;     // the payload of the last backup sent
  std::string cloudRestoreString;  // the payload the last prompt read; the restore writes it
  // The three choice screens: their texts and their cancel and confirm buttons.
  engine::Text* BackupScoresText = nullptr;
  engine::Text* RestoreScoresText = nullptr;
  engine::Text* ClearScoresText = nullptr;
  engine::Button* BackupNoButton = nullptr;
  engine::Button* BackupYesButton = nullptr;
  engine::Button* RestoreNoButton = nullptr;
  engine::Button* RestoreYesButton = nullptr;  // disabled while no backup was found
  engine::Button* ClearNoButton = nullptr;
  engine::Button* ClearYesButton = nullptr;
  // One line on Settings and on each choice screen: what the last request failed at.
  // A line goes when its screen is left.
  engine::Text* SettingsBackupFailureText = nullptr;
  engine::Text* BackupChoiceFailureText = nullptr;
  engine::Text* RestoreChoiceFailureText = nullptr;
  engine::Text* ClearChoiceFailureText = nullptr;

  void AskToBackupScores();
  void SaveScoresToCloud();
  void CancelBackup();
  void AskToRestoreScores();
  void RestoreScores();
  void CancelRestore();
  void ClearScores();
  // The score payload of the store: key "%" value "&" for every key of the history.
  static std::string CombineScores();
  // prefName "%" its stored value "&", or empty text when the key is absent.
  static std::string AppendIntPref(const std::string& prefName);
  static std::string AppendStringPref(const std::string& prefName);
  // Shows a failed request's line on the screen in view (a choice screen, else
  // Settings).
  void ShowBackupFailure(const std::string& line);
  // Held weakly by the callbacks of the backup place's requests: a reply that comes
  // after the launcher has gone touches nothing.
  std::shared_ptr<Launcher*> backupLifetime = std::make_shared<Launcher*>(this);
  // ==== End of the backup region.

 private:
  void ChooseComputer(engine::Object* circle, const char* difficulty, const char* info);
  void FillColumn(bool host, const std::string& name);
  void ClearColumn(bool host);
  void SetChoiceButtonsInteractable(bool on);
  void HideModeCircles();
  void MarkChosenButton();  // the button whose circle shows has the chosen look
  // Whether the visible choice can start a game: a computer, or pass and play with
  // a guest name.
  bool PlayAllowed() const;
  // The hint line for a current name that breaks the rules (the host's, else the
  // guest's while its field shows), or, once none does, without the hint it showed.
  void ShowNameFault();
  std::string nameFaultHint_;  // the hint ShowNameFault set, "" when none
};
