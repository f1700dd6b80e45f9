// The turn animations on a dealt table: how many frames each one takes at the
// default speed, where the moved cards land, and the discard through the action
// button and the Space key.
#include "TableFixture.h"

namespace {

class TurnSequences : public TableFixture {
 protected:
  // A dealt first hand, player 1 to move; `difficulty` nullptr for pass and play.
  void Deal(const char* difficulty) {
    platform::setPrefs(platform::PreferenceStore::inMemory());
    OpenGame(difficulty);
    PressStartAndDeal();
  }
  // Draws the top card of the draw pile and waits for the play-or-discard step.
  int Draw() {
    table().setStep("Step09MoveDrawToActive");
    EXPECT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
    return table().active();
  }
  // Discards the active card (the frame driver opens the gate) and waits for the
  // hand-over, before its handler runs.
  void Discard() {
    table().setStep("Step13MoveActiveToDiscard");
    EXPECT_TRUE(RunUntil("Step20ReadyToSwitchPlayersMidHand"));
  }
  engine::Vec3 At(int k) { return pp().CardObjects[k]->localPosition(); }
};

enum class Move { Draw, TakeBack, Discard, Swap };

struct PaceCase {
  const char* what;
  const char* difficulty;  // nullptr: pass and play
  int mover;               // the controlling player during the move
  Move move;
  int frames;  // from the frame its handler runs to the frame that names the next step
};

// At the default time scale of 5 and 60 frames/s one frame is 1/12 s of game time.
// Every row reads as its sequence's waits; the handler's own frame comes first.
TEST_F(TurnSequences, EachMoveTakesTheFramesOfItsWaits) {
  const int F = FramesFor(0.01), F005 = FramesFor(0.05), F01 = FramesFor(0.1), F05 = FramesFor(0.5),
            F1 = FramesFor(1), F3 = FramesFor(3);
  ASSERT_EQ(F01, 2);
  ASSERT_EQ(F3, 36);
  const int turning = 2;  // two passes, since two frames of 1/12 s reach 0.1 s
  const PaceCase cases[] = {
      {"draw, pass and play", nullptr, 1, Move::Draw, 1 + F + F + 10 * F01},
      {"draw, computer game", "Easy", 1, Move::Draw, 1 + F + F + 10 * F01 + F3},
      {"take back, pass and play", nullptr, 1, Move::TakeBack, 1 + F01 + F005 + 10 * F01},
      {"take back, computer game", "Easy", 1, Move::TakeBack, 1 + F01 + F005 + 10 * F01 + F3},
      {"discard, pass and play", nullptr, 1, Move::Discard, 1 + F + F + 10 * F01 + F1},
      {"discard, computer game", "Medium", 2, Move::Discard, 1 + F + F + 10 * F01 + F1},
      {"swap, pass and play", nullptr, 1, Move::Swap, 1 + F + turning * F01 + 10 * F01},
      {"swap, person in a computer game", "Easy", 1, Move::Swap,
       1 + F + turning * F01 + 10 * F01 + F3},
      {"swap, computer's turn", "Hard", 2, Move::Swap, 1 + F + turning * F05 + 10 * F01 + F3},
  };
  for (const auto& c : cases) {
    Deal(c.difficulty);
    PassPlay& t = pp();
    table().setControllingPlayer(c.mover);
    // The drawn card is a 7, which fits slot 7 (face down since the deal).
    PutCard(table().drawTop(), 7);
    const int slotCard = table().side(c.mover).card[7];
    int frames = -1, moved = 0;
    switch (c.move) {
      case Move::Draw:
        table().setStep("Step09MoveDrawToActive");
        frames = FramesToStep("Step12PlayOrDiscardACard");
        moved = table().active();
        EXPECT_NEAR(At(moved).x, t.activePositionX, 1e-3) << c.what;
        EXPECT_NEAR(At(moved).y, t.activePositionY, 1e-3) << c.what;
        break;
      case Move::TakeBack:
        moved = Draw();
        Discard();
        // The discard pile's top comes back, without waiting for the other player.
        table().setStep("Step11MoveDiscardToActive");
        table().setGateOpen(true);
        frames = FramesToStep("Step12PlayOrDiscardACard");
        EXPECT_EQ(table().active(), moved) << c.what;
        EXPECT_NEAR(At(moved).x, t.activePositionX, 1e-3) << c.what;
        EXPECT_NEAR(At(moved).y, t.activePositionY, 1e-3) << c.what;
        break;
      case Move::Discard:
        moved = Draw();
        table().setStep("Step13MoveActiveToDiscard");
        frames = FramesToStep("Step20ReadyToSwitchPlayersMidHand");
        EXPECT_EQ(At(moved).x, t.discardPositionX) << c.what;
        EXPECT_EQ(At(moved).y, t.discardPositionY) << c.what;
        break;
      case Move::Swap: {
        moved = Draw();
        const engine::Vec3 slotPlace = At(slotCard), activePlace = At(moved);
        table().setChosen(slotCard);
        table().setStep("Step14PlaceActiveInSlot");
        table().setGateOpen(true);
        frames = FramesToStep("Step15ReorderCards");
        EXPECT_EQ(table().side(c.mover).card[7], moved) << c.what;
        EXPECT_EQ(At(moved).x, slotPlace.x) << c.what;
        EXPECT_EQ(At(moved).y, slotPlace.y) << c.what;
        EXPECT_EQ(At(slotCard).x, activePlace.x) << c.what;
        EXPECT_EQ(At(slotCard).y, activePlace.y) << c.what;
        break;
      }
    }
    EXPECT_EQ(frames, c.frames) << c.what;
  }
}

// The action button reads "Discard" once a card is in play; pressing it (or Space)
// only names the discard step, the frame driver opens the gate on the change, and
// the discard happens whether the gate was open (after a draw) or closed (after
// taking the discard back, whose sequence leaves it alone).
TEST_F(TurnSequences, DiscardPressNamesTheStepAndTheDriverOpensTheGate) {
  struct Case {
    const char* what;
    bool takeBack;
    bool space;
  };
  const Case cases[] = {
      {"button after a draw", false, false},
      {"button after taking the discard back", true, false},
      {"Space after taking the discard back", true, true},
  };
  for (const auto& c : cases) {
    Deal(nullptr);
    int a = Draw();
    if (c.takeBack) {
      Discard();
      table().setStep("Step11MoveDiscardToActive");
      table().setGateOpen(true);
      ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard")) << c.what;
      EXPECT_FALSE(table().gateOpen()) << c.what;
      a = table().active();
    }
    EXPECT_TRUE(obj("ActionButtonObject")->visible()) << c.what;
    EXPECT_TRUE(pp().ActionButton->interactable()) << c.what;
    EXPECT_EQ(text("ActionButtonObject"), "Discard") << c.what;
    Frames(3);  // a person takes a moment: nothing moves meanwhile
    EXPECT_EQ(table().step(), "Step12PlayOrDiscardACard") << c.what;
    const bool gate = table().gateOpen();

    if (c.space) {
      KeyDown(engine::Key::Space);
    } else {
      engine_->deliverClick(obj("ActionButtonObject")->worldCenter());
      EXPECT_EQ(table().step(), "Step13MoveActiveToDiscard") << c.what;
      EXPECT_EQ(table().gateOpen(), gate) << c.what;  // the press leaves the gate alone
      Frames(1);
    }
    Frames(1);
    EXPECT_EQ(text("StatusText"), "Discarding The Active Card") << c.what;
    EXPECT_EQ(table().discardTop(), a) << c.what;
    EXPECT_EQ(table().active(), 0) << c.what;
    EXPECT_EQ(table().status(a), "DiscardSlot") << c.what;
    ASSERT_TRUE(RunUntil("Step20ReadyToSwitchPlayersMidHand")) << c.what;
    EXPECT_EQ(At(a).x, pp().discardPositionX) << c.what;
    EXPECT_EQ(At(a).y, pp().discardPositionY) << c.what;
    EXPECT_FALSE(obj("ActionButtonObject")->visible()) << c.what;
    EXPECT_FALSE(table().waitsForClick()) << c.what;
  }
}

}  // namespace
