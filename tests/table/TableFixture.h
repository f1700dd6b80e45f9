// A headless table: the real table scene on the headless engine, with an
// in-memory preference store and a private data directory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "TableProbe.h"
#include "engine/Backend.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "engine/headless/HeadlessBackend.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "table/PassPlay.h"
#include "table/Seating.h"
#include "table/TableInput.h"
#include "table/TableScene.h"

class TableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tenslots-table-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    platform::setDataDir(dir_);
    platform::setPrefs(platform::PreferenceStore::inMemory());
    platform::seedRandom(12345);
    table::nextSeating() = {"Ann", "Bob"};
  }

  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }

  platform::PreferenceStore& prefs() { return platform::prefs(); }

  // Opens the table scene and runs its first frame (start-up and "Step01ReadyToStartGame").
  void Open() {
    engine_.reset();  // one engine at a time
    engine_ = std::make_unique<engine::Engine>(engine::createHeadlessBackend());
    std::string why;
    EXPECT_TRUE(engine_->backend().resizeWindow(windowSize_.width, windowSize_.height, why)) << why;
    table::registerTableScene(*engine_, shared_);
    engine_->loadScene(table::kTableSceneNumber);
    engine_->runFrame();
  }

  PassPlay& pp() { return *static_cast<PassPlay*>(engine_->activeScene()->controller()); }
  // The state of the open table.
  TableProbe table() {
    engine::Scene* scene = engine_ != nullptr ? engine_->activeScene() : nullptr;
    return TableProbe(scene != nullptr ? dynamic_cast<PassPlay*>(scene->controller()) : nullptr,
                      shared_.get());
  }
  engine::Object* obj(const std::string& name) { return engine_->activeScene()->findObject(name); }
  std::string text(const std::string& name) {
    auto* t = obj(name)->getComponentInChildren<engine::Text>();
    return t != nullptr ? t->text() : std::string("<no text>");
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->runFrame();
  }
  // Runs frames until the step is current; false when it is not reached in time.
  bool RunUntil(const std::string& step, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (table().step() == step) return true;
      engine_->runFrame();
    }
    return table().step() == step;
  }
  // A pointer click at the centre of the object, handled within one frame.
  engine::Object* Tap(const std::string& name) {
    engine::Object* hit = engine_->deliverClick(obj(name)->worldCenter());
    engine_->runFrame();
    return hit;
  }
  void PressStartAndDeal() {
    ASSERT_EQ(table().step(), "Step02StartGame");
    Tap("ActionButtonObject");
    ASSERT_TRUE(RunUntil("Step08DrawACard"));
  }

  // Frames that one wait of `seconds` of game time costs at 60 frames/s: it ends at the
  // first frame at or after its expiry, so it costs one frame at least.
  static int FramesFor(double seconds, double timeScale = 5) {
    return std::max(1, static_cast<int>(std::ceil(seconds * 60.0 / timeScale - 1e-6)));
  }
  // Runs frames until the step is current: the number of frames run, -1 when not reached.
  int FramesToStep(const std::string& step, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (table().step() == step) return i;
      engine_->runFrame();
    }
    return table().step() == step ? maxFrames : -1;
  }
  // Puts card identity `card` (1..52; Spades 1..13 have their own face value) at deck
  // position k, by exchanging it with the position that holds it.
  void PutCard(int k, int card) { table().putCard(k, card); }
  // A key going down, handled within one frame.
  void KeyDown(engine::Key k) {
    engine::InputEvent ev;
    ev.kind = engine::InputEvent::Kind::Key;
    ev.key = k;
    engine_->pushEvent(ev);
    engine_->runFrame();
  }
  // A touch on card view k, handed straight to its input component (whatever lies above).
  void Touch(int k) { pp().CardObjects[k]->getComponent<CardMgr>()->onPointerClick(); }
  // The action button's press, whether or not the button is shown.
  void PressActionButton() {
    obj("ActionButtonObject")->getComponent<ActionPassPlayButton>()->ClickActionButton();
  }
  // Opens a game against the computer at `difficulty`, or pass and play for nullptr.
  void OpenGame(const char* difficulty) {
    prefs().setString("LocalPlayType", difficulty != nullptr ? "" : "PassAndPlay");
    prefs().setString("ComputerDifficulty", difficulty != nullptr ? difficulty : "");
    Open();
  }

  // Registers an empty scene 1 in place of the launcher, so that leaving the table
  // can be seen: the active scene's number becomes 1.
  void RegisterLauncher() {
    engine_->registerScene(1, "Launcher", [](engine::Scene&) {});
  }
  int SceneNumber() { return engine_->activeScene()->number(); }
  // Frames until `done()` holds; the number of frames run, or -1 when not in time.
  template <class Pred>
  int FramesUntil(Pred done, int maxFrames = 20000) {
    for (int i = 0; i <= maxFrames; ++i) {
      if (done()) return i;
      engine_->runFrame();
    }
    return -1;
  }

  std::unique_ptr<engine::Engine> engine_;
  // The window the next Open() gives the table; its shape picks the arrangement.
  engine::PixelSize windowSize_{800, 1280};
  // What every visit to the table shares, as the game's one registration does.
  std::shared_ptr<table::TableState> shared_ = std::make_shared<table::TableState>();
  std::string dir_;
};
