// The table controller: owns the game on the table (deck, slots, piles, players,
// mode, settings) and runs it as a machine of named steps, one step per frame.
// Its member functions are spread over table/ (state, steps, rules) and board/
// (the timed sequences that move the cards).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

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

// How a computer-played side plays; player 2 takes it from the difficulty flags.
enum class ComputerLevel { Easy, Medium, Hard };

class PassPlay : public engine::Component {
 public:
  static constexpr int kDeckSize = 53;  // index 0 unused
  static constexpr int kSlots = 11;     // index 0 unused

  PassPlay();
  ~PassPlay() override;

  // ---- Class-level state: one copy per process, shared with the sequences and
  // the input components, outliving a visit to the table.
  static std::array<std::string, kDeckSize> CardName;
  static std::array<int, kDeckSize> CardFaceValue;

  static std::array<int, kDeckSize> myDeck;
  static std::array<std::string, kDeckSize> myDeckStatus;
  static std::array<bool, kDeckSize> CardFaceUp;
  static std::array<int, kSlots> HostCard, ClientCard;
  static std::array<bool, kSlots> HostFaceUp, ClientFaceUp;
  static std::array<int, kSlots> HostCardFaceValue, ClientCardFaceValue;
  static std::array<int, kSlots> newHostCard, newClientCard;
  static std::array<int, kSlots> newHostCardFaceValue, newClientCardFaceValue;
  static std::array<bool, kDeckSize> newCardFaceUp;

  static int lastCardDrawnFromStack;
  static int currentCardInActiveSlot;
  static int currentCardInDiscardStack;
  static int chosenCard;
  static int controllingPlayer;
  static int startingPlayer;
  static bool readyForCardClick;
  static int priorLastCardDrawnFromStack, priorCurrentCardInDiscardStack,
      priorCurrentCardInActiveSlot;
  static int playerNumber;

  static bool isComputer;
  static bool isComputerEasy, isComputerMedium, isComputerHard;
  static std::string currentStep;
  static bool actionMethod;

  // ---- Instance state, fresh for every visit to the table.
  int totalCardsInDeck = 0;
  int numberOfCardsPlayed = 0;
  std::string player1Name, player2Name;
  int player1Score = 0, player2Score = 0;
  std::string lastCurrentStep;
  bool lastCurrentStepSet = false;  // unset when the scene starts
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

  std::array<int, kDeckSize> newDeck{};
  std::array<std::string, kDeckSize> newDeckStatus;
  bool inReshuffleMode = false;
  std::int32_t cardsInMotion = 0;
  int cardsDiscarded = 0;

  using LayoutTable = std::array<float, kSlots>;
  LayoutTable PlayerLargeX{}, PlayerLargeY{}, PlayerSmallX{}, PlayerSmallY{};
  LayoutTable OpponentLargeX{}, OpponentLargeY{}, OpponentSmallX{}, OpponentSmallY{};
  LayoutTable FromPlayerX{}, FromPlayerY{}, FromPlayerScale{};
  LayoutTable FromOpponentX{}, FromOpponentY{}, FromOpponentScale{};
  LayoutTable ToPlayerX{}, ToPlayerY{}, ToPlayerScale{};
  LayoutTable ToOpponentX{}, ToOpponentY{}, ToOpponentScale{};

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
  static void BuildCardTables();
  int GetCardWithStatus(const std::string& targetStatus) const;
  static int FindCard(const std::string& cardName);
  static void ObjectVisible(engine::Object* obj, bool newVisiblityStatus);
  static void Debug(const std::string& message);

  // ---- Set-up and the steps of a hand.
  void Initialize();
  // A game against the computer or pass and play: the flag and the two areas' captions.
  void SetMode(bool againstComputer);
  void Step01ReadyToStartGame();
  void Step01ClientReadyToStartGame(const std::string& xmitCurrentStep, int controllingPlayer);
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

  // ---- The computer player (table/Computer.cpp).
  void Step08ComputerDrawACard();
  void Step12ComputerPlayOrDiscardACard();
  // The decisions themselves, for either side: `slots` is that side's slot array and
  // `slotCount` its number of slots. Pure functions of the arguments and CardFaceUp.
  static bool ComputerTakesDiscard(ComputerLevel level, const std::array<int, kSlots>& slots,
                                   int slotCount, int discardFaceValue, int wildCard);
  // The slot to place the active card on, 0 to discard it, -1 when a wild card has no
  // open slot (which play never reaches).
  static int ComputerPlacementSlot(ComputerLevel level, const std::array<int, kSlots>& slots,
                                   int slotCount, int activeFaceValue, int wildCard,
                                   int cardsPlayed);
  // The table of the active scene; nullptr when no table scene is open (a video's
  // outcome, for one, may arrive after the table has been left).
  static PassPlay* LiveTable();
  // Which level plays the controlling side now; false when a person plays it.
  bool ComputerControls(ComputerLevel* level = nullptr) const;
  // A process-wide switch for the simulator: player 1 is played by the computer too.
  static bool autoPlayer1;
  static ComputerLevel autoPlayer1Level;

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

  // ---- Board sequences.
  engine::Sequence Step03PerformDealCards();
  engine::Sequence Step06DealCards(int controllingPlayer, int player1Cards, int player2Cards);
  engine::Sequence Step06MoveCards(int slotNumber, int cardNumber, float destinationX,
                                   float destinationY, float destinationScale);
  engine::Sequence Step06CheckCards();
  engine::Sequence Step07ShiftCardSize();
  void MoveSlotController(const std::string& configuration);
  engine::Sequence MoveSlots(engine::Object* go, float fromX, float fromY, float fromScale,
                             float toX, float toY, float toScale);
  engine::Sequence DisplayMessages();
  void DisplayDeck();

  // Turn animations (board/TurnAnimations.cpp).
  engine::Sequence Step09PerformMoveDrawCardToActive(int cardToMove, int controllingPlayer);
  engine::Sequence Step10PerformRaiseActiveCard(int cardToRaise, int controllingPlayer);
  engine::Sequence Step11PerformMoveDiscardToActiveClient(int cardToMove, int controllingPlayer);
  engine::Sequence Step13PerformMoveActiveToDiscard(int cardToMove);
  engine::Sequence Step14PerformSwapActiveAndSlot(int beforeCardInActive, int beforeCardInSlot,
                                                  int slotNumber, int controllingPlayer,
                                                  bool slotCardFaceUp);

  // Celebrations and leaving (board/Celebrations.cpp).
  engine::Sequence Step16PerformFireworks(std::string handWinnerText);
  engine::Sequence Step17PerformFireworks(std::string winningText);
  engine::Sequence Step98LeaveTheRoomWait();
  engine::Sequence Step99LeaveTheGameWait();

  // Reshuffle (board/Reshuffle.cpp).
  void ReShuffleTheCards(int keepLastDiscarded);
  engine::Sequence PlaceReshuffled(const std::array<int, kDeckSize>& incomingDeck,
                                   const std::array<std::string, kDeckSize>& incomingDeckStatus,
                                   int deckFloor, bool hostLarge, bool clientLarge);
  engine::Sequence PlaceReshuffled2(int controllingPlayer, int player1Cards, int player2Cards,
                                    bool hostLarge, bool clientLarge);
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
};
