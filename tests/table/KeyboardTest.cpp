// Playing from the keyboard: which cards the focus ring can reach in each step, how
// Tab and the arrows move it, Return choosing exactly as a click, Return pressing the
// action button, Escape opening and closing the leave dialog, and the dialog's keys.
#include <functional>
#include <vector>

#include "TableFixture.h"
#include "table/KeyboardFocus.h"

namespace {

using Place = TableKeyboard::Place;
using Kind = Place::Kind;
using engine::Key;

class Keyboard : public TableFixture {
 public:  // the cases' set-ups use these too
  using TableFixture::pp;
  using TableFixture::table;
  using TableFixture::Tap;

  // A dealt first hand of pass and play (or against the computer), player 1 to draw;
  // player 1 holds 10 - hostScore slots.
  void Deal(int hostScore = 0, const char* difficulty = nullptr) {
    OpenGame(difficulty);
    table().setScore(1, hostScore);
    PressStartAndDeal();
  }
  // Player 1 draws the top of the draw pile and may now play the active card. Unless
  // asked not to, its rank is made the wild one: it fits every slot, so the ring
  // comes up on slot 1.
  void DrawToPlay(bool wild = true) {
    Tap(CardName(table().drawTop()));
    ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
    if (wild) pp().selectedWildCard = ActiveValue();
  }
  int ActiveValue() { return pp().state().FaceValue(pp().state().currentCardInActiveSlot); }
  // The active card becomes one of this face value, with this wild rank.
  void HoldActive(int value, int wild) {
    int card = 1;
    while (PassPlay::CardFaceValue[card] != value) ++card;
    table().setCardAt(pp().state().currentCardInActiveSlot, card);
    pp().selectedWildCard = wild;
  }
  // Lays card view k on the discard pile as its top card.
  void PutOnDiscardPile(int k) {
    table().setDiscardTop(k);
    pp().CardObjects[k]->setLocalPosition({pp().discardPositionX, pp().discardPositionY, 0});
    pp().CardObjects[k]->bringToFront();
  }
  static std::string CardName(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "Card%02d", k);
    return name;
  }
  void Press(Key k, bool shift = false) {
    engine::InputEvent ev;
    ev.kind = engine::InputEvent::Kind::Key;
    ev.key = k;
    ev.shift = shift;
    engine_->pushEvent(ev);
    engine_->runFrame();
  }
  TableKeyboard& keys() { return *engine_->activeScene()->root().getComponent<TableKeyboard>(); }
  // The deck positions that can be chosen now, in Tab order.
  std::vector<int> Choosable() {
    std::vector<int> cards;
    for (Place p : TableKeyboard::Choosable(pp())) cards.push_back(TableKeyboard::CardAt(pp(), p));
    return cards;
  }
  std::vector<int> HostSlots(int count) {
    std::vector<int> cards;
    for (int s = 1; s <= count; ++s) cards.push_back(table().side(1).card[s]);
    return cards;
  }
  // The card under the ring, 0 when the ring is hidden; checks that they agree.
  int Ringed() {
    engine::Object* ring = obj("FocusRing");
    const int k = keys().FocusedCard();
    EXPECT_EQ(ring->visible(), k != 0);
    if (k == 0 || !ring->visible()) return 0;
    EXPECT_EQ(ring->worldCenter().x, pp().CardObjects[k]->worldCenter().x);
    EXPECT_EQ(ring->worldCenter().y, pp().CardObjects[k]->worldCenter().y);
    EXPECT_EQ(ring->localScale().x, pp().CardObjects[k]->localScale().x);
    return k;
  }
};

