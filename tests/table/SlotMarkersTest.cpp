// The numbered slot markers: shown for the slots in play from the deal on, lying at
// the slots' places of the current layout behind the cards, moving with the rows;
// the number tags beside the slot cards, over the cards and clear of their indices.
#include <cmath>
#include <functional>
#include <vector>

#include "TableFixture.h"
#include "art/CardArt.h"
#include "table/SlotMarkers.h"

namespace {

// A rectangle in canvas units, y up.
struct Box {
  float left, bottom, right, top;
  bool Crosses(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
};
Box BoxOf(const engine::Object& o) {
  const engine::Vec2 c = o.worldCenter();
  const float s = o.worldScale(), w = o.size().x * s / 2, h = o.size().y * s / 2;
  return {c.x - w, c.y - h, c.x + w, c.y + h};
}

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
  engine::Object* Tag(bool host, int s) {
    char name[32];
    std::snprintf(name, sizeof name, "SlotNumbers/%sSlotNumber%02d", host ? "Host" : "Guest", s);
    return obj(name);
  }
  // Every slot card in play carries its number on a tag that shows whole: over every
  // card, under nothing else that is shown, clear of every card's index (the corners
  // where rank and suit stand), of the other tags, and of a small card's face.
  void ExpectEveryNumberShown() {
    std::vector<Box> tags, indices;
    for (int k = 1; k <= 52; ++k) {
      const engine::Object* card = pp().CardObjects[k];
      if (!card->visible()) continue;
      const Box b = BoxOf(*card);
      const float w = (b.right - b.left) * 0.22f, h = (b.top - b.bottom) * 0.26f;
      indices.push_back({b.left, b.top - h, b.left + w, b.top});
      indices.push_back({b.right - w, b.bottom, b.right, b.bottom + h});
    }
    // What is drawn over the tags.
    std::vector<Box> above;
    engine::Object& root = engine_->activeScene()->root();
    const int tagsAt = obj("SlotNumbers")->siblingIndex();
    EXPECT_GT(tagsAt, obj("Cards")->siblingIndex());
    EXPECT_GT(tagsAt, obj("FocusRing")->siblingIndex());
    for (std::size_t i = static_cast<std::size_t>(tagsAt) + 1; i < root.childCount(); ++i) {
      const engine::Object* o = root.child(i);
      if (o->visible() && o->size().x > 0) above.push_back(BoxOf(*o));
    }
    // Every other line of text shown, wherever it is drawn (the status line above
    // the rows, for one).
    std::vector<std::pair<Box, std::string>> texts;
    std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
      if (!o.visible() || &o == obj("SlotNumbers") || &o == obj("SlotMarkers")) return;
      if (auto* t = o.getComponent<engine::Text>();
          t != nullptr && t->text().find_first_not_of(' ') != std::string::npos)
        texts.push_back({BoxOf(o), o.path()});
      for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
    };
    walk(root);
    for (bool host : {true, false})
      for (int s = 1; s <= 10; ++s) {
        SCOPED_TRACE(std::string(host ? "host " : "guest ") + std::to_string(s));
        const bool inPlay = s <= table().slotCount(host ? 1 : 2);
        ASSERT_EQ(Tag(host, s)->visible(), inPlay);
        if (!inPlay) continue;
        EXPECT_EQ(text(Tag(host, s)->path()), SlotMarkers::Label(s));
        const Box tag = BoxOf(*Tag(host, s)), card = BoxOf(*CardIn(host, s));
        for (const Box& b : indices) EXPECT_FALSE(tag.Crosses(b)) << "over an index";
        for (const Box& b : tags) EXPECT_FALSE(tag.Crosses(b)) << "over another tag";
        for (const Box& b : above) EXPECT_FALSE(tag.Crosses(b)) << "under another object";
        for (const auto& [b, path] : texts)
          EXPECT_FALSE(tag.Crosses(b)) << "over the text of " << path;
        const bool large = CardIn(host, s)->localScale().x == 1.0f;
        if (large) {  // on the card's top edge
          EXPECT_GT(tag.top, card.top);
          EXPECT_LE(card.top - tag.bottom,
                    SlotMarkers::kTagInset * Tag(host, s)->worldScale() + 0.01f);
        } else {
          EXPECT_FALSE(tag.Crosses(card));
        }
        EXPECT_NEAR((tag.left + tag.right) / 2, (card.left + card.right) / 2, 0.01f);
        tags.push_back(tag);
      }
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

TEST_F(Markers, EverySlotCardCarriesItsNumber) {
  struct Case {
    const char* what;
    int hostScore;
    bool guestsTurn;  // the turn has passed to player 2: the rows have changed sizes
  };
  const Case cases[] = {
      {"player 1's turn, ten slots each", 0, false},
      {"player 2's turn, ten slots each", 0, true},
      {"player 1's turn with four slots", 6, false},
      {"player 2's turn, player 1 with four slots", 6, true},
  };
  for (const auto& [w, h] : {std::pair{800, 1280}, std::pair{1920, 1080}})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (w > h ? ", landscape" : ", portrait"));
      windowSize_ = {w, h};
      prefs().setString("LocalPlayType", "PassAndPlay");
      Open();
      table().setScore(1, c.hostScore);
      for (bool host : {true, false}) EXPECT_FALSE(Tag(host, 1)->visible());  // before the deal
      PressStartAndDeal();
      if (c.guestsTurn) {
        table().setStep("Step09MoveDrawToActive");
        ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
        table().setStep("Step13MoveActiveToDiscard");
        ASSERT_TRUE(RunUntil("Step08DrawACard"));
        ASSERT_EQ(table().controllingPlayer(), 2);
        // The re-lay's slide, and the frame the tags take to follow it.
        ASSERT_GE(FramesUntil([this] { return CardIn(true, 1)->localScale().x == 0.5f; }), 0);
        Frames(1);
      }
      ExpectEveryNumberShown();
    }
}

}  // namespace
