// Where the active card goes: while a person chooses, exactly the slots the placement
// step would take it on glow and show gold number tags; a choice of a slot it does
// not fit shakes the card for a moment and leaves the table as it was.
#include <set>
#include <string>

#include "TableFixture.h"
#include "engine/Json.h"
#include "table/KeyboardFocus.h"
#include "table/SlotMarkers.h"
#include "table/board/CardShake.h"

namespace {

using engine::Key;

class SlotFit : public TableFixture {
 protected:
  // A dealt first hand (pass and play unless a level is named), player 1 holding
  // 10 - hostScore slots, and player 1's drawn card in hand.
  void DealAndDraw(int hostScore = 0, const char* difficulty = nullptr) {
    OpenGame(difficulty);
    table().setScore(1, hostScore);
    PressStartAndDeal();
    Tap(CardName(table().drawTop()));
    ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
    Frames(1);
  }
  // The active card becomes one of this face value (a Spade), with this wild rank.
  void HoldActive(int value, int wild) {
    PutCard(table().active(), value);
    pp().selectedWildCard = wild;
    Frames(1);
  }
  static std::string CardName(int k) {
    char name[24];
    std::snprintf(name, sizeof name, "Cards/Card%02d", k);
    return name;
  }
  engine::Object* Glow(int player, int s) {
    return (player == 1 ? pp().HostSlots[s] : pp().GuestSlots[s])->find("FitMark");
  }
  engine::Image* TagFace(int player, int s) {
    char name[32];
    std::snprintf(name, sizeof name, "SlotNumbers/%sSlotNumber%02d", player == 1 ? "Host" : "Guest",
                  s);
    return obj(name)->getComponent<engine::Image>();
  }
  // The slots marked now, by player: the glow behind the card and the gold tag agree.
  std::set<int> Marked(int player) {
    std::set<int> slots;
    for (int s = 1; s <= 10; ++s) {
      const bool glows = Glow(player, s)->visible();
      const bool gold = TagFace(player, s)->tint().g > 200;
      EXPECT_EQ(glows, gold) << "player " << player << " slot " << s;
      if (glows) slots.insert(s);
    }
    return slots;
  }
  bool AnyMarked() { return !Marked(1).empty() || !Marked(2).empty(); }
  CardShake& shake() { return *engine_->activeScene()->root().getComponent<CardShake>(); }
  // The table as the automation reports it, without what the rules' refusal of a
  // choice leaves behind: the card chosen, and the step gate it closed.
  engine::Json State() {
    engine::Json state;
    pp().writeState(state);
    state.erase("chosenCard");
    state.erase("actionMethod");
    return state;
  }
  engine::Vec3 ActivePlace() { return pp().CardObjects[table().active()]->localPosition(); }
  // Runs the shake out: the frames in which the active card stood off its place.
  int ShakeFrames(engine::Vec3 home) {
    int off = 0;
    for (int i = 0; i < 60 && shake().shaking() != 0; ++i) {
      Frames(1);
      const engine::Vec3 at = ActivePlace();
      EXPECT_EQ(at.y, home.y);  // along the row only
      if (at.x != home.x) ++off;
    }
    EXPECT_EQ(shake().shaking(), 0) << "the shake ends";
    return off;
  }
};

TEST_F(SlotFit, ExactlyTheSlotsTheActiveCardFitsAreMarked) {
  struct Case {
    const char* what;
    int hostScore;  // player 1 holds 10 - hostScore slots
    int value;      // the active card's face value
    int wild;
    std::set<int> marked;
  };
  const Case cases[] = {
      {"a 4 on ten slots", 0, 4, 12, {4}},
      {"the wild rank fits every slot, a filled one too",
       0,
       12,
       12,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"the wild rank on three slots", 7, 11, 11, {1, 2, 3}},
      {"a court card not wild fits nowhere", 0, 13, 11, {}},
      {"a 9 on three slots fits nowhere", 7, 9, 12, {}},
      {"a 2 on three slots", 7, 2, 12, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DealAndDraw(c.hostScore);
    // Slot 5 already holds its own card, face up: the wild card may still go there.
    table().setSlotFaceValue(1, 5, 5);
    table().setSlotFaceUp(1, 5, true);
    HoldActive(c.value, c.wild);
    EXPECT_EQ(Marked(1), c.marked);
    EXPECT_EQ(Marked(2), std::set<int>{});
    for (int s = 1; s <= 10; ++s) {
      const bool fits = pp().FittingSlot(table().side(1).card[s]) != 0;
      EXPECT_EQ(c.marked.contains(s), fits) << "the placement step agrees, slot " << s;
    }
  }
}

TEST_F(SlotFit, MarksShowOnlyWhileAPersonChooses) {
  OpenGame(nullptr);
  PressStartAndDeal();
  EXPECT_FALSE(AnyMarked());
  pp().selectedWildCard = 11;
  PutCard(table().drawTop(), 11);  // a Jack, the wild rank: it fits every slot
  Tap(CardName(table().drawTop()));
  // Not while the card flies to the active place.
  ASSERT_GE(FramesUntil([this] {
              if (table().step() == "Step12PlayOrDiscardACard") return true;
              EXPECT_FALSE(AnyMarked()) << table().step();
              return false;
            }),
            0);
  Frames(1);  // the marks come with the frame after the step
  EXPECT_EQ(Marked(1).size(), 10u);

  // Placed: none while the swap is shown, then those of the lifted card.
  const int slot4 = table().side(1).card[4];
  PutCard(slot4, 4);  // the card lifted out of slot 4 is a 4 of Spades
  Tap(CardName(slot4));
  ASSERT_EQ(table().step(), "Step14PlaceActiveInSlot");
  ASSERT_GE(FramesUntil([this] {
              if (table().step() == "Step12PlayOrDiscardACard") return true;
              EXPECT_FALSE(AnyMarked()) << table().step();
              return false;
            }),
            0);
  EXPECT_EQ(Marked(1), std::set<int>{4});  // it goes back where it came from

  // Discarded: gone from the next frame on, and none on the next player's row until
  // that one holds a card.
  KeyDown(Key::Space);
  Frames(1);
  ASSERT_GE(FramesUntil([this] {
              EXPECT_FALSE(AnyMarked()) << table().step();
              return table().step() == "Step08DrawACard";
            }),
            0);
  ASSERT_EQ(table().controllingPlayer(), 2);
  Tap(CardName(table().drawTop()));
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  Frames(1);
  EXPECT_EQ(Marked(1), std::set<int>{});
  std::set<int> fitting;
  for (int s = 1; s <= 10; ++s)
    if (table().face(table().active()) == s || table().face(table().active()) == 11)
      fitting.insert(s);
  EXPECT_EQ(Marked(2), fitting);
}

TEST_F(SlotFit, NoMarksOnTheComputersTurn) {
  DealAndDraw(0, "Hard");
  ASSERT_EQ(table().controllingPlayer(), 1);
  HoldActive(11, 11);  // the human's wild card: every slot glows
  EXPECT_EQ(Marked(1).size(), 10u);
  KeyDown(Key::Space);
  ASSERT_GE(FramesUntil([this] { return table().controllingPlayer() == 2; }), 0);
  ASSERT_GE(FramesUntil([this] {
              EXPECT_FALSE(AnyMarked()) << table().step();
              return table().controllingPlayer() == 1;
            }),
            0);
}

TEST_F(SlotFit, AChoiceWhereTheCardDoesNotFitShakesItAndChangesNothing) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Return on the slot" : "a click on the slot");
    DealAndDraw();
    HoldActive(4, 12);  // fits slot 4 only
    const engine::Vec3 home = ActivePlace();
    const engine::Json before = State();
    if (byKey) {
      KeyDown(Key::Tab);  // the ring comes up on slot 4, where it fits
      KeyDown(Key::Tab);
      ASSERT_EQ(engine_->activeScene()->root().getComponent<TableKeyboard>()->FocusedCard(),
                table().side(1).card[5]);
      KeyDown(Key::Return);
    } else {
      Tap(CardName(table().side(1).card[7]));
    }
    EXPECT_EQ(shake().shaking(), table().active());
    EXPECT_GE(ShakeFrames(home), 4);
    EXPECT_EQ(ActivePlace(), home);
    Frames(2);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Marked(1), std::set<int>{4});
  }
}

