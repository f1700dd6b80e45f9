// The table controller: runs the game on the table as a machine of named steps, one
// step per frame, over the shared table::TableState (deck, sides, piles, turn, step),
// and holds the visit's settings and the scene's objects. Its member functions are
// spread over table/ (steps, rules, set-up) and table/board/ (the timed sequences
// that move the cards), one file per topic.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "table/TableState.h"

namespace engine {
class Object;
class Text;
class Image;
class Button;
class FadeGroup;
class ParticleEffect;
}  // namespace engine

namespace platform {
class Banner;
enum class ShowResult;
}  // namespace platform

class PassPlay : public engine::Component {
 public:
  static constexpr int kDeckSize = table::kDeckSize;  // index 0 unused
  static constexpr int kSlots = table::kSlots;        // index 0 unused
  using Step = table::Step;

  PassPlay();
  ~PassPlay() override;

  // Card names ("Ace of Spades") and face values (Ace 1 to King 13) by card identity.
  static const std::array<std::string, kDeckSize> CardName;
  static const std::array<int, kDeckSize> CardFaceValue;

  // The state shared with the sequences and the input components; it outlives the
  // scene (see table::registerTableScene).
  table::TableState& state() const { return *state_; }
  void setState(std::shared_ptr<table::TableState> state) { state_ = std::move(state); }

  // ---- Instance state, fresh for every visit to the table.
  int totalCardsInDeck = 0;
  int numberOfCardsPlayed = 0;
  std::optional<Step> lastCurrentStep;  // the step of the last frame; none before the first
  bool readyForUpdate = false;

  int selectedBackColor = 0;
  int selectedWildCard = 0;
  int selectedFieldColor = 0;
  int speedSelection = 0;
  float speedMultiplier = 0;
  float baseSpeed = 0;
  float oldSpeed = 0;
  bool freePlay = false;

  int currentHBA = 0;
  int thresholdHBA = 0;
  std::string appID;
  // The banner outlives the table: a process-level holder owns it (table/Banner.cpp).
  platform::Banner* bannerView = nullptr;

  float drawPositionX = -30, drawPositionY = -400;
  float activePositionX = 100, activePositionY = -400;
  float discardPositionX = 230, discardPositionY = -400;
  float drawRotation = 0, activeRotation = 0, discardRotation = 0;

  bool inReshuffleMode = false;
  std::int32_t cardsInMotion = 0;

  // ---- Scene objects, bound by the scene builder.
  std::array<engine::Object*, kDeckSize> CardObjects{};
  std::array<engine::Image*, kDeckSize> CardSprites{};
  std::array<engine::Text*, kDeckSize> CardLabels{};
  std::array<engine::FadeGroup*, kDeckSize> CardGC{};
  std::array<engine::SpriteId, kDeckSize> CardImages{};
  std::array<engine::SpriteId, 6> BackImages{};
  std::array<engine::SpriteId, 6> FieldImages{};
  engine::SpriteId blankCardImage = 0;
  engine::Image* GameFieldImage = nullptr;
  engine::Image *DrawImage = nullptr, *ActiveImage = nullptr, *DiscardImage = nullptr;
  engine::Image *WildCard1 = nullptr, *WildCard2 = nullptr, *WildCard3 = nullptr,
                *WildCard4 = nullptr;
  engine::Object *HostBox = nullptr, *GuestBox = nullptr;
  engine::FadeGroup *HostBoxGC = nullptr, *GuestBoxGC = nullptr;
  engine::Text *HostTypeText = nullptr, *GuestTypeText = nullptr;
  engine::Text *PlayerName = nullptr, *PlayerScore = nullptr;
  engine::Text *OpponentName = nullptr, *OpponentScore = nullptr;
  engine::Text* StatusText = nullptr;
  engine::Text* ComputerPlayText = nullptr;
  engine::Text* MessageText = nullptr;
  engine::FadeGroup* MessageTextCG = nullptr;
  engine::Text* DebugText = nullptr;
  engine::Object* ActionButtonObject = nullptr;
  engine::Button* ActionButton = nullptr;
  engine::Text* ActionButtonText = nullptr;
  std::array<engine::Object*, kSlots> HostSlots{}, GuestSlots{};
  engine::Object* WinHandScreen = nullptr;
  engine::Text* WinHandText = nullptr;
  engine::Object* WinGameScreen = nullptr;
  engine::Text* WinGameText = nullptr;
  engine::Object* LeaveGameScreen = nullptr;
  engine::Object* ExitingTheGameScreen = nullptr;
  engine::Object* ErrorScreen = nullptr;
  engine::ParticleEffect *Fireworks1 = nullptr, *Fireworks2 = nullptr, *Fireworks3 = nullptr,
                         *Fireworks4 = nullptr;

  // ---- Engine hooks.
  void awake() override;   // hides the card views before the scene starts
  void start() override;   // start-up of the table
  void update() override;  // the frame driver
  void writeState(nlohmann::ordered_json& out) const override;

  // ---- Card model.
  // The highest position in play at the place; 0 when none lies there.
  int GetCardWithStatus(table::CardPlace place) const;
  static int FindCard(const std::string& cardName);
  static void ObjectVisible(engine::Object* obj, bool newVisiblityStatus);
  static void Debug(const std::string& message);
  // Hands the trace of the calling operation ("PassPlay-Step03PerformDealCards") to Debug.
  static void Trace(const char* operation = __builtin_FUNCTION());