TEST_F(Keyboard, ChoosableCardsPerStep) {
  struct Case {
    const char* what;
    int hostScore;
    std::function<void(Keyboard&)> setUp;
    std::function<std::vector<int>(Keyboard&)> want;
  };
  const Case cases[] = {
      {"draw step, empty discard pile: the draw pile only", 0, [](Keyboard&) {},
       [](Keyboard&) { return std::vector<int>{21}; }},
      {"draw step with a discard: both pile tops", 0, [](Keyboard& t) { t.PutOnDiscardPile(30); },
       [](Keyboard&) {
         return std::vector<int>{21, 30};
       }},
      {"draw step, draw pile empty: the discard only", 0,
       [](Keyboard& t) {
         t.PutOnDiscardPile(30);
         t.table().setLastDrawn(t.table().cardsInDeck());
       },
       [](Keyboard&) { return std::vector<int>{30}; }},
      {"play step, ten slots", 0, [](Keyboard& t) { t.DrawToPlay(); },
       [](Keyboard& t) { return t.HostSlots(10); }},
      {"play step, three slots", 7, [](Keyboard& t) { t.DrawToPlay(); },
       [](Keyboard& t) { return t.HostSlots(3); }},
      {"play step, player 2 of pass and play: its own slots", 0,
       [](Keyboard& t) {
         t.DrawToPlay();
         t.table().setControllingPlayer(2);
       },
       [](Keyboard& t) {
         const auto slots = t.table().side(2).card;
         return std::vector<int>(slots.begin() + 1, slots.end());
       }},
      {"card clicks off", 0, [](Keyboard& t) { t.table().setWaitsForClick(false); },
       [](Keyboard&) { return std::vector<int>{}; }},
      {"the computer controls", 0,
       [](Keyboard& t) {
         t.table().setOpponentIsComputer(true);
         t.table().setControllingPlayer(2);
       },
       [](Keyboard&) { return std::vector<int>{}; }},
      {"the leave dialog is open", 0, [](Keyboard& t) { t.Tap("LeaveButton"); },
       [](Keyboard&) { return std::vector<int>{}; }},
      {"a step that waits for no card", 0,
       [](Keyboard& t) { t.table().setStep("Step09MoveDrawToActiveChecking"); },
       [](Keyboard&) { return std::vector<int>{}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Deal(c.hostScore);
    ASSERT_EQ(table().lastDrawn(), 20 - c.hostScore);
    c.setUp(*this);
    table().pauseSteps();  // the frame driver would act on the state set here
    EXPECT_EQ(Choosable(), c.want(*this));
    // The ring shows only where the focus can go.
    Press(Key::Tab);
    EXPECT_EQ(Ringed(), Choosable().empty() ? 0 : Choosable().front());
  }
}

TEST_F(Keyboard, TabCyclesAndArrowsFollowTheRows) {
  Deal();
  EXPECT_EQ(Ringed(), 0);  // no ring until the keyboard is used
  PutOnDiscardPile(30);
  Press(Key::Tab);
  EXPECT_EQ(Ringed(), 21);
  Press(Key::Tab);
  EXPECT_EQ(Ringed(), 30);
  Press(Key::Tab);
  EXPECT_EQ(Ringed(), 21);  // round again
  Press(Key::Tab, true);
  EXPECT_EQ(Ringed(), 30);
  Press(Key::Left);
  EXPECT_EQ(Ringed(), 21);
  Press(Key::Left);
  EXPECT_EQ(Ringed(), 21);  // nothing further left
  Press(Key::Up);
  EXPECT_EQ(Ringed(), 21);  // the piles are one line

  // The play step offers other cards: the focus starts afresh on slot 1.
  table().setDiscardTop(0);
  DrawToPlay();
  EXPECT_EQ(Ringed(), 0);
  struct Move {
    Key key;
    bool shift;
    int slot;  // where the ring is after the key
  };
  const Move moves[] = {
      {Key::Right, false, 1},  // the first press brings the ring up
      {Key::Right, false, 2}, {Key::Down, false, 7}, {Key::Down, false, 7},
      {Key::Left, false, 6},  {Key::Left, false, 5},  // on to the end of the line above
      {Key::Right, false, 6},                         // on to the start of the line below
      {Key::Up, false, 1},    {Key::Tab, true, 10},  {Key::Up, false, 5},
      {Key::Right, false, 6}, {Key::Tab, false, 7},  {Key::Tab, true, 6},
  };
  for (const Move& m : moves) {
    Press(m.key, m.shift);
    EXPECT_EQ(Ringed(), table().side(1).card[m.slot])
        << engine::keyPressName({m.key, m.shift}) << " to slot " << m.slot;
  }
}

TEST_F(Keyboard, ArrowsWithThreeSlotsStayOnTheirLine) {
  Deal(7);
  DrawToPlay();
  Press(Key::Down);
  EXPECT_EQ(Ringed(), table().side(1).card[1]);
  Press(Key::Down);
  EXPECT_EQ(Ringed(), table().side(1).card[1]);
  Press(Key::Left);
  EXPECT_EQ(Ringed(), table().side(1).card[1]);
  Press(Key::Right);
  Press(Key::Right);
  Press(Key::Right);
  EXPECT_EQ(Ringed(), table().side(1).card[3]);
  Press(Key::Tab);
  EXPECT_EQ(Ringed(), table().side(1).card[1]);
}

TEST_F(Keyboard, NeighbourOnTwoLinesOfFive) {
  // The large row: slots 1..5 above 6..10, 130 apart; here slots 1..7 are in play.
  std::vector<engine::Vec2> row;
  for (int s = 1; s <= 7; ++s)
    row.push_back({-260.0f + 130.0f * static_cast<float>((s - 1) % 5), s <= 5 ? 300.0f : 120.0f});
  struct Case {
    int from;
    Key key;
    int to;  // slots, 1-based
  };
  const Case cases[] = {
      {1, Key::Right, 2}, {5, Key::Right, 6}, {1, Key::Left, 1}, {3, Key::Left, 2},
      {1, Key::Down, 6},  {2, Key::Down, 7},  {4, Key::Down, 7}, {5, Key::Down, 7},
      {7, Key::Up, 2},    {6, Key::Up, 1},    {2, Key::Up, 2},   {7, Key::Down, 7},
      {6, Key::Right, 7}, {7, Key::Right, 7}, {6, Key::Left, 5}, {4, Key::Right, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TableKeyboard::Neighbour(row, c.from - 1, c.key) + 1, c.to)
        << "from " << c.from << " " << engine::keyName(c.key);
}

// Return on a focused card leaves the table exactly as a click on that card does.
// The first key in the play step brings the ring up on a slot where the active card
// fits: the first one for Tab, the last one for Shift+Tab; where none fits, on the first
// or last slot. Tab then goes on in slot order.
TEST_F(Keyboard, TheRingComesUpWhereTheActiveCardFits) {
  struct Case {
    const char* what;
    int hostScore;  // player 1 holds 10 - hostScore slots
    int value;      // the active card's face value
    int wild;
    int first, last;  // the ringed slot after Tab, after Shift+Tab
  };
  const Case cases[] = {
      {"a 4 on ten slots", 0, 4, 12, 4, 4},
      {"a card of the wild rank fits everywhere", 0, 12, 12, 1, 10},
      {"a court card not wild fits nowhere", 0, 12, 11, 1, 10},
      {"a 9 on three slots fits nowhere", 7, 9, 12, 1, 3},
      {"a 2 on three slots", 7, 2, 12, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool back : {false, true}) {
      Deal(c.hostScore);
      DrawToPlay(false);
      HoldActive(c.value, c.wild);
      table().pauseSteps();
      Press(Key::Tab, back);
      EXPECT_EQ(Ringed(), table().side(1).card[back ? c.last : c.first]) << "back " << back;
    }
  }
  Deal();
  DrawToPlay(false);
  HoldActive(4, 12);
  Press(Key::Tab);
  Press(Key::Tab);
  EXPECT_EQ(Ringed(), table().side(1).card[5]);
}

TEST_F(Keyboard, ReturnChoosesTheFocusedCardAsAClickDoes) {
  struct Case {
    const char* what;
    bool play;    // in the play step, else the draw step
    int tabs;     // Tab presses: 1 focuses the first choosable card
    int discard;  // the top of the discard pile in the draw step
    const char* step;
  };
  const Case cases[] = {
      {"the draw pile", false, 1, 0, "Step09MoveDrawToActive"},
      {"the discard pile", false, 2, 30, "Step11MoveDiscardToActive"},
      {"a slot card", true, 4, 0, "Step14PlaceActiveInSlot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct Outcome {
      std::string step;
      int chosen;
      bool gate, clicks;
      bool operator==(const Outcome&) const = default;
    };
    Outcome outcome[2];
    for (int byKey = 0; byKey < 2; ++byKey) {
      platform::seedRandom(12345);
      Deal();
      table().setChosen(0);
      if (c.discard != 0) PutOnDiscardPile(c.discard);
      if (c.play) DrawToPlay();
      for (int i = 0; i < c.tabs; ++i) Press(Key::Tab);
      const int focused = Ringed();
      ASSERT_NE(focused, 0);
      table().setGateOpen(false);
      table().pauseSteps();  // only the input's own change is compared
      if (byKey == 1)
        Press(Key::Return);
      else
        Tap(CardName(focused));
      outcome[byKey] = {table().step(), table().chosen(), table().gateOpen(),
                        table().waitsForClick()};
      EXPECT_EQ(table().step(), c.step);
      EXPECT_EQ(Ringed(), 0);  // nothing to choose while the move is made
    }
    EXPECT_TRUE(outcome[0] == outcome[1]) << outcome[0].step << " " << outcome[1].step;
  }
  // The placement step then rules as after a click, and the focus stays on its slot
  // for the next choice.
  Deal();
  DrawToPlay();
  Press(Key::Tab);
  Press(Key::Return);
  ASSERT_TRUE(RunUntil("Step14PlaceActiveInSlot"));
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  EXPECT_EQ(Ringed(), table().side(1).card[1]);
}

TEST_F(Keyboard, ReturnWithoutFocusPressesTheActionButton) {
  OpenGame(nullptr);
  ASSERT_EQ(table().step(), "Step02StartGame");
  Press(Key::Return);  // "Start Game"
  EXPECT_NE(table().step(), "Step02StartGame");
  ASSERT_TRUE(RunUntil("Step08DrawACard"));
  Press(Key::Return);  // the button is hidden while a card is to be drawn
  EXPECT_EQ(table().step(), "Step08DrawACard");
  DrawToPlay();
  ASSERT_EQ(text("ActionButtonText"), "Discard");
  Press(Key::Return);
  EXPECT_EQ(table().step(), "Step13MoveActiveToDiscard");

  // While the computer controls, Return is refused as the button's press is.
  ASSERT_TRUE(RunUntil("Step08DrawACard"));
  table().setOpponentIsComputer(true);
  table().setControllingPlayer(2);
  table().pauseSteps();
  table().setStep("Step12PlayOrDiscardACard");
  obj("ActionButtonObject")->setActive(true);
  Press(Key::Return);
  EXPECT_EQ(table().step(), "Step12PlayOrDiscardACard");
  // An unpressable button is not pressed either.
  table().setOpponentIsComputer(false);
  pp().ActionButton->setInteractable(false);
  Press(Key::Return);
  EXPECT_EQ(table().step(), "Step12PlayOrDiscardACard");
}

TEST_F(Keyboard, EscapeOpensAndClosesTheLeaveDialog) {
  Deal();
  PutOnDiscardPile(30);
  Press(Key::Tab);
  ASSERT_EQ(Ringed(), 21);
  Press(Key::Escape);
  EXPECT_TRUE(obj("LeaveGameScreen")->visible());
  EXPECT_EQ(Ringed(), 0);
  // While it asks, neither the focus keys nor Space move anything on the table.
  for (Key k : {Key::Tab, Key::Right, Key::Space}) {
    Press(k);
    EXPECT_EQ(table().step(), "Step08DrawACard") << engine::keyName(k);
    EXPECT_EQ(Ringed(), 0);
  }
  Press(Key::Escape);
  EXPECT_FALSE(obj("LeaveGameScreen")->visible());
  EXPECT_EQ(SceneNumber(), 2);
  EXPECT_EQ(Ringed(), 21);  // the focus comes back where it was
  Press(Key::Space);
  EXPECT_EQ(table().step(), "Step09MoveDrawToActive");
  // Nor Return on the "Discard" button while it asks: Return answers "Keep Playing".
  ASSERT_TRUE(RunUntil("Step12PlayOrDiscardACard"));
  Press(Key::Escape);
  Press(Key::Return);
  EXPECT_EQ(table().step(), "Step12PlayOrDiscardACard");
  EXPECT_FALSE(obj("LeaveGameScreen")->visible());
  // No dialog while the Leave button is not offered.
  obj("LeaveButton")->setActive(false);
  Press(Key::Escape);
  EXPECT_FALSE(obj("LeaveGameScreen")->visible());
}

TEST_F(Keyboard, TheLeaveDialogsButtonsFromTheKeyboard) {
  Deal();
  RegisterLauncher();
  DrawToPlay();
  auto focused = [this]() -> std::string {
    const engine::Component* f = engine_->focused();
    return f != nullptr ? f->object().name() : "";
  };
  // However it opens, the focus starts on "Keep Playing".
  Tap("LeaveButton");
  EXPECT_EQ(focused(), "CancelLeaveButton");
  Press(Key::Escape);
  EXPECT_EQ(focused(), "");
  Press(Key::Escape);
  EXPECT_EQ(focused(), "CancelLeaveButton");
  struct Move {
    Key key;
    bool shift;
    const char* to;
  };
  const Move moves[] = {
      {Key::Tab, false, "AcceptLeaveButton"},  {Key::Tab, false, "CancelLeaveButton"},
      {Key::Tab, true, "AcceptLeaveButton"},   {Key::Left, false, "CancelLeaveButton"},
      {Key::Left, false, "CancelLeaveButton"}, {Key::Right, false, "AcceptLeaveButton"},
      {Key::Up, false, "AcceptLeaveButton"},   {Key::Down, false, "AcceptLeaveButton"},
      {Key::Left, false, "CancelLeaveButton"},
  };
  for (const Move& m : moves) {
    Press(m.key, m.shift);
    EXPECT_EQ(focused(), m.to) << engine::keyPressName({m.key, m.shift});
  }
  EXPECT_EQ(table().step(), "Step12PlayOrDiscardACard");
  EXPECT_EQ(Ringed(), 0);
  // Return on "Keep Playing" closes the dialog and nothing else.
  Press(Key::Return);
  EXPECT_FALSE(obj("LeaveGameScreen")->visible());
  EXPECT_EQ(table().step(), "Step12PlayOrDiscardACard");
  EXPECT_EQ(focused(), "");
  // Return on "Leave" leaves, as the button does.
  Press(Key::Escape);
  Press(Key::Right);
  Press(Key::Return);
  EXPECT_EQ(SceneNumber(), 1);
}

TEST_F(Keyboard, TheComputersTurnShowsNoRing) {
  Deal(0, "Easy");
  Press(Key::Tab);
  ASSERT_EQ(Ringed(), 21);
  table().pauseSteps();  // the person's step, with the computer in control
  table().setControllingPlayer(2);
  Frames(1);
  EXPECT_EQ(Ringed(), 0);
  Press(Key::Return);
  Press(Key::Space);
  EXPECT_EQ(table().step(), "Step08DrawACard");
}

}  // namespace
