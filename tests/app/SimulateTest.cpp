// The simulator: its command line, repeatable runs, the invariant checks (each
// proven by a fault injected into a running game) and whole games to the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Simulate.h"
#include "engine/Json.h"
#include "scores/ScoreStore.h"
#include "table/PassPlay.h"
#include "tests/table/TableProbe.h"

namespace {

using app::parseSimulateOptions;

// Whatever a function writes to a FILE*, as text.
class Capture {
 public:
  // The object owns the temporary file and closes it in its destructor, so the pointer from file()
  // must not be used after that.
  Capture() : f_(std::tmpfile()) {}
  ~Capture() { std::fclose(f_); }
  std::FILE* file() { return f_; }
  // Reads from the start each time, so it may be called repeatedly and returns everything written
  // so far. The read ends at the end of the file, where later writes carry on.
  std::string text() {
    // C requires a flush or a repositioning between writing to a stream and reading from it.
    std::fflush(f_);
    std::rewind(f_);
    std::string s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f_)) > 0) s.append(buf, n);
    return s;
  }

 private:
  std::FILE* f_;
};

TEST(SimulateOptions, GoodCommandLines) {
  struct Case {
    std::vector<std::string> args;
    int games;
    // Kept as text, so that nullptr can mean no seed and the largest 64-bit value can be compared
    // digit by digit.
    const char* seed;  // nullptr: none
    const char* p1;
    const char* p2;
    bool json;
  };
  // The levels on the right are in lower case whatever the command line used: HARD must come back
  // as hard, Medium as medium.
  const Case cases[] = {
      {{"--games", "5"}, 5, nullptr, nullptr, nullptr, false},
      {{"--games=1000", "--seed", "42", "--json"}, 1000, "42", nullptr, nullptr, true},
      {{"--p1", "easy", "--p2=HARD", "--games", "3"}, 3, nullptr, "easy", "hard", false},
      {{"--games", "1", "--seed=18446744073709551615", "--p2", "Medium"},
       1,
       "18446744073709551615",
       nullptr,
       "medium",
       false},
  };
  for (const Case& c : cases) {
    auto parsed = parseSimulateOptions(c.args);
    SCOPED_TRACE(c.args.front());
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.games, c.games);
    // Checks presence both ways: a seed that was not given must stay empty, not turn into 0. Only
    // then is the value read.
    EXPECT_EQ(parsed.options.seed.has_value(), c.seed != nullptr);
    if (c.seed) {
      EXPECT_EQ(std::to_string(*parsed.options.seed), c.seed);
    }
    EXPECT_EQ(parsed.options.p1 ? app::levelName(*parsed.options.p1) : "",
              std::string(c.p1 ? c.p1 : ""));
    EXPECT_EQ(parsed.options.p2 ? app::levelName(*parsed.options.p2) : "",
              std::string(c.p2 ? c.p2 : ""));
    EXPECT_EQ(parsed.options.json, c.json);
  }
  // A game seed stands without --games and sets the count to 1.
  auto rerun = parseSimulateOptions({"--game-seed", "77", "--p1", "hard", "--p2", "easy"});
  ASSERT_EQ(rerun.error, "");
  EXPECT_EQ(rerun.options.games, 1);
  EXPECT_EQ(*rerun.options.gameSeed, 77u);
}

TEST(SimulateOptions, BadCommandLinesExitWithTwo) {
  // Some cases sit just past a limit: 1000001 games is one over the maximum, and
  // 18446744073709551616 is one over the largest 64-bit seed. The empty line and the lone --seed
  // fail because nothing says how many games to play, and --game-seed goes with neither --games
  // nor --seed.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--seed", "4"},
      {"--games"},
      {"--games", "0"},
      {"--games", "-3"},
      {"--games", "12x"},
      {"--games", "1000001"},
      {"--games", "2", "--seed"},
      {"--games", "2", "--seed", "-1"},
      {"--games", "2", "--seed", "18446744073709551616"},
      {"--games", "2", "--p1", "expert"},
      {"--games", "2", "--p2"},
      {"--games", "2", "--json=yes"},
      {"--games", "2", "--window", "100x100"},
      {"--games", "2", "extra"},
      {"--game-seed", "5", "--games", "2"},
      {"--game-seed", "5", "--seed", "5"},
  };
  for (const auto& args : cases) {
    std::string line = "simulate";
    for (const auto& a : args) line += " " + a;
    SCOPED_TRACE(line);
    EXPECT_NE(parseSimulateOptions(args).error, "");
    // Through the program's own command line.
    std::vector<std::string> argv = {"tenslots", "simulate"};
    // All arguments are in place before any pointer is taken, since growing the vector could move
    // the strings that the pointers refer to.
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> ptrs;
    for (auto& a : argv) ptrs.push_back(a.data());
    EXPECT_EQ(app::runFromCommandLine(static_cast<int>(ptrs.size()), ptrs.data()), 2);
  }
}

