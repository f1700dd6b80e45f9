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

  if (platform::prefs().getString("LocalPlayType") == "PassAndPlay") {
    isComputer = false;
    isComputerEasy = false;
    isComputerMedium = false;
    isComputerHard = false;
    if (HostTypeText != nullptr) HostTypeText->setText("Host Player");
    if (GuestTypeText != nullptr) GuestTypeText->setText("Guest Player");
  } else {
    isComputer = true;
    if (HostTypeText != nullptr) HostTypeText->setText("Human Player");
    if (GuestTypeText != nullptr) GuestTypeText->setText("Computer");
  }

  Initialize();
  startSequence(DisplayMessages());
}

namespace {
using Handler = void (PassPlay::*)();
struct ServedStep {
  std::string_view name;
  Handler handler;
};
// Steps whose handlers exist so far; a name without a row does nothing.
const ServedStep kServedSteps[] = {
    {"Step01ReadyToStartGame", &PassPlay::Step01ReadyToStartGame},
    {"Step03PrepareToDeal", &PassPlay::Step03PrepareToDeal},
    {"Step04ShuffleTheCards", &PassPlay::Step04ShuffleTheCards},
    {"Step06Dealing", &PassPlay::Step06Dealing},
    {"Step07GetReadyToPlay", &PassPlay::Step07GetReadyToPlay},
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

  const bool computerControls = isComputer && controllingPlayer == 2;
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
