#include <array>
#include <cstdio>

#include "TableFixture.h"
#include "art/CardArt.h"
#include "scores/Utilities.h"

namespace {

using Deal = TableFixture;

std::string SlotStatus(const char* side, int s) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%02d", side, s);
  return buf;
}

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
    platform::setPrefs(platform::PreferenceStore::inMemory());
    prefs().setString("LocalPlayType", "PassAndPlay");
    if (c.score1 + c.score2 > 0) Utilities::SetMidGame("Y", "Ann", "Bob", c.score1, c.score2);
    Open();
    PassPlay::controllingPlayer = c.controllingPlayer;
    const std::string what = std::to_string(c.score1) + "/" + std::to_string(c.score2) +
                             " player " + std::to_string(c.controllingPlayer);
    PassPlay& t = pp();
    const int cards1 = 10 - c.score1, cards2 = 10 - c.score2;
    const bool hostLarge = c.controllingPlayer == 1;

    auto checkSlots = [&](const std::string& when) {
      EXPECT_EQ(PassPlay::lastCardDrawnFromStack, cards1 + cards2) << what;
      for (int s = 1; s <= 10; ++s) {
        const int host = s <= cards1 ? s : 0;
        const int client = s <= cards2 ? cards1 + s : 0;
        EXPECT_EQ(PassPlay::HostCard[s], host) << what << " slot " << s;
        EXPECT_EQ(PassPlay::ClientCard[s], client) << what << " slot " << s;
        if (host != 0) {
          EXPECT_EQ(PassPlay::myDeckStatus[host], SlotStatus("HostSlot", s)) << what;
          const auto p = t.CardObjects[host]->localPosition();
          EXPECT_EQ(p.x, hostLarge ? t.PlayerLargeX[s] : t.PlayerSmallX[s]) << what << when << s;
          EXPECT_EQ(p.y, hostLarge ? t.PlayerLargeY[s] : t.PlayerSmallY[s]) << what << when << s;
          EXPECT_EQ(t.CardObjects[host]->localScale().x, hostLarge ? 1.0f : 0.5f) << what << when;
          EXPECT_FALSE(PassPlay::CardFaceUp[host]);
          EXPECT_EQ(t.CardSprites[host]->sprite(), art::cardBack(1)) << what;
          EXPECT_EQ(t.CardLabels[host]->text(), " ");
        }
        if (client != 0) {
          EXPECT_EQ(PassPlay::myDeckStatus[client], SlotStatus("ClientSlot", s)) << what;
          const auto p = t.CardObjects[client]->localPosition();
          EXPECT_EQ(p.x, hostLarge ? t.OpponentSmallX[s] : t.OpponentLargeX[s]) << what << when;
          EXPECT_EQ(p.y, hostLarge ? t.OpponentSmallY[s] : t.OpponentLargeY[s]) << what << when;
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
      EXPECT_EQ(PassPlay::myDeckStatus[k], "undealt") << what << " " << k;
      const auto p = t.CardObjects[k]->localPosition();
      EXPECT_NEAR(p.x, t.drawPositionX + 0.125f * static_cast<float>(53 - k), 1e-4) << k;
      EXPECT_NEAR(p.y, t.drawPositionY - 0.125f * static_cast<float>(53 - k), 1e-4) << k;
      EXPECT_TRUE(t.CardObjects[k]->visible());
    }
    EXPECT_EQ(t.cardsInMotion, 0);
    EXPECT_TRUE(PassPlay::readyForCardClick) << what;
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
  std::array<int, 21> start{}, landed{};
  int frame = 0;
  while (PassPlay::currentStep != "Step07GetReadyToPlay" && frame < 2000) {
    engine_->runFrame();
    ++frame;  // frame 1 runs the deal's handler
    if (PassPlay::lastCardDrawnFromStack <= 20 && start[PassPlay::lastCardDrawnFromStack] == 0)
      start[PassPlay::lastCardDrawnFromStack] = frame;
    for (int k = 1; k <= 20; ++k)
      if (landed[k] == 0 && t.CardLabels[k]->text() == " ") landed[k] = frame;
  }
  ASSERT_EQ(PassPlay::currentStep, "Step07GetReadyToPlay");
  const int flight = FramesFor(0.05) + 20 * FramesFor(0.1);
  EXPECT_EQ(start[1], 1 + FramesFor(0.1));
  for (int k = 1; k <= 20; ++k) {
    if (k > 1) {
      EXPECT_EQ(start[k] - start[k - 1], FramesFor(0.25)) << k;
    }
    EXPECT_EQ(landed[k] - start[k], flight) << k;
  }
}

TEST_F(Deal, SlotTablesHoldTheFixedPlaces) {
  Open();
  PassPlay& t = pp();
  EXPECT_EQ(t.PlayerLargeX[7], -130);
  EXPECT_EQ(t.PlayerLargeY[7], 120);
  EXPECT_EQ(t.OpponentSmallX[7], 97.5f);
  EXPECT_EQ(t.OpponentSmallY[7], -130);
  EXPECT_EQ(t.PlayerSmallX[7], 97.5f);
  EXPECT_EQ(t.PlayerSmallY[7], 350);
  EXPECT_EQ(t.OpponentLargeX[7], -130);
  EXPECT_EQ(t.OpponentLargeY[7], -80);
  EXPECT_EQ(t.OpponentSmallX[0], -357.5f);
  EXPECT_EQ(t.OpponentSmallX[1], -292.5f);
  EXPECT_EQ(t.OpponentSmallX[10], 292.5f);
  EXPECT_EQ(t.PlayerLargeY[1], 300);
  EXPECT_EQ(t.OpponentLargeY[5], 100);
}

TEST_F(Deal, StackingPutsPositionOneOnTopFaceDown) {
  Open();
  Tap("ActionButtonObject");
  ASSERT_TRUE(RunUntil("Step04ShuffleTheCards"));
  PassPlay& t = pp();
  engine::Object* cards = obj("Cards");
  EXPECT_EQ(cards->child(cards->childCount() - 1), t.CardObjects[1]);
  const auto p = t.CardObjects[1]->localPosition();
  EXPECT_FLOAT_EQ(p.x, -30 + 6.5f);
  EXPECT_FLOAT_EQ(p.y, -400 - 6.5f);
  for (int k = 1; k <= 52; ++k) {
    EXPECT_TRUE(t.CardObjects[k]->visible());
    EXPECT_FALSE(PassPlay::CardFaceUp[k]);
  }
}

TEST_F(Deal, FlightRaisesTheMotionCounterBeforeItsStarterReturns) {
  Open();
  PassPlay& t = pp();
  t.cardsInMotion = 0;
  t.startSequence(t.Step06MoveCards(1, 5, 0, 0, 1));
  EXPECT_EQ(t.cardsInMotion, 1);
}

}  // namespace
