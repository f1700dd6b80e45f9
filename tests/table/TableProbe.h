// The table's state as the tests read and arrange it, in the words of the game:
// player 1 and player 2 with their rows of slots, the deck by position, the piles,
// the current step and the scores. The one place in the tests that knows where and
// how the table keeps them; a test that needs more of the state adds it here.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "table/PassPlay.h"
#include "table/TableState.h"

class TableProbe {
 public:
  static constexpr int kCards = 52;  // deck positions 1 to 52; 0 is no card
  static constexpr int kSlots = 10;  // slots 1 to 10 of a row

  // One player's row as it stands, slot by slot (index 0 is no slot): the deck
  // position lying in the slot (0 for none), the face value of the card placed there
  // in this hand (0 while the dealt card lies there) and whether the slot shows it.
  struct Side {
    std::array<int, kSlots + 1> card{};
    std::array<int, kSlots + 1> faceValue{};
    std::array<bool, kSlots + 1> faceUp{};
  };
  // A row at full size (the controlling player's) or at half size.
  enum class Row { Large, Small };

  // Reads and writes the table of a scene (nullptr when none is open) and the state
  // its visits share (when given, what outlives the scene can be read without it);
  // take a fresh probe after opening another.
  explicit TableProbe(PassPlay* table, table::TableState* shared = nullptr)
      : table_(table), shared_(shared) {}

  // ---- The step machine.
  // The current step's name, as the automation answers show it ("Step08DrawACard").
  std::string step() const { return std::string(table::StepName(State().currentStep)); }
  void setStep(const std::string& step) { State().currentStep = StepOf(step); }
  // Whether the step gate is open, so that the current step's handler may run once.
  bool gateOpen() const { return State().actionMethod; }
  void setGateOpen(bool open) { State().actionMethod = open; }
  // The frame driver stops acting on the step, so that only what a test does moves it.
  void pauseSteps() { Table().readyForUpdate = false; }

  // ---- Turns.
  int controllingPlayer() const { return State().controllingPlayer; }
  void setControllingPlayer(int player) { State().controllingPlayer = Checked(player); }
  int startingPlayer() const { return State().startingPlayer; }
  // Whether a touch on a card is taken now.
  bool waitsForClick() const { return State().readyForCardClick; }
  void setWaitsForClick(bool waits) { State().readyForCardClick = waits; }
  // The deck position last chosen by a touch or by the computer, 0 for none.
  int chosen() const { return State().chosenCard; }
  void setChosen(int k) { State().chosenCard = k; }
  // Cards placed in slots during the turn under way.
  int cardsPlayed() const { return Table().numberOfCardsPlayed; }
  void setCardsPlayed(int n) { Table().numberOfCardsPlayed = n; }

  // ---- The opponent.
  // Whether player 2 is the computer (in a game against it).
  bool opponentIsComputer() const { return State().isComputer; }
  void setOpponentIsComputer(bool computer) { State().isComputer = computer; }
  // Whether the computer's level, as the start-up of the table set it, is `level`.
  bool computerIs(ComputerLevel level) const { return State().computerLevel == level; }

  // ---- The players, 1 and 2.
  std::string name(int player) const { return State().side(Checked(player)).name; }
  // Hands won in this game, 0 to 10.
  int score(int player) const { return State().side(Checked(player)).score; }
  void setScore(int player, int score) { State().side(Checked(player)).score = score; }
  // Slots in play for the player: one fewer for every hand won.
  int slotCount(int player) const { return kSlots - score(player); }
  Side side(int player) const {
    const table::Side& row = State().side(Checked(player));
    Side s;
    for (int slot = 0; slot <= kSlots; ++slot) {
      s.card[slot] = row.card[slot];
      s.faceValue[slot] = row.faceValue[slot];
      s.faceUp[slot] = row.faceUp[slot];
    }
    return s;
  }
  void setSlotFaceValue(int player, int slot, int value) {
    State().side(Checked(player)).faceValue[slot] = value;
  }
  void setSlotFaceUp(int player, int slot, bool up) {
    State().side(Checked(player)).faceUp[slot] = up;
  }
  // The status of a card lying in the player's slot ("HostSlot07", "ClientSlot10").
  static std::string slotStatus(int player, int slot) {
    return table::StatusText(table::CardPlace::InSlot(Checked(player), slot));
  }
  // Where the card of the player's slot lies in a row of that size (slot 0: the
  // place left of slot 1).
  engine::Vec2 slotPlace(int player, int slot, Row row) const {
    const table::Side& side = State().side(Checked(player));
    const table::Spot at = row == Row::Large ? side.large[slot] : side.small[slot];
    return {at.x, at.y};
  }

