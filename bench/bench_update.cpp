// Per-frame cost of the game update on the table during its busiest animations: the
// deal, a swap whose slot card turns over, and the re-stack of a reshuffle. A
// headless frame (input, component updates, timed sequences; no drawing).
// Goal: at most 20 microseconds per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/App.h"
#include "bench/BusyFrames.h"
#include "engine/Automation.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "table/PassPlay.h"
#include "table/TableScene.h"

namespace {

class DealingTable {
 public:
  DealingTable() {
    platform::setPrefs(platform::PreferenceStore::inMemory());
    platform::seedRandom(7);
    engine_ = std::make_unique<engine::Engine>(engine::createHeadlessBackend());
    app::setUpGame(*engine_);
    engine_->loadScene(table::kTableSceneNumber);
    driver_ =
        std::make_unique<engine::Automation>(*engine_, [](const std::string&) { return true; });
  }

  // Opens the table afresh, waits for "Start Game" and presses it; false when the
  // table never got there.
  bool startDeal() {
    engine_->loadScene(table::kTableSceneNumber);
    driver_->execute("frames 1");
    std::string reached = driver_->execute("until currentStep Step02StartGame 100");
    if (reached.find("\"reached\":true") == std::string::npos) return false;
    driver_->execute("tap ActionButtonObject");
    return dealing();
  }
  bool dealing() const {
    engine::Scene* scene = engine_->activeScene();
    auto* t = scene != nullptr ? dynamic_cast<PassPlay*>(scene->controller()) : nullptr;
    return t == nullptr || t->state().currentStep != table::Step::DrawACard;
  }
  void frame() { engine_->runFrame(); }

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Automation> driver_;
};

void BM_FrameDuringDeal(benchmark::State& state) {
  DealingTable table;
  if (!table.startDeal()) {
    state.SkipWithError("the table did not reach Start Game");
    return;
  }
  std::int64_t deals = 1;
  for (auto _ : state) {
    if (!table.dealing()) {
      state.PauseTiming();
      bool ok = table.startDeal();
      ++deals;
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the table did not start another deal");
        break;
      }
    }
    table.frame();
  }
  state.counters["deals"] = static_cast<double>(deals);
  state.counters["frames_per_deal"] =
      static_cast<double>(state.iterations()) / static_cast<double>(deals);
}
BENCHMARK(BM_FrameDuringDeal)->Unit(benchmark::kMicrosecond);

// The active card and a face-down slot card change places; the slot card turns over.
void BM_FrameDuringSwap(benchmark::State& state) {
  bench::TableDriver table(/*place=*/true);
  bench::TimeBusyFrames(
      state, table, [&] { return table.swapping(); }, [&] { table.frame(); }, "swaps");
}
BENCHMARK(BM_FrameDuringSwap)->Unit(benchmark::kMicrosecond);

// The draw pile ran out: every card is laid face down on the draw pile again, one
// per frame, before the slot cards fly back.
void BM_FrameDuringReshuffleRestack(benchmark::State& state) {
  bench::TableDriver table(/*place=*/false);
  bench::TimeBusyFrames(
      state, table, [&] { return table.restacking(); }, [&] { table.frame(); }, "reshuffles");
}
// Each re-stack takes about 55 frames and some 2,000 untimed frames of play lead to
// the next, so the count of frames is fixed.
BENCHMARK(BM_FrameDuringReshuffleRestack)->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
