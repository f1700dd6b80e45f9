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

// The two players: a resumed game's from its save, a new one's as seated by the
// launcher. Returns the computer's level as the settings name it ("Hard"), a resumed
// game's from its saved opponent.
std::string SeatPlayers(PassPlay& pp) {
  auto& prefs = platform::prefs();
  table::TableState& t = pp.state();
  table::Side& p1 = t.side(1);
  table::Side& p2 = t.side(2);
  // A save may come from a foreign or damaged record; one that cannot be resumed
  // (hand counts outside 0 to 9, a missing or blank name) is set aside and a new
  // game begins.
  const bool resume = Utilities::GetMidGameFlag() == "Y" && !Utilities::SetAsideUnusableMidGame();
  if (!resume) {
    const std::string difficulty = prefs.getString("ComputerDifficulty");
    SetText(pp.PlayerName, prefs.getString("PlayerName"));
    p1.name = table::nextSeating().player1;
    if (t.isComputer) {
      SetText(pp.OpponentName, "* " + difficulty);
      p2.name = difficulty + " Computer";
    } else {
      SetText(pp.OpponentName, prefs.getString("GuestName"));
      p2.name = table::nextSeating().player2;
    }
    p1.score = 0;
    p2.score = 0;
    return difficulty;
  }

  pp.appID = platform::AdSettings::bannerAppId();
  platform::bannerAds().initialize(pp.appID);
  pp.RequestBanner();
  p1.name = Utilities::GetMidGameHost();
  p2.name = Utilities::GetMidGameOpponent();
  p1.score = Utilities::GetMidGameHostScore();
  p2.score = Utilities::GetMidGameOpponentScore();
  SetText(pp.PlayerName, p1.name);
  // The saved opponent decides how the game goes on, whatever has been chosen in the
  // launcher since: its computer level, or pass and play for a guest's name.
  const std::string difficulty = SavedDifficulty(p2.name);
  pp.SetMode(!difficulty.empty());
  SetText(pp.OpponentName, difficulty.empty() ? p2.name : "* " + difficulty);
  return difficulty;
}

void HidePanelsAndMarkers(PassPlay& pp) {
  for (auto* panel :
       {pp.LeaveGameScreen, pp.ExitingTheGameScreen, pp.WinHandScreen, pp.WinGameScreen})
    PassPlay::ObjectVisible(panel, false);
  pp.HostBoxGC =
      pp.HostBox != nullptr ? pp.HostBox->getComponentInChildren<engine::FadeGroup>() : nullptr;
  pp.GuestBoxGC =
      pp.GuestBox != nullptr ? pp.GuestBox->getComponentInChildren<engine::FadeGroup>() : nullptr;
  for (int s = 1; s <= 10; ++s) {
    for (auto* slot : {pp.GuestSlots[s], pp.HostSlots[s]}) {
      if (slot == nullptr) continue;
      slot->setLocalPosition({0, 0, 0});
      slot->setActive(false);
    }
  }
}

// The card back, the cloth and the wild rank.
void ReadCardSettings(PassPlay& pp) {
  auto& prefs = platform::prefs();
  // A stored text outside the lists leaves the field as it was.
  if (int v = BackColorIndex(prefs.getString("BackgroundColor", "Blue")); v != 0)
    pp.selectedBackColor = v;
  if (int v = WildCardValue(prefs.getString("WildCard", "Jack")); v != 0) pp.selectedWildCard = v;
  if (int v = FieldColorIndex(prefs.getString("FieldColor", "Green")); v != 0)
    pp.selectedFieldColor = v;
  SetImage(pp.GameFieldImage, pp.FieldImages[pp.selectedFieldColor]);
  if (const int w = pp.selectedWildCard; w >= 1 && w <= 13) {
    SetImage(pp.WildCard4, pp.CardImages[w]);
    SetImage(pp.WildCard3, pp.CardImages[w + 13]);
    SetImage(pp.WildCard2, pp.CardImages[w + 26]);
    SetImage(pp.WildCard1, pp.CardImages[w + 39]);
  }
}

