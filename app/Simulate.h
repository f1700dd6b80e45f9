// The simulator: whole games on the headless engine, both sides played by the
// computer's decision rules, through the real step machine and board sequences.
// After every frame the table's rules are checked (table/TableChecks.h); the first
// broken one stops the run with what is needed to play that game again on its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "table/PassPlay.h"

namespace app {

struct SimulateOptions {
  int games = 0;  // per pairing
  std::optional<std::uint64_t> seed;
  std::optional<std::uint64_t> gameSeed;  // one game per pairing, on this seed
  std::optional<ComputerLevel> p1, p2;    // unset: all three levels
  bool json = false;
  bool help = false;
};

struct ParsedSimulateOptions {
  SimulateOptions options;
  std::string error;  // empty when the command line was understood
};

// The arguments after "simulate".
ParsedSimulateOptions parseSimulateOptions(const std::vector<std::string>& args);
std::string simulateUsage(const std::string& program);

const char* levelName(ComputerLevel level);  // "easy", "medium", "hard"

// One finished game.
struct SimGame {
  std::uint64_t seed = 0;
  int winner = 0;  // 1 or 2
  int player1Score = 0, player2Score = 0;
  int hands = 0;
  int turns = 0;
  int reshuffles = 0;
  std::uint64_t frames = 0;
  double gameSeconds = 0;
  double cpuSeconds = 0;  // processor time of the whole game, set-up included
};

// The first broken invariant of a game.
struct SimFailure {
  std::string what;
  std::string step;
  std::uint64_t frame = 0;
  double gameTime = 0;
};

// The seed of game `index` (from 0) of the pairing in a run seeded `runSeed`; the
// same game of the same pairing gets the same seed whatever else the run plays.
std::uint64_t gameSeedFor(std::uint64_t runSeed, ComputerLevel p1, ComputerLevel p2, int index);

class Simulator {
 public:
  Simulator();   // a private data directory, removed by the destructor
  ~Simulator();  // removes its data directory
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Plays one whole game from 0:0 on a fresh engine and an in-memory store; false
  // (with `failure`) when an invariant broke.
  bool play(ComputerLevel p1, ComputerLevel p2, std::uint64_t seed, SimGame& game,
            SimFailure& failure);

  // Called after every frame while the table is open (tests inject faults here).
  std::function<void(PassPlay& table, std::uint64_t frame)> afterFrame;

 private:
  std::string dataDir_;
};

// The whole command: plays, prints the table (or JSON) on `out` and any failure on
// `err`. 0 when every game ended with no broken invariant, 1 otherwise.
int runSimulate(const SimulateOptions& options, std::FILE* out, std::FILE* err,
                const std::function<void(Simulator&)>& configure = {});
// "simulate ARGS...": 2 for a bad command line.
int simulateFromCommandLine(const std::string& program, const std::vector<std::string>& args);

}  // namespace app
