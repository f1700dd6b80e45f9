/*
 * Runs the start of a hand frame by frame and checks where the cards come to rest, how they are
 * stacked and how long each stage takes. A tap on the action button sets off stacking, shuffling
 * and dealing in turn, and the tests stop at named steps to inspect the table in between. The
 * probe's deck positions and the card views share one index from 1 to 52, so a slot's stored
 * position leads straight to its view.
 */
#include <array>

#include "TableFixture.h"
#include "art/CardArt.h"
#include "scores/ScoreStore.h"

namespace {

using Deal = TableFixture;

using Row = TableProbe::Row;

// The scores set the row lengths, 10 minus the score for each player, and the controlling player's
// row is the large one.
struct DealCase {
  int score1, score2;
  int controllingPlayer;
};

// Each deal flight ends exactly on its slot's place with exactly its row's scale
// (the re-layout that follows must not be what puts it there), the re-layout ends
// there too, and the rest of the deck lies on the draw pile.
TEST_F(Deal, SlotCardsEndExactlyOnTheirPlaces) {
  const DealCase cases[] = {{0, 0, 1}, {9, 3, 1}, {3, 6, 1}, {3, 6, 2}, {9, 0, 2}};
  for (const auto& c : cases) {
    // Fresh preferences keep the scores stored for one case out of the next.
    platform::setPrefs(platform::PreferenceStore::inMemory());
    prefs().setString("LocalPlayType", "PassAndPlay");
    if (c.score1 + c.score2 > 0) Utilities::SetMidGame("Y", "Ann", "Bob", c.score1, c.score2);
    Open();
    table().setControllingPlayer(c.controllingPlayer);
    const std::string what = std::to_string(c.score1) + "/" + std::to_string(c.score2) +
                             " player " + std::to_string(c.controllingPlayer);
    PassPlay& t = pp();
    const int cards1 = 10 - c.score1, cards2 = 10 - c.score2;
    const bool hostLarge = c.controllingPlayer == 1;
    const Row hostRow = hostLarge ? Row::Large : Row::Small;
    const Row clientRow = hostLarge ? Row::Small : Row::Large;

    auto checkSlots = [&](const std::string& when) {
      EXPECT_EQ(table().lastDrawn(), cards1 + cards2) << what;
      for (int s = 1; s <= 10; ++s) {
        // Player 1's slots take the first deck positions and player 2's the ones after them. At
        // 3/6 the rows have 7 and 4 cards: positions 1 to 7, then 8 to 11. Slots past the end of a
        // row hold 0.
        const int host = s <= cards1 ? s : 0;
        const int client = s <= cards2 ? cards1 + s : 0;
        EXPECT_EQ(table().side(1).card[s], host) << what << " slot " << s;
        EXPECT_EQ(table().side(2).card[s], client) << what << " slot " << s;
        if (host != 0) {
          EXPECT_EQ(table().status(host), TableProbe::slotStatus(1, s)) << what;
          const auto p = t.CardObjects[host]->localPosition();
          // Compared without tolerance, because a flight that merely comes close to its place must
          // fail here.
          EXPECT_EQ(p.x, table().slotPlace(1, s, hostRow).x) << what << when << s;
          EXPECT_EQ(p.y, table().slotPlace(1, s, hostRow).y) << what << when << s;
          EXPECT_EQ(t.CardObjects[host]->localScale().x, hostLarge ? 1.0f : 0.5f) << what << when;
          EXPECT_FALSE(table().faceUp(host));
          EXPECT_EQ(t.CardSprites[host]->sprite(), art::cardBack(1)) << what;
          EXPECT_EQ(t.CardLabels[host]->text(), " ");
        }
        if (client != 0) {
          EXPECT_EQ(table().status(client), TableProbe::slotStatus(2, s)) << what;
          const auto p = t.CardObjects[client]->localPosition();
          EXPECT_EQ(p.x, table().slotPlace(2, s, clientRow).x) << what << when;
          EXPECT_EQ(p.y, table().slotPlace(2, s, clientRow).y) << what << when;
          EXPECT_EQ(t.CardObjects[client]->localScale().x, hostLarge ? 0.5f : 1.0f) << what << when;
        }
      }
    };

    Tap("ActionButtonObject");
    // The deal's check has handed over; the turn's re-layout has not started yet.
    ASSERT_TRUE(RunUntil("Step07GetReadyToPlay")) << what;
    checkSlots(" after the deal, slot ");
    ASSERT_TRUE(RunUntil("Step08DrawACard")) << what;
    Frames(120);
    checkSlots(" after the re-layout, slot ");

    for (int k = cards1 + cards2 + 1; k <= 52; ++k) {
      EXPECT_EQ(table().status(k), "undealt") << what << " " << k;
      const auto p = t.CardObjects[k]->localPosition();
      // The pile leans by 0.125 per position from the bottom up: position 52 is offset by 0.125,
      // position 21 by 32 x 0.125 = 4.
      EXPECT_NEAR(p.x, t.drawPositionX + 0.125f * static_cast<float>(53 - k), 1e-4) << k;
      EXPECT_NEAR(p.y, t.drawPositionY - 0.125f * static_cast<float>(53 - k), 1e-4) << k;
      EXPECT_TRUE(t.CardObjects[k]->visible());
    }
    EXPECT_EQ(table().cardsInMotion(), 0);
    EXPECT_TRUE(table().waitsForClick()) << what;
    EXPECT_EQ(text("StatusText"), "Click On Card To Put It Into Play") << what;
    EXPECT_FALSE(obj("ActionButtonObject")->visible()) << what;
  }
}

// The pace of a hand's start at the default speed, in frames: stacking waits 0.01 s
// per view (a frame each); the deal starts a flight every 0.25 s after 0.1 s, and
// each flight lands 0.05 s + 20 x 0.1 s after it started.
TEST_F(Deal, StackingAndDealKeepTheirPace) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  Tap("ActionButtonObject");  // the stacking starts within this frame
  EXPECT_EQ(FramesToStep("Step04ShuffleTheCards"), 52 * FramesFor(0.01));

