#include "table/TableInput.h"

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "table/PassPlay.h"
#include "table/TableScene.h"

int CardMgr::DeckPositionFromName(const std::string& name) {
  if (name.size() < 6) return 0;
  const char a = name[4], b = name[5];
  if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
  return (a - '0') * 10 + (b - '0');
}

void CardMgr::awake() {
  currentScene = object().scene();
  sceneName = currentScene != nullptr ? currentScene->name() : std::string();
  if (sceneName == table::kTableSceneName) {
    if (engine::Object* o = currentScene->findObject("StatusText"))
      StatusText = o->getComponent<engine::Text>();
  }
}

bool table::LeaveDialogOpen(const PassPlay& table) {
  return table.LeaveGameScreen != nullptr && table.LeaveGameScreen->visible();
}

namespace {
// While the computer plays the controlling side, no person may move for it.
bool ComputerIsPlaying() {
  auto* table = PassPlay::LiveTable();
  return table != nullptr ? table->ComputerControls()
                          : PassPlay::isComputer && PassPlay::controllingPlayer == 2;
}

// While the leave dialog asks, the keys wait for its answer (the game itself goes
// on, and its panel covers the cards that clicks could reach).
bool DialogOpen() {
  auto* table = PassPlay::LiveTable();
  return table != nullptr && table::LeaveDialogOpen(*table);
}
}  // namespace

void CardMgr::onPointerClick() {
  if (sceneName != table::kTableSceneName || !PassPlay::readyForCardClick) return;
  if (ComputerIsPlaying()) return;
  const int touched = DeckPositionFromName(object().name());

  if (PassPlay::currentStep == "Step08DrawACard") {
    cardClickedOn = touched;
    nextCardInDeck = PassPlay::lastCardDrawnFromStack + 1;
    if (cardClickedOn == PassPlay::currentCardInDiscardStack) {
      PassPlay::actionMethod = true;
      PassPlay::currentStep = "Step11MoveDiscardToActive";
    }
    if (cardClickedOn == nextCardInDeck) {
      PassPlay::readyForCardClick = false;
      PassPlay::currentStep = "Step09MoveDrawToActive";
    }
  }
  if (PassPlay::currentStep == "Step12PlayOrDiscardACard") {
    PassPlay::chosenCard = touched;
    PassPlay::readyForCardClick = false;
    PassPlay::actionMethod = true;
    PassPlay::currentStep = "Step14PlaceActiveInSlot";
  }
}

void CardMgr::update() {
  if (!engine::Input::keyDown(engine::Key::Space)) return;
  if (ComputerIsPlaying() || DialogOpen()) return;
  if (PassPlay::currentStep == "Step08DrawACard") {
    PassPlay::readyForCardClick = false;
    PassPlay::currentStep = "Step09MoveDrawToActive";
  }
  if (PassPlay::currentStep == "Step12PlayOrDiscardACard")
    PassPlay::currentStep = "Step13MoveActiveToDiscard";
}

void ActionPassPlayButton::ClickActionButton() {
  if (ComputerIsPlaying()) return;
  if (PassPlay::currentStep == "Step02StartGame") PassPlay::currentStep = "Step03PrepareToDeal";
  if (PassPlay::currentStep == "Step12PlayOrDiscardACard")
    PassPlay::currentStep = "Step13MoveActiveToDiscard";
}