// The outcome of a game without its processor time.
std::string Outcome(const app::SimGame& g) {
  // Frames and turns are part of the text, so two runs that reach the same score by different
  // paths still count as different.
  return std::to_string(g.seed) + " " + std::to_string(g.player1Score) + ":" +
         std::to_string(g.player2Score) + " hands " + std::to_string(g.hands) + " turns " +
         std::to_string(g.turns) + " reshuffles " + std::to_string(g.reshuffles) + " frames " +
         std::to_string(g.frames);
}

// Each run uses a new Simulator but plays its three games on that one object, so anything carried
// from game to game has to repeat as well.
TEST(Simulator, TheSameSeedPlaysTheSameGames) {
  auto run = [](std::uint64_t runSeed) {
    app::Simulator sim;
    std::string all;
    for (int i = 0; i < 3; ++i) {
      app::SimGame g;
      app::SimFailure f;
      // The game's seed comes from the run seed, both levels and the index, which counts from 0.
      const auto seed = app::gameSeedFor(runSeed, ComputerLevel::Medium, ComputerLevel::Hard, i);
      EXPECT_TRUE(sim.play(ComputerLevel::Medium, ComputerLevel::Hard, seed, g, f)) << f.what;
      all += Outcome(g) + "\n";
    }
    return all;
  };
  const std::string first = run(99);
  EXPECT_EQ(run(99), first);
  EXPECT_NE(run(100), first);
}

// One way to break a running game, and what the simulator must say about it.
struct Fault {
  const char* name;
  const char* atStep;  // injected once, on the first frame that shows this step
  std::function<void(TableProbe&)> inject;
  const char* expected;                // part of the message
  // Needed when the injection itself changes the step: StepWithoutHandler is injected at
  // Step08ComputerDrawACard but reported at the step it sets.
  const char* reportedStep = nullptr;  // the step the message names, when not atStep
};

class InjectedFault : public ::testing::TestWithParam<Fault> {};

// Plays one game with a fixed seed, breaks it through the afterFrame hook at the chosen step, and
// checks that the message names the broken rule, the run seed, the game, the step and the command
// to repeat it.
TEST_P(InjectedFault, StopsTheRunWithSeedStepAndExitCodeOne) {
  const Fault& fault = GetParam();
  bool injected = false;
  app::SimulateOptions options;
  options.games = 1;
  options.seed = 2024;
  options.p1 = ComputerLevel::Medium;
  options.p2 = ComputerLevel::Medium;
  Capture out, err;
  const int rc = app::runSimulate(options, out.file(), err.file(), [&](app::Simulator& sim) {
    sim.afterFrame = [&](PassPlay& t, std::uint64_t) {
      TableProbe table(&t);
      // The flag is set before injecting, so a step that lasts many frames is broken only once.
      if (injected || table.step() != fault.atStep) return;
      injected = true;
      fault.inject(table);
    };
  });
  const std::string message = err.text();
  // Comes first, because if the game never showed the chosen step, the checks below would say
  // nothing about the fault.
  ASSERT_TRUE(injected);
  EXPECT_EQ(rc, 1) << message;
  EXPECT_NE(message.find(fault.expected), std::string::npos) << message;
  EXPECT_NE(message.find("run seed 2024"), std::string::npos) << message;
  EXPECT_NE(message.find("game 1 of medium against medium"), std::string::npos) << message;
  const std::string step = fault.reportedStep ? fault.reportedStep : fault.atStep;
  EXPECT_NE(message.find(", step " + step + ","), std::string::npos) << message;
  // Index 0 here is the game that the message calls game 1.
  const auto seed = app::gameSeedFor(2024, ComputerLevel::Medium, ComputerLevel::Medium, 0);
  EXPECT_NE(message.find("tenslots simulate --game-seed " + std::to_string(seed) +
                         " --p1 medium --p2 medium"),
            std::string::npos)
      << message;
  // A failed run leaves standard output empty; the report goes to the error stream alone.
  EXPECT_EQ(out.text(), "");
}

