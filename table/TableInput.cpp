#include "table/TableInput.h"

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "table/PassPlay.h"
#include "table/TableScene.h"
#include "table/board/CardShake.h"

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
// The table of the card's scene.
PassPlay* TableOf(const engine::Component& c) {
  engine::Scene* scene = c.object().scene();
  return scene != nullptr ? dynamic_cast<PassPlay*>(scene->controller()) : nullptr;
}
CardShake* ShakeOf(const PassPlay& table) { return table.object().getComponent<CardShake>(); }
// The active card goes back to its place before a move starts from there.
void Settle(const PassPlay& table) {
  if (CardShake* shake = ShakeOf(table)) shake->Settle();
}
}  // namespace

void CardMgr::onPointerClick() {
  PassPlay* table = TableOf(*this);
  if (sceneName != table::kTableSceneName || table == nullptr) return;
  table::TableState& t = table->state();
  // While the computer plays the controlling side, no person may move for it.
  if (!t.readyForCardClick || table->ComputerControls()) return;
  const int touched = DeckPositionFromName(object().name());

  using table::Step;
  if (t.currentStep == Step::DrawACard) {
    cardClickedOn = touched;
    nextCardInDeck = t.lastCardDrawnFromStack + 1;
    if (cardClickedOn == t.currentCardInDiscardStack) t.Go(Step::MoveDiscardToActive, true);
    if (cardClickedOn == nextCardInDeck) {
      t.readyForCardClick = false;
      t.currentStep = Step::MoveDrawToActive;
    }
  }
  if (t.currentStep == Step::PlayOrDiscardACard) {
    // The placement step refuses a card the active one does not fit; the shake
    // shows it at once, while the rules take their course.
    if (CardShake* shake = ShakeOf(*table)) {
      if (table->FittingSlot(touched) == 0)
        shake->Shake(t.currentCardInActiveSlot);
      else
        shake->Settle();
    }
    t.chosenCard = touched;
    t.readyForCardClick = false;
    t.Go(Step::PlaceActiveInSlot, true);
  }
}

void CardMgr::update() {
  if (!engine::Input::keyDown(engine::Key::Space)) return;
  PassPlay* table = TableOf(*this);
  // While the leave dialog asks, the keys wait for its answer (the game itself goes
  // on, and its panel covers the cards that clicks could reach).
  if (table == nullptr || table->ComputerControls() || table::LeaveDialogOpen(*table)) return;
  table::TableState& t = table->state();
  using table::Step;
  if (t.currentStep == Step::DrawACard) {
    t.readyForCardClick = false;
    t.currentStep = Step::MoveDrawToActive;
  }
  if (t.currentStep == Step::PlayOrDiscardACard) {
    Settle(*table);
    t.currentStep = Step::MoveActiveToDiscard;
  }
}

void ActionPassPlayButton::ClickActionButton() {
  PassPlay* table = TableOf(*this);
  if (table == nullptr || table->ComputerControls()) return;
  table::TableState& t = table->state();
  using table::Step;
  if (t.currentStep == Step::StartGame) t.currentStep = Step::PrepareToDeal;
  if (t.currentStep == Step::PlayOrDiscardACard) {
    Settle(*table);
    t.currentStep = Step::MoveActiveToDiscard;
  }
}
