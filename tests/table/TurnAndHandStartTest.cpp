// What the start of a turn and the start of a hand reset: the computer's count of
// cards played in its turn, and the views of the table for the next deal.
#include "TableFixture.h"
#include "scores/ScoreStore.h"

namespace {

using TurnAndHandStart = TableFixture;

// The Easy computer stops placing after two cards in a turn; its next turn counts
// afresh, so it places again. Cards are rigged after the shuffle (Spades 1 to 13
// carry their own face value; the wild rank is Jack).
TEST_F(TurnAndHandStart, ComputerCountsItsCardsAfreshEachTurn) {
  OpenGame("Easy");
  table().setControllingPlayer(2);  // the computer starts this hand
  ASSERT_TRUE(RunUntil("Step07GetReadyToPlay"));
  // Player 2's slots 1 to 10 hold positions 11 to 20; the draw pile starts at 21.
  ASSERT_EQ(table().side(2).card[3], 13);
  PutCard(21, 3);   // drawn first: fits slot 3 ...
  PutCard(13, 5);   // ... which holds a 5, for slot 5 ...
  PutCard(15, 7);   // ... which holds a 7: the third card, discarded
  PutCard(22, 13);  // player 1 draws and discards a King, which the computer leaves
  PutCard(23, 8);   // the computer's next draw fits slot 8

  ASSERT_TRUE(RunUntil("Step20ReadyToSwitchPlayersMidHand"));
  EXPECT_EQ(table().cardsPlayed(), 2);
  EXPECT_EQ(table().side(2).card[3], 21);
  EXPECT_EQ(table().side(2).card[5], 13);
  EXPECT_EQ(table().discardTop(), 15);

  // Player 1 draws and discards at once.
  ASSERT_TRUE(RunUntil("Step08DrawACard"));
  ASSERT_EQ(table().controllingPlayer(), 1);
  KeyDown(engine::Key::Space);
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  KeyDown(engine::Key::Space);
  ASSERT_TRUE(RunUntil("Step20ReadyToSwitchPlayersMidHand"));
  EXPECT_EQ(table().discardTop(), 22);

  // The computer's next turn: it draws the 8 and places it.
  Frames(1);
  ASSERT_EQ(table().controllingPlayer(), 2);
  ASSERT_TRUE(RunUntil("Step20ReadyToSwitchPlayersMidHand"));
  EXPECT_EQ(table().side(2).card[8], 23);
  EXPECT_GE(table().cardsPlayed(), 1);
}

// After a won hand the next hand starts from a cleared table: every card view
// hidden at scale 1 with an empty label, the pile markers blank, the action button
// "Start Game", and no slot counted as filled.
TEST_F(TurnAndHandStart, NextHandStartsFromAClearedTable) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Utilities::SetMidGame("Y", "Ann", "Bob", 8, 8);  // two slots each
  Open();
  Tap("ActionButtonObject");
  ASSERT_TRUE(RunUntil("Step07GetReadyToPlay"));
  // Player 1 holds positions 1 and 2, player 2 positions 3 and 4; 5 is drawn first.
  PutCard(5, 1);   // an Ace for slot 1, which holds ...
  PutCard(1, 2);   // ... a 2 for slot 2, which holds ...
  PutCard(2, 11);  // ... a Jack, the wild card: the hand is won
  ASSERT_TRUE(RunUntil("Step08DrawACard"));
  Tap("Card05");
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  Tap("Card01");
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  Tap("Card02");
  ASSERT_TRUE(RunUntil("Step21ReadyToSwitchPlayersMidGame"));
  ASSERT_EQ(table().score(1), 9);

  // The hand's traces: cards shown, small rows, labels, a panel, the button's caption.
  PassPlay& t = pp();
  ASSERT_TRUE(t.CardObjects[3]->visible());
  ASSERT_EQ(t.CardObjects[3]->localScale().x, 0.5f);
  ASSERT_EQ(t.CardLabels[3]->text(), " ");
  ASSERT_EQ(text("ActionButtonObject"), "Discard");
  // Whatever the pile markers showed, the next hand starts with them blank.
  for (engine::Image* pile : {t.DrawImage, t.ActiveImage, t.DiscardImage})
    pile->setSprite(t.BackImages[1]);

  ASSERT_TRUE(RunUntil("Step02StartGame"));
  for (int k = 1; k <= 52; ++k) {
    EXPECT_FALSE(t.CardObjects[k]->visible()) << k;
    EXPECT_EQ(t.CardObjects[k]->localScale().x, 1.0f) << k;
    EXPECT_EQ(t.CardLabels[k]->text(), "") << k;
  }
  for (engine::Image* pile : {t.DrawImage, t.ActiveImage, t.DiscardImage})
    EXPECT_EQ(pile->sprite(), t.blankCardImage);
  for (int s = 1; s <= 10; ++s) {
    EXPECT_EQ(table().side(1).faceValue[s], 0) << s;
    EXPECT_EQ(table().side(2).faceValue[s], 0) << s;
  }
  EXPECT_TRUE(obj("ActionButtonObject")->visible());
  EXPECT_TRUE(t.ActionButton->interactable());
  EXPECT_EQ(text("ActionButtonObject"), "Start Game");
  EXPECT_FALSE(obj("WinHandScreen")->visible());
  EXPECT_EQ(text("StatusText"), "Setting Up For A Game");
  EXPECT_EQ(text("PlayerScore"), "9");
  EXPECT_EQ(text("OpponentScore"), "8");
  // Player 2 starts this hand, so player 1's area is dimmed.
  EXPECT_EQ(table().controllingPlayer(), 2);
  EXPECT_FLOAT_EQ(t.HostBoxGC->alpha(), 0.5f);
  EXPECT_FLOAT_EQ(t.GuestBoxGC->alpha(), 1.0f);
}

}  // namespace
