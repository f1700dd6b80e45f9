/*
 * Plays whole games of computer against computer on a headless engine and reports the averages for
 * each pairing of levels. runSimulate picks the pairings, derives a seed for each game and hands
 * it to Simulator::play, which sets up a fresh store, runs frames until the table goes back to the
 * launcher, and has a TableWatch check each frame. Summarise condenses the games of a pairing, and
 * one report is printed at the end. The first failure stops the run instead. Games must run one
 * after another, since each replaces the shared preferences, seating and random seed.
 */
#include "app/Simulate.h"

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string_view>

#include "app/ArgReader.h"
#include "art/CardArt.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "table/Seating.h"
#include "table/TableChecks.h"
#include "table/TableScene.h"

namespace app {

namespace {

// Also the order of the pairings in a report: with no level fixed there are nine, starting with
// easy against easy.
constexpr ComputerLevel kLevels[] = {ComputerLevel::Easy, ComputerLevel::Medium,
                                     ComputerLevel::Hard};
constexpr int kMaxGames = 1'000'000;
// Far beyond any real game; only a loop of steps that never ends gets here.
constexpr std::uint64_t kMaxFramesPerGame = 5'000'000;
// Goes into the preferences and the seating, and is the name watch.afterGame is given at the end;
// all three must agree.
constexpr const char* kPlayer1Name = "Player 1";

// The level's name on the command line and as the stored "ComputerDifficulty".
struct LevelNames {
  const char* option;
  const char* stored;
};
// Medium leaves the switch and shares the last return, so a value comes back on every path.
LevelNames NamesOf(ComputerLevel level) {
  switch (level) {
    case ComputerLevel::Easy:
      return {"easy", "Easy"};
    case ComputerLevel::Hard:
      return {"hard", "Hard"};
    case ComputerLevel::Medium:
      break;
  }
  return {"medium", "Medium"};
}

const char* StoredDifficulty(ComputerLevel level) { return NamesOf(level).stored; }

// Ignores case, so "HARD" is accepted; out is written only on a match. The cast to unsigned char
// is needed because tolower is undefined for negative values other than EOF.
bool ParseLevel(std::string_view s, ComputerLevel& out) {
  std::string lower(s);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (ComputerLevel l : kLevels) {
    if (lower == levelName(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

// Processor time of the whole process, all threads included; time spent waiting or taken by other
// programs does not count.
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The mixing step of the SplitMix64 generator: neighbouring inputs, such as game 0 and game 1,
// come out far apart, and different inputs never give the same output. The multiplications are
// meant to wrap.
std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// mkdtemp replaces the X characters in place, hence a writable array and not a string literal.
// Empty when it fails, which play() reports as a failure.
std::string MakeTempDir() {
  char tmpl[] = "/tmp/tenslots-simulate-XXXXXX";
  return mkdtemp(tmpl) != nullptr ? std::string(tmpl) : std::string();
}

// Results of one pairing. The processor times are in seconds; the reports turn them into
// milliseconds.
struct Summary {
  ComputerLevel p1, p2;
  std::vector<SimGame> games;
  int wins1 = 0, wins2 = 0;
  double handsPerGame = 0, turnsPerHand = 0, reshufflesPerGame = 0, framesPerGame = 0;
  double gameSecondsPerGame = 0;
  double cpuMean = 0, cpuMedian = 0, cpuMax = 0;
};

Summary Summarise(ComputerLevel p1, ComputerLevel p2, std::vector<SimGame> games) {
  Summary s{p1, p2, std::move(games)};
  const double n = static_cast<double>(s.games.size());
  // Leaves before the divisions by n and before cpus.back(), which an empty list would make
  // undefined.
  if (s.games.empty()) return s;
  double hands = 0, turns = 0, reshuffles = 0, frames = 0, seconds = 0, cpu = 0;
  std::vector<double> cpus;
  for (const SimGame& g : s.games) {
    (g.winner == 1 ? s.wins1 : s.wins2) += 1;
    hands += g.hands;
    turns += g.turns;
    reshuffles += g.reshuffles;
    frames += static_cast<double>(g.frames);
    seconds += g.gameSeconds;
    cpu += g.cpuSeconds;
    cpus.push_back(g.cpuSeconds);
  }
  std::sort(cpus.begin(), cpus.end());
  const std::size_t m = cpus.size();
  // The middle value of the sorted times, or the mean of the middle two: five games use index 2,
  // four games use indexes 1 and 2.
  s.cpuMedian = m % 2 == 1 ? cpus[m / 2] : (cpus[m / 2 - 1] + cpus[m / 2]) / 2;
  s.cpuMax = cpus.back();
  s.cpuMean = cpu / n;
  s.handsPerGame = hands / n;
  // All turns over all hands, not the mean of each game's ratio. Games of 10 turns in 2 hands and
  // 30 turns in 3 hands give 40 / 5 = 8, where the mean of the ratios would be 7.5.
  s.turnsPerHand = hands > 0 ? turns / hands : 0;
  s.reshufflesPerGame = reshuffles / n;
  s.framesPerGame = frames / n;
  s.gameSecondsPerGame = seconds / n;
  return s;
}

void Print(std::FILE* out, const std::string& s) { std::fwrite(s.data(), 1, s.size(), out); }

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string TextReport(const SimulateOptions& o, std::uint64_t seed,
                       const std::vector<Summary>& all) {
  std::string r;
  char line[256];
  // Names the seed that was really used: with a game seed there is no run seed to print.
  if (o.gameSeed)
    std::snprintf(line, sizeof line, "1 game per pairing on game seed %llu\n",
                  static_cast<unsigned long long>(*o.gameSeed));
  else
    std::snprintf(line, sizeof line, "%d game%s per pairing, seed %llu\n", o.games,
                  o.games == 1 ? "" : "s", static_cast<unsigned long long>(seed));
  r += line;
  // The column widths here and in the row format below must be changed together, or the headings
  // no longer stand over their numbers.
  std::snprintf(line, sizeof line, "%-7s %-7s %7s %7s %7s %10s %10s %15s %12s %12s %10s\n", "p1",
                "p2", "games", "p1 won", "p2 won", "hands/game", "turns/hand", "reshuffles/game",
                "cpu mean ms", "cpu median", "frames");
  r += line;
  for (const Summary& s : all) {
    std::snprintf(
        line, sizeof line, "%-7s %-7s %7zu %7d %7d %10.2f %10.2f %15.3f %12.2f %12.2f %10.0f\n",
        levelName(s.p1), levelName(s.p2), s.games.size(), s.wins1, s.wins2, s.handsPerGame,
        s.turnsPerHand, s.reshufflesPerGame, s.cpuMean * 1e3, s.cpuMedian * 1e3, s.framesPerGame);
    r += line;
  }
  return r;
}

// Carries more than the text table: the longest processor time and the game seconds appear only
// here.
std::string JsonReport(const SimulateOptions& o, std::uint64_t seed,
                       const std::vector<Summary>& all) {
  engine::Json doc;
  if (o.gameSeed)
    doc["gameSeed"] = *o.gameSeed;
  else
    doc["seed"] = seed;
  doc["gamesPerPairing"] = o.games;
  doc["pairings"] = engine::Json::array();
  for (const Summary& s : all) {
    doc["pairings"].push_back({
        {"p1", levelName(s.p1)},
        {"p2", levelName(s.p2)},
        {"games", static_cast<int>(s.games.size())},
        {"p1Wins", s.wins1},
        {"p2Wins", s.wins2},
        {"handsPerGame", s.handsPerGame},
        {"turnsPerHand", s.turnsPerHand},
        {"reshufflesPerGame", s.reshufflesPerGame},
        {"framesPerGame", s.framesPerGame},
        {"gameSecondsPerGame", s.gameSecondsPerGame},
        {"cpuPerGameMs",
         {{"mean", s.cpuMean * 1e3}, {"median", s.cpuMedian * 1e3}, {"max", s.cpuMax * 1e3}}},
    });
  }
  return engine::jsonLine(std::move(doc)) + "\n";
}

}  // namespace

const char* levelName(ComputerLevel level) { return NamesOf(level).option; }

// Depends only on the run seed, the pairing and the index, so fixing --p1 or raising --games does
// not change the games already known. An index under kMaxGames fits in 20 bits and the pairing
// starts at bit 40, so the two parts do not overlap.
std::uint64_t gameSeedFor(std::uint64_t runSeed, ComputerLevel p1, ComputerLevel p2, int index) {
  const auto pairing = static_cast<std::uint64_t>(static_cast<int>(p1) * 3 + static_cast<int>(p2));
  return SplitMix(SplitMix(runSeed) ^ (pairing << 40) ^ static_cast<std::uint64_t>(index));
}

ParsedSimulateOptions parseSimulateOptions(const std::vector<std::string>& args) {
  ParsedSimulateOptions r;
  SimulateOptions& o = r.options;
  // Tells a given --games from the default in o.games, which the checks after the loop could not
  // do from the number alone.
  bool gamesGiven = false;
  ArgReader in(args);
  while (in.next()) {
    const std::string& arg = in.name();
    if (arg == "--json") {
      in.flag(o.json);
    } else if (arg == "--help" || arg == "-h") {
      in.flag(o.help);
    } else if (arg == "--games") {
      gamesGiven = in.wholeNumber(o.games, 1, kMaxGames);
    } else if (arg == "--seed" || arg == "--game-seed") {
      std::uint64_t seed = 0;
      if (in.wholeNumber(seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()))
        (arg == "--seed" ? o.seed : o.gameSeed) = seed;
    } else if (arg == "--p1" || arg == "--p2") {
      ComputerLevel level{};
      std::string value;
      if (in.value(value, "a level: easy, medium or hard",
                   [&level](const std::string& v) { return ParseLevel(v, level); }))
        (arg == "--p1" ? o.p1 : o.p2) = level;
    } else {
      in.unknown("unknown simulate option");
    }
  }
  r.error = in.error();
  if (!r.error.empty()) return r;
  // Ahead of the checks below, so --help works without --games.
  if (o.help) return r;
  if (o.gameSeed) {
    if (o.seed)
      r.error = "--game-seed replaces --seed; give one of them";
    else if (gamesGiven && o.games != 1)
      r.error = "--game-seed plays one game per pairing";
    // --games 1 beside --game-seed is accepted as it says the same thing; the loop in runSimulate
    // counts on this 1.
    o.games = 1;
  } else if (!gamesGiven) {
    r.error = "simulate needs --games N";
  }
  return r;
}

std::string simulateUsage(const std::string& program) {
  return "Usage: " + program +
         " simulate --games N [--seed S] [--p1 LEVEL] [--p2 LEVEL] [--json]\n"
         "  Plays N whole games per pairing of levels, both sides played by the\n"
         "  computer, headless, and reports games won, hands per game, turns per\n"
         "  hand, reshuffles per game and processor time per game. LEVEL is easy,\n"
         "  medium or hard; without --p1/--p2 every level plays that side.\n"
         "  The table is checked after every frame; the first broken rule stops the\n"
         "  run with exit code 1 and the command that plays that game again:\n"
         "  " +
         program +
         " simulate --game-seed G --p1 LEVEL --p2 LEVEL\n"
         "  --seed S        seeds the whole run (default: a fresh seed, printed)\n"
         "  --game-seed G   plays one game per pairing on the game seed G\n"
         "  --json          one JSON document instead of the table\n";
}

Simulator::Simulator() : dataDir_(MakeTempDir()) {
  // Shared by every Simulator, so the sprites are defined once per process however many are made.
  static bool spritesDefined = false;
  if (!spritesDefined) {
    art::defineSprites();
    spritesDefined = true;
  }
}

Simulator::~Simulator() {
  if (!dataDir_.empty()) {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

// Plays one game to its end. On true, game is complete; on false, failure says what went wrong and
// game may hold only part of the figures. Everything the game starts from is set before the scene
// loads, so the same levels and seed can be played again.
bool Simulator::play(ComputerLevel p1, ComputerLevel p2, std::uint64_t seed, SimGame& game,
                     SimFailure& failure) {
  const double cpuStart = CpuSeconds();
  game = SimGame{};
  game.seed = seed;

  if (dataDir_.empty()) {
    failure = {"no temporary data directory could be made", "", 0, 0};
    return false;
  }
  platform::setDataDir(dataDir_);
  // A new, empty store for each game: scores or a saved game from the previous one must not reach
  // this one, and nothing is written to the player's own store.
  platform::setPrefs(platform::PreferenceStore::inMemory());
  auto& prefs = platform::prefs();
  prefs.setString("LocalPlayType", "Computer");
  // Only the second player's level travels through the preferences; the first player's is set on
  // the table state below.
  prefs.setString("ComputerDifficulty", StoredDifficulty(p2));
  prefs.setString("PlayerName", kPlayer1Name);
  // The fastest game speed: the same sequences and waits, fewer frames to run them.
  prefs.setInt("SpeedFactor", 5);
  table::nextSeating() = {kPlayer1Name, ""};
  // Seeded for each game, not once per run, so a game can be replayed without the ones before it.
  platform::seedRandom(seed);

  // Declared before the engine because the launcher scene's callback holds a reference to it, and
  // so it outlives the engine.
  bool left = false;
  engine::Engine engine(engine::createHeadlessBackend());
  // Shared with the scene so that fail() can still read the current step when the table is no
  // longer the active scene.
  auto tableState = std::make_shared<table::TableState>();
  tableState->player1Computer = p1;
  table::registerTableScene(engine, tableState);
  // Stands in the launcher's place: when the table leaves for scene 1, this callback builds
  // nothing and just ends the loop below.
  engine.registerScene(1, "Launcher", [&left](engine::Scene&) { left = true; });
  engine.loadScene(table::kTableSceneNumber);

  table::TableWatch watch;
  // Fills in where and when it happened and returns false, so that a check can end with return
  // fail(...).
  auto fail = [&](std::string what) {
    failure.what = std::move(what);
    failure.step = table::StepName(tableState->currentStep);
    failure.frame = engine.frameCount();
    failure.gameTime = engine.gameTime();
    game.cpuSeconds = CpuSeconds() - cpuStart;
    return false;
  };
  auto count = [&] {
    game.hands = watch.hands();
    game.turns = watch.turns();
    game.reshuffles = watch.reshuffles();
    game.player1Score = watch.score(1);
    game.player2Score = watch.score(2);
  };

  for (;;) {
    engine.runFrame();
    // Must come before the look at the active scene: after the table has left, its absence is the
    // normal end and not a failure.
    if (left) break;
    engine::Scene* scene = engine.activeScene();
    auto* t = scene != nullptr ? dynamic_cast<PassPlay*>(scene->controller()) : nullptr;
    if (t == nullptr) return fail("the table scene is not open");
    // The hook runs before the watch, so it also sees the frame that the watch then rejects.
    if (afterFrame) afterFrame(*t, engine.frameCount());
    if (engine.frameCount() > kMaxFramesPerGame)
      return fail("the game did not end within " + std::to_string(kMaxFramesPerGame) + " frames");
    if (std::string e = watch.afterFrame(*t, engine.gameTime()); !e.empty()) {
      // The tallies are copied on this path too, so a failed game still shows how far it got.
      count();
      return fail(std::move(e));
    }
  }

  // The table has gone back to the launcher: the game must be over and recorded once.
  count();
  game.frames = engine.frameCount();
  game.gameSeconds = engine.gameTime();
  // Player 1 wins with exactly 10 points; otherwise the win goes to player 2, so 7 against 10
  // gives 2. watch.afterGame below then checks the finished game.
  game.winner = game.player1Score == 10 ? 1 : 2;
  // The name expected for the computer player, such as "Hard Computer".
  const std::string p2Name = std::string(StoredDifficulty(p2)) + " Computer";
  if (std::string e = watch.afterGame(kPlayer1Name, p2Name); !e.empty()) return fail(std::move(e));
  game.cpuSeconds = CpuSeconds() - cpuStart;
  return true;
}

// Returns 0 with the report on out, or 1 with a message on err at the first failed game; the
// pairings finished by then are not reported.
int runSimulate(const SimulateOptions& options, std::FILE* out, std::FILE* err,
                const std::function<void(Simulator&)>& configure) {
  std::uint64_t seed = 0;
  if (options.seed) {
    seed = *options.seed;
  } else if (!options.gameSeed) {
    std::random_device rd;
    // random_device yields 32 bits at a time, so two draws fill the upper and lower half. With a
    // game seed the run seed stays 0 and is not shown.
    seed = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  }

  std::vector<ComputerLevel> p1s, p2s;
  for (ComputerLevel l : kLevels) {
    // A level that was not given matches all three: --p1 hard alone leaves three pairings, both
    // levels leave one.
    if (!options.p1 || *options.p1 == l) p1s.push_back(l);
    if (!options.p2 || *options.p2 == l) p2s.push_back(l);
  }

  // One simulator, and so one temporary directory, serves the whole run; its destructor removes
  // the directory on the failing return as well.
  Simulator sim;
  if (configure) configure(sim);
  std::vector<Summary> all;
  for (ComputerLevel p1 : p1s) {
    for (ComputerLevel p2 : p2s) {
      std::vector<SimGame> games;
      for (int i = 0; i < options.games; ++i) {
        // A given game seed is used as it is, the same for each pairing; that is what lets the
        // replay command below repeat a game.
        const std::uint64_t g = options.gameSeed ? *options.gameSeed : gameSeedFor(seed, p1, p2, i);
        SimGame game;
        SimFailure f;
        if (!sim.play(p1, p2, g, game, f)) {
          std::string msg = "tenslots simulate: broken rule in game " + std::to_string(i + 1) +
                            " of " + levelName(p1) + " against " + levelName(p2);
          if (!options.gameSeed) msg += " (run seed " + std::to_string(seed) + ")";
          msg += ", game seed " + std::to_string(g) + ", step " + f.step + ", frame " +
                 std::to_string(f.frame) + ", game time " + Fixed(f.gameTime, 2) + " s: " + f.what +
                 "\nplay this game alone: tenslots simulate --game-seed " + std::to_string(g) +
                 " --p1 " + levelName(p1) + " --p2 " + levelName(p2) + "\n";
          Print(err, msg);
          return 1;
        }
        games.push_back(game);
      }
      all.push_back(Summarise(p1, p2, std::move(games)));
    }
  }
  Print(out, options.json ? JsonReport(options, seed, all) : TextReport(options, seed, all));
  std::fflush(out);
  return 0;
}

// Takes the arguments after the word "simulate". An error is looked at before --help and sends the
// usage to standard error with code 2; help that was asked for goes to standard output.
int simulateFromCommandLine(const std::string& program, const std::vector<std::string>& args) {
  ParsedSimulateOptions parsed = parseSimulateOptions(args);
  if (!parsed.error.empty()) {
    Print(stderr, "tenslots simulate: " + parsed.error + "\n" + simulateUsage(program));
    return 2;
  }
  if (parsed.options.help) {
    Print(stdout, simulateUsage(program));
    return 0;
  }
  return runSimulate(parsed.options, stdout, stderr);
}

}  // namespace app
