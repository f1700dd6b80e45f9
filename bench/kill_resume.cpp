// Kill and resume: the real program, headless under the automation driver, plays a
// game against the Hard computer (player 1 moved by taps as a person would)
// and is killed with SIGKILL at random moments, 100 times by default. After every
// restart it checks that the table resumed at the last finished hand and that the
// score store recorded nothing twice and lost nothing:
//   - the table's hand counts are the saved ones (0:0 when no game is saved);
//   - a saved game never goes back: no count below the one last seen before the
//     kill, and at most the hands that the killed stretch could finish;
//   - wins and losses are recorded together, one game at a time; a recorded game is
//     no longer saved, and a saved game is not yet recorded.
// Usage: kill_resume [--kills N] [--seed S] [path/to/tenslots]   (exit 1 on a failure)
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/GameProcess.h"
#include "e2e/TablePlayer.h"

namespace {

using e2e::field;

constexpr const char* kHost = "Ann";
constexpr const char* kComputer = "Hard Computer";

// What the store says of the game and the results.
struct Record {
  bool saved = false;
  int host = 0, opponent = 0;  // the saved hand counts
  std::string hostName, opponentName;
  int hostWins = 0, computerWins = 0, hostLosses = 0, computerLosses = 0;
  int games() const { return hostWins + computerWins; }
  std::string text() const {
    return std::string(saved ? "saved " : "not saved ") + std::to_string(host) + ":" +
           std::to_string(opponent) + ", wins " + std::to_string(hostWins) + "/" +
           std::to_string(computerWins) + ", losses " + std::to_string(hostLosses) + "/" +
           std::to_string(computerLosses);
  }
};

class Run {
 public:
  Run(std::string binary, std::uint64_t seed) : binary_(std::move(binary)), rng_(seed) {
    char pattern[] = "/tmp/tenslots-kill-resume-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) dir_ = pattern;
  }

  int play(int kills);

 private:
  bool fail(const std::string& what) {
    std::fprintf(stderr, "kill_resume: after kill %d: %s\n  data directory kept: %s\n", kills_,
                 what.c_str(), dir_.c_str());
    return false;
  }
  std::optional<engine::Json> ask(e2e::GameClient& c, const std::string& command) {
    auto a = c.ask(command, 30);
    if (!a) fail("no answer to '" + command + "': " + c.lastError());
    return a;
  }
  int prefInt(e2e::GameClient& c, const std::string& key, bool& ok) {
    auto a = ask(c, "pref get \"" + key + "\"");
    if (!a) ok = false;
    return a ? static_cast<int>(e2e::number(*a, "value")) : 0;
  }
  std::string prefText(e2e::GameClient& c, const std::string& key, bool& ok) {
    auto a = ask(c, "pref get \"" + key + "\"");
    if (!a) ok = false;
    return a && a->contains("value") && (*a)["value"].is_string() ? (*a)["value"].get<std::string>()
                                                                  : std::string();
  }
  bool read(e2e::GameClient& c, Record& r) {
    bool ok = true;
    r.saved = prefText(c, "midgame_flag", ok) == "Y";
    r.host = prefInt(c, "midgame_host_score", ok);
    r.opponent = prefInt(c, "midgame_opponent_score", ok);
    r.hostName = prefText(c, "midgame_host", ok);
    r.opponentName = prefText(c, "midgame_opponent", ok);
    r.hostWins = prefInt(c, std::string("Score-") + kHost, ok);
    r.computerWins = prefInt(c, std::string("Score-") + kComputer, ok);
    r.hostLosses = prefInt(c, std::string("Loss-") + kHost, ok);
    r.computerLosses = prefInt(c, std::string("Loss-") + kComputer, ok);
    return ok;
  }
  bool consistent(const Record& r) {
    if (r.hostWins != r.computerLosses || r.computerWins != r.hostLosses)
      return fail("wins and losses disagree: " + r.text());
    if (r.saved && (r.host < 0 || r.host > 9 || r.opponent < 0 || r.opponent > 9 ||
                    r.hostName != kHost || r.opponentName != kComputer))
      return fail("the save holds " + r.text() + " for " + r.hostName + " and " + r.opponentName);
    return true;
  }
  bool checkRestart(e2e::GameClient& c);
  bool playALife(e2e::ChildProcess& game, e2e::GameClient& c);

