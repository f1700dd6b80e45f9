// The turn rules on a dealt table: which placements are legal and what a swap, a
// draw, taking the discard and a discard change in the table state.
#include "TableFixture.h"
#include "scores/ScoreStore.h"

namespace {

class TurnRules : public TableFixture {
 protected:
  // A pass-and-play table after the deal of the first hand, player 1 to move, with
  // the scores given (so the slot counts are 10 - score).
  void Deal(int score1 = 0, int score2 = 0) {
    prefs().setString("LocalPlayType", "PassAndPlay");
    if (score1 + score2 > 0) Utilities::SetMidGame("Y", "Ann", "Bob", score1, score2);
    Open();
    PressStartAndDeal();
  }

  int Face(int k) { return table().face(k); }

  // Gives deck position k a card of face value v, by exchanging cards with another
  // position (an undealt one when there is one), so every card stays in the deck once.
  void GiveFace(int k, int v) {
    if (Face(k) == v) return;
    int other = 0;
    for (int j = 52; j >= 1 && other == 0; --j)
      if (j != k && Face(j) == v && table().status(j) == "undealt") other = j;
    for (int j = 1; j <= 52 && other == 0; ++j)
      if (j != k && Face(j) == v) other = j;
    ASSERT_NE(other, 0);
    table().exchange(k, other);
  }

  // Makes the next card of the draw pile the active card, as a draw does.
  int MakeActive(int faceValue) {
    const int k = table().drawTop();
    table().setLastDrawn(k);
    GiveFace(k, faceValue);
    table().setStatus(k, "ActiveSlot");
    table().setActive(k);
    table().setFaceUp(k, true);
    pp().CardObjects[k]->setLocalPosition({pp().activePositionX, pp().activePositionY, 0});
    return k;
  }