  ASSERT_TRUE(RunUntil("Step06Dealing"));
  PassPlay& t = pp();
  // Indexed by deck position; 0 means not seen yet, which works because frames count from 1.
  std::array<int, 21> start{}, landed{};
  int frame = 0;
  while (table().step() != "Step07GetReadyToPlay" && frame < 2000) {
    engine_->runFrame();
    ++frame;  // frame 1 runs the deal's handler
    // Before the first flight the last drawn position is 0, so entry 0 takes those frames and is
    // left out of the checks. Two flights starting in one frame would leave a gap at 0 and fail
    // below.
    if (table().lastDrawn() <= 20 && start[table().lastDrawn()] == 0)
      start[table().lastDrawn()] = frame;
    // The label turning to a single space marks the landing, the same text the slot check expects
    // on a dealt card.
    for (int k = 1; k <= 20; ++k)
      if (landed[k] == 0 && t.CardLabels[k]->text() == " ") landed[k] = frame;
  }
  ASSERT_EQ(table().step(), "Step07GetReadyToPlay");
  // Each wait is rounded to whole frames on its own, so the steps are multiplied after conversion.
  // At time scale 5, 0.1 s is 1.2 frames and takes 2, giving 40 for the twenty steps, where one
  // wait of 2 s would take 24.
  const int flight = FramesFor(0.05) + 20 * FramesFor(0.1);
  EXPECT_EQ(start[1], 1 + FramesFor(0.1));
  for (int k = 1; k <= 20; ++k) {
    if (k > 1) {
      EXPECT_EQ(start[k] - start[k - 1], FramesFor(0.25)) << k;
    }
    // Flights overlap, since a new one starts long before the last has landed; each is therefore
    // timed from its own start.
    EXPECT_EQ(landed[k] - start[k], flight) << k;
  }
}

TEST_F(Deal, SlotTablesHoldTheFixedPlaces) {
  Open();
  const TableProbe t = table();
  EXPECT_EQ(t.slotPlace(1, 7, Row::Large).x, -130);
  EXPECT_EQ(t.slotPlace(1, 7, Row::Large).y, 120);
  EXPECT_EQ(t.slotPlace(2, 7, Row::Small).x, 97.5f);
  EXPECT_EQ(t.slotPlace(2, 7, Row::Small).y, -130);
  EXPECT_EQ(t.slotPlace(1, 7, Row::Small).x, 97.5f);
  EXPECT_EQ(t.slotPlace(1, 7, Row::Small).y, 350);
  EXPECT_EQ(t.slotPlace(2, 7, Row::Large).x, -130);
  EXPECT_EQ(t.slotPlace(2, 7, Row::Large).y, -80);
  // Small rows are a single line with a pitch of 65, so x is -357.5 + 65 x slot: slot 7 gives 97.5
  // and slot 10 gives 292.5. Slot 0 continues the same line one pitch to the left.
  EXPECT_EQ(t.slotPlace(2, 0, Row::Small).x, -357.5f);
  EXPECT_EQ(t.slotPlace(2, 1, Row::Small).x, -292.5f);
  EXPECT_EQ(t.slotPlace(2, 10, Row::Small).x, 292.5f);
  EXPECT_EQ(t.slotPlace(1, 1, Row::Large).y, 300);
  EXPECT_EQ(t.slotPlace(2, 5, Row::Large).y, 100);
}

TEST_F(Deal, StackingPutsPositionOneOnTopFaceDown) {
  Open();
  Tap("ActionButtonObject");
  ASSERT_TRUE(RunUntil("Step04ShuffleTheCards"));
  PassPlay& t = pp();
  engine::Object* cards = obj("Cards");
  // Later siblings are drawn over earlier ones, so the top card has to be the last child.
  EXPECT_EQ(cards->child(cards->childCount() - 1), t.CardObjects[1]);
  const auto p = t.CardObjects[1]->localPosition();
  // Position 1 lies 52 steps of 0.125 from the pile's base, which is 6.5 on both axes.
  EXPECT_FLOAT_EQ(p.x, -30 + 6.5f);
  EXPECT_FLOAT_EQ(p.y, -400 - 6.5f);
  for (int k = 1; k <= 52; ++k) {
    EXPECT_TRUE(t.CardObjects[k]->visible());
    EXPECT_FALSE(table().faceUp(k));
  }
}

TEST_F(Deal, FlightRaisesTheMotionCounterBeforeItsStarterReturns) {
  Open();
  PassPlay& t = pp();
  // Starting from zero ties the count of 1 to this flight. No frame runs before the check, so the
  // flight must raise the counter ahead of its first wait; otherwise a test for resting cards made
  // right after the start would pass too early.
  t.cardsInMotion = 0;
  t.startSequence(t.Step06MoveCards(1, 5, 0, 0, 1));
  EXPECT_EQ(t.cardsInMotion, 1);
}

}  // namespace
