// The table's start-up and its frame driver: once per frame the current step's
// handler is called; the step gate `actionMethod` lets a gated handler work once.
#include <string_view>

#include "engine/Object.h"
#include "engine/Widgets.h"
#include "platform/PreferenceStore.h"
#include "table/PassPlay.h"

void PassPlay::awake() {
  for (int k = 1; k <= 52; ++k)
    if (CardObjects[k] != nullptr) CardObjects[k]->setActive(false);
}

void PassPlay::start() {
  Debug("PassPlay-Start");
  freePlay = false;
  baseSpeed = 5;
  if (MessageText != nullptr)
    MessageTextCG = MessageText->object().getComponentInChildren<engine::FadeGroup>();

  SetMode(platform::prefs().getString("LocalPlayType") != "PassAndPlay");
  Initialize();
  startSequence(DisplayMessages());
}

void PassPlay::SetMode(bool againstComputer) {
  isComputer = againstComputer;
  if (!againstComputer) {
    isComputerEasy = false;
    isComputerMedium = false;
    isComputerHard = false;
  }
  if (HostTypeText != nullptr) HostTypeText->setText(againstComputer ? "Human Player" : "Host Player");
  if (GuestTypeText != nullptr) GuestTypeText->setText(againstComputer ? "Computer" : "Guest Player");
}

namespace {
using Handler = void (PassPlay::*)();
struct ServedStep {
  std::string_view name;
  Handler handler;
};
// The served steps; a name without a row (a waiting step) does nothing here.
const ServedStep kServedSteps[] = {
    {"Step01ReadyToStartGame", &PassPlay::Step01ReadyToStartGame},
    {"Step03PrepareToDeal", &PassPlay::Step03PrepareToDeal},
    {"Step04ShuffleTheCards", &PassPlay::Step04ShuffleTheCards},
    {"Step06Dealing", &PassPlay::Step06Dealing},
    {"Step07GetReadyToPlay", &PassPlay::Step07GetReadyToPlay},
    {"Step08ComputerDrawACard", &PassPlay::Step08ComputerDrawACard},
    {"Step09MoveDrawToActive", &PassPlay::Step09MoveDrawToActive},
    {"Step10RaiseActiveCard", &PassPlay::Step10RaiseActiveCard},
    {"Step11MoveDiscardToActive", &PassPlay::Step11MoveDiscardToActive},
    {"Step12ComputerPlayOrDiscardACard", &PassPlay::Step12ComputerPlayOrDiscardACard},
    {"Step13MoveActiveToDiscard", &PassPlay::Step13MoveActiveToDiscard},
    {"Step14PlaceActiveInSlot", &PassPlay::Step14PlaceActiveInSlot},
    {"Step15ReorderCards", &PassPlay::Step15ReorderCards},
    {"Step16CheckForHandWinner", &PassPlay::Step16CheckForHandWinner},
    {"Step17CheckForGameWinner", &PassPlay::Step17CheckForGameWinner},
    {"Step20ReadyToSwitchPlayersMidHand", &PassPlay::Step20ReadyToSwitchPlayersMidHand},
    {"Step21ReadyToSwitchPlayersMidGame", &PassPlay::Step21ReadyToSwitchPlayersMidGame},
    {"Step98LeaveTheRoom", &PassPlay::Step98LeaveTheRoom},
    {"Step99LeaveTheGame", &PassPlay::Step99LeaveTheGame},
};
}  // namespace

void PassPlay::update() {
  if (!readyForUpdate) return;

  if (numberOfCardsPlayed != shownCardsPlayed_ && DebugText != nullptr) {
    shownCardsPlayed_ = numberOfCardsPlayed;
    DebugText->setText("Number Of Cards Played: " + std::to_string(numberOfCardsPlayed));
  }

  if (!lastCurrentStepSet || currentStep != lastCurrentStep) {
    lastCurrentStep = currentStep;
    lastCurrentStepSet = true;
    // The action button and the Space key name these two without opening the gate.
    if (currentStep == "Step03PrepareToDeal" || currentStep == "Step13MoveActiveToDiscard")
      actionMethod = true;
  }

  for (const auto& step : kServedSteps) {
    if (currentStep == step.name) {
      (this->*step.handler)();
      return;
    }
  }

  const bool computerControls = ComputerControls();
  if (currentStep == "Step02StartGame") {
    if (computerControls) currentStep = "Step03PrepareToDeal";
  } else if (currentStep == "Step08DrawACard") {
    if (computerControls) {
      currentStep = "Step08ComputerDrawACard";
      actionMethod = true;
    }
  } else if (currentStep == "Step12PlayOrDiscardACard") {
    if (computerControls) {
      currentStep = "Step12ComputerPlayOrDiscardACard";
      actionMethod = true;
    }
  }
}