// The first string becomes the test's name, so it must be unique and hold only letters and digits,
// as GoogleTest requires. The step strings must match what TableProbe's step() returns.
const Fault kFaults[] = {
    {"DuplicateCard", "Step12ComputerPlayOrDiscardACard",
     [](TableProbe& t) { t.setCardAt(7, t.cardAt(30)); }, "lies at deck positions 7 and 30"},
    {"SlotCardLosesItsStatus", "Step08ComputerDrawACard",
     [](TableProbe& t) { t.setStatus(t.side(2).card[1], "Discarded"); },
     "player 2's slot 1 holds deck position"},
    {"TwoActiveCards", "Step12ComputerPlayOrDiscardACard",
     [](TableProbe& t) { t.setStatus(52, "ActiveSlot"); }, "both claim \"ActiveSlot\""},
    {"DiscardPointerAstray", "Step20ReadyToSwitchPlayersMidHand",
     [](TableProbe& t) { t.setDiscardTop(0); }, "currentCardInDiscardStack is 0"},
    {"FaceValueOfAFaceDownSlot", "Step12ComputerPlayOrDiscardACard",
     [](TableProbe& t) {
       // Gives the first face-down slot that holds a card a face value equal to its slot number,
       // then stops, so just one slot breaks the rule.
       const TableProbe::Side side = t.side(2);
       for (int s = 1; s <= 10; ++s)
         if (!side.faceUp[s] && side.card[s] != 0) {
           t.setSlotFaceValue(2, s, s);
           return;
         }
     },
     "(it is face down)"},
    {"DrawnCardLeftInThePile", "Step09MoveDrawToActiveChecking",
     [](TableProbe& t) { t.setLastDrawn(t.lastDrawn() - 1); }, "with lastCardDrawnFromStack"},
    {"HandWonWithoutFittingCards", "Step13MoveActiveToDiscard",
     [](TableProbe& t) { t.setScore(t.controllingPlayer(), t.score(t.controllingPlayer()) + 1); },
     "won a hand without fitting cards in every slot"},
    {"ResultRecordedTwice", "Step99LeaveTheGame",
     [](TableProbe& t) { Utilities::OfflineGameResults(t.name(1), t.name(2), t.name(1)); },
     "wins for the winner"},
    {"StepWithoutHandler", "Step08ComputerDrawACard",
     [](TableProbe& t) { t.setStep("Step09MoveDrawToActiveChecking"); },
     "has not changed for more than 120 s of game time", "Step09MoveDrawToActiveChecking"},
};

