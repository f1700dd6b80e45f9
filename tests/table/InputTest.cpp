#include <cstdio>

#include "TableFixture.h"
#include "engine/Backend.h"
#include "table/TableInput.h"

namespace {

using Input = TableFixture;

void PressKey(engine::Engine& e, engine::Key k) {
  engine::InputEvent ev;
  ev.kind = engine::InputEvent::Kind::Key;
  ev.key = k;
  e.pushEvent(ev);
  e.runFrame();
}

TEST_F(Input, DeckPositionIsReadFromTheViewName) {
  EXPECT_EQ(CardMgr::DeckPositionFromName("Card07"), 7);
  EXPECT_EQ(CardMgr::DeckPositionFromName("Card52"), 52);
  EXPECT_EQ(CardMgr::DeckPositionFromName("Card"), 0);
  EXPECT_EQ(CardMgr::DeckPositionFromName("CardX1"), 0);
}

TEST_F(Input, TouchesInDrawStepTakeOnlyThePileTops) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  PressStartAndDeal();
  // A slot card does nothing; the discard pile is empty.
  EXPECT_EQ(Tap("Card03"), obj("Card03"));
  EXPECT_EQ(table().step(), "Step08DrawACard");
  // The top of the draw pile is the first undealt position.
  ASSERT_EQ(table().lastDrawn(), 20);
  EXPECT_EQ(engine_->deliverClick(obj("DrawImage")->worldCenter()), obj("Card21"));
  EXPECT_EQ(table().step(), "Step09MoveDrawToActive");
  EXPECT_FALSE(table().waitsForClick());
}

TEST_F(Input, TouchOnTheDiscardTopTakesIt) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  PressStartAndDeal();
  table().setDiscardTop(2);  // pretend slot card 2 lies on the discard pile
  engine_->deliverClick(obj("Card02")->worldCenter());
  EXPECT_EQ(table().step(), "Step11MoveDiscardToActive");
  EXPECT_TRUE(table().gateOpen());
}

TEST_F(Input, TouchInPlayStepChoosesAnyCard) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  PressStartAndDeal();
  table().setStep("Step12PlayOrDiscardACard");
  table().setWaitsForClick(true);
  table().setGateOpen(false);
  engine_->deliverClick(obj("Card15")->worldCenter());
  EXPECT_EQ(table().chosen(), 15);
  EXPECT_EQ(table().step(), "Step14PlaceActiveInSlot");
  EXPECT_TRUE(table().gateOpen());
  EXPECT_FALSE(table().waitsForClick());
}

TEST_F(Input, TouchesAreIgnoredWhileCardClicksAreOff) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  PressStartAndDeal();
  table().setWaitsForClick(false);
  engine_->deliverClick(obj("DrawImage")->worldCenter());
  EXPECT_EQ(table().step(), "Step08DrawACard");
}

TEST_F(Input, SpaceDrawsEvenWithClicksOffAndDiscardsInPlayStep) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  PressStartAndDeal();
  table().setWaitsForClick(false);
  // Stop the step machine from acting on the new step so only the key's effect is seen.
  table().pauseSteps();
  PressKey(*engine_, engine::Key::Space);
  EXPECT_EQ(table().step(), "Step09MoveDrawToActive");
  table().setStep("Step12PlayOrDiscardACard");
  PressKey(*engine_, engine::Key::Space);
  EXPECT_EQ(table().step(), "Step13MoveActiveToDiscard");
}

TEST_F(Input, DisabledButtonShowsItsLabelAtHalfOpacity) {
  Open();
  auto* button = obj("ActionButtonObject")->getComponent<engine::Button>();
  auto* label = obj("ActionButtonText")->getComponent<engine::FadeGroup>();
  ASSERT_NE(label, nullptr);
  Frames(1);
  EXPECT_FLOAT_EQ(label->alpha(), 1.0f);
  button->setInteractable(false);
  Frames(1);
  EXPECT_FLOAT_EQ(label->alpha(), 0.5f);
  // A press while it cannot be pressed does nothing.
  engine_->deliverClick(obj("ActionButtonObject")->worldCenter());
  EXPECT_EQ(table().step(), "Step02StartGame");
}

// At the first turn of a hand the discard pile is empty: no card view takes it, and
// of all 52 only the top of the draw pile starts a draw.
TEST_F(Input, WithAnEmptyDiscardPileOnlyTheDrawPileTopIsTaken) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  PressStartAndDeal();
  ASSERT_EQ(table().discardTop(), 0);
  const int top = table().drawTop();
  for (int k = 1; k <= 52; ++k) {
    table().setStep("Step08DrawACard");
    table().setWaitsForClick(true);
    table().setGateOpen(false);
    Touch(k);
    EXPECT_EQ(table().step(), k == top ? "Step09MoveDrawToActive" : "Step08DrawACard") << k;
    EXPECT_FALSE(table().gateOpen()) << k;
  }
  table().setStep("Step08DrawACard");
  table().setWaitsForClick(true);
  engine_->deliverClick(obj("DiscardImage")->worldCenter());
  EXPECT_EQ(table().step(), "Step08DrawACard");
}

