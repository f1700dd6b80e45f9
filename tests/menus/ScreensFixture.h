// The real launcher scene on the headless engine, opened and started, over an
// in-memory preference store that counts its flushes, in a private data directory.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "engine/headless/HeadlessBackend.h"
#include "menus/Launcher.h"
#include "menus/LauncherScene.h"
#include "platform/Culture.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "platform/TestDir.h"
#include "scores/GP.h"
#include "services/BackupPlace.h"
#include "services/GamesService.h"

class FlushCountingStore : public platform::PreferenceStore {
 public:
  bool flush() override {
    ++flushes;
    pending_.clear();
    return true;
  }
  int flushes = 0;
};

class ScreensFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setDataDir(dir_.path());
    auto store = std::make_unique<FlushCountingStore>();
    store_ = store.get();
    platform::setPrefs(std::move(store));
    platform::setLocaleForTests("en_US");
    ResetConnections();
  }
  void TearDown() override {
    engine_.reset();
    platform::setLocaleForTests("");
    ResetConnections();
  }
  // The process-wide connection state as a fresh start finds it: signed out, the
  // stored place, the platform's games service, sign-in on.
  static void ResetConnections() {
    menus::setOfflinePlay(false);
    GP::ForgetPendingAnswers();
    GP::googleConnected = GP::playFabConnected = false;
    GP::googleUserName.clear();
    GP::playFabID.clear();
    GP::sessionTicket.clear();
    services::setBackupPlace(nullptr);
    services::setGamesService(nullptr);
  }

  // Opens the launcher and runs its first frame (start-up and the main menu).
  void OpenLauncher() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(engine::createHeadlessBackend());
    menus::registerLauncherScene(*engine_);
    engine_->loadScene(menus::kLauncherSceneNumber);
    engine_->runFrame();
    ASSERT_TRUE(launcher().readyToUpdate);
  }

  Launcher& launcher() { return *static_cast<Launcher*>(engine_->activeScene()->controller()); }
  engine::Object* obj(const std::string& pathOrName) {
    return engine_->activeScene()->findObject(pathOrName);
  }
  // The text of a label (on the object or below it).
  std::string text(engine::Object* o) {
    auto* t = o != nullptr ? o->getComponentInChildren<engine::Text>() : nullptr;
    return t != nullptr ? t->text() : "<no text>";
  }
  std::string text(const std::string& name) { return text(obj(name)); }
  // A click at the object's centre, as the mouse gives it, then one frame.
  engine::Object* Tap(const std::string& name) {
    engine::Object* o = obj(name);
    EXPECT_NE(o, nullptr) << name;
    if (o == nullptr) return nullptr;
    engine::Object* hit = engine_->deliverClick(o->worldCenter());
    engine_->runFrame();
    return hit;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->runFrame();
  }
  // The rows under a container that the last build left (not those being removed).
  static std::vector<engine::Object*> Rows(engine::Object* container) {
    std::vector<engine::Object*> rows;
    for (std::size_t i = 0; i < container->childCount(); ++i)
      if (!container->child(i)->destroyed()) rows.push_back(container->child(i));
    return rows;
  }

  platform::PreferenceStore& prefs() { return platform::prefs(); }
  // The log file as it stands.
  std::string LogText() const {
    std::ifstream in(dir_.file("log.txt"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TestDir dir_;
  FlushCountingStore* store_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
};
