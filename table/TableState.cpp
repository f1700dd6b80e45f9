// The class-level table state and its report for the automation driver.
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/Ads.h"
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

namespace {
template <class T, std::size_t N>
void writeArray(engine::JsonWriter& out, const char* key, const std::array<T, N>& a) {
  out.key(key).beginArray();
  for (const auto& v : a) out.value(v);
  out.endArray();
}
}  // namespace

void PassPlay::writeState(engine::JsonWriter& out) const {
  out.beginObject();
  out.field("currentStep", currentStep);
  out.field("actionMethod", actionMethod);
  out.field("lastCurrentStep", lastCurrentStep);
  out.field("readyForUpdate", readyForUpdate);
  out.field("controllingPlayer", controllingPlayer);
  out.field("startingPlayer", startingPlayer);
  out.field("player1Name", player1Name);
  out.field("player2Name", player2Name);
  out.field("player1Score", player1Score);
  out.field("player2Score", player2Score);
  out.field("isComputer", isComputer);
  out.field("isComputerEasy", isComputerEasy);
  out.field("isComputerMedium", isComputerMedium);
  out.field("isComputerHard", isComputerHard);
  out.field("totalCardsInDeck", totalCardsInDeck);
  out.field("lastCardDrawnFromStack", lastCardDrawnFromStack);
  out.field("currentCardInActiveSlot", currentCardInActiveSlot);
  out.field("currentCardInDiscardStack", currentCardInDiscardStack);
  out.field("chosenCard", chosenCard);
  out.field("readyForCardClick", readyForCardClick);
  out.field("numberOfCardsPlayed", numberOfCardsPlayed);
  writeArray(out, "myDeck", myDeck);
  writeArray(out, "myDeckStatus", myDeckStatus);
  writeArray(out, "CardFaceUp", CardFaceUp);
  writeArray(out, "HostCard", HostCard);
  writeArray(out, "ClientCard", ClientCard);
  writeArray(out, "HostFaceUp", HostFaceUp);
  writeArray(out, "ClientFaceUp", ClientFaceUp);
  writeArray(out, "HostCardFaceValue", HostCardFaceValue);
  writeArray(out, "ClientCardFaceValue", ClientCardFaceValue);
  out.field("selectedWildCard", selectedWildCard);
  out.field("selectedBackColor", selectedBackColor);
  out.field("selectedFieldColor", selectedFieldColor);
  out.field("speedSelection", speedSelection);
  out.field("speedMultiplier", speedMultiplier);
  out.field("baseSpeed", baseSpeed);
  out.field("cardsInMotion", static_cast<int>(cardsInMotion));
  out.field("currentHBA", currentHBA);
  out.field("thresholdHBA", thresholdHBA);
  out.field("timeScale", engine::Time::timeScale());
  out.endObject();
}
