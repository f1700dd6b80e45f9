// The table's two arrangements: portrait where the builder placed everything, and
// landscape on a window wider than tall (the rows on the left, drawn larger, the
// boxes, piles, wild cards and buttons in a column beside them); a resize across
// square in the middle of a hand lays the table out again without losing the game.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "art/CardArt.h"
#include "engine/Canvas.h"
#include "table/TableArrangement.h"
#include "table/TableChecks.h"

namespace {

using engine::Object;

// A rectangle in canvas units, y up.
struct Box {
  float left, bottom, right, top;
  bool Crosses(const Box& o) const {
    return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
  }
  bool Inside(engine::Vec2 canvas) const {
    return left >= -canvas.x / 2 && right <= canvas.x / 2 && bottom >= -canvas.y / 2 &&
           top <= canvas.y / 2;
  }
};
Box BoxOf(const Object& o) {
  const engine::Vec2 c = o.worldCenter();
  const float s = o.worldScale(), w = o.size().x * s / 2, h = o.size().y * s / 2;
  return {c.x - w, c.y - h, c.x + w, c.y + h};
}

// Everything on the table beside the slot cards that a card or another of these
// must not cover, in landscape (in portrait the captions and the wild cards lie in
// the rows' band, as they always have).
const char* const kTableObjects[] = {
    "HostBox",     "GuestBox",           "ComputerPlayText", "StatusText",
    "MessageText", "DrawImage",          "ActiveImage",      "DiscardImage",
    "DrawCaption", "ActiveCaption",      "DiscardCaption",   "WildCardCaption",
    "WildCard1",   "ActionButtonObject", "LeaveButton",      "UnsavedNotice"};

class Arrangement : public TableFixture {
 protected:
  static std::string CardName(int k) {
    char name[24];
    std::snprintf(name, sizeof name, "Cards/Card%02d", k);
    return name;
  }
  // A pass-and-play table at a window of w x h, dealt and waiting for the first draw.
  void DealAt(int w, int h) {
    windowSize_ = {w, h};
    OpenGame(nullptr);
    PressStartAndDeal();
    Frames(30);  // the first turn's re-lay ends
  }
  void Resize(int w, int h) {
    std::string why;
    ASSERT_TRUE(engine_->backend().resizeWindow(w, h, why)) << why;
    Frames(1);
  }
  // The slot card views in play, by "host 3" / "guest 10".
  std::map<std::string, Object*> SlotCards() {
    std::map<std::string, Object*> out;
    for (int player : {1, 2})
      for (int s = 1; s <= 10; ++s)
        if (const int k = table().side(player).card[s]; k != 0)
          out[(player == 1 ? "host " : "guest ") + std::to_string(s)] = pp().CardObjects[k];
    return out;
  }
  // The row that is large now must be the controlling player's; the other's small.
  void ExpectRowsApartAndInside() {
    const engine::Vec2 canvas = engine::Engine::canvasSize();
    std::vector<std::pair<std::string, Box>> cards;
    for (const auto& [name, view] : SlotCards()) {
      const Box b = BoxOf(*view);
      EXPECT_TRUE(b.Inside(canvas)) << name << " leaves the canvas";
      for (const auto& [other, ob] : cards) EXPECT_FALSE(b.Crosses(ob)) << name << " on " << other;
      for (const char* o : kTableObjects)
        EXPECT_FALSE(b.Crosses(BoxOf(*obj(o)))) << name << " on " << o;
      cards.emplace_back(name, b);
    }
    EXPECT_EQ(cards.size(), 20u);
    // The objects of the column stay apart and on the canvas too.
    for (std::size_t i = 0; i < std::size(kTableObjects); ++i) {
      const Box a = BoxOf(*obj(kTableObjects[i]));
      EXPECT_TRUE(a.Inside(canvas)) << kTableObjects[i];
      for (std::size_t j = i + 1; j < std::size(kTableObjects); ++j)
        EXPECT_FALSE(a.Crosses(BoxOf(*obj(kTableObjects[j]))))
            << kTableObjects[i] << " on " << kTableObjects[j];
    }
  }
  // Pixels a unit for the window in force.
  float PixelsPerUnit() const {
    const engine::Vec2 c = engine::Engine::canvasSize();
    return std::min(windowSize_.width / c.x, windowSize_.height / c.y);
  }
  float LargeCardPixels(int player) {
    const Object* view = pp().CardObjects[table().side(player).card[1]];
    return BoxOf(*view).top - BoxOf(*view).bottom > 0
               ? (BoxOf(*view).top - BoxOf(*view).bottom) * PixelsPerUnit()
               : 0;
  }
};

TEST_F(Arrangement, LandscapeKeepsEveryCardOnTheWindowAndClearOfTheRest) {
  struct Case {
    int w, h;
    float leastCardPixels;  // a large row's card
  } cases[] = {{1920, 1080, 260}, {1280, 600, 145}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    DealAt(c.w, c.h);
    ASSERT_EQ(engine::Engine::canvas(), engine::kLandscapeCanvas);
    EXPECT_EQ(obj("Cards")->localScale().x,
              table::boardFrame(engine::Arrangement::Landscape).scale);
    {
      SCOPED_TRACE("player 1's row large");
      ExpectRowsApartAndInside();
      EXPECT_GE(LargeCardPixels(1), c.leastCardPixels);
    }
    // The other configuration: player 2's row large.
    pp().MoveSlotController(2);
    Frames(30);
    {
      SCOPED_TRACE("player 2's row large");
      ExpectRowsApartAndInside();
      EXPECT_GE(LargeCardPixels(2), c.leastCardPixels);
    }
  }
}

// The keyboard's ring stands around the card it rings, the board's scale included.
TEST_F(Arrangement, TheFocusRingFitsTheLargerCards) {
  DealAt(1920, 1080);
  KeyDown(engine::Key::Tab);
  const Object* ring = obj("FocusRing");
  ASSERT_TRUE(ring->visible());
  const Object* card = pp().CardObjects[table().drawTop()];
  const Box r = BoxOf(*ring), c = BoxOf(*card);
  EXPECT_NEAR((r.left + r.right) / 2, (c.left + c.right) / 2, 0.01f);
  EXPECT_NEAR((r.bottom + r.top) / 2, (c.bottom + c.top) / 2, 0.01f);
  // Its margin beyond the card, in the board's units as in portrait.
  const float k = table::boardFrame(engine::Arrangement::Landscape).scale;
  EXPECT_NEAR(r.right - r.left - (c.right - c.left), 18 * k, 0.01f);
}

// Every object of the table with its place, size and scale, the card views aside.
std::map<std::string, std::vector<float>> Places(const Object& o) {
  std::map<std::string, std::vector<float>> out;
  std::function<void(const Object&)> walk = [&](const Object& x) {
    if (x.parent() != nullptr && x.parent()->name() == "Cards") return;
    const engine::Vec3 p = x.localPosition(), s = x.localScale();
    out[x.path()] = {p.x, p.y, x.size().x, x.size().y, s.x};
    for (std::size_t i = 0; i < x.childCount(); ++i) walk(*x.child(i));
  };
  walk(o);
  return out;
}

TEST_F(Arrangement, PortraitIsAsBuiltAndComesBackWhole) {
  DealAt(540, 864);
  EXPECT_EQ(engine::Engine::canvas(), engine::kPortraitCanvas);
  EXPECT_EQ(pp().drawPositionX, -30);
  EXPECT_EQ(pp().activePositionX, 100);
  EXPECT_EQ(pp().discardPositionY, -400);
  EXPECT_EQ(obj("Cards")->localScale().x, 1);
  EXPECT_EQ(obj("HostBox")->localPosition().y, 560);
  // Slot 7 of the large row, and of the small one.
  const Object* host7 = pp().CardObjects[table().side(1).card[7]];
  const Object* guest7 = pp().CardObjects[table().side(2).card[7]];
  EXPECT_EQ(host7->localPosition().x, -130);
  EXPECT_EQ(host7->localPosition().y, 120);
  EXPECT_EQ(guest7->localPosition().x, 97.5f);
  EXPECT_EQ(guest7->localPosition().y, -130);

  const auto before = Places(engine_->activeScene()->root());
  Resize(1920, 1080);
  EXPECT_EQ(engine::Engine::canvas(), engine::kLandscapeCanvas);
  EXPECT_NE(Places(engine_->activeScene()->root()), before);
  Resize(540, 864);
  EXPECT_EQ(Places(engine_->activeScene()->root()), before);
  EXPECT_EQ(host7->localPosition().y, 120);
}

TEST_F(Arrangement, AResizeAcrossSquareMidHandKeepsTheGameAndMovesThePileCards) {
  DealAt(540, 864);
  const table::PilePlaces wide = table::pilePlaces(engine::Arrangement::Landscape);
  const table::PilePlaces tall = table::pilePlaces(engine::Arrangement::Portrait);
  // A draw, and the window turns wide while the card flies to the active place.
  Tap(CardName(table().drawTop()));
  Frames(3);
  Resize(1280, 600);
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  Frames(FramesFor(3));
  const int active = table().active();
  ASSERT_NE(active, 0);
  EXPECT_EQ(pp().CardObjects[active]->localPosition().x, wide.active.x);
  EXPECT_EQ(pp().CardObjects[active]->localPosition().y, wide.active.y);
  // The undealt cards lie on the new draw pile.
  const Object* next = pp().CardObjects[table().drawTop()];
  EXPECT_EQ(next->localPosition().x, wide.draw.x);
  EXPECT_EQ(table::checkTable(pp(), 10, 10), "");

  // The discard, and back to a tall window on the way to the pile.
  PressActionButton();
  Frames(4);
  Resize(540, 864);
  ASSERT_TRUE(RunUntil("Step08DrawACard"));
  Frames(FramesFor(3));
  EXPECT_EQ(table().controllingPlayer(), 2);
  EXPECT_EQ(pp().CardObjects[active]->localPosition().x, tall.discard.x);
  EXPECT_EQ(pp().CardObjects[active]->localPosition().y, tall.discard.y);
  EXPECT_EQ(table::checkTable(pp(), 10, 10), "");
  // Player 2's row is large now, at the portrait places.
  const Object* guest7 = pp().CardObjects[table().side(2).card[7]];
  EXPECT_EQ(guest7->localPosition().x, -130);
  EXPECT_EQ(guest7->localPosition().y, -80);
}

}  // namespace
