// The numbered slot markers: shown for the slots in play from the deal on, lying at
// the slots' places of the current layout behind the cards, moving with the rows.
#include <cmath>

#include "TableFixture.h"
#include "table/SlotMarkers.h"

namespace {

class Markers : public TableFixture {
 protected:
  engine::Object* Marker(bool host, int s) { return host ? pp().HostSlots[s] : pp().GuestSlots[s]; }
  engine::Object* CardIn(bool host, int s) {
    return pp().CardObjects[host ? PassPlay::HostCard[s] : PassPlay::ClientCard[s]];
  }
  int Shown(bool host) {
    int n = 0;
    for (int s = 0; s < PassPlay::kSlots; ++s) n += Marker(host, s)->visible() ? 1 : 0;
    return n;
  }
  // Every marker in play lies exactly under its slot's card.
  void ExpectUnderTheCards() {
    for (bool host : {true, false})
      for (int s = 1; s <= 10; ++s) {
        if (!Marker(host, s)->visible()) continue;
        SCOPED_TRACE(std::string(host ? "host " : "guest ") + std::to_string(s));
        EXPECT_EQ(Marker(host, s)->localPosition(), CardIn(host, s)->localPosition());
        EXPECT_EQ(Marker(host, s)->localScale().x, CardIn(host, s)->localScale().x);
      }
  }
};

TEST_F(Markers, CarryTheirNumbersAndFollowTheDealtSlots) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  pp().player1Score = 7;  // three slots for player 1
  Frames(1);
  EXPECT_EQ(Shown(true) + Shown(false), 0);  // nothing before the deal
  for (int s = 1; s <= 10; ++s)
    EXPECT_EQ(text(Marker(true, s)->path()), SlotMarkers::Label(s)) << s;
  EXPECT_EQ(text(Marker(false, 1)->path()), "A");
  EXPECT_EQ(text(Marker(false, 10)->path()), "10");

  // A marker appears at its place as soon as its slot is dealt, before the card lands.
  Tap("ActionButtonObject");
  ASSERT_TRUE(RunUntil("Step06Dealing"));
  ASSERT_GE(FramesUntil([] { return PassPlay::HostCard[1] != 0; }), 0);
  Frames(1);
  EXPECT_TRUE(Marker(true, 1)->visible());
  EXPECT_EQ(Marker(true, 1)->localPosition().x, pp().PlayerLargeX[1]);
  EXPECT_EQ(Marker(true, 1)->localPosition().y, pp().PlayerLargeY[1]);
  EXPECT_NE(CardIn(true, 1)->localPosition(), Marker(true, 1)->localPosition());

  ASSERT_TRUE(RunUntil("Step08DrawACard"));
  EXPECT_EQ(Shown(true), 3);
  EXPECT_EQ(Shown(false), 10);
  ExpectUnderTheCards();
  EXPECT_EQ(Marker(false, 1)->localScale().x, 0.5f);
  // Markers are drawn behind the cards.
  EXPECT_LT(Marker(true, 1)->parent()->siblingIndex(), obj("Cards")->siblingIndex());
}

TEST_F(Markers, StayWhenASlotCardIsLiftedAndMoveWithTheRows) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  PressStartAndDeal();
  // The swap lifts the card of slot 4 out: its marker stays on the place.
  const engine::Vec3 place = Marker(true, 4)->localPosition();
  PassPlay::currentStep = "Step09MoveDrawToActive";
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  const int active = PassPlay::currentCardInActiveSlot;
  PutCard(active, 4);  // a 4 of Spades fits slot 4
  PassPlay::chosenCard = PassPlay::HostCard[4];
  const int lifted = PassPlay::chosenCard;
  PassPlay::actionMethod = true;
  PassPlay::currentStep = "Step14PlaceActiveInSlot";
  Frames(8);
  ASSERT_EQ(PassPlay::currentCardInActiveSlot, lifted);
  EXPECT_NE(pp().CardObjects[lifted]->localPosition(), place);
  EXPECT_EQ(Marker(true, 4)->localPosition(), place);
  EXPECT_TRUE(Marker(true, 4)->visible());
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  ExpectUnderTheCards();

  // The turn passes: the rows change sizes, the markers slide along with the cards.
  PassPlay::currentStep = "Step13MoveActiveToDiscard";
  ASSERT_TRUE(RunUntil("Step08DrawACard"));
  ASSERT_EQ(PassPlay::controllingPlayer, 2);
  const engine::Vec3 from = Marker(false, 1)->localPosition();
  const engine::Vec3 to{pp().OpponentLargeX[1], pp().OpponentLargeY[1], 0};
  int moving = 0;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    const engine::Vec3 m = Marker(false, 1)->localPosition(), c = CardIn(false, 1)->localPosition();
    EXPECT_NEAR(m.x, c.x, 0.01f) << "frame " << i;
    EXPECT_NEAR(m.y, c.y, 0.01f) << "frame " << i;
    if (m != from && m != to) ++moving;
  }
  EXPECT_GT(moving, 5);  // a slide, not a jump
  EXPECT_LT(Marker(false, 1)->parent()->siblingIndex(), obj("Cards")->siblingIndex());
  ExpectUnderTheCards();
  EXPECT_EQ(Marker(false, 1)->localScale().x, 1.0f);
  EXPECT_EQ(Marker(true, 1)->localScale().x, 0.5f);

  // The next hand hides them until its deal, also while the last hand's slot cards
  // are stacked on the draw pile.
  PassPlay::actionMethod = true;
  PassPlay::currentStep = "Step01ReadyToStartGame";
  Frames(2);
  EXPECT_EQ(Shown(true) + Shown(false), 0);
  ASSERT_TRUE(RunUntil("Step02StartGame"));
  PassPlay::currentStep = "Step03PrepareToDeal";
  ASSERT_TRUE(RunUntil("Step04ShuffleTheCards"));
  EXPECT_TRUE(CardIn(true, 1)->visible());
  EXPECT_EQ(Shown(true) + Shown(false), 0);
}

}  // namespace