  // Chooses a card in "Step12PlayOrDiscardACard" through the placement step and
  // runs the one frame in which the placement step works.
  void Choose(int k) {
    table().setChosen(k);
    table().setGateOpen(true);
    table().setStep("Step14PlaceActiveInSlot");
    Frames(1);
  }
};

TEST_F(TurnRules, FittingCardSwapsWithTheSlotCard) {
  Deal();
  const int a = MakeActive(7);
  const int c = table().side(1).card[7];
  ASSERT_FALSE(table().faceUp(c));
  Choose(c);
  EXPECT_EQ(table().step(), "Step14PlaceActiveInSlot");  // while the swap is shown
  EXPECT_EQ(text("StatusText"), "Putting Active Card Into A Slot");
  EXPECT_EQ(table().side(1).card[7], a);
  EXPECT_EQ(table().status(a), "HostSlot07");
  EXPECT_TRUE(table().side(1).faceUp[7]);
  EXPECT_EQ(table().side(1).faceValue[7], 7);
  EXPECT_EQ(table().active(), c);
  EXPECT_EQ(table().status(c), "ActiveSlot");
  EXPECT_TRUE(table().faceUp(c));

  // The swap ends with the views exchanged, the slot card face up, and the
  // hand-winner test next.
  ASSERT_TRUE(RunUntil("Step15ReorderCards"));
  PassPlay& t = pp();
  const engine::Vec2 slot7 = table().slotPlace(1, 7, TableProbe::Row::Large);
  EXPECT_EQ(t.CardObjects[a]->localPosition().x, slot7.x);
  EXPECT_EQ(t.CardObjects[a]->localPosition().y, slot7.y);
  EXPECT_EQ(t.CardObjects[c]->localPosition().x, t.activePositionX);
  EXPECT_EQ(t.CardSprites[c]->sprite(), t.CardImages[table().cardAt(c)]);
  const engine::Vec3 r = t.CardObjects[c]->eulerAngles();
  EXPECT_NEAR(r.y, 0, 1e-3);
  EXPECT_TRUE(table().waitsForClick());
  Frames(1);
  EXPECT_EQ(table().step(), "Step16CheckForHandWinner");
  // Slot cards are drawn above everything: player 2's last slot on top.
  engine::Object* cards = obj("Cards");
  EXPECT_EQ(cards->child(cards->childCount() - 1), t.CardObjects[table().side(2).card[10]]);
}

struct PlacementCase {
  const char* what;
  int score1;             // player 1's slot count is 10 - score1
  int activeFace;         // face value of the active card
  const char* side;       // whose card is chosen: "host", "client", "pile", "active"
  int slot;               // the chosen slot (host/client)
  bool slotShowsOwnCard;  // the chosen slot already holds its own number face up
  bool legal;
};

// Wild rank Jack (the default).
TEST_F(TurnRules, PlacementIsLegalOnlyOnAFittingSlotOfTheMover) {
  const PlacementCase cases[] = {
      {"number on its own slot", 0, 7, "host", 7, false, true},
      {"number on another slot", 0, 7, "host", 6, false, false},
      {"king, jack wild, fits nowhere", 0, 13, "host", 3, false, false},
      {"queen, jack wild, fits nowhere", 0, 12, "host", 10, false, false},
      {"wild card on any slot", 0, 11, "host", 4, false, true},
      {"wild card lifts a slot's own card", 0, 11, "host", 4, true, true},
      {"number on its own slot already showing it", 0, 4, "host", 4, true, true},
      {"9 with 8 slots", 2, 9, "host", 8, false, false},
      {"ace with one slot", 9, 1, "host", 1, false, true},
      {"other player's slot", 0, 7, "client", 7, false, false},
      {"the draw pile", 0, 7, "pile", 0, false, false},
      {"the active card itself", 0, 7, "active", 0, false, false},
  };
  for (const auto& c : cases) {
    platform::setPrefs(platform::PreferenceStore::inMemory());
    Deal(c.score1, 0);
    if (c.slotShowsOwnCard) {
      // An earlier placement put slot s's own number there, face up.
      const int k = table().side(1).card[c.slot];
      GiveFace(k, c.slot);
      table().setFaceUp(k, true);
      table().setSlotFaceUp(1, c.slot, true);
      table().setSlotFaceValue(1, c.slot, c.slot);
    }
    const int a = MakeActive(c.activeFace);
    const std::string side = c.side;
    const int chosen = side == "host"     ? table().side(1).card[c.slot]
                       : side == "client" ? table().side(2).card[c.slot]
                       : side == "pile"   ? table().drawTop()
                                          : a;
    const auto hostBefore = table().side(1).card;
    const auto statusBefore = table().statuses();
    Choose(chosen);
    if (c.legal) {
      EXPECT_EQ(table().step(), "Step14PlaceActiveInSlot") << c.what;
      EXPECT_EQ(table().side(1).card[c.slot], a) << c.what;
      EXPECT_EQ(table().active(), chosen) << c.what;
      EXPECT_EQ(table().side(1).faceValue[c.slot], c.activeFace) << c.what;
      EXPECT_EQ(table().status(a), TableProbe::slotStatus(1, c.slot)) << c.what;
    } else {
      EXPECT_EQ(table().step(), "Step12PlayOrDiscardACard") << c.what;
      EXPECT_FALSE(table().gateOpen()) << c.what;
      EXPECT_TRUE(table().waitsForClick()) << c.what;
      EXPECT_EQ(text("StatusText"), "Either Play The Active Card Or Discard It") << c.what;
      EXPECT_EQ(table().side(1).card, hostBefore) << c.what;
      EXPECT_EQ(table().statuses(), statusBefore) << c.what;
      EXPECT_EQ(table().active(), a) << c.what;
    }
  }
}

TEST_F(TurnRules, DrawTakesTheTopOfThePileFaceUp) {
  Deal();
  ASSERT_EQ(table().lastDrawn(), 20);
  table().setStep("Step09MoveDrawToActive");  // not gated: works with the gate closed
  table().setGateOpen(false);
  Frames(1);
  EXPECT_EQ(table().step(), "Step09MoveDrawToActiveChecking");
  EXPECT_EQ(text("StatusText"), "Drawing A New Card To Play");
  EXPECT_EQ(table().lastDrawn(), 21);
  EXPECT_EQ(table().active(), 21);
  EXPECT_EQ(table().status(21), "ActiveSlot");
  EXPECT_TRUE(table().faceUp(21));
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  EXPECT_TRUE(table().gateOpen());
  EXPECT_EQ(text("ActionButtonObject"), "Discard");
  EXPECT_TRUE(obj("ActionButtonObject")->visible());
  EXPECT_EQ(pp().CardSprites[21]->sprite(), pp().CardImages[table().cardAt(21)]);
  EXPECT_EQ(text("StatusText"), "Either Play The Active Card Or Discard It");
}

TEST_F(TurnRules, DiscardBuriesTheOldTopAndTakingTheDiscardEmptiesThePile) {
  Deal();
  // Two discards in a row: the first becomes "Discarded", the second the one top.
  for (int round = 0; round < 2; ++round) {
    table().setStep("Step12PlayOrDiscardACard");
    MakeActive(13);
    table().setGateOpen(false);
    table().setStep("Step13MoveActiveToDiscard");  // the driver opens the gate
    Frames(1);
    EXPECT_EQ(text("StatusText"), "Discarding The Active Card");
    ASSERT_TRUE(RunUntil("Step20ReadyToSwitchPlayersMidHand")) << round;
    Frames(1);  // the driver sees the new step
    EXPECT_EQ(pp().CardObjects[21 + round]->localPosition().x, pp().discardPositionX);
    EXPECT_EQ(pp().CardObjects[21 + round]->localPosition().y, pp().discardPositionY);
  }
  EXPECT_EQ(table().status(21), "Discarded");
  EXPECT_EQ(table().status(22), "DiscardSlot");
  EXPECT_EQ(pp().GetCardWithStatus(table::kDiscardTop), 22);
  EXPECT_EQ(table().discardTop(), 22);
  EXPECT_EQ(table().active(), 0);
  EXPECT_FALSE(obj("ActionButtonObject")->visible());

  table().setStep("Step11MoveDiscardToActive");
  table().setGateOpen(true);
  Frames(1);
  EXPECT_EQ(text("StatusText"), "Putting Discarded Card Back Into Play");
  EXPECT_EQ(pp().GetCardWithStatus(table::kDiscardTop), 0);
  EXPECT_EQ(table().discardTop(), 0);
  EXPECT_EQ(table().active(), 22);
  EXPECT_EQ(table().status(21), "Discarded");  // the one beneath stays out of play
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  EXPECT_FALSE(table().gateOpen());  // the take-back leaves the gate to the input
}

// Frames from the placement until the swap hands over, at the default speed: a
// wait of t game seconds lasts t / 5 real seconds, whole frames of 1/60 s.
TEST_F(TurnRules, SwapPacingFollowsWhoIsPlaying) {
  struct Case {
    const char* what;
    bool computerGame;
    int mover;
    bool slotFaceUp;
    int frames;
  } cases[] = {
      // 0.01 s (1 frame) + two turning passes of 0.1 s (2 frames each) + ten steps
      // of 0.1 s (2 frames each) + the placement's own frame.
      {"pass and play", false, 1, false, 1 + 1 + 4 + 20},
      {"pass and play, slot card face up: no turning", false, 1, true, 1 + 1 + 20},
      // In a computer game every swap pauses 3 s (36 frames) ...
      {"person in a computer game", true, 1, false, 1 + 1 + 4 + 20 + 36},
      // ... and the computer's own turns turn slowly, 0.5 s (6 frames) per pass.
      {"computer", true, 2, false, 1 + 1 + 12 + 20 + 36},
  };
  for (const auto& c : cases) {
    platform::setPrefs(platform::PreferenceStore::inMemory());
    if (!c.computerGame) prefs().setString("LocalPlayType", "PassAndPlay");
    Open();
    PressStartAndDeal();
    table().setControllingPlayer(c.mover);
    const int b = table().side(c.mover).card[5];
    if (c.slotFaceUp) table().setFaceUp(b, true);
    MakeActive(5);
    const engine::SpriteId before = pp().CardSprites[b]->sprite();
    Choose(b);
    int frames = 1;
    while (table().step() != "Step15ReorderCards" && frames < 1000) {
      Frames(1);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.what;
    if (c.slotFaceUp) {
      EXPECT_EQ(pp().CardSprites[b]->sprite(), before) << c.what;
    }
  }
}

}  // namespace