// In the play step a touch on the other player's card is taken as a choice; the
// placement step refuses it and asks again, leaving the table as it was.
TEST_F(Input, TouchOnTheOtherPlayersCardComesBackToThePlayStep) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  PressStartAndDeal();
  PutCard(table().drawTop(), 6);  // a 6, which would fit slot 6
  KeyDown(engine::Key::Space);
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  const int active = table().active();
  const auto host = table().side(1).card, client = table().side(2).card;
  const auto status = table().statuses();
  const int other = table().side(2).card[6];
  Touch(other);
  EXPECT_EQ(table().step(), "Step14PlaceActiveInSlot");
  EXPECT_EQ(table().chosen(), other);
  EXPECT_FALSE(table().waitsForClick());
  Frames(1);
  EXPECT_EQ(table().step(), "Step12PlayOrDiscardACard");
  EXPECT_EQ(text("StatusText"), "Either Play The Active Card Or Discard It");
  EXPECT_TRUE(table().waitsForClick());
  EXPECT_EQ(table().active(), active);
  EXPECT_EQ(table().side(1).card, host);
  EXPECT_EQ(table().side(2).card, client);
  EXPECT_EQ(table().statuses(), status);
  Frames(30);  // and it waits for the person
  EXPECT_EQ(table().step(), "Step12PlayOrDiscardACard");
}

// While the deck is stacked and dealt, and while a card flies (draw, swap, discard),
// the action button names nothing, even pressed on every frame.
TEST_F(Input, ActionButtonChangesNothingWhileCardsMove) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  auto pressEachFrameUntil = [&](const std::string& step) {
    int frames = 0;
    while (table().step() != step && ++frames < 2000) {
      const std::string before = table().step();
      const bool gate = table().gateOpen();
      PressActionButton();
      if (obj("ActionButtonObject")->visible())
        engine_->deliverClick(obj("ActionButtonObject")->worldCenter());
      EXPECT_EQ(table().step(), before);
      EXPECT_EQ(table().gateOpen(), gate) << before;
      engine_->runFrame();
    }
    return table().step() == step;
  };
  Tap("ActionButtonObject");
  ASSERT_EQ(table().step(), "Step03PrepareToDealChecking");
  ASSERT_TRUE(pressEachFrameUntil("Step07GetReadyToPlay"));
  ASSERT_TRUE(RunUntil("Step08DrawACard"));
  PutCard(table().drawTop(), 4);  // the draw fits slot 4
  Tap("DrawImage");
  ASSERT_EQ(table().step(), "Step09MoveDrawToActiveChecking");
  ASSERT_TRUE(pressEachFrameUntil("Step12PlayOrDiscardACard"));
  Touch(table().side(1).card[4]);
  Frames(1);
  ASSERT_EQ(table().step(), "Step14PlaceActiveInSlot");
  ASSERT_TRUE(pressEachFrameUntil("Step15ReorderCards"));
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  table().setStep("Step13MoveActiveToDiscard");
  Frames(1);
  ASSERT_TRUE(pressEachFrameUntil("Step20ReadyToSwitchPlayersMidHand"));
  EXPECT_EQ(table().cardsInMotion(), 0);
}

// While the computer plays the controlling side, a person's touches, Space and the
// action button are refused; the same inputs move a person's side in pass and play.
TEST_F(Input, NobodyMovesForTheComputer) {
  enum class In { TapDrawTop, TapDiscardTop, TapOwnSlot, Space, Button };
  struct Case {
    const char* what;
    const char* step;
    In input;
    const char* personStep;  // where the input takes a person's turn
  };
  const Case cases[] = {
      {"draw pile top", "Step08DrawACard", In::TapDrawTop, "Step09MoveDrawToActive"},
      {"discard pile top", "Step08DrawACard", In::TapDiscardTop, "Step11MoveDiscardToActive"},
      {"Space to draw", "Step08DrawACard", In::Space, "Step09MoveDrawToActive"},
      {"own slot card", "Step12PlayOrDiscardACard", In::TapOwnSlot, "Step14PlaceActiveInSlot"},
      {"Space to discard", "Step12PlayOrDiscardACard", In::Space, "Step13MoveActiveToDiscard"},
      {"Discard button", "Step12PlayOrDiscardACard", In::Button, "Step13MoveActiveToDiscard"},
      {"Start Game button", "Step02StartGame", In::Button, "Step03PrepareToDeal"},
  };
  for (const auto& c : cases) {
    for (const bool computer : {true, false}) {
      platform::setPrefs(platform::PreferenceStore::inMemory());
      OpenGame(computer ? "Hard" : nullptr);
      PressStartAndDeal();
      // Player 2's turn, frozen on the waiting step so only the input can move it.
      table().pauseSteps();
      table().setControllingPlayer(2);
      table().setStep(c.step);
      table().setWaitsForClick(true);
      table().setGateOpen(false);
      table().setDiscardTop(table().side(1).card[2]);  // pretend it lies there
      table().setChosen(0);
      switch (c.input) {
        case In::TapDrawTop:
          Touch(table().drawTop());
          break;
        case In::TapDiscardTop:
          Touch(table().discardTop());
          break;
        case In::TapOwnSlot:
          Touch(table().side(2).card[3]);
          break;
        case In::Space:
          KeyDown(engine::Key::Space);
          break;
        case In::Button:
          PressActionButton();
          break;
      }
      const std::string what = std::string(c.what) + (computer ? ", computer" : ", person");
      EXPECT_EQ(table().step(), computer ? c.step : c.personStep) << what;
      if (computer) {
        EXPECT_TRUE(table().waitsForClick()) << what;
        EXPECT_FALSE(table().gateOpen()) << what;
        EXPECT_EQ(table().chosen(), 0) << what;
      }
    }
  }
}

}  // namespace
