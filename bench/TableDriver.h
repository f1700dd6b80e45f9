// A pass-and-play table on the headless engine, played by the benchmarks as two
// people would: "Start Game", Space to draw, a tap on the slot card that the Hard
// computer would choose, Space to discard. Without placing, nobody ever completes a
// hand and the draw pile runs out again and again.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "engine/Automation.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "table/PassPlay.h"
#include "table/TableScene.h"
#include "tests/table/TableProbe.h"

namespace bench {

// The window the benchmarks draw in: TENSLOTS_BENCH_WINDOW=WxH (1920x1080, say), else
// 540 x 864. Its shape picks the table's arrangement.
inline engine::PixelSize benchWindow() {
  engine::PixelSize size{540, 864};
  if (const char* v = std::getenv("TENSLOTS_BENCH_WINDOW")) {
    int w = 0, h = 0;
    if (std::sscanf(v, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) size = {w, h};
  }
  return size;
}

class TableDriver {
 public:
  explicit TableDriver(bool place, std::uint64_t seed = 7) : place_(place) {
    char dir[] = "/tmp/tenslots-bench-XXXXXX";
    if (mkdtemp(dir) != nullptr) dir_ = dir;
    platform::setDataDir(dir_.empty() ? std::string("/tmp") : dir_);
    platform::setPrefs(platform::PreferenceStore::inMemory());
    platform::prefs().setString("LocalPlayType", "PassAndPlay");
    platform::seedRandom(seed);
    engine_ = std::make_unique<engine::Engine>(engine::createHeadlessBackend());
    std::string why;
    const engine::PixelSize window = benchWindow();
    engine_->backend().resizeWindow(window.width, window.height, why);
    app::setUpGame(*engine_);
    engine_->loadScene(table::kTableSceneNumber);
    driver_ =
        std::make_unique<engine::Automation>(*engine_, [](const std::string&) { return true; });
  }

  ~TableDriver() {
    driver_.reset();
    engine_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  TableDriver(const TableDriver&) = delete;
  TableDriver& operator=(const TableDriver&) = delete;

  engine::Engine& engine() { return *engine_; }
  PassPlay* table() const {
    engine::Scene* s = engine_->activeScene();
    return s != nullptr ? dynamic_cast<PassPlay*>(s->controller()) : nullptr;
  }
  // The state of the open table.
  TableProbe state() const { return TableProbe(table()); }

  // One frame of the game.
  void frame() {
    engine_->runFrame();
    watch();
  }

  // Does what a person would do now (each action takes one frame), or runs a frame.
  // Once a game has ended and the table has given way to the launcher, a new one opens.
  void advance() {
    if (table() == nullptr) {
      engine_->loadScene(table::kTableSceneNumber);
      frame();
      return;
    }
    const std::string step = state().step();
    if (step == "Step02StartGame") {
      act("tap ActionButtonObject");
    } else if (step == "Step08DrawACard") {
      act("key Space");
    } else if (step == "Step12PlayOrDiscardACard") {
      const int slotCard = place_ ? SlotCardToPlaceOn() : 0;
      if (slotCard != 0) {
        turning_ = !state().faceUp(slotCard);
        char tap[32];
        std::snprintf(tap, sizeof tap, "tap Card%02d", slotCard);
        act(tap);
      } else {
        act("key Space");
      }
    } else {
      frame();
    }
  }

  // The swap of the active card with a slot card that turns face up.
  bool swapping() const {
    return turning_ && table() != nullptr && state().step() == "Step14PlaceActiveInSlot";
  }
  // From the rebuilt deck until the first slot card flies back to its slot.
  bool restacking() const { return restacking_; }
  int reshuffles() const { return reshuffles_; }

 private:
  void act(const char* command) {
    driver_->execute(command);
    watch();
  }

  void watch() {
    if (table() == nullptr) return;
    const TableProbe t = state();
    if (t.lastDrawn() < lastDrawn_ && t.step() == "Step07GetReadyToPlay") {
      restacking_ = true;
      ++reshuffles_;
    } else if (restacking_ && t.cardsInMotion() > 0) {
      restacking_ = false;
    }
    lastDrawn_ = t.lastDrawn();
  }

  // The deck position in the controlling player's slot that the active card goes to,
  // chosen as the Hard computer chooses; 0 to discard.
  int SlotCardToPlaceOn() const {
    const PassPlay* t = table();
    if (t == nullptr) return 0;
    const TableProbe probe = state();
    const int a = probe.active();
    if (a == 0) return 0;
    const table::Side& side = t->state().controlling();
    const int slot = PassPlay::ComputerPlacementSlot(ComputerLevel::Hard, t->state(), side,
                                                     probe.face(a), t->selectedWildCard, 0);
    return slot > 0 ? side.card[slot] : 0;
  }

  bool place_;
  std::string dir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Automation> driver_;
  int lastDrawn_ = 0;
  bool restacking_ = false;
  bool turning_ = false;  // the slot card of the swap under way lay face down
  int reshuffles_ = 0;
};

}  // namespace bench
