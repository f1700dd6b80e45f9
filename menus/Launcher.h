// The launcher scene's controller: start-up, one visible screen at a time with a
// one-time refresh on the frame after it opens, the main screen's choice of
// opponent and names, and the operations the scene's buttons call. Its member
// functions are spread over menus/ by topic (Launcher.cpp: start-up, screens,
// frame handler; MainScreen.cpp: the main screen; SettingsScreens.cpp and
// ScoreBoard.cpp: the settings sub-screens and the score board).
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Object;
class Text;
class Button;
}  // namespace engine

namespace platform {
class Banner;
}

// The games-service and back-end connection state, one per process. Nothing
// signs in yet, so every field stays false or empty.
class GP {
 public:
  static inline bool googleConnected = false;
  static inline bool playFabConnected = false;
  static inline std::string googleUserName;
  static inline std::string playFabID;
};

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
  bool offlineGame = false;  // set by the scene: no sign-in sequences start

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
  engine::Text* NameHintText = nullptr;  // one line under the fields: why a key did nothing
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
  void start() override;
  void update() override;
  void writeState(engine::JsonWriter& w) const override;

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
  // ==== End of the settings and score-board region.

 private:
  void ChooseComputer(engine::Object* circle, const char* difficulty, const char* info);
  void FillColumn(bool host, const std::string& name);
  void ClearColumn(bool host);
  void SetChoiceButtonsInteractable(bool on);
  void HideModeCircles();
  bool AnyModeCircleVisible() const;
};