void SetComputerLevel(PassPlay& pp, const std::string& difficulty) {
  // A difficulty the table does not know keeps the level of the last visit.
  if (difficulty == "Easy") {
    SetText(pp.ComputerPlayText, "* Plays Wild Cards: No\nPlays Cards/Turn: 2");
    pp.state().computerLevel = ComputerLevel::Easy;
  } else if (difficulty == "Medium") {
    SetText(pp.ComputerPlayText, "* Plays Wild Cards: No\nPlays Cards/Turn: Unlimited");
    pp.state().computerLevel = ComputerLevel::Medium;
  } else if (difficulty == "Hard") {
    SetText(pp.ComputerPlayText, "* Plays Wild Cards: Yes\nPlays Cards/Turn: Unlimited");
    pp.state().computerLevel = ComputerLevel::Hard;
  }
}

void ReadSpeed(PassPlay& pp) {
  auto& prefs = platform::prefs();
  // A stored value outside the settings' range plays at the normal speed: a
  // multiplier of 0 would stop every board sequence.
  if (prefs.hasKey("SpeedFactor")) {
    pp.speedSelection = prefs.getInt("SpeedFactor");
    pp.speedMultiplier = (pp.speedSelection >= -5 && pp.speedSelection <= 5)
                             ? kSpeedMultipliers[pp.speedSelection + 5]
                             : 1.0f;
  } else {
    pp.speedSelection = 0;
    pp.speedMultiplier = 1;
  }
  engine::Time::setTimeScale(pp.baseSpeed * pp.speedMultiplier);
}

// The deck and the rows start afresh on every visit.
void ClearTableState(PassPlay& pp) {
  table::TableState& t = pp.state();
  t.deck.fill({});
  for (table::Side& side : t.sides) {
    side.card.fill(0);
    side.faceValue.fill(0);
    side.faceUp.fill(false);
    side.large.fill({});
    side.small.fill({});
    side.from.fill({});
    side.to.fill({});
  }
  for (int k = 1; k <= 52; ++k)
    pp.CardGC[k] = pp.CardObjects[k] != nullptr
                       ? pp.CardObjects[k]->getComponent<engine::FadeGroup>()
                       : nullptr;
}

}  // namespace

void PassPlay::Initialize() {
  Trace();
  readyForUpdate = false;
  for (auto* fw : {Fireworks1, Fireworks2, Fireworks3, Fireworks4})
    if (fw != nullptr) fw->stop();
  const std::string difficulty = SeatPlayers(*this);
  auto& video = platform::videoAds();
  if (video.isSupported()) video.initialize(platform::AdSettings::videoGameId(), false);

  table::TableState& t = state();
  t.controllingPlayer = 1;
  t.startingPlayer = 1;
  totalCardsInDeck = 52;
  inReshuffleMode = false;
  currentHBA = Utilities::GetHBA();
  thresholdHBA = 3;

  HidePanelsAndMarkers(*this);
  ReadCardSettings(*this);
  if (t.isComputer) SetComputerLevel(*this, difficulty);
  ReadSpeed(*this);
  ClearTableState(*this);
  ObjectVisible(ActionButtonObject, false);

  // A test file that starts a game near its end.
  if (Utilities::CheckFile("hand8.txt")) {
    for (int player : {1, 2})
      if (t.side(player).score <= 7) t.side(player).score = 8;
  }
  SetText(PlayerScore, std::to_string(t.side(1).score));
  SetText(OpponentScore, std::to_string(t.side(2).score));
  FillSlotLayoutTables();

  readyForUpdate = true;
  t.Go(Step::ReadyToStartGame, true);
}

