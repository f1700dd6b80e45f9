// The reshuffle of an empty draw pile on a dealt table: the new arrangement of the
// deck, the face-up flags and images, the re-stack and re-deal, and what can be
// taken afterwards.
#include <algorithm>
#include <set>
#include <vector>

#include "TableFixture.h"
#include "scores/ScoreStore.h"

namespace {

class Reshuffle : public TableFixture {
 protected:
  void Deal(int score1, int score2, int controllingPlayer) {
    platform::setPrefs(platform::PreferenceStore::inMemory());
    prefs().setString("LocalPlayType", "PassAndPlay");
    if (score1 + score2 > 0) Utilities::SetMidGame("Y", "Ann", "Bob", score1, score2);
    Open();
    table().setControllingPlayer(controllingPlayer);
    PressStartAndDeal();
    Frames(120);  // the turn's re-layout
  }

  int H() { return table().slotCount(1); }
  int C() { return table().slotCount(2); }

  // A slot card turned face up by a placement earlier in the hand.
  void TurnFaceUp(int player, int s) {
    const int k = table().side(player).card[s];
    table().setSlotFaceUp(player, s, true);
    table().setSlotFaceValue(player, s, table().face(k));
    table().setFaceUp(k, true);
    pp().CardSprites[k]->setSprite(pp().CardImages[table().cardAt(k)]);
  }

  // The draw pile played out: every card left in it lies on the discard pile, face
  // up as discards are, the last one on top.
  void EmptyTheDrawPile() {
    int top = 0;
    for (int k = 1; k <= 52; ++k) {
      if (table().status(k) != "undealt") continue;
      if (top != 0) table().setStatus(top, "Discarded");
      table().setStatus(k, "DiscardSlot");
      table().setFaceUp(k, true);
      pp().CardSprites[k]->setSprite(pp().CardImages[table().cardAt(k)]);
      pp().CardObjects[k]->setLocalPosition({pp().discardPositionX, pp().discardPositionY, 0});
      top = k;
    }
    table().setDiscardTop(top);
    table().setLastDrawn(52);
  }

  // Starts the turn on the empty draw pile, runs the reshuffle to its hand-over and
  // checks the new arrangement against the one before. Returns the frames it took.
  int RunReshuffle(bool hostLarge) {
    const int h = H(), c = C();
    std::vector<int> expected;  // card identities by new deck position
    std::set<int> faceUp;       // new positions of face-up slot cards
    for (int s = 1; s <= h; ++s) {
      expected.push_back(table().cardAt(table().side(1).card[s]));
      if (table().side(1).faceUp[s]) faceUp.insert(s);
    }
    for (int s = 1; s <= c; ++s) {
      expected.push_back(table().cardAt(table().side(2).card[s]));
      if (table().side(2).faceUp[s]) faceUp.insert(h + s);
    }
    for (int k = 1; k <= 52; ++k)
      if (table().status(k).rfind("Host", 0) != 0 && table().status(k).rfind("Client", 0) != 0)
        expected.push_back(table().cardAt(k));
    const auto hostValues = table().side(1).faceValue;
    const auto clientValues = table().side(2).faceValue;

    table().setStep("Step07GetReadyToPlay");
    table().setGateOpen(true);
    Frames(1);
    EXPECT_EQ(text("StatusText"), "Reshuffling Remaining Cards - Please Wait");
    EXPECT_TRUE(table().reshuffling());
    const int frames = FramesUntil(
        [this] { return table().step() == "Step07GetReadyToPlay" && table().gateOpen(); });
    EXPECT_GE(frames, 0);

    PassPlay& t = pp();
    EXPECT_EQ(table().lastDrawn(), h + c);
    EXPECT_EQ(table().cardsInDeck(), 52);
    EXPECT_EQ(table().active(), 0);
    EXPECT_EQ(table().discardTop(), 0);
    std::vector<int> deck = table().deck();
    EXPECT_EQ(deck, expected);
    std::sort(deck.begin(), deck.end());
    for (int i = 0; i < 52; ++i) EXPECT_EQ(deck[i], i + 1) << "every card exactly once";

    const engine::SpriteId back = t.BackImages[t.selectedBackColor];
    for (int s = 1; s <= 10; ++s) {
      EXPECT_EQ(table().side(1).card[s], s <= h ? s : 0) << s;
      EXPECT_EQ(table().side(2).card[s], s <= c ? h + s : 0) << s;
      EXPECT_EQ(table().side(1).faceValue[s], hostValues[s]) << s;
      EXPECT_EQ(table().side(2).faceValue[s], clientValues[s]) << s;
    }
    for (int k = 1; k <= 52; ++k) {
      const bool host = k <= h, client = !host && k <= h + c;
      const int s = host ? k : k - h;
      const std::string status = host     ? TableProbe::slotStatus(1, s)
                                 : client ? TableProbe::slotStatus(2, s)
                                          : std::string("undealt");
      EXPECT_EQ(table().status(k), status) << k;
      const bool up = faceUp.count(k) > 0;
      EXPECT_EQ(table().faceUp(k), up) << k;
      EXPECT_EQ(t.CardSprites[k]->sprite(), up ? t.CardImages[table().cardAt(k)] : back) << k;
      const engine::Object* view = t.CardObjects[k];
      EXPECT_TRUE(view->visible()) << k;
      if (host || client) {
        const bool large = host ? hostLarge : !hostLarge;
        const engine::Vec2 place = table().slotPlace(
            host ? 1 : 2, s, large ? TableProbe::Row::Large : TableProbe::Row::Small);
        EXPECT_EQ(view->localPosition().x, place.x) << k;
        EXPECT_EQ(view->localPosition().y, place.y) << k;
        EXPECT_EQ(view->localScale().x, large ? 1.0f : 0.5f) << k;
        EXPECT_EQ(t.CardLabels[k]->text(), " ") << k;
      } else {
        EXPECT_NEAR(view->localPosition().x, t.drawPositionX + 0.125f * (53 - k), 1e-4) << k;
        EXPECT_NEAR(view->localPosition().y, t.drawPositionY - 0.125f * (53 - k), 1e-4) << k;
        EXPECT_EQ(view->localScale().x, 1.0f) << k;
      }
    }
    EXPECT_EQ(table().cardsInMotion(), 0);

    // The turn starts on the full draw pile.
    Frames(1);
    EXPECT_EQ(table().step(), "Step08DrawACard");
    return frames;
  }
};

TEST_F(Reshuffle, RebuildsTheDeckFromTheSlotsAndEverythingElse) {
  struct Case {
    int score1, score2, controllingPlayer;
    bool hostSlotOneSmall;  // player 1's slot 1 card shrunk to 0.5 before the reshuffle
    std::vector<int> faceUpHost, faceUpClient;
    bool hostLarge;
  };
  const Case cases[] = {
      {0, 0, 1, false, {2, 5}, {1, 10}, true},
      {9, 3, 1, false, {1}, {3}, true},
      {9, 3, 2, false, {}, {7}, false},
      {3, 6, 1, true, {7}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.score1) + "/" + std::to_string(c.score2) + " player " +
                 std::to_string(c.controllingPlayer));
    Deal(c.score1, c.score2, c.controllingPlayer);
    for (int s : c.faceUpHost) TurnFaceUp(1, s);
    for (int s : c.faceUpClient) TurnFaceUp(2, s);
    if (c.hostSlotOneSmall) pp().CardObjects[table().side(1).card[1]]->setLocalScale(0.5f);
    EmptyTheDrawPile();
    RunReshuffle(c.hostLarge);
  }
}

