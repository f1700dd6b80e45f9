#include "table/TableChecks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "scores/ScoreStore.h"

namespace table {

namespace {

std::string Name(int side) { return side == 1 ? "player 1" : "player 2"; }

enum class Status { Undealt, Discarded, Active, Discard, HostSlot, ClientSlot, Unknown };

// A status text of known length equals the literal (a fixed-length compare the
// compiler inlines).
template <std::size_t N>
bool Is(const std::string& st, const char (&text)[N], std::size_t length = N - 1) {
  return std::memcmp(st.data(), text, length) == 0;
}

// What a status text says; `slot` gets the number of a slot status. Runs for every
// card on every frame, hence by length first.
Status Classify(const std::string& st, int& slot) {
  auto twoDigits = [&](std::size_t at) {
    const char a = st[at], b = st[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    slot = (a - '0') * 10 + (b - '0');
    return slot >= 1 && slot <= 10;
  };
  switch (st.size()) {
    case 7:
      return Is(st, "undealt") ? Status::Undealt : Status::Unknown;
    case 9:
      return Is(st, "Discarded") ? Status::Discarded : Status::Unknown;
    case 10:
      if (Is(st, "ActiveSlot")) return Status::Active;
      return Is(st, "HostSlot", 8) && twoDigits(8) ? Status::HostSlot : Status::Unknown;
    case 11:
      return Is(st, "DiscardSlot") ? Status::Discard : Status::Unknown;
    case 12:
      return Is(st, "ClientSlot", 10) && twoDigits(10) ? Status::ClientSlot : Status::Unknown;
    default:
      return Status::Unknown;
  }
}

// Every slot of the side has received a fitting card.
bool Completed(const PassPlay& t, int side, int slots) {
  const auto& values = side == 1 ? PassPlay::HostCardFaceValue : PassPlay::ClientCardFaceValue;
  for (int s = 1; s <= slots; ++s)
    if (values[s] == 0 || (values[s] != s && values[s] != t.selectedWildCard)) return false;
  return true;
}

// Steps at which the whole table must be consistent: a turn under way and the end of
// a hand. Not checked: the start of a hand up to the end of the deal (the old hand's
// face-up flags are cleared only by the shuffle, the slots fill card by card) and
// the turn start, where a reshuffle rebuilds the deck.
bool ConsistentAt(std::string_view step) {
  static constexpr std::string_view kSteps[] = {
      "Step08DrawACard",
      "Step08ComputerDrawACard",
      "Step09MoveDrawToActiveChecking",
      "Step11MoveDiscardToActive",
      "Step12PlayOrDiscardACard",
      "Step12ComputerPlayOrDiscardACard",
      "Step13MoveActiveToDiscard",
      "Step14PlaceActiveInSlot",
      "Step15ReorderCards",
      "Step16CheckForHandWinner",
      "Step17CheckForGameWinner",
      "Step17PerformFireworksChecking",
      "Step20ReadyToSwitchPlayersMidHand",
      "Step21ReadyToSwitchPlayersMidGame",
      "Step99LeaveTheGame",
  };
  return std::find(std::begin(kSteps), std::end(kSteps), step) != std::end(kSteps);
}

// Steps at which a completed hand must already have been noticed.
bool PlayGoesOnAt(std::string_view step) {
  return step == "Step08DrawACard" || step == "Step08ComputerDrawACard" ||
         step == "Step12PlayOrDiscardACard" || step == "Step12ComputerPlayOrDiscardACard";
}

}  // namespace

std::string checkDeck(const PassPlay& t) {
  if (t.totalCardsInDeck != 52)
    return "totalCardsInDeck is " + std::to_string(t.totalCardsInDeck) + ", not 52";
  std::array<int, PassPlay::kDeckSize> where{};
  for (int k = 1; k <= 52; ++k) {
    const int id = PassPlay::myDeck[k];
    if (id < 1 || id > 52)
      return "deck position " + std::to_string(k) + " holds " + std::to_string(id) +
             ", which is no card";
    if (where[id] != 0)
      return PassPlay::CardName[id] + " lies at deck positions " + std::to_string(where[id]) +
             " and " + std::to_string(k);
    where[id] = k;
  }
  return {};
}

std::string checkSlots(const PassPlay& t, int player1Slots, int player2Slots) {
  std::array<int, PassPlay::kSlots> hostAt{}, clientAt{};
  int active = 0, discard = 0;
  for (int k = 1; k <= 52; ++k) {
    const std::string& st = PassPlay::myDeckStatus[k];
    auto pos = [k] { return "deck position " + std::to_string(k); };
    auto both = [&](int other) {
      return "deck positions " + std::to_string(other) + " and " + std::to_string(k) +
             " both claim \"" + st + "\"";
    };
    int s = 0;
    const Status kind = Classify(st, s);
    switch (kind) {
      case Status::HostSlot:
      case Status::ClientSlot: {
        int& at = (kind == Status::HostSlot ? hostAt : clientAt)[s];
        if (at != 0) return both(at);
        at = k;
        break;
      }
      case Status::Active:
      case Status::Discard: {
        int& one = kind == Status::Active ? active : discard;
        if (one != 0) return both(one);
        one = k;
        break;
      }
      case Status::Unknown:
        return pos() + " has the status \"" + st + "\"";
      case Status::Undealt:
      case Status::Discarded:
        break;
    }
    // The draw pile is exactly the positions above the last one drawn.
    const bool inDrawPile = k > PassPlay::lastCardDrawnFromStack;
    if (inDrawPile != (kind == Status::Undealt))
      return pos() + " has the status \"" + st + "\" with lastCardDrawnFromStack " +
             std::to_string(PassPlay::lastCardDrawnFromStack);
    if (inDrawPile && PassPlay::CardFaceUp[k]) return pos() + " lies face up in the draw pile";
  }
  if (t.currentCardInActiveSlot != active)
    return "currentCardInActiveSlot is " + std::to_string(t.currentCardInActiveSlot) +
           " but the \"ActiveSlot\" status is at deck position " + std::to_string(active);
  if (active != 0 && !PassPlay::CardFaceUp[active]) return "the active card is face down";
  if (t.currentCardInDiscardStack != discard)
    return "currentCardInDiscardStack is " + std::to_string(t.currentCardInDiscardStack) +
           " but the \"DiscardSlot\" status is at deck position " + std::to_string(discard);

  for (int side = 1; side <= 2; ++side) {
    const bool host = side == 1;
    const auto& cards = host ? PassPlay::HostCard : PassPlay::ClientCard;
    const auto& faceUp = host ? PassPlay::HostFaceUp : PassPlay::ClientFaceUp;
    const auto& values = host ? PassPlay::HostCardFaceValue : PassPlay::ClientCardFaceValue;
    const auto& at = host ? hostAt : clientAt;
    const int slots = host ? player1Slots : player2Slots;
    for (int s = 1; s <= 10; ++s) {
      auto slot = [side, s] { return Name(side) + "'s slot " + std::to_string(s); };
      const int c = cards[s];
      if (s > slots) {
        if (c != 0 || at[s] != 0)
          return slot() + " is beyond the player's " + std::to_string(slots) +
                 " slots but is used (position " + std::to_string(c != 0 ? c : at[s]) + ")";
        continue;
      }
      if (c < 1 || c > 52) return slot() + " holds " + std::to_string(c);
      if (at[s] != c)
        return slot() + " holds deck position " + std::to_string(c) + ", whose status is \"" +
               PassPlay::myDeckStatus[c] + "\"";
      if (PassPlay::CardFaceUp[c] != faceUp[s])
        return slot() + ": the card's face-up flag differs from the slot's";
      const int expected = faceUp[s] ? PassPlay::CardFaceValue[PassPlay::myDeck[c]] : 0;
      if (values[s] != expected)
        return slot() + " records the face value " + std::to_string(values[s]) + ", not " +
               std::to_string(expected) + (faceUp[s] ? "" : " (it is face down)");
    }
  }
  return {};
}

std::string checkTable(const PassPlay& table, int player1Slots, int player2Slots) {
  if (std::string e = checkDeck(table); !e.empty()) return e;
  return checkSlots(table, player1Slots, player2Slots);
}

std::string TableWatch::afterFrame(const PassPlay& t, double gameTime) {
  const std::string& step = PassPlay::currentStep;
  if (step != step_) {
    const bool wasDrawStep = step_.rfind("Step08", 0) == 0;
    step_ = step;
    stepSince_ = gameTime;
    consistentHere_ = ConsistentAt(step);
    playGoesOnHere_ = PlayGoesOnAt(step);
    if (step == "Step06Dealing") {
      if (++hands_ > kMaxHands)
        return "more than " + std::to_string(kMaxHands) + " hands were dealt";
      shuffled_ = true;
      slots1_ = 10 - t.player1Score;
      slots2_ = 10 - t.player2Score;
      handWon_ = false;
    } else if (step.rfind("Step08", 0) == 0 && !wasDrawStep) {
      ++turns_;
    } else if (step == "Step01ReadyToStartGame" && handWon_) {
      // The hand before was saved with its result.
      if (Utilities::GetMidGameFlag() != "Y" || Utilities::GetMidGameHostScore() != score1_ ||
          Utilities::GetMidGameOpponentScore() != score2_)
        return "the saved game does not hold the score " + std::to_string(score1_) + ":" +
               std::to_string(score2_) + " of the hand just won";
    }
  } else if (gameTime - stepSince_ > kMaxSecondsInStep) {
    return "the step has not changed for more than " +
           std::to_string(static_cast<int>(kMaxSecondsInStep)) + " s of game time";
  }

  // A drop of the last drawn position at the turn start is a reshuffle.
  if (PassPlay::lastCardDrawnFromStack < lastDrawn_ && step == "Step07GetReadyToPlay") {
    ++reshuffles_;
    if (!t.inReshuffleMode) return "the deck was rebuilt outside the reshuffle";
  }
  lastDrawn_ = PassPlay::lastCardDrawnFromStack;

  // Scores only grow, by one per hand, for the player whose turn it is.
  if (t.player1Score != score1_ || t.player2Score != score2_) {
    const int side = t.player1Score != score1_ ? 1 : 2;
    const int before = side == 1 ? score1_ : score2_,
              after = side == 1 ? t.player1Score : t.player2Score;
    if (handWon_ || after != before + 1 || (t.player1Score != score1_ && t.player2Score != score2_))
      return "the score went from " + std::to_string(score1_) + ":" + std::to_string(score2_) +
             " to " + std::to_string(t.player1Score) + ":" + std::to_string(t.player2Score) +
             " in one hand";
    if (side != PassPlay::controllingPlayer)
      return Name(side) + " won a hand during the other player's turn";
    if (!Completed(t, side, side == 1 ? slots1_ : slots2_))
      return Name(side) + " won a hand without fitting cards in every slot";
    handWon_ = true;
    score1_ = t.player1Score;
    score2_ = t.player2Score;
  }

  if (shuffled_) {
    if (std::string e = checkDeck(t); !e.empty()) return e;
  }
  if (shuffled_ && consistentHere_) {
    if (std::string e = checkSlots(t, slots1_, slots2_); !e.empty()) return e;
    if (playGoesOnHere_) {
      for (int side = 1; side <= 2; ++side)
        if (Completed(t, side, side == 1 ? slots1_ : slots2_))
          return Name(side) + " has completed the hand but play goes on";
    }
  }
  return {};
}

std::string TableWatch::afterGame(const std::string& player1Name,
                                  const std::string& player2Name) const {
  if (score1_ != 10 && score2_ != 10)
    return "the table left at " + std::to_string(score1_) + ":" + std::to_string(score2_) +
           ", before a player had won 10 hands";
  if (hands_ != score1_ - start1_ + score2_ - start2_)
    return std::to_string(hands_) + " hands were dealt for a score of " + std::to_string(score1_) +
           ":" + std::to_string(score2_) +
           (start1_ + start2_ > 0
                ? " from " + std::to_string(start1_) + ":" + std::to_string(start2_)
                : std::string());
  const std::string& winner = score1_ == 10 ? player1Name : player2Name;
  const std::string& loser = score1_ == 10 ? player2Name : player1Name;
  if (Utilities::GetScore(winner) != 1 || Utilities::GetScore(loser) != 0)
    return "the score store holds " + std::to_string(Utilities::GetScore(winner)) +
           " wins for the winner and " + std::to_string(Utilities::GetScore(loser)) +
           " for the loser after one game";
  if (Utilities::GetMidGameFlag() == "Y") return "the won game is still saved";
  return {};
}

}  // namespace table