  std::string binary_;
  std::mt19937 rng_;
  std::string dir_;          // kept when a check fails
  Record seen_;              // the last record read before the kill
  bool killedIdle_ = false;  // killed between commands, right after reading seen_
  int kills_ = 0;
  int killsRightAfterARecord = 0, resumedSaved = 0, resumedFresh = 0, handsInKilledStretch[3] = {},
      gamesRecorded = 0;
};

bool Run::checkRestart(e2e::GameClient& c) {
  Record now;
  if (!read(c, now) || !consistent(now)) return false;
  const std::string was = "before the kill: " + seen_.text() + "; now: " + now.text();
  if (killedIdle_ && now.text() != seen_.text())
    return fail("what was read back just before the kill is not what the restart finds (" + was +
                ")");
  if (killedIdle_) ++killsRightAfterARecord;
  if (now.games() < seen_.games() || now.games() > seen_.games() + 1)
    return fail("the recorded games went from " + std::to_string(seen_.games()) + " to " +
                std::to_string(now.games()) + " (" + was + ")");
  if (now.games() == seen_.games() + 1) {
    // The game was won in the killed stretch: recorded once, and not saved any more.
    const bool hostWon = now.hostWins == seen_.hostWins + 1;
    const int winnerBefore = hostWon ? seen_.host : seen_.opponent;
    if (now.saved) return fail("a recorded game is still saved (" + was + ")");
    if (!seen_.saved || winnerBefore < 8)
      return fail("a game was recorded that could not have been won (" + was + ")");
    ++gamesRecorded;
  } else if (now.saved) {
    // The same game: no hand lost, no more hands than the stretch could finish.
    const int before = seen_.saved ? seen_.host + seen_.opponent : 0;
    const int grown = now.host + now.opponent - before;
    if ((seen_.saved && (now.host < seen_.host || now.opponent < seen_.opponent)) || grown < 0 ||
        grown > 2)
      return fail("the save went back or leapt (" + was + ")");
    ++handsInKilledStretch[grown];
  } else if (seen_.saved) {
    return fail("the saved game was lost (" + was + ")");
  }

  // The table resumes at the saved hand counts and deals afresh: the splash opens it
  // for a saved game, the launcher's Play otherwise.
  std::string error;
  if (!e2e::openTable(c, error)) return fail("the table did not open: " + error);
  if (!ask(c, "frames 1")) return false;
  auto st = ask(c, "state");
  if (!st) return false;
  if (!st->contains("state")) return fail("no table state: " + c.lastLine());
  const int p1 = static_cast<int>(e2e::number((*st)["state"], "player1Score", -1));
  const int p2 = static_cast<int>(e2e::number((*st)["state"], "player2Score", -1));
  const int w1 = now.saved ? now.host : 0, w2 = now.saved ? now.opponent : 0;
  if (p1 != w1 || p2 != w2)
    return fail("the table resumed at " + std::to_string(p1) + ":" + std::to_string(p2) +
                " instead of " + std::to_string(w1) + ":" + std::to_string(w2) + " (" + was + ")");
  const std::string step = field((*st)["state"], "currentStep");
  if (step != "Step01ReadyToStartGame" && step != "Step02StartGame")
    return fail("the resumed table is at " + step + ", not at the start of a hand");
  (now.saved ? resumedSaved : resumedFresh) += 1;
  seen_ = now;
  return true;
}

bool Run::playALife(e2e::ChildProcess& game, e2e::GameClient& c) {
  // A random pace of looks, so the moves fall on other frames in every life.
  e2e::TablePlayer player(c, std::uniform_int_distribution<int>(1, 300)(rng_));
  const int looks = std::uniform_int_distribution<int>(1, 150)(rng_);
  for (int i = 0; i < looks; ++i) {
    if (!player.step()) return fail("playing: " + player.error());
    // A won game goes back to the launcher; the next game is played as well.
    std::string error;
    if (player.view().scene == 1 && !e2e::openTable(c, error))
      return fail("the table did not open again: " + error);
    Record r;
    if (!read(c, r) || !consistent(r)) return false;
    const bool changed = r.text() != seen_.text();
    seen_ = r;
    if (changed && rng_() % 2 == 0) {
      // A hand or a game has just ended and its record has been read back: it must
      // be on disk already, whatever the program was about to do next.
      game.kill();
      ++kills_;
      killedIdle_ = true;
      return true;
    }
  }
  // The kill lands at a random moment of a stretch of frames, or just after it.
  game.sendLine("frames " + std::to_string(std::uniform_int_distribution<int>(50, 4000)(rng_)));
  std::this_thread::sleep_for(
      std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(rng_)));
  game.kill();
  ++kills_;
  killedIdle_ = false;
  return true;
}

