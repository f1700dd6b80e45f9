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
  EXPECT_EQ(PassPlay::currentStep, "Step08DrawACard");
  // The top of the draw pile is the first undealt position.
  ASSERT_EQ(PassPlay::lastCardDrawnFromStack, 20);
  EXPECT_EQ(engine_->deliverClick(obj("DrawImage")->worldCenter()), obj("Card21"));
  EXPECT_EQ(PassPlay::currentStep, "Step09MoveDrawToActive");
  EXPECT_FALSE(PassPlay::readyForCardClick);
}

TEST_F(Input, TouchOnTheDiscardTopTakesIt) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  PressStartAndDeal();
  PassPlay::currentCardInDiscardStack = 2;  // pretend slot card 2 lies on the discard pile
  engine_->deliverClick(obj("Card02")->worldCenter());
  EXPECT_EQ(PassPlay::currentStep, "Step11MoveDiscardToActive");
  EXPECT_TRUE(PassPlay::actionMethod);
}

TEST_F(Input, TouchInPlayStepChoosesAnyCard) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  PressStartAndDeal();
  PassPlay::currentStep = "Step12PlayOrDiscardACard";
  PassPlay::readyForCardClick = true;
  PassPlay::actionMethod = false;
  engine_->deliverClick(obj("Card15")->worldCenter());
  EXPECT_EQ(PassPlay::chosenCard, 15);
  EXPECT_EQ(PassPlay::currentStep, "Step14PlaceActiveInSlot");
  EXPECT_TRUE(PassPlay::actionMethod);
  EXPECT_FALSE(PassPlay::readyForCardClick);
}

TEST_F(Input, TouchesAreIgnoredWhileCardClicksAreOff) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  PressStartAndDeal();
  PassPlay::readyForCardClick = false;
  engine_->deliverClick(obj("DrawImage")->worldCenter());
  EXPECT_EQ(PassPlay::currentStep, "Step08DrawACard");
}

TEST_F(Input, SpaceDrawsEvenWithClicksOffAndDiscardsInPlayStep) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  PressStartAndDeal();
  PassPlay::readyForCardClick = false;
  // Stop the step machine from acting on the new step so only the key's effect is seen.
  pp().readyForUpdate = false;
  PressKey(*engine_, engine::Key::Space);
  EXPECT_EQ(PassPlay::currentStep, "Step09MoveDrawToActive");
  PassPlay::currentStep = "Step12PlayOrDiscardACard";
  PressKey(*engine_, engine::Key::Space);
  EXPECT_EQ(PassPlay::currentStep, "Step13MoveActiveToDiscard");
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
  EXPECT_EQ(PassPlay::currentStep, "Step02StartGame");
}

}  // namespace
