// The launcher's score board with 500 hosts and 500 guests recorded: the frame that
// opens "Scores Main Screen" (store reads, sorting, 1,000 rows cloned, named, filled
// and laid out), the same with the frame drawn by the window back-end's drawer with
// SDL's software renderer at 540 x 864 (each opening makes new rows, whose labels
// are rendered afresh), and a press on a row that builds the player's detail with
// 500 opponents. The goal is one frame at 60 Hz (16 ms) for the opening. With
// 10,000 hosts and 10,000 guests (20,000 rows) the first opening after the launcher
// is loaded and an opening that replaces the rows of the last one are measured apart:
// a re-opening adds the removal of the old rows, which should cost in proportion to
// them, as the building does.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/CanvasView.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/SceneDrawer.h"
#include "menus/Launcher.h"
#include "menus/LauncherScene.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "scores/ScoreStore.h"

namespace {

constexpr int kPlayers = 500;
constexpr int kManyPlayers = 10000;

// 500 hosts, each beaten by its own guest and beating the next one's, with one host
// who met every guest, in an in-memory store; the launcher scene open on its main screen.
// With `many`, 10,000 hosts each met once by a guest of their own instead.
struct Launched {
  std::string dir;
  std::unique_ptr<engine::Engine> engine;

  explicit Launched(bool many = false) {
    char tmpl[] = "/tmp/tenslots-bench-XXXXXX";
    dir = mkdtemp(tmpl) != nullptr ? tmpl : "/tmp";
    platform::setDataDir(dir);
    platform::setPrefs(platform::PreferenceStore::inMemory());
    {
      Utilities::HoldFlushes one;
      for (int i = 0; many && i < kManyPlayers; ++i) {
        const std::string host = "Host " + std::to_string(i), guest = "Guest " + std::to_string(i);
        Utilities::OfflineGameResults(host, guest, i % 2 == 0 ? host : guest);
      }
      for (int i = 0; !many && i < kPlayers; ++i) {
        const std::string host = "Host " + std::to_string(i), guest = "Guest " + std::to_string(i);
        Utilities::OfflineGameResults(host, guest, guest);
        Utilities::OfflineGameResults(host, "Guest " + std::to_string((i + 1) % kPlayers), host);
        Utilities::OfflineGameResults("Host 0", guest, "Host 0");
      }
    }
    engine = std::make_unique<engine::Engine>(engine::createHeadlessBackend());
    menus::registerLauncherScene(*engine);
    engine->loadScene(menus::kLauncherSceneNumber);
    engine->runFrame();
  }
  ~Launched() {
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  Launcher& launcher() { return *static_cast<Launcher*>(engine->activeScene()->controller()); }
};

void BM_OpenScoreBoard(benchmark::State& state) {
  Launched l;
  for (auto _ : state) {
    l.launcher().DisplayScreen("Scores Main Screen");
    l.engine->runFrame();  // the rebuild, the removal of the last build's rows, the layout
  }
  state.SetLabel("500 hosts and 500 guests");
}
BENCHMARK(BM_OpenScoreBoard)->Unit(benchmark::kMillisecond);

// The first opening of the board in a freshly loaded launcher: no rows to remove.
void BM_FirstOpenManyRows(benchmark::State& state) {
  Launched l(true);
  for (auto _ : state) {
    state.PauseTiming();
    l.engine->loadScene(menus::kLauncherSceneNumber);
    l.engine->runFrame();  // the old scene goes at the frame's end, the new one opens
    l.engine->runFrame();  // and starts on its main screen
    state.ResumeTiming();
    l.launcher().DisplayScreen("Scores Main Screen");
    l.engine->runFrame();
  }
  state.SetLabel("first opening, 10,000 hosts and 10,000 guests");
}
BENCHMARK(BM_FirstOpenManyRows)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening it again: the 20,000 rows of the last opening are removed first.
void BM_ReopenManyRows(benchmark::State& state) {
  Launched l(true);
  l.launcher().DisplayScreen("Scores Main Screen");
  l.engine->runFrame();
  for (auto _ : state) {
    l.launcher().DisplayScreen("Scores Main Screen");
    l.engine->runFrame();
  }
  state.SetLabel("re-opening, 10,000 hosts and 10,000 guests");
}
BENCHMARK(BM_ReopenManyRows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenScoreBoardAndDraw(benchmark::State& state) {
  Launched l;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 540, 864, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  {
    engine::Fonts fonts;
    engine::SceneDrawer drawer(r, &fonts, SDL_PIXELFORMAT_ARGB8888);
    const engine::CanvasView view = engine::CanvasView::fit(540, 864);
    drawer.draw(*l.engine->activeScene(), view);  // the main screen's pictures, as on screen
    for (auto _ : state) {
      l.launcher().DisplayScreen("Scores Main Screen");
      l.engine->runFrame();
      SDL_RenderClear(r);
      drawer.draw(*l.engine->activeScene(), view);
      SDL_RenderFlush(r);
    }
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
  state.SetLabel("500 hosts and 500 guests, the rows that show drawn");
}
BENCHMARK(BM_OpenScoreBoardAndDraw)->Unit(benchmark::kMillisecond);

void BM_OpenPlayerDetail(benchmark::State& state) {
  Launched l;
  for (auto _ : state) {
    l.launcher().LoadScoreDetail("Host", "Host 0", "501", "1", "");
    l.engine->runFrame();
  }
  state.SetLabel("a host who met 500 guests, among 2,000 pairings");
}
BENCHMARK(BM_OpenPlayerDetail)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
