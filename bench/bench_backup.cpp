// The score backup's payload and its restore over a history of 200 players and
// 1,000 ordered pairings (500 pairs that met, both orders; some 4,100 keys and a
// payload of 150 KB): CombineScores, and RestoreScores of that payload onto
// the same history, in memory and on the real SQLite store, whose restore commits
// every key again in one flush. The goal is under 20 ms each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "menus/Launcher.h"
#include "menus/LauncherScene.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "scores/ScoreStore.h"

namespace {

constexpr int kPlayers = 200;
constexpr int kPairs = 500;  // each gives two ordered pairings

struct History {
  std::string dir;
  std::unique_ptr<engine::Engine> engine;

  explicit History(bool sqlite) {
    char tmpl[] = "/tmp/tenslots-bench-XXXXXX";
    dir = mkdtemp(tmpl) != nullptr ? tmpl : "/tmp";
    platform::setDataDir(dir);
    if (sqlite)
      platform::setPrefs(platform::PreferenceStore::open(dir + "/prefs.db"));
    else
      platform::setPrefs(platform::PreferenceStore::inMemory());
    {
      Utilities::HoldFlushes one;
      int pairs = 0;
      for (int d = 1; pairs < kPairs; ++d)
        for (int a = 0; a < kPlayers && pairs < kPairs; ++a, ++pairs) {
          const std::string host = "Player " + std::to_string(a);
          const std::string guest = "Player " + std::to_string((a + d) % kPlayers);
          Utilities::OfflineGameResults(host, guest, pairs % 3 == 0 ? guest : host);
          if (pairs % 4 == 0) Utilities::OnlineGameResults(host, guest, host);
        }
    }
    engine = std::make_unique<engine::Engine>(engine::createHeadlessBackend());
    menus::registerLauncherScene(*engine);
    engine->loadScene(menus::kLauncherSceneNumber);
    engine->runFrame();
  }
  ~History() {
    engine.reset();
    platform::setPrefs(platform::PreferenceStore::inMemory());
    std::filesystem::remove_all(dir);
  }
  Launcher& launcher() { return *static_cast<Launcher*>(engine->activeScene()->controller()); }
};

void BM_CombineScores(benchmark::State& state) {
  History h(false);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string payload = Launcher::CombineScores();
    bytes = payload.size();
    benchmark::DoNotOptimize(payload);
  }
  state.counters["payload_bytes"] = static_cast<double>(bytes);
  state.counters["keys"] = static_cast<double>(platform::prefs().all().size());
}
BENCHMARK(BM_CombineScores)->Unit(benchmark::kMillisecond);

void RestoreOnto(benchmark::State& state, bool sqlite) {
  History h(sqlite);
  Launcher& l = h.launcher();
  l.cloudRestoreString = Launcher::CombineScores();
  for (auto _ : state) {
    l.RestoreScores();
    if (l.currentScreen != "Complete Screen") state.SkipWithError("the restore failed");
    l.DisplayScreen("Restore Choice Screen");
  }
}

void BM_RestoreScores(benchmark::State& state) { RestoreOnto(state, false); }
BENCHMARK(BM_RestoreScores)->Unit(benchmark::kMillisecond);

void BM_RestoreScoresSqlite(benchmark::State& state) { RestoreOnto(state, true); }
BENCHMARK(BM_RestoreScoresSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
