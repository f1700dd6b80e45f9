#include "app/Simulate.h"

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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
#include "scores/Utilities.h"
#include "table/Seating.h"
#include "table/TableScene.h"

namespace app {

namespace {

constexpr ComputerLevel kLevels[] = {ComputerLevel::Easy, ComputerLevel::Medium,
                                     ComputerLevel::Hard};
constexpr int kMaxGames = 1'000'000;
// A step that has not changed for this long (game time) is stuck.
constexpr double kMaxSecondsInStep = 120;
// Scores start at 0:0 and the game ends at 10, so at most 10 + 9 hands are dealt.
constexpr int kMaxHands = 19;
// Far beyond any real game; only a loop of steps that never ends gets here.
constexpr std::uint64_t kMaxFramesPerGame = 5'000'000;
constexpr const char* kPlayer1Name = "Player 1";

// The level's name on the command line and as the stored "ComputerDifficulty".
struct LevelNames {
  const char* option;
  const char* stored;
};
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

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// ---- The table's invariants.

std::string Name(int side) { return side == 1 ? "player 1" : "player 2"; }

// Every card identity exactly once in the deck.
std::string CheckDeck(const PassPlay& t) {
  if (t.totalCardsInDeck != 52)
    return "totalCardsInDeck is " + std::to_string(t.totalCardsInDeck) + ", not 52";
  std::array<int, PassPlay::kDeckSize> where{};
  for (int k = 1; k <= 52; ++k) {
    const int id = PassPlay::myDeck[k];
    if (id < 1 || id > 52)
      return "deck position " + std::to_string(k) + " holds " + std::to_string(id) +
             ", which is no card";
    if (where[id] != 0)
      return PassPlay::CardName[id] + " lies at deck positions " + std::to_string(where[id]) +
             " and " + std::to_string(k);
    where[id] = k;
  }
  return {};
}

enum class Status { Undealt, Discarded, Active, Discard, HostSlot, ClientSlot, Unknown };

// A status text of known length equals the literal (a fixed-length compare the
// compiler inlines).
template <std::size_t N>
bool Is(const std::string& st, const char (&text)[N], std::size_t length = N - 1) {
  return std::memcmp(st.data(), text, length) == 0;
}

// What a status text says; `slot` gets the number of a slot status. Runs for every
// card on every frame, hence by length first.
Status Classify(const std::string& st, int& slot) {
  auto twoDigits = [&](std::size_t at) {
    const char a = st[at], b = st[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    slot = (a - '0') * 10 + (b - '0');
    return slot >= 1 && slot <= 10;
  };
  switch (st.size()) {
    case 7:
      return Is(st, "undealt") ? Status::Undealt : Status::Unknown;
    case 9:
      return Is(st, "Discarded") ? Status::Discarded : Status::Unknown;
    case 10:
      if (Is(st, "ActiveSlot")) return Status::Active;
      return Is(st, "HostSlot", 8) && twoDigits(8) ? Status::HostSlot : Status::Unknown;
    case 11:
      return Is(st, "DiscardSlot") ? Status::Discard : Status::Unknown;
    case 12:
      return Is(st, "ClientSlot", 10) && twoDigits(10) ? Status::ClientSlot : Status::Unknown;
    default:
      return Status::Unknown;
  }
}

// The statuses, the slot arrays, the piles and the face-value records agree.
std::string CheckSlots(const PassPlay& t, int hostSlots, int clientSlots) {
  std::array<int, PassPlay::kSlots> hostAt{}, clientAt{};
  int active = 0, discard = 0;
  for (int k = 1; k <= 52; ++k) {
    const std::string& st = PassPlay::myDeckStatus[k];
    auto pos = [k] { return "deck position " + std::to_string(k); };
    auto both = [&](int other) {
      return "deck positions " + std::to_string(other) + " and " + std::to_string(k) +
             " both claim \"" + st + "\"";
    };
    int s = 0;
    const Status kind = Classify(st, s);
    switch (kind) {
      case Status::HostSlot:
      case Status::ClientSlot: {
        int& at = (kind == Status::HostSlot ? hostAt : clientAt)[s];
        if (at != 0) return both(at);
        at = k;
        break;
      }
      case Status::Active:
      case Status::Discard: {
        int& one = kind == Status::Active ? active : discard;
        if (one != 0) return both(one);
        one = k;
        break;
      }
      case Status::Unknown:
        return pos() + " has the status \"" + st + "\"";
      case Status::Undealt:
      case Status::Discarded:
        break;
    }
    // The draw pile is exactly the positions above the last one drawn.
    const bool inDrawPile = k > PassPlay::lastCardDrawnFromStack;
    if (inDrawPile != (kind == Status::Undealt))
      return pos() + " has the status \"" + st + "\" with lastCardDrawnFromStack " +
             std::to_string(PassPlay::lastCardDrawnFromStack);
    if (inDrawPile && PassPlay::CardFaceUp[k]) return pos() + " lies face up in the draw pile";
  }
  if (t.currentCardInActiveSlot != active)
    return "currentCardInActiveSlot is " + std::to_string(t.currentCardInActiveSlot) +
           " but the \"ActiveSlot\" status is at deck position " + std::to_string(active);
  if (active != 0 && !PassPlay::CardFaceUp[active]) return "the active card is face down";
  if (t.currentCardInDiscardStack != discard)
    return "currentCardInDiscardStack is " + std::to_string(t.currentCardInDiscardStack) +
           " but the \"DiscardSlot\" status is at deck position " + std::to_string(discard);

  for (int side = 1; side <= 2; ++side) {
    const bool host = side == 1;
    const auto& cards = host ? PassPlay::HostCard : PassPlay::ClientCard;
    const auto& faceUp = host ? PassPlay::HostFaceUp : PassPlay::ClientFaceUp;
    const auto& values = host ? PassPlay::HostCardFaceValue : PassPlay::ClientCardFaceValue;
    const auto& at = host ? hostAt : clientAt;
    const int slots = host ? hostSlots : clientSlots;
    for (int s = 1; s <= 10; ++s) {
      auto slot = [side, s] { return Name(side) + "'s slot " + std::to_string(s); };
      const int c = cards[s];
      if (s > slots) {
        if (c != 0 || at[s] != 0)
          return slot() + " is beyond the player's " + std::to_string(slots) +
                 " slots but is used (position " + std::to_string(c != 0 ? c : at[s]) + ")";
        continue;
      }
      if (c < 1 || c > 52) return slot() + " holds " + std::to_string(c);
      if (at[s] != c)
        return slot() + " holds deck position " + std::to_string(c) + ", whose status is \"" +
               PassPlay::myDeckStatus[c] + "\"";
      if (PassPlay::CardFaceUp[c] != faceUp[s])
        return slot() + ": the card's face-up flag differs from the slot's";
      const int expected = faceUp[s] ? PassPlay::CardFaceValue[PassPlay::myDeck[c]] : 0;
      if (values[s] != expected)
        return slot() + " records the face value " + std::to_string(values[s]) + ", not " +
               std::to_string(expected) + (faceUp[s] ? "" : " (it is face down)");
    }
  }
  return {};
}

}  // namespace

std::string checkTable(const PassPlay& table, int hostSlots, int clientSlots) {
  if (std::string e = CheckDeck(table); !e.empty()) return e;
  return CheckSlots(table, hostSlots, clientSlots);
}

namespace {

// Every slot of the side has received a fitting card.
bool Completed(const PassPlay& t, int side, int slots) {
  const auto& values = side == 1 ? PassPlay::HostCardFaceValue : PassPlay::ClientCardFaceValue;
  for (int s = 1; s <= slots; ++s)
    if (values[s] == 0 || (values[s] != s && values[s] != t.selectedWildCard)) return false;
  return true;
}

// Steps at which the whole table must be consistent: a turn under way and the end of
// a hand. Not checked: the start of a hand up to the end of the deal (the old hand's
// face-up flags are cleared only by the shuffle, the slots fill card by card) and
// the turn start, where a reshuffle rebuilds the deck.
bool ConsistentAt(std::string_view step) {
  static constexpr std::string_view kSteps[] = {
      "Step08DrawACard",
      "Step08ComputerDrawACard",
      "Step09MoveDrawToActiveChecking",
      "Step11MoveDiscardToActive",
      "Step12PlayOrDiscardACard",
      "Step12ComputerPlayOrDiscardACard",
      "Step13MoveActiveToDiscard",
      "Step14PlaceActiveInSlot",
      "Step15ReorderCards",
      "Step16CheckForHandWinner",
      "Step17CheckForGameWinner",
      "Step17PerformFireworksChecking",
      "Step20ReadyToSwitchPlayersMidHand",
      "Step21ReadyToSwitchPlayersMidGame",
      "Step99LeaveTheGame",
  };
  return std::find(std::begin(kSteps), std::end(kSteps), step) != std::end(kSteps);
}

// Steps at which a completed hand must already have been noticed.
bool PlayGoesOnAt(std::string_view step) {
  return step == "Step08DrawACard" || step == "Step08ComputerDrawACard" ||
         step == "Step12PlayOrDiscardACard" || step == "Step12ComputerPlayOrDiscardACard";
}

// What the simulator follows of one game between frames.
struct Watch {
  std::string step;
  double stepSince = 0;
  bool shuffled = false;
  bool consistentHere = false;
  bool playGoesOnHere = false;
  int hostSlots = 10, clientSlots = 10;  // of the hand being played
  int p1 = 0, p2 = 0;
  int lastDrawn = 0;
  bool handWon = false;  // in the hand being played
};

std::string MakeTempDir() {
  char tmpl[] = "/tmp/tenslots-simulate-XXXXXX";
  return mkdtemp(tmpl) != nullptr ? std::string(tmpl) : std::string();
}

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
  s.cpuMedian = m % 2 == 1 ? cpus[m / 2] : (cpus[m / 2 - 1] + cpus[m / 2]) / 2;
  s.cpuMax = cpus.back();
  s.cpuMean = cpu / n;
  s.handsPerGame = hands / n;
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
  if (o.gameSeed)
    std::snprintf(line, sizeof line, "1 game per pairing on game seed %llu\n",
                  static_cast<unsigned long long>(*o.gameSeed));
  else
    std::snprintf(line, sizeof line, "%d game%s per pairing, seed %llu\n", o.games,
                  o.games == 1 ? "" : "s", static_cast<unsigned long long>(seed));
  r += line;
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

std::uint64_t gameSeedFor(std::uint64_t runSeed, ComputerLevel p1, ComputerLevel p2, int index) {
  const auto pairing = static_cast<std::uint64_t>(static_cast<int>(p1) * 3 + static_cast<int>(p2));
  return SplitMix(SplitMix(runSeed) ^ (pairing << 40) ^ static_cast<std::uint64_t>(index));
}

ParsedSimulateOptions parseSimulateOptions(const std::vector<std::string>& args) {
  ParsedSimulateOptions r;
  SimulateOptions& o = r.options;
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
  if (o.help) return r;
  if (o.gameSeed) {
    if (o.seed)
      r.error = "--game-seed replaces --seed; give one of them";
    else if (gamesGiven && o.games != 1)
      r.error = "--game-seed plays one game per pairing";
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
  static bool spritesDefined = false;
  if (!spritesDefined) {
    art::defineSprites();
    spritesDefined = true;
  }
}

Simulator::~Simulator() {
  PassPlay::autoPlayer1 = false;
  PassPlay::autoPlayer1Level = ComputerLevel::Medium;
  if (!dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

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
  platform::setPrefs(platform::PreferenceStore::inMemory());
  auto& prefs = platform::prefs();
  prefs.setString("LocalPlayType", "Computer");
  prefs.setString("ComputerDifficulty", StoredDifficulty(p2));
  prefs.setString("PlayerName", kPlayer1Name);
  // The fastest game speed: the same sequences and waits, fewer frames to run them.
  prefs.setInt("SpeedFactor", 5);
  table::nextSeating() = {kPlayer1Name, ""};
  PassPlay::autoPlayer1 = true;
  PassPlay::autoPlayer1Level = p1;
  platform::seedRandom(seed);

  bool left = false;
  engine::Engine engine(engine::createHeadlessBackend());
  table::registerTableScene(engine);
  engine.registerScene(1, "Launcher", [&left](engine::Scene&) { left = true; });
  engine.loadScene(table::kTableSceneNumber);

  Watch w;
  auto fail = [&](std::string what) {
    failure.what = std::move(what);
    failure.step = PassPlay::currentStep;
    failure.frame = engine.frameCount();
    failure.gameTime = engine.gameTime();
    game.cpuSeconds = CpuSeconds() - cpuStart;
    return false;
  };

  for (;;) {
    engine.runFrame();
    if (left) break;
    engine::Scene* scene = engine.activeScene();
    auto* t = scene != nullptr ? dynamic_cast<PassPlay*>(scene->controller()) : nullptr;
    if (t == nullptr) return fail("the table scene is not open");
    if (afterFrame) afterFrame(*t, engine.frameCount());
    if (engine.frameCount() > kMaxFramesPerGame)
      return fail("the game did not end within " + std::to_string(kMaxFramesPerGame) + " frames");

    const std::string& step = PassPlay::currentStep;
    if (step != w.step) {
      const bool wasDrawStep = w.step.rfind("Step08", 0) == 0;
      w.step = step;
      w.stepSince = engine.gameTime();
      w.consistentHere = ConsistentAt(step);
      w.playGoesOnHere = PlayGoesOnAt(step);
      if (step == "Step06Dealing") {
        if (++game.hands > kMaxHands)
          return fail("more than " + std::to_string(kMaxHands) + " hands were dealt");
        w.shuffled = true;
        w.hostSlots = 10 - t->player1Score;
        w.clientSlots = 10 - t->player2Score;
        w.handWon = false;
      } else if (step.rfind("Step08", 0) == 0 && !wasDrawStep) {
        ++game.turns;
      } else if (step == "Step01ReadyToStartGame" && w.handWon) {
        // The hand before was saved with its result.
        if (Utilities::GetMidGameFlag() != "Y" || Utilities::GetMidGameHostScore() != w.p1 ||
            Utilities::GetMidGameOpponentScore() != w.p2)
          return fail("the saved game does not hold the score " + std::to_string(w.p1) + ":" +
                      std::to_string(w.p2) + " of the hand just won");
      }
    } else if (engine.gameTime() - w.stepSince > kMaxSecondsInStep) {
      return fail("the step has not changed for more than " + Fixed(kMaxSecondsInStep, 0) +
                  " s of game time");
    }

    // A drop of the last drawn position at the turn start is a reshuffle.
    if (PassPlay::lastCardDrawnFromStack < w.lastDrawn && step == "Step07GetReadyToPlay") {
      ++game.reshuffles;
      if (!t->inReshuffleMode) return fail("the deck was rebuilt outside the reshuffle");
    }
    w.lastDrawn = PassPlay::lastCardDrawnFromStack;

    // Scores only grow, by one per hand, for the player whose turn it is.
    if (t->player1Score != w.p1 || t->player2Score != w.p2) {
      const int side = t->player1Score != w.p1 ? 1 : 2;
      const int before = side == 1 ? w.p1 : w.p2,
                after = side == 1 ? t->player1Score : t->player2Score;
      if (w.handWon || after != before + 1 || (t->player1Score != w.p1 && t->player2Score != w.p2))
        return fail("the score went from " + std::to_string(w.p1) + ":" + std::to_string(w.p2) +
                    " to " + std::to_string(t->player1Score) + ":" +
                    std::to_string(t->player2Score) + " in one hand");
      if (side != PassPlay::controllingPlayer)
        return fail(Name(side) + " won a hand during the other player's turn");
      if (!Completed(*t, side, side == 1 ? w.hostSlots : w.clientSlots))
        return fail(Name(side) + " won a hand without fitting cards in every slot");
      w.handWon = true;
      w.p1 = t->player1Score;
      w.p2 = t->player2Score;
    }

    if (w.shuffled) {
      if (std::string e = CheckDeck(*t); !e.empty()) return fail(e);
    }
    if (w.shuffled && w.consistentHere) {
      if (std::string e = CheckSlots(*t, w.hostSlots, w.clientSlots); !e.empty()) return fail(e);
      if (w.playGoesOnHere) {
        for (int side = 1; side <= 2; ++side)
          if (Completed(*t, side, side == 1 ? w.hostSlots : w.clientSlots))
            return fail(Name(side) + " has completed the hand but play goes on");
      }
    }
  }

  // The table has gone back to the launcher: the game must be over and recorded once.
  game.frames = engine.frameCount();
  game.gameSeconds = engine.gameTime();
  game.player1Score = w.p1;
  game.player2Score = w.p2;
  if (w.p1 != 10 && w.p2 != 10)
    return fail("the table left at " + std::to_string(w.p1) + ":" + std::to_string(w.p2) +
                ", before a player had won 10 hands");
  game.winner = w.p1 == 10 ? 1 : 2;
  if (game.hands != w.p1 + w.p2)
    return fail(std::to_string(game.hands) + " hands were dealt for a score of " +
                std::to_string(w.p1) + ":" + std::to_string(w.p2));
  const std::string p2Name = std::string(StoredDifficulty(p2)) + " Computer";
  const std::string winner = game.winner == 1 ? kPlayer1Name : p2Name;
  const std::string loser = game.winner == 1 ? p2Name : kPlayer1Name;
  if (Utilities::GetScore(winner) != 1 || Utilities::GetScore(loser) != 0)
    return fail("the score store holds " + std::to_string(Utilities::GetScore(winner)) +
                " wins for the winner and " + std::to_string(Utilities::GetScore(loser)) +
                " for the loser after one game");
  if (Utilities::GetMidGameFlag() == "Y") return fail("the won game is still saved");
  game.cpuSeconds = CpuSeconds() - cpuStart;
  return true;
}

int runSimulate(const SimulateOptions& options, std::FILE* out, std::FILE* err,
                const std::function<void(Simulator&)>& configure) {
  std::uint64_t seed = 0;
  if (options.seed) {
    seed = *options.seed;
  } else if (!options.gameSeed) {
    std::random_device rd;
    seed = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  }

  std::vector<ComputerLevel> p1s, p2s;
  for (ComputerLevel l : kLevels) {
    if (!options.p1 || *options.p1 == l) p1s.push_back(l);
    if (!options.p2 || *options.p2 == l) p2s.push_back(l);
  }

  Simulator sim;
  if (configure) configure(sim);
  std::vector<Summary> all;
  for (ComputerLevel p1 : p1s) {
    for (ComputerLevel p2 : p2s) {
      std::vector<SimGame> games;
      for (int i = 0; i < options.games; ++i) {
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
