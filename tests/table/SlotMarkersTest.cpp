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
    return pp().CardObjects[table().side(host ? 1 : 2).card[s]];
  }
  int Shown(bool host) {
    int n = 0;
    for (int s = 0; s <= TableProbe::kSlots; ++s) n += Marker(host, s)->visible() ? 1 : 0;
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
  table().setScore(1, 7);  // three slots for player 1
  Frames(1);
  EXPECT_EQ(Shown(true) + Shown(false), 0);  // nothing before the deal
  for (int s = 1; s <= 10; ++s)
    EXPECT_EQ(text(Marker(true, s)->path()), SlotMarkers::Label(s)) << s;
  EXPECT_EQ(text(Marker(false, 1)->path()), "A");
  EXPECT_EQ(text(Marker(false, 10)->path()), "10");

  // A marker appears at its place as soon as its slot is dealt, before the card lands.
  Tap("ActionButtonObject");
  ASSERT_TRUE(RunUntil("Step06Dealing"));
  ASSERT_GE(FramesUntil([this] { return table().side(1).card[1] != 0; }), 0);
  Frames(1);
  EXPECT_TRUE(Marker(true, 1)->visible());
  const engine::Vec2 slot1 = table().slotPlace(1, 1, TableProbe::Row::Large);
  EXPECT_EQ(Marker(true, 1)->localPosition().x, slot1.x);
  EXPECT_EQ(Marker(true, 1)->localPosition().y, slot1.y);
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
  table().setStep("Step09MoveDrawToActive");
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  const int active = table().active();
  PutCard(active, 4);  // a 4 of Spades fits slot 4
  table().setChosen(table().side(1).card[4]);
  const int lifted = table().chosen();
  table().setGateOpen(true);
  table().setStep("Step14PlaceActiveInSlot");
  Frames(8);
  ASSERT_EQ(table().active(), lifted);
  EXPECT_NE(pp().CardObjects[lifted]->localPosition(), place);
  EXPECT_EQ(Marker(true, 4)->localPosition(), place);
  EXPECT_TRUE(Marker(true, 4)->visible());
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  ExpectUnderTheCards();

  // The turn passes: the rows change sizes, the markers slide along with the cards.
  table().setStep("Step13MoveActiveToDiscard");
  ASSERT_TRUE(RunUntil("Step08DrawACard"));
  ASSERT_EQ(table().controllingPlayer(), 2);
  const engine::Vec3 from = Marker(false, 1)->localPosition();
  const engine::Vec2 large1 = table().slotPlace(2, 1, TableProbe::Row::Large);
  const engine::Vec3 to{large1.x, large1.y, 0};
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
  table().setGateOpen(true);
  table().setStep("Step01ReadyToStartGame");
  Frames(2);
  EXPECT_EQ(Shown(true) + Shown(false), 0);
  ASSERT_TRUE(RunUntil("Step02StartGame"));
  table().setStep("Step03PrepareToDeal");
  ASSERT_TRUE(RunUntil("Step04ShuffleTheCards"));
  EXPECT_TRUE(CardIn(true, 1)->visible());
  EXPECT_EQ(Shown(true) + Shown(false), 0);
}

}  // namespace
