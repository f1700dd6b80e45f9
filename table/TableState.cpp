// The class-level table state and its report for the automation driver.
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/Ads.h"
#include "scores/ScoreStore.h"
#include "table/PassPlay.h"

std::array<int, PassPlay::kDeckSize> PassPlay::myDeck{};
std::array<std::string, PassPlay::kDeckSize> PassPlay::myDeckStatus;
std::array<bool, PassPlay::kDeckSize> PassPlay::CardFaceUp{};
std::array<int, PassPlay::kSlots> PassPlay::HostCard{}, PassPlay::ClientCard{};
std::array<bool, PassPlay::kSlots> PassPlay::HostFaceUp{}, PassPlay::ClientFaceUp{};
std::array<int, PassPlay::kSlots> PassPlay::HostCardFaceValue{}, PassPlay::ClientCardFaceValue{};
std::array<int, PassPlay::kSlots> PassPlay::newHostCard{}, PassPlay::newClientCard{};
std::array<int, PassPlay::kSlots> PassPlay::newHostCardFaceValue{},
    PassPlay::newClientCardFaceValue{};
std::array<bool, PassPlay::kDeckSize> PassPlay::newCardFaceUp{};

int PassPlay::lastCardDrawnFromStack = 0;
int PassPlay::currentCardInActiveSlot = 0;
int PassPlay::currentCardInDiscardStack = 0;
int PassPlay::chosenCard = 0;
int PassPlay::controllingPlayer = 1;
int PassPlay::startingPlayer = 1;
bool PassPlay::readyForCardClick = false;
int PassPlay::priorLastCardDrawnFromStack = 0;
int PassPlay::priorCurrentCardInDiscardStack = 0;
int PassPlay::priorCurrentCardInActiveSlot = 0;
int PassPlay::playerNumber = 0;

bool PassPlay::isComputer = false;
bool PassPlay::isComputerEasy = false;
bool PassPlay::isComputerMedium = false;
bool PassPlay::isComputerHard = false;
std::string PassPlay::currentStep;
bool PassPlay::actionMethod = false;

PassPlay* PassPlay::LiveTable() {
  engine::Engine* engine = engine::Engine::instanceOrNull();
  engine::Scene* scene = engine != nullptr ? engine->activeScene() : nullptr;
  return scene != nullptr ? dynamic_cast<PassPlay*>(scene->controller()) : nullptr;
}

PassPlay::PassPlay() = default;
PassPlay::~PassPlay() = default;

void PassPlay::writeState(engine::Json& out) const {
  out["currentStep"] = currentStep;
  out["actionMethod"] = actionMethod;
  out["lastCurrentStep"] = lastCurrentStep;
  out["readyForUpdate"] = readyForUpdate;
  out["controllingPlayer"] = controllingPlayer;
  out["startingPlayer"] = startingPlayer;
  out["player1Name"] = player1Name;
  out["player2Name"] = player2Name;
  out["player1Score"] = player1Score;
  out["player2Score"] = player2Score;
  out["isComputer"] = isComputer;
  out["isComputerEasy"] = isComputerEasy;
  out["isComputerMedium"] = isComputerMedium;
  out["isComputerHard"] = isComputerHard;
  out["totalCardsInDeck"] = totalCardsInDeck;
  out["lastCardDrawnFromStack"] = lastCardDrawnFromStack;
  out["currentCardInActiveSlot"] = currentCardInActiveSlot;
  out["currentCardInDiscardStack"] = currentCardInDiscardStack;
  out["chosenCard"] = chosenCard;
  out["readyForCardClick"] = readyForCardClick;
  out["numberOfCardsPlayed"] = numberOfCardsPlayed;
  out["myDeck"] = myDeck;
  out["myDeckStatus"] = myDeckStatus;
  out["CardFaceUp"] = CardFaceUp;
  out["HostCard"] = HostCard;
  out["ClientCard"] = ClientCard;
  out["HostFaceUp"] = HostFaceUp;
  out["ClientFaceUp"] = ClientFaceUp;
  out["HostCardFaceValue"] = HostCardFaceValue;
  out["ClientCardFaceValue"] = ClientCardFaceValue;
  out["selectedWildCard"] = selectedWildCard;
  out["selectedBackColor"] = selectedBackColor;
  out["selectedFieldColor"] = selectedFieldColor;
  out["speedSelection"] = speedSelection;
  out["speedMultiplier"] = speedMultiplier;
  out["baseSpeed"] = baseSpeed;
  out["cardsInMotion"] = static_cast<int>(cardsInMotion);
  out["currentHBA"] = currentHBA;
  out["thresholdHBA"] = thresholdHBA;
  out["timeScale"] = engine::Time::timeScale();
  // The line on screen while a save has failed ("" while everything is saved).
  out["unsavedLine"] = Utilities::UnsavedLine();
}