int Run::play(int kills) {
  if (dir_.empty()) return fail("no temporary directory"), 1;
  const std::string data = dir_ + "/data";
  {
    // A game against the Hard computer at the fastest speed, as chosen in the
    // launcher of an earlier run.
    e2e::ChildProcess setup({binary_, "--headless", "--automation", "--data-dir", data}, {},
                            dir_ + "/stderr.txt");
    e2e::GameClient c(setup);
    for (const char* line :
         {"pref set LocalPlayType text Computer", "pref set ComputerDifficulty text Hard",
          "pref set PlayerName text Ann", "pref set SpeedFactor int 5", "quit"}) {
      auto a = ask(c, line);
      if (!a || !e2e::isOk(*a)) return fail(std::string("set-up '") + line + "' failed"), 1;
    }
    if (setup.wait(10) != 0) return fail("the set-up run did not end cleanly"), 1;
  }
  for (int life = 0; kills_ < kills; ++life) {
    e2e::ChildProcess game({binary_, "--headless", "--automation", "--data-dir", data, "--seed",
                            std::to_string(rng_())},
                           {}, dir_ + "/stderr.txt");
    if (!game.started()) return fail("cannot start " + binary_ + ": " + game.startError()), 1;
    e2e::GameClient c(game);
    if (!checkRestart(c)) return 1;
    if (!playALife(game, c)) return 1;
  }
  std::printf(
      "%d kills (%d right after a hand or game was recorded): resumed %d times at a saved "
      "hand and %d times with no game saved; hands finished in the killed stretch 0/1/2: "
      "%d/%d/%d; %d games recorded in the killed stretch, %d in all (wins %d/%d)\n",
      kills_, killsRightAfterARecord, resumedSaved, resumedFresh, handsInKilledStretch[0],
      handsInKilledStretch[1], handsInKilledStretch[2], gamesRecorded, seen_.games(),
      seen_.hostWins, seen_.computerWins);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 100;
  std::uint64_t seed = std::random_device{}();
  std::string binary = e2e::gameBinary();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--kills" && i + 1 < argc) {
      kills = std::atoi(argv[++i]);
    } else if (a == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (!a.empty() && a[0] != '-') {
      binary = a;
    } else {
      std::fprintf(stderr, "Usage: %s [--kills N] [--seed S] [path/to/tenslots]\n", argv[0]);
      return 2;
    }
  }
  if (kills < 1) kills = 1;
  std::printf("kill_resume: %d kills, seed %llu, %s\n", kills,
              static_cast<unsigned long long>(seed), binary.c_str());
  std::fflush(stdout);
  Run run(binary, seed);
  return run.play(kills);
}
