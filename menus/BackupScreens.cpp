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

// One choice screen: its names, its captions, the launcher fields it binds and what
// its two buttons do.
struct ChoiceScreen {
  const char *name, *title, *prefix, *questionName, *yesCaption;
  Object* Launcher::*panel;
  Text* Launcher::*question;
  Text* Launcher::*failure;
  engine::Button* Launcher::*no;
  engine::Button* Launcher::*yes;
  void (*cancel)(Launcher&);
  void (*confirm)(Launcher&);
};

const ChoiceScreen kChoiceScreens[] = {
    {"BackupChoiceScreenObject", "Backup Scores", "Backup", "BackupScoresText", "Backup",
     &Launcher::BackupChoiceScreenObject, &Launcher::BackupScoresText,
     &Launcher::BackupChoiceFailureText, &Launcher::BackupNoButton, &Launcher::BackupYesButton,
     [](Launcher& l) { l.CancelBackup(); }, [](Launcher& l) { l.SaveScoresToCloud(); }},
    {"RestoreChoiceScreenObject", "Restore Scores", "Restore", "RestoreScoresText", "Restore",
     &Launcher::RestoreChoiceScreenObject, &Launcher::RestoreScoresText,
     &Launcher::RestoreChoiceFailureText, &Launcher::RestoreNoButton, &Launcher::RestoreYesButton,
     [](Launcher& l) { l.CancelRestore(); }, [](Launcher& l) { l.RestoreScores(); }},
    // Clearing cannot be undone: the screen asks, and Cancel returns to Settings.
    {"ClearChoiceScreenObject", "Clear Scores", "Clear", "ClearScoresText", "Erase",
     &Launcher::ClearChoiceScreenObject, &Launcher::ClearScoresText,
     &Launcher::ClearChoiceFailureText, &Launcher::ClearNoButton, &Launcher::ClearYesButton,
     [](Launcher& l) { l.DisplayScreen("Settings Screen"); }, [](Launcher& l) { l.ClearScores(); }},
};

void BuildChoiceScreen(Launcher& l, Object* root, const ChoiceScreen& c) {
  Object* panel = ScreenPanel(root, c.name, c.title, 0, kPanelWidth, kPanelHeight);
  l.*c.panel = panel;
  const std::string p = c.prefix;
  Text* question = addLabel(panel, c.questionName, 0, 60, 620, 300, 30, kWhite);
  question->setFit(engine::TextFit::Shrink, 18);
  l.*c.question = question;
  Text* failure =
      addLabel(panel, (p + "ChoiceFailureText").c_str(), 0, -140, 620, 34, 22, kGold, true);
  failure->setFit(engine::TextFit::Shrink, 14);
  l.*c.failure = failure;
  const float y = -kPanelHeight / 2 + 70;
  l.*c.no = MakeButton(panel, (p + "NoButton").c_str(), "Cancel", -150, y, 240, 62, 28,
                       [&l, f = c.cancel] { f(l); });
  l.*c.yes = MakeButton(panel, (p + "YesButton").c_str(), c.yesCaption, 150, y, 240, 62, 28,
                        [&l, f = c.confirm] { f(l); });
}

}  // namespace

void buildBackupScreens(Launcher& l, engine::Object* root) {
  for (const ChoiceScreen& c : kChoiceScreens) BuildChoiceScreen(l, root, c);
  l.ClearScoresText->setText(
      "Erase All Score History?\n\nEvery player's wins, losses\nand last wins are deleted.\n"
      "This cannot be undone.");

  // The line for a failed read of the backup, below the backup buttons.
  if (l.SettingsScreenObject != nullptr) {
    l.SettingsBackupFailureText = addLabel(l.SettingsScreenObject, "SettingsBackupFailureText", 0,
                                           -210, 700, 34, 22, kGold, true);
    l.SettingsBackupFailureText->setFit(engine::TextFit::Shrink, 14);
  }
  root->addComponent<FailureLines>(l);
}

}  // namespace menus