  // ---- Set-up and the steps of a hand.
  void Initialize();
  // A game against the computer or pass and play: the flag and the two areas' captions.
  void SetMode(bool againstComputer);
  void Step01ReadyToStartGame();
  void Step01ClientReadyToStartGame(Step xmitCurrentStep, int controllingPlayer);
  void Step03PrepareToDeal();
  void Step04ShuffleTheCards();
  void Step06Dealing();
  void Step07GetReadyToPlay();
  // One pass of the shuffle over positions 1..count: every position is exchanged
  // with a lower one, so the pass leaves no card where it was.
  static void ShufflePass(std::array<int, kDeckSize>& deck, int count);
  void FillSlotLayoutTables();
  void RequestBanner();

  // ---- Turn rules (table/TurnRules.cpp).
  void Step09MoveDrawToActive();
  void Step10RaiseActiveCard();
  void Step11MoveDiscardToActive();
  void Step13MoveActiveToDiscard();
  void Step14PlaceActiveInSlot();
  void Step15ReorderCards();
  // Whether a card of this face value fits slot s (its own number or the wild rank).
  bool Fits(int faceValue, int slot) const;
  // The controlling player's slot that holds `chosen` when the active card may be
  // placed there now; 0 when it may not (no such slot, no active card, no fit).
  int FittingSlot(int chosen) const;

  // ---- The computer player (table/Computer.cpp).
  void Step08ComputerDrawACard();
  void Step12ComputerPlayOrDiscardACard();
  // The decisions themselves, for either side: pure functions of the arguments (the
  // deck tells which slot cards show their faces).
  static bool ComputerTakesDiscard(ComputerLevel level, const table::TableState& table,
                                   const table::Side& side, int discardFaceValue, int wildCard);
  // The slot to place the active card on, 0 to discard it, -1 when a wild card has no
  // open slot (which play never reaches).
  static int ComputerPlacementSlot(ComputerLevel level, const table::TableState& table,
                                   const table::Side& side, int activeFaceValue, int wildCard,
                                   int cardsPlayed);
  // The table of the active scene; nullptr when no table scene is open (a video's
  // outcome, for one, may arrive after the table has been left).
  static PassPlay* LiveTable();
  // Which level plays the controlling side now; false when a person plays it.
  bool ComputerControls(ComputerLevel* level = nullptr) const;

  // ---- Hand end, game end and leaving (table/HandEnd.cpp).
  void Step16CheckForHandWinner();
  void Step17CheckForGameWinner();
  void Step20ReadyToSwitchPlayersMidHand();
  void Step21ReadyToSwitchPlayersMidGame();
  void Step98LeaveTheRoom();
  void Step99LeaveTheGame();
  void LeaveTheGame();
  void CancelLeaveTheGame();
  void AcceptLeaveTheGame();
  // The video's outcome; may arrive after the table scene is gone.
  static void AdFinished(platform::ShowResult result);
  // Every slot 1..10 - score of the player has received a fitting card this hand.
  bool HandCompleted(int player) const;

  // ---- Board sequences: deal and slot layout (table/board/Deal.cpp, SlotLayout.cpp),
  // the hint line (table/board/Messages.cpp).
  engine::Sequence Step03PerformDealCards();
  engine::Sequence Step06DealCards();
  engine::Sequence Step06MoveCards(int slotNumber, int cardNumber, float destinationX,
                                   float destinationY, float destinationScale);
  engine::Sequence Step06CheckCards();
  engine::Sequence Step07ShiftCardSize();
  // Re-lays both rows with the controlling player's large.
  void MoveSlotController(int largePlayer);
  engine::Sequence MoveSlots(engine::Object* go, float fromX, float fromY, float fromScale,
                             float toX, float toY, float toScale);
  engine::Sequence DisplayMessages();
  void DisplayDeck();

  // Turn animations (table/board/TurnAnimations.cpp).
  engine::Sequence Step09PerformMoveDrawCardToActive(int cardToMove, int controllingPlayer);
  engine::Sequence Step10PerformRaiseActiveCard(int cardToRaise, int controllingPlayer);
  engine::Sequence Step11PerformMoveDiscardToActiveClient(int cardToMove, int controllingPlayer);
  engine::Sequence Step13PerformMoveActiveToDiscard(int cardToMove);
  engine::Sequence Step14PerformSwapActiveAndSlot(int beforeCardInActive, int beforeCardInSlot,
                                                  int slotNumber, int controllingPlayer,
                                                  bool slotCardFaceUp);

  // Celebrations and leaving (table/board/Celebrations.cpp).
  engine::Sequence Step16PerformFireworks(std::string handWinnerText);
  engine::Sequence Step17PerformFireworks(std::string winningText);
  engine::Sequence Step98LeaveTheRoomWait();
  engine::Sequence Step99LeaveTheGameWait();

  // Reshuffle (table/board/Reshuffle.cpp).
  void ReShuffleTheCards();
  engine::Sequence PlaceReshuffled(bool player1Large);
  engine::Sequence PlaceReshuffled2(bool player1Large);
  // The re-deal's flight and check are the deal's own.
  engine::Sequence StepxxMoveCards(int slotNumber, int cardNumber, float destinationX,
                                   float destinationY, float destinationScale) {
    return Step06MoveCards(slotNumber, cardNumber, destinationX, destinationY, destinationScale);
  }
  engine::Sequence StepxxCheckCards() { return Step06CheckCards(); }

 private:
  void SetCardScale(int k, float s);
  // Lays view k face down as the n-th card of the slanted stack on the draw pile,
  // above every other view.
  void PutOnDrawPile(int k, int n);
  int shownCardsPlayed_ = -1;  // what DebugText shows, to skip rebuilding it every frame
  std::shared_ptr<table::TableState> state_ = std::make_shared<table::TableState>();
};