// The whole pile, its top too, goes back: nothing can be taken from the discard
// pile, and the next draw takes the first returned card.
TEST_F(Reshuffle, DiscardPileIsEmptyAndTheNextDrawTakesTheFirstReturnedCard) {
  Deal(0, 0, 1);
  EmptyTheDrawPile();
  RunReshuffle(true);
  EXPECT_EQ(pp().GetCardWithStatus(table::kDiscardTop), 0);
  Tap("DiscardImage");  // no card lies there any more
  EXPECT_EQ(table().step(), "Step08DrawACard");
  table().setStep("Step11MoveDiscardToActive");
  table().setGateOpen(true);
  Frames(1);
  EXPECT_EQ(table().step(), "Step08DrawACard");
  EXPECT_EQ(table().active(), 0);

  Tap("Card21");
  EXPECT_EQ(table().active(), 21);
  EXPECT_EQ(table().status(21), "ActiveSlot");
}

TEST_F(Reshuffle, TwoReshufflesInOneSceneEachLeaveEveryCardOnce) {
  Deal(2, 5, 1);
  TurnFaceUp(1, 3);
  EmptyTheDrawPile();
  RunReshuffle(true);
  // The second works from the arrangement the first made live.
  TurnFaceUp(2, 1);
  TurnFaceUp(1, 8);
  EmptyTheDrawPile();
  RunReshuffle(true);
}

// At 60 frames/s a frame is 1/12 s of game time at time scale 5 and 1/24 s at the
// slowest setting (2.5); a wait costs the frames that reach its end. The re-stack
// costs a frame per view and one more; the re-deal of 20 cards starts a flight every
// 0.25 s, and a flight's twenty 0.1 s steps follow a 0.05 s wait.
TEST_F(Reshuffle, Pacing) {
  struct Case {
    int speedFactor;
    int firstFlight, nextFlight, handOver;
  };
  const Case cases[] = {
      // 53 frames, then 0.1 s (2 frames); 0.25 s = 3 frames; the last flight starts
      // 18 x 3 frames later and lands 1 + 20 x 2 frames after that, when the check,
      // polling every 2 frames since its 0.5 s, sees it: 54 + 41 = 95.
      {0, 55, 3, 95},
      // 53 frames, then 0.1 s (3 frames); 0.25 s = 6 frames; the last flight lands
      // 18 x 6 + 2 + 20 x 3 = 170 frames on, and the check, polling every 3 frames
      // since 6 + 12 frames after the last flight's start, sees it one frame later.
      {-5, 56, 6, 171},
  };
  for (const auto& c : cases) {
    Deal(0, 0, 1);
    prefs().setInt("SpeedFactor", c.speedFactor);
    Open();
    PressStartAndDeal();
    EmptyTheDrawPile();
    table().setStep("Step07GetReadyToPlay");
    table().setGateOpen(true);
    Frames(1);  // the first view is stacked in this frame
    EXPECT_EQ(FramesUntil([&] { return table().cardsInMotion() > 0; }), c.firstFlight)
        << c.speedFactor;
    // Re-stacked: one slanted stack at full size, the slot cards too.
    for (int k = 1; k <= 52; ++k) {
      const auto p = pp().CardObjects[k]->localPosition();
      EXPECT_NEAR(p.x, pp().drawPositionX + 0.125f * (53 - k), 1e-4) << k;
      EXPECT_EQ(pp().CardObjects[k]->localScale().x, 1.0f) << k;
    }
    EXPECT_EQ(FramesUntil([&] { return table().cardsInMotion() > 1; }), c.nextFlight)
        << c.speedFactor;
    EXPECT_EQ(FramesUntil([this] { return table().gateOpen(); }), c.handOver) << c.speedFactor;
  }
}

}  // namespace