  // ---- The deck, by position.
  // Positions in play (52 in a game).
  int cardsInDeck() const { return Table().totalCardsInDeck; }
  void setCardsInDeck(int n) { Table().totalCardsInDeck = n; }
  // The card (1 to 52, Spades, Clubs, Diamonds, Hearts) at position k.
  int cardAt(int k) const { return State().deck[k].card; }
  void setCardAt(int k, int card) { State().deck[k].card = card; }
  // The cards at positions 1 to 52, in order.
  std::vector<int> deck() const {
    std::vector<int> cards;
    for (int k = 1; k <= kCards; ++k) cards.push_back(cardAt(k));
    return cards;
  }
  // The face value of the card at position k: Ace 1, 2 to 10, Jack 11, Queen 12, King 13.
  int face(int k) const { return State().FaceValue(k); }
  // Exchanges the cards at two positions, so that every card stays in the deck once.
  void exchange(int j, int k) { std::swap(State().deck[j].card, State().deck[k].card); }
  // Puts `card` at position k by exchanging it with the position that holds it.
  void putCard(int k, int card) {
    for (int j = 1; j <= kCards; ++j)
      if (cardAt(j) == card) exchange(j, k);
  }
  // Where the card at position k lies: "undealt", a slot's status, "ActiveSlot",
  // "DiscardSlot" or "Discarded".
  std::string status(int k) const { return table::StatusText(State().deck[k].place); }
  void setStatus(int k, const std::string& status) {
    const auto place = table::PlaceOfStatus(status);
    if (!place) throw std::invalid_argument("no card status \"" + status + "\"");
    State().deck[k].place = *place;
  }
  // The statuses of positions 1 to 52, in order.
  std::vector<std::string> statuses() const {
    std::vector<std::string> all;
    for (int k = 1; k <= kCards; ++k) all.push_back(status(k));
    return all;
  }
  // Whether the card at position k shows its face.
  bool faceUp(int k) const { return State().deck[k].faceUp; }
  void setFaceUp(int k, bool up) { State().deck[k].faceUp = up; }

  // ---- The piles.
  // The last position taken from the draw pile (dealt or drawn): the pile holds the
  // positions above it.
  int lastDrawn() const { return State().lastCardDrawnFromStack; }
  void setLastDrawn(int k) { State().lastCardDrawnFromStack = k; }
  // The position on top of the draw pile: the next one to be drawn.
  int drawTop() const { return lastDrawn() + 1; }
  // The active card's position, 0 for none.
  int active() const { return State().currentCardInActiveSlot; }
  void setActive(int k) { State().currentCardInActiveSlot = k; }
  // The position on top of the discard pile, 0 while it is empty.
  int discardTop() const { return State().currentCardInDiscardStack; }
  void setDiscardTop(int k) { State().currentCardInDiscardStack = k; }
  // Whether a reshuffle of the discards into a new draw pile is under way.
  bool reshuffling() const { return Table().inReshuffleMode; }
  // Cards in flight on the board.
  int cardsInMotion() const { return static_cast<int>(Table().cardsInMotion); }

 private:
  static int Checked(int player) {
    if (player != 1 && player != 2)
      throw std::out_of_range("no player " + std::to_string(player) + " at the table");
    return player;
  }
  static table::Step StepOf(const std::string& name) {
    const auto step = table::StepNamed(name);
    if (!step) throw std::invalid_argument("no step \"" + name + "\"");
    return *step;
  }
  table::TableState& State() const {
    return table_ != nullptr ? table_->state() : shared_ != nullptr ? *shared_ : Table().state();
  }

  PassPlay& Table() const {
    if (table_ == nullptr) throw std::logic_error("no table scene is open");
    return *table_;
  }

  PassPlay* table_;
  table::TableState* shared_;
};
