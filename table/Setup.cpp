// Setting up a game (new or resumed) and the steps that begin every hand and turn.
#include <cstdio>
#include <string>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Widgets.h"
#include "platform/Ads.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "scores/DataFiles.h"
#include "scores/ScoreStore.h"
#include "table/PassPlay.h"
#include "table/Seating.h"

namespace {

// Card backs and table cloths number their colours in different orders.
int BackColorIndex(const std::string& name) {
  if (name == "Blue") return 1;
  if (name == "Gray") return 2;
  if (name == "Green") return 3;
  if (name == "Purple") return 4;
  if (name == "Red") return 5;
  return 0;
}

int FieldColorIndex(const std::string& name) {
  if (name == "Blue") return 1;
  if (name == "Green") return 2;
  if (name == "Purple") return 3;
  if (name == "Red") return 4;
  if (name == "Gray") return 5;
  return 0;
}

// The level of a saved opponent's name ("Hard Computer" is "Hard"); empty for a guest.
std::string SavedDifficulty(const std::string& player2Name) {
  for (const char* level : {"Easy", "Medium", "Hard"})
    if (player2Name == std::string(level) + " Computer") return level;
  return "";
}

int WildCardValue(const std::string& name) {
  if (name == "Jack") return 11;
  if (name == "Queen") return 12;
  if (name == "King") return 13;
  return 0;
}

constexpr float kSpeedMultipliers[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                       1.5f, 2.0f, 3.0f, 4.0f, 5.0f};

void SetText(engine::Text* t, const std::string& s) {
  if (t != nullptr) t->setText(s);
}

void SetImage(engine::Image* image, engine::SpriteId sprite) {
  if (image != nullptr) image->setSprite(sprite);
}

}  // namespace