INSTANTIATE_TEST_SUITE_P(Simulator, InjectedFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The command printed for a failing game plays that game alone and fails alike.
TEST(Simulator, TheFailingGameFailsAloneOnItsGameSeed) {
  // Plays the options with a duplicate card put into game number faultyGame, counted from 1, at
  // frame 900. That game must last at least 900 frames for the expected exit code of 1.
  auto run = [](app::SimulateOptions options, int faultyGame) {
    int game = 0;
    std::uint64_t lastFrame = 0;
    Capture out, err;
    const int rc = app::runSimulate(options, out.file(), err.file(), [&](app::Simulator& sim) {
      sim.afterFrame = [&](PassPlay& t, std::uint64_t frame) {
        // The frame number falls when a new game starts, say from 5000 to 1, and that raises the
        // count. The very first frame falls below nothing, so game == 0 covers it.
        if (frame < lastFrame || game == 0) ++game;  // a new game starts on frame 1
        lastFrame = frame;
        if (game != faultyGame || frame != 900) return;
        TableProbe table(&t);
        table.setCardAt(3, table.cardAt(4));
      };
    });
    EXPECT_EQ(rc, 1);
    return err.text();
  };
  app::SimulateOptions options;
  options.games = 3;
  options.seed = 11;
  options.p1 = ComputerLevel::Easy;
  options.p2 = ComputerLevel::Hard;
  const std::string inRun = run(options, 3);
  // Index 2 is the third game, the one that was broken above.
  const auto seed = app::gameSeedFor(11, ComputerLevel::Easy, ComputerLevel::Hard, 2);
  ASSERT_NE(inRun.find("game 3 of easy against hard"), std::string::npos) << inRun;
  ASSERT_NE(inRun.find("--game-seed " + std::to_string(seed) + " --p1 easy --p2 hard"),
            std::string::npos)
      << inRun;

  // Goes through the parser with the same arguments the printed command carries, so the command
  // itself is tested too.
  auto rerun =
      parseSimulateOptions({"--game-seed", std::to_string(seed), "--p1", "easy", "--p2", "hard"});
  ASSERT_EQ(rerun.error, "");
  // The broken game is now the only one, so it is number 1 instead of 3.
  const std::string alone = run(rerun.options, 1);
  // The same rule breaks at the same step and frame.
  auto from = [](const std::string& m) { return m.substr(m.find(", step ")); };
  EXPECT_EQ(from(alone), from(inRun)) << alone;
}

TEST(Simulator, WholeGamesOfEveryPairingEnd) {
  // With no levels set, every pairing is played: three levels against three give nine, so two
  // games each make 18.
  app::SimulateOptions options;
  options.games = 2;
  options.seed = 7;
  options.json = true;
  Capture out, err;
  ASSERT_EQ(app::runSimulate(options, out.file(), err.file()), 0) << err.text();
  // One document on one line.
  ASSERT_EQ(out.text().find('\n'), out.text().size() - 1) << out.text();
  // Parsing with exceptions off turns bad text into a value that is not an object, which the next
  // check reports together with the output.
  const engine::Json doc = engine::Json::parse(out.text(), nullptr, false);
  ASSERT_TRUE(doc.is_object()) << out.text();
  EXPECT_EQ(engine::jsonText(doc.value("seed", engine::Json())), "7");
  ASSERT_TRUE(doc.contains("pairings") && doc["pairings"].is_array());
  ASSERT_EQ(doc["pairings"].size(), 9u);
  for (const auto& p : doc["pairings"]) {
    SCOPED_TRACE(p.dump());
    // A missing key reads as 0, so it fails these checks instead of throwing. The sum of 2 also
    // means that each game had a winner.
    EXPECT_EQ(p.value("p1Wins", 0) + p.value("p2Wins", 0), 2);
    // A game runs from 0:0 to 10, so 10 to 19 hands.
    EXPECT_GE(p.value("handsPerGame", 0.0), 10);
    // At most 19 because the loser can have 9 points when the winner reaches 10; an average of two
    // games keeps within the same limits.
    EXPECT_LE(p.value("handsPerGame", 0.0), 19);
    EXPECT_GE(p.value("turnsPerHand", 0.0), 1);
    EXPECT_GT(p.value("cpuPerGameMs", engine::Json::object()).value("median", 0.0), 0);
  }

  // The plain table: a heading and one row per pairing.
  options.games = 1;
  // The seed of 7 stays set. Fixing both levels cuts the run to one pairing, and new captures keep
  // the JSON out of the table's text.
  options.json = false;
  options.p1 = ComputerLevel::Hard;
  options.p2 = ComputerLevel::Easy;
  Capture text, textErr;
  ASSERT_EQ(app::runSimulate(options, text.file(), textErr.file()), 0) << textErr.text();
  EXPECT_NE(text.text().find("hands/game"), std::string::npos) << text.text();
  // The leading line break ties the match to the start of a row, so the heading cannot satisfy it.
  EXPECT_NE(text.text().find("\nhard    easy          1 "), std::string::npos) << text.text();
}

}  // namespace
