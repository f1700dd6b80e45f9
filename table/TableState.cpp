// The table of the active scene, and the table state as the automation driver reports it.
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/Ads.h"
#include "scores/ScoreStore.h"
#include "table/PassPlay.h"

// Each link may be missing: no engine, no active scene, or a scene whose controller is not a
// PassPlay. The result is then null, so callers must test it.
PassPlay* PassPlay::LiveTable() {
  engine::Engine* engine = engine::Engine::instanceOrNull();
  engine::Scene* scene = engine != nullptr ? engine->activeScene() : nullptr;
  return scene != nullptr ? dynamic_cast<PassPlay*>(scene->controller()) : nullptr;
}

PassPlay::PassPlay() = default;
PassPlay::~PassPlay() = default;

// Gathers one snapshot from three sources: the shared table state, the controller's own members
// and the engine's clock. It changes nothing in the state it reports.
void PassPlay::writeState(engine::Json& out) const {
  const table::TableState& t = state();
  const table::Side& p1 = t.side(1);
  const table::Side& p2 = t.side(2);
  // The deck's three columns by position, and the sides' rows by slot.
  std::array<int, kDeckSize> cards{};
  std::array<std::string, kDeckSize> statuses;
  std::array<bool, kDeckSize> faceUp{};
  // Starts at the unused index 0 so that an index in the reported arrays equals the deck position.
  for (int k = 0; k < kDeckSize; ++k) {
    cards[k] = t.deck[k].card;
    statuses[k] = table::StatusText(t.deck[k].place);
    faceUp[k] = t.deck[k].faceUp;
  }
  out["currentStep"] = std::string(table::StepName(t.currentStep));
  out["actionMethod"] = t.actionMethod;
  // An unset last step is reported just like Step::None.
  out["lastCurrentStep"] = std::string(table::StepName(lastCurrentStep.value_or(Step::None)));
  out["readyForUpdate"] = readyForUpdate;
  out["controllingPlayer"] = t.controllingPlayer;
  out["startingPlayer"] = t.startingPlayer;
  out["player1Name"] = p1.name;
  out["player2Name"] = p2.name;
  out["player1Score"] = p1.score;
  out["player2Score"] = p2.score;
  out["isComputer"] = t.isComputer;
  // An empty optional equals no level, so all three flags are false until a level is set; after
  // that exactly one is true.
  out["isComputerEasy"] = t.computerLevel == ComputerLevel::Easy;
  out["isComputerMedium"] = t.computerLevel == ComputerLevel::Medium;
  out["isComputerHard"] = t.computerLevel == ComputerLevel::Hard;
  out["totalCardsInDeck"] = totalCardsInDeck;
  out["lastCardDrawnFromStack"] = t.lastCardDrawnFromStack;
  out["currentCardInActiveSlot"] = t.currentCardInActiveSlot;
  out["currentCardInDiscardStack"] = t.currentCardInDiscardStack;
  out["chosenCard"] = t.chosenCard;
  out["readyForCardClick"] = t.readyForCardClick;
  out["numberOfCardsPlayed"] = numberOfCardsPlayed;
  out["myDeck"] = cards;
  out["myDeckStatus"] = statuses;
  out["CardFaceUp"] = faceUp;
  // These rows hold deck positions, not card numbers: if HostCard[3] is 17, the card in player 1's
  // slot 3 is myDeck[17].
  out["HostCard"] = p1.card;
  out["ClientCard"] = p2.card;
  out["HostFaceUp"] = p1.faceUp;
  out["ClientFaceUp"] = p2.faceUp;
  out["HostCardFaceValue"] = p1.faceValue;
  out["ClientCardFaceValue"] = p2.faceValue;
  out["selectedWildCard"] = selectedWildCard;
  out["selectedBackColor"] = selectedBackColor;
  out["selectedFieldColor"] = selectedFieldColor;
  out["speedSelection"] = speedSelection;
  out["speedMultiplier"] = speedMultiplier;
  out["baseSpeed"] = baseSpeed;
  // Counts the dealing flights still under way, kept by Step06MoveCards.
  out["cardsInMotion"] = static_cast<int>(cardsInMotion);
  out["currentHBA"] = currentHBA;
  out["thresholdHBA"] = thresholdHBA;
  // Read from the engine, so it shows 1 during the won game's fireworks, whatever speedMultiplier
  // holds.
  out["timeScale"] = engine::Time::timeScale();
  // The line on screen while a save has failed ("" while everything is saved).
  out["unsavedLine"] = Utilities::UnsavedLine();
}