void PassPlay::Initialize() {
  Debug("PassPlay-Initialize");
  auto& prefs = platform::prefs();
  // The computer's level as the settings name it ("Hard"); a resumed game's comes
  // from its save.
  std::string difficulty = prefs.getString("ComputerDifficulty");

  // 1.
  readyForUpdate = false;
  for (auto* fw : {Fireworks1, Fireworks2, Fireworks3, Fireworks4})
    if (fw != nullptr) fw->stop();

  // 2. and 3. A save may come from a foreign or damaged record; one that cannot be
  // resumed (hand counts outside 0 to 9, a missing or blank name) is set aside and a
  // new game begins.
  const bool resume =
      Utilities::GetMidGameFlag() == "Y" && !Utilities::SetAsideUnusableMidGame();
  if (resume) {
    appID = platform::AdSettings::bannerAppId();
    platform::bannerAds().initialize(appID);
    RequestBanner();
    player1Name = Utilities::GetMidGameHost();
    player2Name = Utilities::GetMidGameOpponent();
    player1Score = Utilities::GetMidGameHostScore();
    player2Score = Utilities::GetMidGameOpponentScore();
    SetText(PlayerName, player1Name);
    // The saved opponent decides how the game goes on, whatever has been chosen in
    // the launcher since: its computer level, or pass and play for a guest's name.
    difficulty = SavedDifficulty(player2Name);
    SetMode(!difficulty.empty());
    SetText(OpponentName, difficulty.empty() ? player2Name : "* " + difficulty);
  } else {
    SetText(PlayerName, prefs.getString("PlayerName"));
    if (isComputer) {
      SetText(OpponentName, "* " + prefs.getString("ComputerDifficulty"));
      player1Name = table::nextSeating().player1;
      player2Name = difficulty + " Computer";
    } else {
      SetText(OpponentName, prefs.getString("GuestName"));
      player1Name = table::nextSeating().player1;
      player2Name = table::nextSeating().player2;
    }
    player1Score = 0;
    player2Score = 0;
  }

  // 4.
  auto& video = platform::videoAds();
  if (video.isSupported()) video.initialize(platform::AdSettings::videoGameId(), false);

  // 5.
  controllingPlayer = 1;
  startingPlayer = 1;
  totalCardsInDeck = 52;
  inReshuffleMode = false;
  currentHBA = Utilities::GetHBA();
  thresholdHBA = 3;

  // 6.
  ObjectVisible(LeaveGameScreen, false);
  ObjectVisible(ExitingTheGameScreen, false);
  ObjectVisible(WinHandScreen, false);
  ObjectVisible(WinGameScreen, false);
  HostBoxGC = HostBox != nullptr ? HostBox->getComponentInChildren<engine::FadeGroup>() : nullptr;
  GuestBoxGC =
      GuestBox != nullptr ? GuestBox->getComponentInChildren<engine::FadeGroup>() : nullptr;
  for (int s = 1; s <= 10; ++s) {
    for (auto* slot : {GuestSlots[s], HostSlots[s]}) {
      if (slot == nullptr) continue;
      slot->setLocalPosition({0, 0, 0});
      slot->setActive(false);
    }
  }

  // 7. A stored text outside the lists leaves the field as it was.
  if (int v = BackColorIndex(prefs.getString("BackgroundColor", "Blue")); v != 0)
    selectedBackColor = v;
  if (int v = WildCardValue(prefs.getString("WildCard", "Jack")); v != 0) selectedWildCard = v;
  if (int v = FieldColorIndex(prefs.getString("FieldColor", "Green")); v != 0)
    selectedFieldColor = v;
  SetImage(GameFieldImage, FieldImages[selectedFieldColor]);
  if (const int w = selectedWildCard; w >= 1 && w <= 13) {
    SetImage(WildCard4, CardImages[w]);
    SetImage(WildCard3, CardImages[w + 13]);
    SetImage(WildCard2, CardImages[w + 26]);
    SetImage(WildCard1, CardImages[w + 39]);
  }

  // 8.
  if (isComputer) {
    if (difficulty == "Easy") {
      SetText(ComputerPlayText, "* Plays Wild Cards: No\nPlays Cards/Turn: 2");
      isComputerEasy = true;
      isComputerMedium = false;
      isComputerHard = false;
    } else if (difficulty == "Medium") {
      SetText(ComputerPlayText, "* Plays Wild Cards: No\nPlays Cards/Turn: Unlimited");
      isComputerEasy = false;
      isComputerMedium = true;
      isComputerHard = false;
    } else if (difficulty == "Hard") {
      SetText(ComputerPlayText, "* Plays Wild Cards: Yes\nPlays Cards/Turn: Unlimited");
      isComputerEasy = false;
      isComputerMedium = false;
      isComputerHard = true;
    }
  }

  // 9. A stored value outside the settings' range plays at the normal speed: a
  // multiplier of 0 would stop every board sequence.
  if (prefs.hasKey("SpeedFactor")) {
    speedSelection = prefs.getInt("SpeedFactor");
    speedMultiplier = (speedSelection >= -5 && speedSelection <= 5)
                          ? kSpeedMultipliers[speedSelection + 5]
                          : 1.0f;
  } else {
    speedSelection = 0;
    speedMultiplier = 1;
  }
  engine::Time::setTimeScale(baseSpeed * speedMultiplier);

  // 10. The arrays start afresh on every visit.
  myDeck.fill(0);
  myDeckStatus.fill(std::string());
  newDeck.fill(0);
  newDeckStatus.fill(std::string());
  HostCard.fill(0);
  ClientCard.fill(0);
  HostCardFaceValue.fill(0);
  ClientCardFaceValue.fill(0);
  HostFaceUp.fill(false);
  ClientFaceUp.fill(false);
  newHostCard.fill(0);
  newClientCard.fill(0);
  newHostCardFaceValue.fill(0);
  newClientCardFaceValue.fill(0);
  CardFaceUp.fill(false);
  newCardFaceUp.fill(false);
  for (auto* table :
       {&PlayerLargeX,    &PlayerLargeY,   &PlayerSmallX,   &PlayerSmallY,      &OpponentLargeX,
        &OpponentLargeY,  &OpponentSmallX, &OpponentSmallY, &FromPlayerX,       &FromPlayerY,
        &FromPlayerScale, &FromOpponentX,  &FromOpponentY,  &FromOpponentScale, &ToPlayerX,
        &ToPlayerY,       &ToPlayerScale,  &ToOpponentX,    &ToOpponentY,       &ToOpponentScale})
    table->fill(0);
  for (int k = 1; k <= 52; ++k) {
    CardGC[k] =
        CardObjects[k] != nullptr ? CardObjects[k]->getComponent<engine::FadeGroup>() : nullptr;
    CardFaceUp[k] = false;
  }

  // 11.
  ObjectVisible(ActionButtonObject, false);

  // 12. A test file that starts a game near its end.
  if (Utilities::CheckFile("hand8.txt")) {
    if (player1Score <= 7) player1Score = 8;
    if (player2Score <= 7) player2Score = 8;
  }

  // 13.
  SetText(PlayerScore, std::to_string(player1Score));
  SetText(OpponentScore, std::to_string(player2Score));

  // 14.
  FillSlotLayoutTables();

  // 15.
  priorLastCardDrawnFromStack = -1;
  priorCurrentCardInDiscardStack = -1;
  priorCurrentCardInActiveSlot = -1;
  cardsDiscarded = 0;

  // 16.
  readyForUpdate = true;
  actionMethod = true;
  currentStep = "Step01ReadyToStartGame";
}

