// The computer's choices, per difficulty, as a table of situations; and the
// decision steps acting on them.
#include "TableFixture.h"

namespace {

constexpr int kWild = 11;  // Jack

// Slot s holds the Clubs card of number s (deck position 13 + s with the plain
// order: position k holds card k), face down, unless a case says otherwise.
struct Table {
  table::TableState state;
  table::Side& row = state.side(2);
  Table() {
    for (int k = 1; k <= 52; ++k) state.deck[k] = {k, table::kDrawPile, false};
    for (int s = 1; s <= 10; ++s) row.card[s] = 13 + s;
  }
  // Slot s shows its own number, face up.
  void showsOwn(int s) { state.deck[row.card[s]].faceUp = true; }
  // Slot s shows a wild card (the Jack of Hearts, position 50), face up.
  void showsWild(int s) {
    row.card[s] = 50;
    state.deck[50].faceUp = true;
  }
  // The row with that many slots in play.
  const table::Side& slots(int slotCount) {
    row.score = 10 - slotCount;
    return row;
  }
};

constexpr ComputerLevel kEasy = ComputerLevel::Easy, kMedium = ComputerLevel::Medium,
                        kHard = ComputerLevel::Hard;

TEST(Computer, TakesTheDiscardOnlyWhenItFitsAnOpenOrWildSlot) {
  struct Case {
    const char* what;
    int discard;
    int slotCount;
    int slot5;  // 0 face down, 1 shows its own card, 2 shows a wild card
    bool easy, medium, hard;
  } cases[] = {
      {"5 onto face-down slot 5", 5, 10, 0, true, true, true},
      {"5 onto slot 5 showing a 5", 5, 10, 1, false, false, false},
      {"5 onto slot 5 showing a wild card", 5, 10, 2, true, true, true},
      {"a wild card", kWild, 10, 0, false, false, true},
      {"9 with 7 slots", 9, 7, 0, false, false, false},
      {"a king that is not wild", 13, 10, 0, false, false, false},
      {"10 with 10 slots", 10, 10, 0, true, true, true},
  };
  for (const auto& c : cases) {
    Table t;
    if (c.slot5 == 1) t.showsOwn(5);
    if (c.slot5 == 2) t.showsWild(5);
    const table::Side& row = t.slots(c.slotCount);
    EXPECT_EQ(PassPlay::ComputerTakesDiscard(kEasy, t.state, row, c.discard, kWild), c.easy)
        << c.what;
    EXPECT_EQ(PassPlay::ComputerTakesDiscard(kMedium, t.state, row, c.discard, kWild), c.medium)
        << c.what;
    EXPECT_EQ(PassPlay::ComputerTakesDiscard(kHard, t.state, row, c.discard, kWild), c.hard)
        << c.what;
  }
}

TEST(Computer, PlacesOnlyWhereItFitsAndWithinItsLimits) {
  struct Case {
    const char* what;
    ComputerLevel level;
    int active;
    int slotCount;
    int played;            // placements already made this turn
    std::vector<int> own;  // slots that show their own card
    int wildIn;            // a slot that shows a wild card (0: none)
    int expected;          // slot, 0 discard, -1 nowhere for a wild card
  } cases[] = {
      {"7 on face-down slot 7", kMedium, 7, 10, 0, {}, 0, 7},
      {"7 on slot 7 showing a 7", kMedium, 7, 10, 0, {7}, 0, 0},
      {"5 lifts a wild card out of slot 5", kMedium, 5, 10, 0, {}, 5, 5},
      {"9 with 7 slots", kHard, 9, 7, 0, {}, 0, 0},
      {"a queen that is not wild", kHard, 12, 10, 0, {}, 0, 0},
      {"easy, first placement", kEasy, 3, 10, 0, {}, 0, 3},
      {"easy, second placement", kEasy, 4, 10, 1, {}, 0, 4},
      {"easy, third card is discarded", kEasy, 6, 10, 2, {}, 0, 0},
      {"medium, third placement", kMedium, 6, 10, 2, {}, 0, 6},
      {"medium discards a wild card", kMedium, kWild, 10, 0, {}, 0, 0},
      {"easy discards a wild card", kEasy, kWild, 10, 0, {}, 0, 0},
      {"hard: wild card to the lowest open slot", kHard, kWild, 10, 0, {1, 3, 4, 5, 6, 7}, 0, 2},
      {"hard: open slots 2 and 8 only", kHard, kWild, 10, 0, {1, 3, 4, 5, 6, 7, 9, 10}, 0, 2},
      {"hard: open slot above the count is not a slot", kHard, kWild, 3, 0, {1, 2, 3}, 0, -1},
  };
  for (const auto& c : cases) {
    Table t;
    for (int s : c.own) t.showsOwn(s);
    if (c.wildIn != 0) t.showsWild(c.wildIn);
    EXPECT_EQ(PassPlay::ComputerPlacementSlot(c.level, t.state, t.slots(c.slotCount), c.active,
                                              kWild, c.played),
              c.expected)
        << c.what;
  }
}

using ComputerSteps = TableFixture;

// The decision steps on a dealt computer game: what they name and what they count.
TEST_F(ComputerSteps, DecisionStepsNameTheMoveAndCountPlacements) {
  prefs().setString("ComputerDifficulty", "Easy");
  Open();
  PressStartAndDeal();
  table().setControllingPlayer(2);
  for (int k = 1; k <= 52; ++k) table().setCardAt(k, k);  // position k shows card k
  // The computer's slot 5 holds position 25 (Spades deal order: 11..20 are its slots).
  const int slot5 = table().side(2).card[5];
  ASSERT_NE(slot5, 0);

  // A 5 on the discard pile fits its face-down slot 5: taken.
  table().setDiscardTop(5);
  table().setGateOpen(false);
  table().setStep("Step08DrawACard");
  Frames(2);  // rewrite, then the decision
  EXPECT_EQ(table().step(), "Step11MoveDiscardToActive");
  EXPECT_TRUE(table().gateOpen());

  // Nothing on the discard pile: it draws.
  table().setDiscardTop(0);
  table().setStep("Step08ComputerDrawACard");
  table().setGateOpen(true);
  Frames(1);
  EXPECT_EQ(table().step(), "Step09MoveDrawToActive");

  // An active 5: placed on slot 5, counted. After two placements an Easy computer
  // discards whatever it holds.
  table().setActive(5);
  table().setCardsPlayed(0);
  table().setStep("Step12ComputerPlayOrDiscardACard");
  table().setGateOpen(true);
  Frames(1);
  EXPECT_EQ(table().step(), "Step14PlaceActiveInSlot");
  EXPECT_EQ(table().chosen(), slot5);
  EXPECT_EQ(table().cardsPlayed(), 1);

  table().setCardsPlayed(2);
  table().setStep("Step12ComputerPlayOrDiscardACard");
  table().setGateOpen(true);
  Frames(1);
  EXPECT_EQ(table().step(), "Step13MoveActiveToDiscard");
  EXPECT_EQ(table().cardsPlayed(), 2);
}

// A Hard computer holding a wild card with every slot showing (which play never
// reaches) discards it, so the turn ends instead of asking again every frame.
TEST_F(ComputerSteps, HardWithAWildCardAndNoOpenSlotDiscards) {
  prefs().setString("ComputerDifficulty", "Hard");
  Open();
  PressStartAndDeal();
  table().setControllingPlayer(2);
  for (int s = 1; s <= 10; ++s) table().setFaceUp(table().side(2).card[s], true);
  for (int k = 1; k <= 52; ++k) table().setCardAt(k, k);
  table().setActive(50);  // the Jack of Hearts
  table().setStep("Step12ComputerPlayOrDiscardACard");
  table().setGateOpen(true);
  Frames(1);
  EXPECT_EQ(table().step(), "Step13MoveActiveToDiscard");
}

}  // namespace
