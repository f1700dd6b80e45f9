// The main screen: the choice of opponent, the two names, each side's record and
// the Play button.
#include <utility>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "menus/Launcher.h"
#include "menus/NameEntry.h"
#include "menus/SceneParts.h"
#include "platform/PreferenceStore.h"
#include "scores/NameRules.h"
#include "scores/ScoreStore.h"
#include "table/Seating.h"
#include "table/TableScene.h"

namespace {

using Utilities::IsPlayableName;

// The tint of a choice button's face that marks it as the current choice.
constexpr engine::Color kChosenTint{255, 222, 120, 255};

void SetText(engine::Text* t, const std::string& s) {
  if (t != nullptr) t->setText(s);
}

void SetFieldText(engine::Object* field, const std::string& s) {
  menus::SetNameFieldText(field, s);
}

}  // namespace

void Launcher::FillColumn(bool host, const std::string& name) {
  SetText(host ? HostPlayerName : GuestPlayerName, name);
  SetText(host ? GamesWonByHostPlayer : GamesWonByGuestPlayer,
          std::to_string(
              Utilities::SumOfCounts(Utilities::GetScore(name), Utilities::GetIScore(name))));
  SetText(
      host ? GamesLostByHostPlayer : GamesLostByGuestPlayer,
      std::to_string(Utilities::SumOfCounts(Utilities::GetLoss(name), Utilities::GetILoss(name))));
  SetText(host ? LastWinByHostPlayer : LastWinByGuestPlayer, Utilities::GetCombinedLastWin(name));
}

void Launcher::ClearColumn(bool host) {
  engine::Text* const hostColumn[] = {HostPlayerName, GamesWonByHostPlayer, GamesLostByHostPlayer,
                                      LastWinByHostPlayer};
  engine::Text* const guestColumn[] = {GuestPlayerName, GamesWonByGuestPlayer,
                                       GamesLostByGuestPlayer, LastWinByGuestPlayer};
  for (engine::Text* t : host ? hostColumn : guestColumn) SetText(t, "");
}

void Launcher::SetChoiceButtonsInteractable(bool on) {
  for (engine::Button* b :
       {PassNPlayButton, ComputerEasyButton, ComputerMediumButton, ComputerHardButton})
    if (b != nullptr) b->setInteractable(on);
}

void Launcher::HideModeCircles() {
  for (engine::Object* c : {PassNPlayCircleObject, ComputerEasyCircleObject,
                            ComputerMediumCircleObject, ComputerHardCircleObject})
    ObjectVisible(c, false);
  MarkChosenButton();
}

void Launcher::MarkChosenButton() {
  // Beside its circle, the chosen button's face turns gold; the others keep theirs.
  const std::pair<engine::Button*, engine::Object*> choices[] = {
      {PassNPlayButton, PassNPlayCircleObject},
      {ComputerEasyButton, ComputerEasyCircleObject},
      {ComputerMediumButton, ComputerMediumCircleObject},
      {ComputerHardButton, ComputerHardCircleObject}};
  for (const auto& [button, circle] : choices) {
    engine::Image* face =
        button != nullptr ? button->object().getComponent<engine::Image>() : nullptr;
    if (face == nullptr) continue;
    const bool chosen = circle != nullptr && circle->visible();
    face->setTint(chosen ? kChosenTint : menus::kWhite);
  }
}

bool Launcher::PlayAllowed() const {
  // A computer choice is ready at once; pass and play also needs the guest's name.
  for (engine::Object* c :
       {ComputerEasyCircleObject, ComputerMediumCircleObject, ComputerHardCircleObject})
    if (c != nullptr && c->visible()) return true;
  return PassNPlayCircleObject != nullptr && PassNPlayCircleObject->visible() &&
         IsPlayableName(guestNickName);
}

void Launcher::HostNameChangeRefresh() {
  updatedHostNickName = false;
  FillColumn(true, hostNickName);
  // A name that breaks the rules (an older or edited store) is as good as none: it
  // stays in its field, and the hint says why nothing can be chosen.
  if (!IsPlayableName(hostNickName)) {
    ObjectVisible(PlayGameButtonObject, false);
    SetChoiceButtonsInteractable(false);
    HideModeCircles();
    ClearColumn(true);
    guestNickName = "";
    SetFieldText(GuestNickName, "");
    ClearColumn(false);
  } else {
    ObjectVisible(PlayGameButtonObject, PlayAllowed());
    SetChoiceButtonsInteractable(true);
  }
  ShowNameFault();
}

void Launcher::GuestNameChangeRefresh() {
  updatedGuestNickName = false;
  SetFieldText(GuestNickName, guestNickName);
  SetText(GamesWonByGuestPlayer,
          std::to_string(Utilities::SumOfCounts(Utilities::GetScore(guestNickName),
                                                Utilities::GetIScore(guestNickName))));
  SetText(GamesLostByGuestPlayer,
          std::to_string(Utilities::SumOfCounts(Utilities::GetLoss(guestNickName),
                                                Utilities::GetILoss(guestNickName))));
  SetText(LastWinByGuestPlayer, Utilities::GetCombinedLastWin(guestNickName));
  if (!IsPlayableName(guestNickName)) {
    ObjectVisible(PlayGameButtonObject, false);
    ClearColumn(false);
  } else {
    // Only with a choice made: an emptied host name withdraws it but leaves the guest
    // field open, and a guest typed there must not start a game without a host.
    ObjectVisible(PlayGameButtonObject, PlayAllowed());
    FillColumn(false, guestNickName);
  }
  ShowNameFault();
}