void PassPlay::Step01ReadyToStartGame() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step01ReadyToStartGame");

  SetText(PlayerScore, std::to_string(player1Score));
  SetText(OpponentScore, std::to_string(player2Score));
  SetText(StatusText, "Setting Up For A Game");
  totalCardsInDeck = 52;
  cardsDiscarded = 0;
  ObjectVisible(WinHandScreen, false);
  ObjectVisible(WinGameScreen, false);
  ObjectVisible(LeaveGameScreen, false);
  ObjectVisible(ErrorScreen, false);
  Step01ClientReadyToStartGame(currentStep, controllingPlayer);
}

void PassPlay::Step01ClientReadyToStartGame(const std::string& xmitCurrentStep,
                                            int controllingPlayer) {
  Debug("PassPlay-Step01ClientReadyToStartGame");
  currentStep = xmitCurrentStep;
  totalCardsInDeck = 52;
  for (int k = 1; k <= 52; ++k) {
    ObjectVisible(CardObjects[k], false);
    if (CardObjects[k] != nullptr) CardObjects[k]->setLocalScale(1.0f);
    SetText(CardLabels[k], "");
  }
  for (int s = 1; s <= 10; ++s) {
    HostCardFaceValue[s] = 0;
    ClientCardFaceValue[s] = 0;
  }
  const bool hostControls = controllingPlayer == 1;
  if (HostBoxGC != nullptr) HostBoxGC->setAlpha(hostControls ? 1.0f : 0.5f);
  if (GuestBoxGC != nullptr) GuestBoxGC->setAlpha(hostControls ? 0.5f : 1.0f);
  SetImage(DiscardImage, blankCardImage);
  SetImage(ActiveImage, blankCardImage);
  SetImage(DrawImage, blankCardImage);
  ObjectVisible(ActionButtonObject, true);
  if (ActionButton != nullptr) ActionButton->setInteractable(true);
  SetText(ActionButtonText, "Start Game");
  actionMethod = true;
  currentStep = "Step02StartGame";
}

void PassPlay::Step03PrepareToDeal() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step03PrepareToDeal");
  SetText(StatusText, "Preparing To Deal The Cards");
  ObjectVisible(ActionButtonObject, false);
  currentStep = "Step03PrepareToDealChecking";
  startSequence(Step03PerformDealCards());
}

void PassPlay::ShufflePass(std::array<int, kDeckSize>& deck, int count) {
  auto& rng = platform::random();
  for (int j = count; j >= 2; --j) {
    const int r = rng.range(1, j);
    std::swap(deck[j], deck[r]);
  }
}

void PassPlay::Step04ShuffleTheCards() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step04ShuffleTheCards");
  for (int s = 1; s <= 10; ++s) {
    HostCard[s] = 0;
    ClientCard[s] = 0;
    HostFaceUp[s] = false;
    ClientFaceUp[s] = false;
  }
  for (int k = 1; k <= totalCardsInDeck; ++k) {
    myDeck[k] = k;
    myDeckStatus[k] = "undealt";
  }
  for (int pass = 0; pass < 10; ++pass) ShufflePass(myDeck, totalCardsInDeck);
  lastCardDrawnFromStack = 0;
  currentCardInDiscardStack = 0;
  currentCardInActiveSlot = 0;
  actionMethod = true;
  currentStep = "Step06Dealing";
}

void PassPlay::Step06Dealing() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step06Dealing");
  SetText(StatusText, "Dealing ...");
  startSequence(Step06DealCards(controllingPlayer, 10 - player1Score, 10 - player2Score));
}

void PassPlay::Step07GetReadyToPlay() {
  if (!actionMethod) return;
  actionMethod = false;
  Debug("PassPlay-Step07GetReadyToPlay");
  if (lastCardDrawnFromStack == totalCardsInDeck) {
    // The draw pile is empty; the reshuffle rebuilds it and comes back here.
    ReShuffleTheCards(0);
    return;
  }
  const bool hostControls = controllingPlayer == 1;
  if (HostBoxGC != nullptr) HostBoxGC->setAlpha(hostControls ? 1.0f : 0.3f);
  if (GuestBoxGC != nullptr) GuestBoxGC->setAlpha(hostControls ? 0.3f : 1.0f);
  MoveSlotController(hostControls ? "player" : "opponent");
  if (ComputerControls()) numberOfCardsPlayed = 0;
  readyForCardClick = true;
  currentStep = "Step08DrawACard";
  SetText(StatusText, "Click On Card To Put It Into Play");
}
