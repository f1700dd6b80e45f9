// Processor time of the game in a real window while the table waits: for "Start
// Game", for the person's draw, while the person holds the drawn card (its slots
// marked), with the leave dialog open, and while a won hand's panel is shown. Goal: at
// most 1% of one core in each. Needs an X display; run through bench/measure_idle.sh,
// which starts one on Xvfb.
// Usage: idle_cpu [path/to/tenslots]   (exit 1 when a table state is not reached)
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/GameProcess.h"
#include "e2e/TablePlayer.h"

namespace {

using e2e::field;

// User and system time of the process, in seconds.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold spaces; the fields after it are plain.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(text.substr(close + 2));
  std::string f;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> f; ++i) {
    if (i == 14) utime = std::stoll(f);
    if (i == 15) stime = std::stoll(f);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Game {
  e2e::TempDir dir;
  std::unique_ptr<e2e::ChildProcess> process;
  std::unique_ptr<e2e::GameClient> client;

  bool start(const std::string& binary, const std::vector<std::string>& prefs, bool hand8) {
    ::mkdir((dir.path() + "/data").c_str(), 0700);
    if (hand8) std::ofstream(dir.path() + "/data/hand8.txt").put('\n');
    process = std::make_unique<e2e::ChildProcess>(
        std::vector<std::string>{binary, "--automation", "--data-dir", dir.path() + "/data",
                                 "--window", "540x864", "--seed", "5"},
        std::vector<std::string>{}, dir.path() + "/stderr.txt");
    client = std::make_unique<e2e::GameClient>(*process);
    if (!process->started()) return false;
    for (const auto& p : prefs)
      if (!ask("pref set " + p)) return false;
    // Through the splash and the launcher's Play, which read the stored choices.
    std::string error;
    if (!e2e::openTable(*client, error)) {
      std::fprintf(stderr, "idle_cpu: the table did not open: %s\n", error.c_str());
      return false;
    }
    return ask("frames 2");
  }
  std::optional<engine::Json> answer(const std::string& command, double timeout = 60) {
    auto a = client->ask(command, timeout);
    if (!a || !e2e::isOk(*a)) {
      std::fprintf(stderr, "idle_cpu: '%s' failed: %s %s\n", command.c_str(),
                   client->lastError().c_str(), client->lastLine().c_str());
      return std::nullopt;
    }
    return a;
  }
  bool ask(const std::string& command, double timeout = 60) {
    return answer(command, timeout).has_value();
  }
  bool reached(const std::string& step, int seconds) {
    auto a = answer("until currentStep " + step + " " + std::to_string(seconds), seconds + 10.0);
    return a && field(*a, "reached") == "true";
  }
  bool visible(const std::string& path) {
    auto a = answer("get " + path);
    return a && field(*a, "visible") == "true";
  }
  // The share of one core used over `seconds` of waiting, with no command running.
  double measure(double seconds) {
    const double before = cpuSeconds(process->pid());
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return (cpuSeconds(process->pid()) - before) / wall * 100;
  }
  void quit() {
    if (client) client->ask("quit", 10);
    if (process) process->wait(10);
  }
};

bool report(const char* what, double percent, double seconds) {
  std::printf("%-44s %5.2f%% of one core over %.0f s (goal 1%%)%s\n", what, percent, seconds,
              percent <= 1.0 ? "" : "  NOT met");
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string binary = argc > 1 ? argv[1] : e2e::gameBinary();
  constexpr double kWindow = 10;
  {
    // A game against the computer; the person plays player 1 and begins.
    Game g;
    if (!g.start(binary, {}, false) || !g.reached("Step02StartGame", 20)) return 1;
    report("waiting for \"Start Game\"", g.measure(kWindow), kWindow);
    if (!g.ask("tap ActionButtonObject") || !g.reached("Step08DrawACard", 60)) return 1;
    report("waiting for the person's draw", g.measure(kWindow), kWindow);
    if (!g.ask("key Space") || !g.reached("Step12PlayOrDiscardACard", 30)) return 1;
    report("holding the drawn card, its slots marked", g.measure(kWindow), kWindow);
    if (!g.ask("tap LeaveButton") || !g.visible("LeaveGameScreen")) return 1;
    report("leave dialog open", g.measure(kWindow), kWindow);
    g.quit();
  }
  {
    // Two slots each from "hand8.txt", so a hand is soon won; at the slowest speed the
    // hand's panel stays up for 8 s.
    Game g;
    if (!g.start(binary, {"SpeedFactor int -5"}, true)) return 1;
    e2e::TablePlayer player(*g.client, 3);
    bool shown = false;
    for (int i = 0; i < 5000 && !shown; ++i) {
      if (!player.step()) {
        std::fprintf(stderr, "idle_cpu: playing: %s\n", player.error().c_str());
        return 1;
      }
      shown = g.visible("WinHandScreen");
    }
    if (!shown) {
      std::fprintf(stderr, "idle_cpu: no hand was won\n");
      return 1;
    }
    const double percent = g.measure(6);
    if (!g.visible("WinHandScreen")) {
      std::fprintf(stderr, "idle_cpu: the hand's panel went away while measuring\n");
      return 1;
    }
    report("a won hand's panel shown", percent, 6);
    g.quit();
  }
  return 0;
}
