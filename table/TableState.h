// The table's state in the game's own terms: the deck by position, one side per
// player, the piles, the turn and the current step. Step names and card statuses
// ("Step08DrawACard", "HostSlot07") are texts only where the state meets the
// outside: the automation answers and the trace.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a computer-played side plays.
enum class ComputerLevel { Easy, Medium, Hard };

namespace table {

inline constexpr int kDeckSize = 53;  // deck positions 1 to 52; index 0 unused
inline constexpr int kSlots = 11;     // slots 1 to 10; index 0 unused

// The steps of the table's machine, in the order of a hand. A step that ends in
// "Checking" waits for a timed sequence to name the next one.
enum class Step : std::uint8_t {
  None,  // before the table has first started
  ReadyToStartGame,
  StartGame,
  PrepareToDeal,
  PrepareToDealChecking,
  ShuffleTheCards,
  Dealing,
  GetReadyToPlay,
  DrawACard,
  ComputerDrawACard,
  MoveDrawToActive,
  MoveDrawToActiveChecking,
  RaiseActiveCard,
  MoveDiscardToActive,
  PlayOrDiscardACard,
  ComputerPlayOrDiscardACard,
  MoveActiveToDiscard,
  PlaceActiveInSlot,
  ReorderCards,
  CheckForHandWinner,
  CheckForGameWinner,
  PerformFireworksChecking,
  ReadyToSwitchPlayersMidHand,
  ReadyToSwitchPlayersMidGame,
  LeaveTheRoom,
  LeaveTheGame,
};

// The step's name as the automation answers show it ("Step08DrawACard"; "" for None).
std::string_view StepName(Step step);
// The step of a name; nothing for a text that names none.
std::optional<Step> StepNamed(std::string_view name);

// Where a deck position lies: on the draw pile, in a player's slot, as the active
// card, on top of the discard pile or beneath it.
struct CardPlace {
  enum class Where : std::uint8_t { None, DrawPile, Slot, Active, DiscardTop, Discarded };
  Where where = Where::None;
  int player = 0;  // in a slot: 1 or 2
  int slot = 0;    // in a slot: 1 to 10

  static constexpr CardPlace InSlot(int player, int slot) { return {Where::Slot, player, slot}; }
  bool operator==(const CardPlace&) const = default;
};
inline constexpr CardPlace kDrawPile{CardPlace::Where::DrawPile};
inline constexpr CardPlace kActive{CardPlace::Where::Active};
inline constexpr CardPlace kDiscardTop{CardPlace::Where::DiscardTop};
inline constexpr CardPlace kDiscarded{CardPlace::Where::Discarded};

// The place's status text: "undealt", "HostSlot07" (player 1), "ClientSlot10" (player
// 2), "ActiveSlot", "DiscardSlot", "Discarded"; "" for None.
std::string StatusText(CardPlace place);
// The place of a status text; nothing for a text that names none.
std::optional<CardPlace> PlaceOfStatus(std::string_view status);

// One deck position: the card lying there (1 to 52; 0 none), where it lies and
// whether it shows its face.
struct Position {
  int card = 0;
  CardPlace place;
  bool faceUp = false;
};

// A place on the board in the card views' parent, and a card's scale there.
struct Spot {
  float x = 0, y = 0, scale = 0;
  bool operator==(const Spot&) const = default;
};

// One player's side: the name and score, the row of slots and where its slots lie.
struct Side {
  std::string name;
  int score = 0;  // hands won in this game, 0 to 10
  // By slot 1 to 10: the deck position lying there (0 empty), the face value of the
  // card placed there in this hand (0 while none was) and whether it was placed face up.
  std::array<int, kSlots> card{};
  std::array<int, kSlots> faceValue{};
  std::array<bool, kSlots> faceUp{};
  // Where slot s lies in the large row (two lines of five at full size) and in the
  // small row (one line of ten at half size); small[0] is the place left of slot 1.
  std::array<Spot, kSlots> large{}, small{};
  // The re-lay's working tables: where slot s's card starts from and moves to.
  std::array<Spot, kSlots> from{}, to{};

  // Slots in play: one fewer for every hand won.
  int SlotCount() const { return 10 - score; }
};

// The state shared by the table controller, its timed sequences and its input
// components. It outlives a visit to the table: its fields keep their values until
// the next visit sets them (a stored difficulty the table does not know keeps the
// last level, for one).
struct TableState {
  std::array<Position, kDeckSize> deck{};
  std::array<Side, 2> sides{};

  int lastCardDrawnFromStack = 0;     // the draw pile holds the positions above it
  int currentCardInActiveSlot = 0;    // 0: no active card
  int currentCardInDiscardStack = 0;  // 0: the discard pile offers no card
  int chosenCard = 0;                 // the slot card chosen to receive the active card
  int controllingPlayer = 1;          // whose turn it is, 1 or 2
  int startingPlayer = 1;             // who began the hand
  bool readyForCardClick = false;     // touches on cards are taken

  bool isComputer = false;                     // player 2 is the computer
  std::optional<ComputerLevel> computerLevel;  // its level, once one was set
  // Player 1 is played by the computer too, at this level (the simulator's games);
  // set by whoever registers the table scene.
  std::optional<ComputerLevel> player1Computer;

  Step currentStep = Step::None;
  bool actionMethod = false;  // the step gate: a gated handler works once

  Side& side(int player) { return sides[player == 1 ? 0 : 1]; }
  const Side& side(int player) const { return sides[player == 1 ? 0 : 1]; }
  Side& controlling() { return side(controllingPlayer); }
  const Side& controlling() const { return side(controllingPlayer); }
  // The face value of the card at position k (0 for none).
  int FaceValue(int k) const;
  // Moves to a step with the gate open or closed.
  void Go(Step step, bool gateOpen) {
    currentStep = step;
    actionMethod = gateOpen;
  }
};

}  // namespace table
