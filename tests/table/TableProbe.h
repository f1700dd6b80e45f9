// The table's state as the tests read and arrange it, in the words of the game:
// player 1 and player 2 with their rows of slots, the deck by position, the piles,
// the current step and the scores. The one place in the tests that knows where and
// how the table keeps them; a test that needs more of the state adds it here.
#pragma once

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "table/PassPlay.h"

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

  // Reads and writes the table of a scene (nullptr when none is open: then only
  // what outlives the scene can be read); take a fresh probe after opening another.
  explicit TableProbe(PassPlay* table) : table_(table) {}

  // ---- The step machine.
  // The current step's name, as the automation answers show it ("Step08DrawACard").
  std::string step() const { return PassPlay::currentStep; }
  void setStep(const std::string& step) { PassPlay::currentStep = step; }
  // Whether the step gate is open, so that the current step's handler may run once.
  bool gateOpen() const { return PassPlay::actionMethod; }
  void setGateOpen(bool open) { PassPlay::actionMethod = open; }
  // The frame driver stops acting on the step, so that only what a test does moves it.
  void pauseSteps() { Table().readyForUpdate = false; }

  // ---- Turns.
  int controllingPlayer() const { return PassPlay::controllingPlayer; }
  void setControllingPlayer(int player) { PassPlay::controllingPlayer = Checked(player); }
  int startingPlayer() const { return PassPlay::startingPlayer; }
  // Whether a touch on a card is taken now.
  bool waitsForClick() const { return PassPlay::readyForCardClick; }
  void setWaitsForClick(bool waits) { PassPlay::readyForCardClick = waits; }
  // The deck position last chosen by a touch or by the computer, 0 for none.
  int chosen() const { return PassPlay::chosenCard; }
  void setChosen(int k) { PassPlay::chosenCard = k; }
  // Cards placed in slots during the turn under way.
  int cardsPlayed() const { return Table().numberOfCardsPlayed; }
  void setCardsPlayed(int n) { Table().numberOfCardsPlayed = n; }

  // ---- The opponent.
  // Whether player 2 is the computer (in a game against it).
  bool opponentIsComputer() const { return PassPlay::isComputer; }
  void setOpponentIsComputer(bool computer) { PassPlay::isComputer = computer; }
  // The difficulty flag of one level, as the start-up of the table set it.
  bool computerIs(ComputerLevel level) const {
    switch (level) {
      case ComputerLevel::Easy:
        return PassPlay::isComputerEasy;
      case ComputerLevel::Medium:
        return PassPlay::isComputerMedium;
      case ComputerLevel::Hard:
        return PassPlay::isComputerHard;
    }
    return false;
  }

  // ---- The players, 1 and 2.
  std::string name(int player) const {
    return Checked(player) == 1 ? Table().player1Name : Table().player2Name;
  }
  // Hands won in this game, 0 to 10.
  int score(int player) const { return Score(player); }
  void setScore(int player, int score) { Score(player) = score; }
  // Slots in play for the player: one fewer for every hand won.
  int slotCount(int player) const { return kSlots - score(player); }
  Side side(int player) const {
    Side s;
    for (int slot = 0; slot <= kSlots; ++slot) {
      s.card[slot] = Cards(player)[slot];
      s.faceValue[slot] = FaceValues(player)[slot];
      s.faceUp[slot] = FaceUps(player)[slot];
    }
    return s;
  }
  void setSlotFaceValue(int player, int slot, int value) { FaceValues(player)[slot] = value; }
  void setSlotFaceUp(int player, int slot, bool up) { FaceUps(player)[slot] = up; }
  // The status of a card lying in the player's slot ("HostSlot07", "ClientSlot10").
  static std::string slotStatus(int player, int slot) {
    char text[24];
    std::snprintf(text, sizeof text, "%s%02d", Checked(player) == 1 ? "HostSlot" : "ClientSlot",
                  slot);
    return text;
  }
  // Where the card of the player's slot lies in a row of that size (slot 0: the
  // place left of slot 1).
  engine::Vec2 slotPlace(int player, int slot, Row row) const {
    const PassPlay& t = Table();
    const bool large = row == Row::Large;
    if (Checked(player) == 1)
      return large ? engine::Vec2{t.PlayerLargeX[slot], t.PlayerLargeY[slot]}
                   : engine::Vec2{t.PlayerSmallX[slot], t.PlayerSmallY[slot]};
    return large ? engine::Vec2{t.OpponentLargeX[slot], t.OpponentLargeY[slot]}
                 : engine::Vec2{t.OpponentSmallX[slot], t.OpponentSmallY[slot]};
  }

  // ---- The deck, by position.
  // Positions in play (52 in a game).
  int cardsInDeck() const { return Table().totalCardsInDeck; }
  void setCardsInDeck(int n) { Table().totalCardsInDeck = n; }
  // The card (1 to 52, Spades, Clubs, Diamonds, Hearts) at position k.
  int cardAt(int k) const { return PassPlay::myDeck[k]; }
  void setCardAt(int k, int card) { PassPlay::myDeck[k] = card; }
  // The cards at positions 1 to 52, in order.
  std::vector<int> deck() const {
    return std::vector<int>(PassPlay::myDeck.begin() + 1, PassPlay::myDeck.begin() + kCards + 1);
  }
  // The face value of the card at position k: Ace 1, 2 to 10, Jack 11, Queen 12, King 13.
  int face(int k) const { return PassPlay::CardFaceValue[PassPlay::myDeck[k]]; }
  // Exchanges the cards at two positions, so that every card stays in the deck once.
  void exchange(int j, int k) { std::swap(PassPlay::myDeck[j], PassPlay::myDeck[k]); }
  // Puts `card` at position k by exchanging it with the position that holds it.
  void putCard(int k, int card) {
    for (int j = 1; j <= kCards; ++j)
      if (cardAt(j) == card) exchange(j, k);
  }
  // Where the card at position k lies: "undealt", a slot's status, "ActiveSlot",
  // "DiscardSlot" or "Discarded".
  std::string status(int k) const { return PassPlay::myDeckStatus[k]; }
  void setStatus(int k, const std::string& status) { PassPlay::myDeckStatus[k] = status; }
  // The statuses of positions 1 to 52, in order.
  std::vector<std::string> statuses() const {
    return std::vector<std::string>(PassPlay::myDeckStatus.begin() + 1,
                                    PassPlay::myDeckStatus.begin() + kCards + 1);
  }
  // Whether the card at position k shows its face.
  bool faceUp(int k) const { return PassPlay::CardFaceUp[k]; }
  void setFaceUp(int k, bool up) { PassPlay::CardFaceUp[k] = up; }

  // ---- The piles.
  // The last position taken from the draw pile (dealt or drawn): the pile holds the
  // positions above it.
  int lastDrawn() const { return PassPlay::lastCardDrawnFromStack; }
  void setLastDrawn(int k) { PassPlay::lastCardDrawnFromStack = k; }
  // The position on top of the draw pile: the next one to be drawn.
  int drawTop() const { return lastDrawn() + 1; }
  // The active card's position, 0 for none.
  int active() const { return PassPlay::currentCardInActiveSlot; }
  void setActive(int k) { PassPlay::currentCardInActiveSlot = k; }
  // The position on top of the discard pile, 0 while it is empty.
  int discardTop() const { return PassPlay::currentCardInDiscardStack; }
  void setDiscardTop(int k) { PassPlay::currentCardInDiscardStack = k; }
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
  int& Score(int player) const {
    return Checked(player) == 1 ? Table().player1Score : Table().player2Score;
  }
  static std::array<int, PassPlay::kSlots>& Cards(int player) {
    return Checked(player) == 1 ? PassPlay::HostCard : PassPlay::ClientCard;
  }
  static std::array<int, PassPlay::kSlots>& FaceValues(int player) {
    return Checked(player) == 1 ? PassPlay::HostCardFaceValue : PassPlay::ClientCardFaceValue;
  }
  static std::array<bool, PassPlay::kSlots>& FaceUps(int player) {
    return Checked(player) == 1 ? PassPlay::HostFaceUp : PassPlay::ClientFaceUp;
  }

  PassPlay& Table() const {
    if (table_ == nullptr) throw std::logic_error("no table scene is open");
    return *table_;
  }

  PassPlay* table_;
};
