#include "TableFixture.h"
#include "table/TableInput.h"

namespace {

using StepMachine = TableFixture;

TEST_F(StepMachine, StartUpWaitsForTheActionButton) {
  Open();
  EXPECT_EQ(table().step(), "Step02StartGame");
  EXPECT_TRUE(table().gateOpen());
  EXPECT_EQ(text("StatusText"), "Setting Up For A Game");
  EXPECT_EQ(text("ActionButtonObject"), "Start Game");
  EXPECT_TRUE(obj("ActionButtonObject")->visible());
  EXPECT_EQ(text("DebugText"), "Number Of Cards Played: 0");
  for (int k = 1; k <= 52; ++k) EXPECT_FALSE(pp().CardObjects[k]->visible()) << k;
}

struct RewriteCase {
  const char* step;
  bool isComputer;
  int controllingPlayer;
  const char* expectedStep;
  bool expectedGate;
};

// One frame of the driver on a waiting step, with the gate closed beforehand.
TEST_F(StepMachine, WaitingStepsAreHandedToTheComputerOnlyOnItsTurn) {
  const RewriteCase cases[] = {
      {"Step02StartGame", true, 2, "Step03PrepareToDeal", false},
      {"Step02StartGame", true, 1, "Step02StartGame", false},
      {"Step02StartGame", false, 2, "Step02StartGame", false},
      {"Step08DrawACard", true, 2, "Step08ComputerDrawACard", true},
      {"Step08DrawACard", false, 2, "Step08DrawACard", false},
      {"Step12PlayOrDiscardACard", true, 2, "Step12ComputerPlayOrDiscardACard", true},
      {"Step12PlayOrDiscardACard", true, 1, "Step12PlayOrDiscardACard", false},
      {"Step12PlayOrDiscardACard", false, 2, "Step12PlayOrDiscardACard", false},
      // A step that waits for a sequence: neither served nor handed over.
      {"Step09MoveDrawToActiveChecking", true, 2, "Step09MoveDrawToActiveChecking", false},
  };
  Open();
  for (const auto& c : cases) {
    table().setStep(c.step);
    table().setOpponentIsComputer(c.isComputer);
    table().setControllingPlayer(c.controllingPlayer);
    table().setGateOpen(false);
    Frames(1);
    EXPECT_EQ(table().step(), c.expectedStep) << c.step << " " << c.controllingPlayer;
    EXPECT_EQ(table().gateOpen(), c.expectedGate) << c.step << " " << c.controllingPlayer;
  }
}

TEST_F(StepMachine, ComputerBeginsItsHandWithoutATouch) {
  Open();
  table().setOpponentIsComputer(true);
  table().setControllingPlayer(2);
  table().setGateOpen(false);
  Frames(1);  // the rewrite
  EXPECT_EQ(table().step(), "Step03PrepareToDeal");
  Frames(1);  // the driver opens the gate on the change and the deal starts
  EXPECT_EQ(table().step(), "Step03PrepareToDealChecking");
}

TEST_F(StepMachine, ActionButtonNamesTheDealAndTheDriverOpensTheGate) {
  Open();
  table().setGateOpen(false);
  engine_->deliverClick(obj("ActionButtonObject")->worldCenter());
  EXPECT_EQ(table().step(), "Step03PrepareToDeal");
  EXPECT_FALSE(table().gateOpen());
  Frames(1);
  EXPECT_EQ(table().step(), "Step03PrepareToDealChecking");
  EXPECT_EQ(text("StatusText"), "Preparing To Deal The Cards");
  EXPECT_FALSE(obj("ActionButtonObject")->visible());
  // Pressing during the deal changes nothing (the button is hidden and the step is not its own).
  ActionPassPlayButton* button = obj("ActionButtonObject")->getComponent<ActionPassPlayButton>();
  button->ClickActionButton();
  EXPECT_EQ(table().step(), "Step03PrepareToDealChecking");
}

TEST_F(StepMachine, ClosedGateKeepsAServedStepFromWorkingAgain) {
  Open();
  table().setStep("Step04ShuffleTheCards");
  table().setGateOpen(false);
  Frames(1);  // the step changed, but only the two named steps open the gate
  Frames(3);
  EXPECT_EQ(table().step(), "Step04ShuffleTheCards");
  table().setGateOpen(true);
  Frames(1);
  EXPECT_EQ(table().step(), "Step06Dealing");
}

}  // namespace