void PassPlay::Step01ReadyToStartGame() {
  const table::TableState& t = state();
  SetText(PlayerScore, std::to_string(t.side(1).score));
  SetText(OpponentScore, std::to_string(t.side(2).score));
  SetText(StatusText, "Setting Up For A Game");
  totalCardsInDeck = 52;
  ObjectVisible(WinHandScreen, false);
  ObjectVisible(WinGameScreen, false);
  ObjectVisible(LeaveGameScreen, false);
  ObjectVisible(ErrorScreen, false);
  Step01ClientReadyToStartGame(t.currentStep, t.controllingPlayer);
}

void PassPlay::Step01ClientReadyToStartGame(Step xmitCurrentStep, int controllingPlayer) {
  Trace();
  table::TableState& t = state();
  t.currentStep = xmitCurrentStep;
  totalCardsInDeck = 52;
  for (int k = 1; k <= 52; ++k) {
    ObjectVisible(CardObjects[k], false);
    if (CardObjects[k] != nullptr) CardObjects[k]->setLocalScale(1.0f);
    SetText(CardLabels[k], "");
  }
  for (table::Side& side : t.sides)
    for (int s = 1; s <= 10; ++s) side.faceValue[s] = 0;
  const bool player1Controls = controllingPlayer == 1;
  if (HostBoxGC != nullptr) HostBoxGC->setAlpha(player1Controls ? 1.0f : 0.5f);
  if (GuestBoxGC != nullptr) GuestBoxGC->setAlpha(player1Controls ? 0.5f : 1.0f);
  SetImage(DiscardImage, blankCardImage);
  SetImage(ActiveImage, blankCardImage);
  SetImage(DrawImage, blankCardImage);
  ObjectVisible(ActionButtonObject, true);
  if (ActionButton != nullptr) ActionButton->setInteractable(true);
  SetText(ActionButtonText, "Start Game");
  t.Go(Step::StartGame, true);
}

void PassPlay::Step03PrepareToDeal() {
  SetText(StatusText, "Preparing To Deal The Cards");
  ObjectVisible(ActionButtonObject, false);
  state().currentStep = Step::PrepareToDealChecking;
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
  table::TableState& t = state();
  for (table::Side& side : t.sides) {
    for (int s = 1; s <= 10; ++s) {
      side.card[s] = 0;
      side.faceUp[s] = false;
    }
  }
  std::array<int, kDeckSize> cards{};
  for (int k = 1; k <= totalCardsInDeck; ++k) cards[k] = k;
  for (int pass = 0; pass < 10; ++pass) ShufflePass(cards, totalCardsInDeck);
  for (int k = 1; k <= totalCardsInDeck; ++k) {
    t.deck[k].card = cards[k];
    t.deck[k].place = table::kDrawPile;
  }
  t.lastCardDrawnFromStack = 0;
  t.currentCardInDiscardStack = 0;
  t.currentCardInActiveSlot = 0;
  t.Go(Step::Dealing, true);
}

void PassPlay::Step06Dealing() {
  SetText(StatusText, "Dealing ...");
  startSequence(Step06DealCards());
}

void PassPlay::Step07GetReadyToPlay() {
  table::TableState& t = state();
  if (t.lastCardDrawnFromStack == totalCardsInDeck) {
    // The draw pile is empty; the reshuffle rebuilds it and comes back here.
    ReShuffleTheCards();
    return;
  }
  const bool player1Controls = t.controllingPlayer == 1;
  if (HostBoxGC != nullptr) HostBoxGC->setAlpha(player1Controls ? 1.0f : 0.3f);
  if (GuestBoxGC != nullptr) GuestBoxGC->setAlpha(player1Controls ? 0.3f : 1.0f);
  MoveSlotController(t.controllingPlayer);
  if (ComputerControls()) numberOfCardsPlayed = 0;
  t.readyForCardClick = true;
  t.currentStep = Step::DrawACard;
  SetText(StatusText, "Click On Card To Put It Into Play");
}