TEST_F(SlotFit, AChoiceDuringTheShakeIsTakenAsAtAnyOtherMoment) {
  // Another wrong slot starts the shake over; it still ends where the card stood.
  DealAndDraw();
  HoldActive(4, 12);
  const engine::Vec3 home = ActivePlace();
  Tap(CardName(table().side(1).card[7]));
  Frames(2);
  Tap(CardName(table().side(1).card[8]));
  EXPECT_GE(ShakeFrames(home), 4);
  EXPECT_EQ(ActivePlace(), home);

  // The slot it fits takes it at once, and the lifted card comes to the very place
  // the active card stood on, whatever the shake's swing at that moment.
  for (int swing = 1; swing <= 4; ++swing) {
    SCOPED_TRACE("after " + std::to_string(swing) + " frames of the shake");
    DealAndDraw();
    HoldActive(4, 12);
    const engine::Vec3 place = ActivePlace();
    const int placed = table().active(), lifted = table().side(1).card[4];
    Tap(CardName(table().side(1).card[7]));
    Frames(swing - 1);
    ASSERT_NE(shake().shaking(), 0);
    Tap(CardName(lifted));
    EXPECT_EQ(shake().shaking(), 0);
    ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
    EXPECT_EQ(table().active(), lifted);
    EXPECT_EQ(pp().CardObjects[lifted]->localPosition(), place);
    const engine::Vec2 slot4 = table().slotPlace(1, 4, TableProbe::Row::Large);
    EXPECT_EQ(pp().CardObjects[placed]->localPosition(), (engine::Vec3{slot4.x, slot4.y, 0}));
  }
}

TEST_F(SlotFit, AResizeAcrossSquareDuringTheShakeLeavesTheCardOnItsNewPlace) {
  DealAndDraw();
  HoldActive(4, 12);
  Tap(CardName(table().side(1).card[7]));
  Frames(1);
  ASSERT_NE(shake().shaking(), 0);
  std::string why;
  ASSERT_TRUE(engine_->backend().resizeWindow(1920, 1080, why)) << why;
  // From the frame that lays the table out anew, the card stands still on the
  // landscape's active place: no swing, no step back to the old place.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    EXPECT_EQ(ActivePlace(), (engine::Vec3{pp().activePositionX, pp().activePositionY, 0}))
        << "frame " << i;
  }
  EXPECT_EQ(shake().shaking(), 0);
  EXPECT_NE(pp().activePositionY, -400.0f);  // the landscape's active place
}

}  // namespace
