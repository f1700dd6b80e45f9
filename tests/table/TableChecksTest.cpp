// The table's rules, checked after every frame of whole games on the fixture's table:
// both sides played by the computer to the end, pass and play through the table's own
// input, and a table where nobody places a card while the draw pile is reshuffled
// twice; and the checks firing on a table broken under them.
#include <fstream>
#include <functional>

#include "TableFixture.h"
#include "table/TableChecks.h"

namespace {

class TableChecks : public TableFixture {
 protected:
  // A game from 8:8 hands ("hand8.txt"), so that it ends in a few hands: against the
  // Hard computer, player 1 played by the computer too; or pass and play.
  void OpenNearTheEnd(bool computers) {
    std::ofstream(dir_ + "/hand8.txt") << "\n";
    platform::setPrefs(platform::PreferenceStore::inMemory());  // no save of an earlier game
    prefs().setString("LocalPlayType", computers ? "" : "PassAndPlay");
    prefs().setString("ComputerDifficulty", computers ? "Hard" : "");
    shared_->player1Computer = computers ? std::optional(ComputerLevel::Medium) : std::nullopt;
    Open();
    RegisterLauncher();
  }

  // Runs frames, each after `act` (which may hand the table an input), with the
  // watch after every one (and `tamper` just before it), until the table leaves for
  // scene 1, `done()` holds or the watch reports. The first broken rule, or empty.
  std::string Play(table::TableWatch& watch, const std::function<void()>& act,
                   const std::function<bool()>& done, int maxFrames) {
    if (std::string e = watch.afterFrame(pp(), engine_->gameTime()); !e.empty()) return e;
    for (int i = 0; i < maxFrames; ++i) {
      if (done && done()) return {};
      if (act) act();
      engine_->runFrame();
      if (SceneNumber() == 1) return {};
      if (tamper) tamper();
      if (std::string e = watch.afterFrame(pp(), engine_->gameTime()); !e.empty())
        return e + " (at " + table().step() + ")";
    }
    return "the game did not end within " + std::to_string(maxFrames) + " frames";
  }

  // A person's move at the current step, as the table's input takes it: Space to draw
  // and to discard, a touch on the slot card of the active card's own number to
  // place it there (when `place` and that slot does not yet hold its card).
  void Move(bool place) {
    TableProbe t = table();
    const std::string step = t.step();
    if (step == "Step02StartGame") {
      PressActionButton();
    } else if (step == "Step08DrawACard") {
      Space();
    } else if (step == "Step12PlayOrDiscardACard") {
      const int player = t.controllingPlayer();
      const int face = t.active() != 0 ? t.face(t.active()) : 0;
      const TableProbe::Side side = t.side(player);
      if (place && face >= 1 && face <= t.slotCount(player) && side.faceValue[face] != face)
        Touch(side.card[face]);
      else
        Space();
    }
  }
  std::function<void()> tamper;

  void Space() {
    engine::InputEvent ev;
    ev.kind = engine::InputEvent::Kind::Key;
    ev.key = engine::Key::Space;
    engine_->pushEvent(ev);
  }
};

TEST_F(TableChecks, HoldThroughAGameOfTheComputerAgainstItself) {
  OpenNearTheEnd(true);
  table::TableWatch watch(8, 8);
  ASSERT_EQ(Play(watch, {}, {}, 400000), "");
  ASSERT_EQ(SceneNumber(), 1);
  EXPECT_GE(watch.hands(), 2);
  EXPECT_EQ(watch.afterGame("Ann", "Hard Computer"), "");
}

TEST_F(TableChecks, HoldThroughAPassAndPlayGamePlayedByTouchesAndKeys) {
  OpenNearTheEnd(false);
  table::TableWatch watch(8, 8);
  ASSERT_EQ(Play(
                watch, [this] { Move(true); }, {}, 400000),
            "");
  ASSERT_EQ(SceneNumber(), 1);
  EXPECT_GE(watch.turns(), 4);
  EXPECT_EQ(watch.afterGame("Ann", "Bob"), "");
}

// The computer rarely lets the draw pile run out, so the checks are shown to hold
// across reshuffles on a table where nobody ever places a card.
TEST_F(TableChecks, HoldAcrossReshuffles) {
  prefs().setString("LocalPlayType", "PassAndPlay");
  Open();
  table::TableWatch watch;
  ASSERT_EQ(Play(
                watch, [this] { Move(false); }, [&] { return watch.reshuffles() == 2; }, 40000),
            "");
  EXPECT_EQ(watch.reshuffles(), 2);
  EXPECT_EQ(watch.hands(), 1);
}

// Each kind of check reports a table broken under it, at the frame it breaks.
TEST_F(TableChecks, ReportTheFirstBrokenRule) {
  struct Case {
    const char* name;
    const char* atStep;
    std::function<void(TableProbe&)> breakIt;
    const char* expected;
  };
  const Case cases[] = {
      {"a card twice", "Step12ComputerPlayOrDiscardACard",
       [](TableProbe& t) { t.setCardAt(7, t.cardAt(30)); }, "lies at deck positions 7 and 30"},
      {"a slot card without its status", "Step08ComputerDrawACard",
       [](TableProbe& t) { t.setStatus(t.side(2).card[1], "Discarded"); },
       "player 2's slot 1 holds deck position"},
      {"a hand won without its cards", "Step13MoveActiveToDiscard",
       [](TableProbe& t) { t.setScore(t.controllingPlayer(), t.score(t.controllingPlayer()) + 1); },
       "won a hand without fitting cards in every slot"},
      {"a step nobody serves", "Step08ComputerDrawACard",
       // A step that waits for a sequence, with none under way.
       [](TableProbe& t) { t.setStep("Step09MoveDrawToActiveChecking"); },
       "has not changed for more than 120 s of game time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenNearTheEnd(true);
    table::TableWatch watch(8, 8);
    bool broken = false;
    tamper = [&] {
      TableProbe t = table();
      if (broken || t.step() != c.atStep) return;
      broken = true;
      c.breakIt(t);
    };
    const std::string report = Play(watch, {}, {}, 400000);
    EXPECT_TRUE(broken);
    EXPECT_NE(report.find(c.expected), std::string::npos) << report;
  }
}

}  // namespace
