// The table's start-up and its frame driver: once per frame the current step's
// handler is called. A gated handler works once per opening of the step gate
// `actionMethod`; the driver closes the gate before it calls one.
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
  Trace();
  freePlay = false;
  baseSpeed = 5;
  if (MessageText != nullptr)
    MessageTextCG = MessageText->object().getComponentInChildren<engine::FadeGroup>();
  SetMode(platform::prefs().getString("LocalPlayType") != "PassAndPlay");
  Initialize();
  startSequence(DisplayMessages());
}

void PassPlay::SetMode(bool againstComputer) {
  table::TableState& t = state();
  t.isComputer = againstComputer;
  if (!againstComputer) t.computerLevel.reset();
  if (HostTypeText != nullptr)
    HostTypeText->setText(againstComputer ? "Human Player" : "Host Player");
  if (GuestTypeText != nullptr)
    GuestTypeText->setText(againstComputer ? "Computer" : "Guest Player");
}

namespace {
using Handler = void (PassPlay::*)();
struct ServedStep {
  table::Step step;
  Handler handler;  // named after its step
  bool gated;       // works only while the gate is open, and closes it
};
using enum table::Step;
// The served steps; a step without a row (a waiting step) does nothing here.
constexpr ServedStep kServedSteps[] = {
    {ReadyToStartGame, &PassPlay::Step01ReadyToStartGame, true},
    {PrepareToDeal, &PassPlay::Step03PrepareToDeal, true},
    {ShuffleTheCards, &PassPlay::Step04ShuffleTheCards, true},
    {Dealing, &PassPlay::Step06Dealing, true},
    {GetReadyToPlay, &PassPlay::Step07GetReadyToPlay, true},
    {ComputerDrawACard, &PassPlay::Step08ComputerDrawACard, true},
    // Not gated: it renames its own step at once.
    {MoveDrawToActive, &PassPlay::Step09MoveDrawToActive, false},
    {RaiseActiveCard, &PassPlay::Step10RaiseActiveCard, true},
    {MoveDiscardToActive, &PassPlay::Step11MoveDiscardToActive, true},
    {ComputerPlayOrDiscardACard, &PassPlay::Step12ComputerPlayOrDiscardACard, true},
    {MoveActiveToDiscard, &PassPlay::Step13MoveActiveToDiscard, true},
    {PlaceActiveInSlot, &PassPlay::Step14PlaceActiveInSlot, true},
    {ReorderCards, &PassPlay::Step15ReorderCards, true},
    {CheckForHandWinner, &PassPlay::Step16CheckForHandWinner, true},
    {CheckForGameWinner, &PassPlay::Step17CheckForGameWinner, true},
    {ReadyToSwitchPlayersMidHand, &PassPlay::Step20ReadyToSwitchPlayersMidHand, true},
    {ReadyToSwitchPlayersMidGame, &PassPlay::Step21ReadyToSwitchPlayersMidGame, true},
    {LeaveTheRoom, &PassPlay::Step98LeaveTheRoom, true},
    {LeaveTheGame, &PassPlay::Step99LeaveTheGame, true},
};
}  // namespace

void PassPlay::update() {
  if (!readyForUpdate) return;
  table::TableState& t = state();

  if (numberOfCardsPlayed != shownCardsPlayed_ && DebugText != nullptr) {
    shownCardsPlayed_ = numberOfCardsPlayed;
    DebugText->setText("Number Of Cards Played: " + std::to_string(numberOfCardsPlayed));
  }

  if (t.currentStep != lastCurrentStep) {
    lastCurrentStep = t.currentStep;
    // The action button and the Space key name these two without opening the gate.
    if (t.currentStep == PrepareToDeal || t.currentStep == MoveActiveToDiscard)
      t.actionMethod = true;
  }

  for (const auto& served : kServedSteps) {
    if (t.currentStep != served.step) continue;
    if (served.gated) {
      if (!t.actionMethod) return;
      t.actionMethod = false;
    }
    Debug("PassPlay-" + std::string(table::StepName(served.step)));
    (this->*served.handler)();
    return;
  }

  // The computer takes over player 2's waiting steps (and player 1's in the simulator).
  if (!ComputerControls()) return;
  if (t.currentStep == StartGame) {
    t.currentStep = PrepareToDeal;
  } else if (t.currentStep == DrawACard) {
    t.Go(ComputerDrawACard, true);
  } else if (t.currentStep == PlayOrDiscardACard) {
    t.Go(ComputerPlayOrDiscardACard, true);
  }
}

void PassPlay::Trace(const char* operation) { Debug(std::string("PassPlay-") + operation); }
