// The choice screens of the score backup, restore and clearing: a question, a line
// for what a request failed at, and Cancel beside the confirm button. Cancel comes
// first in the Tab order, and nothing holds the focus when a screen opens, so
// Return alone never confirms.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "menus/Launcher.h"
#include "menus/LauncherScreens.h"
#include "menus/SceneParts.h"

namespace menus {
namespace {

using engine::Object;
using engine::Text;

constexpr float kPanelWidth = 680;
constexpr float kPanelHeight = 640;

// Clears the failure line of a screen when the screen is hidden, so that a line is
// only ever seen beside the request it belongs to. It sits on the parent of the
// screens, which hears when one of them is shown or hidden.
class FailureLines : public engine::Component {
 public:
  explicit FailureLines(Launcher& l) : l_(l) {}
  void onChildrenChanged() override {
    const std::pair<Object*, Text*> lines[] = {
        {l_.SettingsScreenObject, l_.SettingsBackupFailureText},
        {l_.BackupChoiceScreenObject, l_.BackupChoiceFailureText},
        {l_.RestoreChoiceScreenObject, l_.RestoreChoiceFailureText},
        {l_.ClearChoiceScreenObject, l_.ClearChoiceFailureText},
    };
    for (const auto& [panel, text] : lines)
      if (panel != nullptr && text != nullptr && !panel->activeSelf() && !text->text().empty())
        text->setText("");
  }

 private:
  Launcher& l_;
};

struct ChoiceParts {
  Text* question;
  Text* failure;
  engine::Button* no;
  engine::Button* yes;
};

ChoiceParts ChoiceScreen(Object* root, Object** panelField, const char* name, const char* title,
                         const char* prefix, const char* questionName, const char* yesCaption,
                         std::function<void()> no, std::function<void()> yes) {
  Object* panel = ScreenPanel(root, name, title, 0, kPanelWidth, kPanelHeight);
  *panelField = panel;
  const std::string p = prefix;
  ChoiceParts parts{};
  parts.question = addLabel(panel, questionName, 0, 60, 620, 300, 30, kWhite);
  parts.question->setFit(engine::TextFit::Shrink, 18);
  parts.failure =
      addLabel(panel, (p + "ChoiceFailureText").c_str(), 0, -140, 620, 34, 22, kGold, true);
  parts.failure->setFit(engine::TextFit::Shrink, 14);
  const float y = -kPanelHeight / 2 + 70;
  parts.no = MakeButton(panel, (p + "NoButton").c_str(), "Cancel", -150, y, 240, 62, 28,
                        std::move(no));
  parts.yes = MakeButton(panel, (p + "YesButton").c_str(), yesCaption, 150, y, 240, 62, 28,
                         std::move(yes));
  return parts;
}

}  // namespace

void buildBackupScreens(Launcher& l, engine::Object* root) {
  ChoiceParts backup = ChoiceScreen(
      root, &l.BackupChoiceScreenObject, "BackupChoiceScreenObject", "Backup Scores", "Backup",
      "BackupScoresText", "Backup", [&l] { l.CancelBackup(); }, [&l] { l.SaveScoresToCloud(); });
  l.BackupScoresText = backup.question;
  l.BackupChoiceFailureText = backup.failure;
  l.BackupNoButton = backup.no;
  l.BackupYesButton = backup.yes;

  ChoiceParts restore = ChoiceScreen(
      root, &l.RestoreChoiceScreenObject, "RestoreChoiceScreenObject", "Restore Scores", "Restore",
      "RestoreScoresText", "Restore", [&l] { l.CancelRestore(); }, [&l] { l.RestoreScores(); });
  l.RestoreScoresText = restore.question;
  l.RestoreChoiceFailureText = restore.failure;
  l.RestoreNoButton = restore.no;
  l.RestoreYesButton = restore.yes;

  // Clearing cannot be undone: the screen asks, and Cancel returns to Settings.
  ChoiceParts clear = ChoiceScreen(
      root, &l.ClearChoiceScreenObject, "ClearChoiceScreenObject", "Clear Scores", "Clear",
      "ClearScoresText", "Erase", [&l] { l.DisplayScreen("Settings Screen"); },
      [&l] { l.ClearScores(); });
  clear.question->setText(
      "Erase All Score History?\n\nEvery player's wins, losses\nand last wins are deleted.\n"
      "This cannot be undone.");
  l.ClearScoresText = clear.question;
  l.ClearChoiceFailureText = clear.failure;
  l.ClearNoButton = clear.no;
  l.ClearYesButton = clear.yes;

  // The line for a failed read of the backup, below the backup buttons.
  if (l.SettingsScreenObject != nullptr) {
    l.SettingsBackupFailureText = addLabel(l.SettingsScreenObject, "SettingsBackupFailureText", 0,
                                           -210, 700, 34, 22, kGold, true);
    l.SettingsBackupFailureText->setFit(engine::TextFit::Shrink, 14);
  }
  root->addComponent<FailureLines>(l);
}

}  // namespace menus