void Launcher::MainMenuRefresh() {
  HideModeCircles();
  ObjectVisible(PlayGameButtonObject, false);
  hostNickName = platform::prefs().getString("PlayerName");
  if (!IsPlayableName(hostNickName)) {
    SetChoiceButtonsInteractable(false);
    ClearColumn(true);
  } else {
    SetChoiceButtonsInteractable(true);
    FillColumn(true, hostNickName);
  }
  ObjectVisible(GuestNickNameTextObject, false);
  ObjectVisible(GuestNickNameObject, false);
  ClearColumn(false);
  ShowNameFault();
}

void Launcher::OnClickPassNPlay() {
  ObjectVisible(PassNPlayCircleObject, true);
  for (engine::Object* c :
       {ComputerEasyCircleObject, ComputerMediumCircleObject, ComputerHardCircleObject})
    ObjectVisible(c, false);
  MarkChosenButton();
  ObjectVisible(GuestNickNameObject, true);
  ObjectVisible(GuestNickNameTextObject, true);
  computerDifficulty = "";
  SetText(PlayInfoText, "");
  auto& prefs = platform::prefs();
  prefs.setString("ComputerDifficulty", "");
  prefs.setString("LocalPlayType", "PassAndPlay");
  prefs.flush();
  guestNickName = prefs.getString("GuestName");
  SetFieldText(GuestNickName, guestNickName);
  if (!IsPlayableName(guestNickName)) {
    ClearColumn(false);
    ObjectVisible(PlayGameButtonObject, false);
  } else {
    FillColumn(false, guestNickName);
    ObjectVisible(PlayGameButtonObject, true);
  }
  ShowNameFault();
}

void Launcher::ChooseComputer(engine::Object* circle, const char* difficulty, const char* info) {
  for (engine::Object* c : {PassNPlayCircleObject, ComputerEasyCircleObject,
                            ComputerMediumCircleObject, ComputerHardCircleObject})
    ObjectVisible(c, c == circle);
  MarkChosenButton();
  ObjectVisible(GuestNickNameObject, false);
  ObjectVisible(GuestNickNameTextObject, false);
  computerDifficulty = difficulty;
  SetText(PlayInfoText, info);
  auto& prefs = platform::prefs();
  prefs.setString("ComputerDifficulty", computerDifficulty);
  prefs.setString("LocalPlayType", "");
  prefs.flush();
  ObjectVisible(PlayGameButtonObject, true);
  FillColumn(false, computerDifficulty + " Computer");
  ShowNameFault();  // the guest's, if it was shown, goes with the guest's field
}

void Launcher::OnClickEasy() {
  ChooseComputer(ComputerEasyCircleObject, "Easy",
                 "Does Not Use Wild Cards\nPlays Only Two Cards Per Turn");
}

void Launcher::OnClickMedium() {
  ChooseComputer(ComputerMediumCircleObject, "Medium",
                 "Does Not Use Wild Cards\nPlays Unlimited Cards Per Turn");
}

void Launcher::OnClickHard() {
  ChooseComputer(ComputerHardCircleObject, "Hard",
                 "Uses Wild Cards\nPlays Unlimited Cards Per Turn");
}

void Launcher::ShowNameFault() {
  // Without a name the choices are grey: the line over them says why. A name against
  // the rules has its own hint under the field instead.
  const bool noName = Utilities::IsBlankName(hostNickName);
  if (ChoiceHintText != nullptr) ObjectVisible(&ChoiceHintText->object(), noName);
  if (OpponentCaption != nullptr) ObjectVisible(&OpponentCaption->object(), !noName);
  if (NameHintText == nullptr) return;
  auto fault = [](const std::string& name) {
    return Utilities::IsBlankName(name) ? Utilities::NameFault::None : Utilities::CheckName(name);
  };
  Utilities::NameFault shown = fault(hostNickName);
  if (shown == Utilities::NameFault::None && GuestNickNameObject != nullptr &&
      GuestNickNameObject->visible())
    shown = fault(guestNickName);
  if (shown != Utilities::NameFault::None) {
    nameFaultHint_ = Utilities::NameHint(shown);
    NameHintText->setText(nameFaultHint_);
  } else if (!nameFaultHint_.empty()) {
    // Only a hint of this kind goes here; the fields' own (a refused key) stay until
    // the next change.
    if (NameHintText->text() == nameFaultHint_) NameHintText->setText("");
    nameFaultHint_.clear();
  }
}

void Launcher::PlayGame() {
  // The button shows only when the names can play; a press that comes anyway (a
  // key, the automation) starts nothing under a name the score lists would split.
  const bool passAndPlay = platform::prefs().getString("LocalPlayType") == "PassAndPlay";
  if (!IsPlayableName(hostNickName) || (passAndPlay && !IsPlayableName(guestNickName))) {
    ShowNameFault();
    return;
  }
  table::nextSeating() = {hostNickName, guestNickName};
  engine::Engine::instance().loadScene(table::kTableSceneNumber);
}
