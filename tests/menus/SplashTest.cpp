// The splash: the logo's fade frame by frame on the virtual clock (1/60 s a frame,
// time scale 1), the scene it opens, and the skip by a key or a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "engine/headless/HeadlessBackend.h"
#include "menus/LauncherScene.h"
#include "menus/Splash.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "platform/TestDir.h"
#include "scores/ScoreStore.h"

namespace {

class SplashScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::setDataDir(dir_.path()));
    platform::setPrefs(platform::PreferenceStore::inMemory());
    engine_ = std::make_unique<engine::Engine>(engine::createHeadlessBackend());
    menus::registerSplashScene(*engine_);
    engine_->registerScene(1, "Launcher", [](engine::Scene&) {});
    engine_->registerScene(2, "PassPlay", [](engine::Scene&) {});
    engine_->setTimeScale(5);  // as a table would leave it
  }
  // Opens the splash and runs its first frame (its start).
  void Open() {
    engine_->loadScene(menus::kSplashSceneNumber);
    while (Scene() != menus::kSplashSceneNumber) engine_->runFrame();
    engine_->runFrame();
  }
  int Scene() { return engine_->activeScene() ? engine_->activeScene()->number() : -1; }
  float Opacity() {
    auto* splash = static_cast<Splash*>(engine_->activeScene()->controller());
    return splash->LogoImageGC->alpha();
  }
  // The logo's opacity after each frame until another scene opens (at most 20 s).
  std::vector<float> RunToTheEnd() {
    std::vector<float> trace;
    for (int i = 0; i < 1200 && Scene() == menus::kSplashSceneNumber; ++i) {
      trace.push_back(Opacity());
      engine_->runFrame();
    }
    return trace;
  }
  TestDir dir_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SplashScene, FadesTheLogoInAndOutThenOpensTheLauncher) {
  Open();
  EXPECT_EQ(engine_->timeScale(), 1);
  const std::vector<float> trace = RunToTheEnd();
  EXPECT_EQ(Scene(), 1);
  // 1 s dark, 20 steps of 0.05 s up, 3 s full, 20 steps down, 2 s dark: 8 s, 480
  // frames from the scene's first frame.
  ASSERT_EQ(trace.size(), 480u);
  std::vector<float> levels;  // the opacities in the order they were set
  for (float a : trace)
    if (levels.empty() || a != levels.back()) levels.push_back(a);
  ASSERT_EQ(levels.size(), 41u) << "0, 0.05 .. 0.95, 1, 0.95 .. 0.05, 0";
  for (int k = 0; k < 20; ++k) EXPECT_NEAR(levels[k], 0.05f * k, 1e-5f) << k;
  EXPECT_EQ(levels[20], 1.0f);
  for (int k = 1; k < 20; ++k) EXPECT_NEAR(levels[20 + k], 1 - 0.05f * k, 1e-5f) << k;
  EXPECT_EQ(levels[40], 0.0f);
  // Frame by frame: dark for the first second, full only from the end of the fade in
  // (2 s) to the start of the fade out (5 s), each step three frames long.
  for (int f = 0; f < 63; ++f) EXPECT_EQ(trace[f], 0.0f) << f;
  EXPECT_NEAR(trace[63], 0.05f, 1e-5f);
  for (int f = 0; f < 120; ++f) EXPECT_LT(trace[f], 1.0f) << f;
  for (int f = 120; f < 300; ++f) EXPECT_EQ(trace[f], 1.0f) << f;
  EXPECT_NEAR(trace[300], 1.0f, 1e-5f);  // the fade out starts at 1
  EXPECT_NEAR(trace[303], 0.95f, 1e-5f);
  for (int f = 360; f < 480; ++f) EXPECT_EQ(trace[f], 0.0f) << f;
}

TEST_F(SplashScene, ASavedGameOpensTheTable) {
  struct Case {
    const char* flag;
    int scene;
  } cases[] = {{"Y", 2}, {"N", 1}, {"", 1}, {"y", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    // At the limit of 20 characters, as the fields count them (Å as A and a ring).
    Utilities::SetMidGame("Y", "A\xCC\x8Angstro\xCC\x88m Zoe\xCC\x88 Anna", "Hard Computer", 9, 0);
    platform::prefs().setString("midgame_flag", c.flag);
    Open();
    RunToTheEnd();
    EXPECT_EQ(Scene(), c.scene);
  }
}

// A save that cannot be resumed is set aside before the scene is chosen: the launcher
// opens and asks for the names; the rest of the store stays, and the log says why.
TEST_F(SplashScene, AnUnusableSaveIsSetAsideAndTheLauncherOpens) {
  struct Case {
    const char* what;
    const char* host;  // nullptr: the key is missing
    const char* opponent;
    int hostScore, opponentScore;
  };
  const Case cases[] = {
      {"player 1 ahead of ten hands", "Ann", "Bob", 10, 2},
      {"a negative count", "Ann", "Easy Computer", 3, -1},
      {"an empty player 1", "", "Hard Computer", 2, 1},
      {"a blank player 1", " \t\xE3\x80\x80", "Bob", 2, 1},  // ideographic space too
      {"an empty player 2", "Ann", "", 0, 0},
      {"the names missing", nullptr, nullptr, 1, 1},
      // Names against the rules, which the score lists would split or the log break.
      {"separators in player 1", "Bo|b~x", "Hard Computer", 3, 2},
      {"a line break in player 2", "Ann", "Bo\nb", 1, 1},
      {"a right-to-left override in player 2", "Ann", "Bob\xE2\x80\xAE", 1, 1},
      {"player 1 of 21 characters", "Anna Maria Magdalena!", "Bob", 1, 1},
      {"player 1 not UTF-8", "Zo\xEB", "Bob", 1, 1},
  };
  const char* const midGameKeys[] = {"midgame_flag", "midgame_host", "midgame_opponent",
                                     "midgame_host_score", "midgame_opponent_score"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::setPrefs(platform::PreferenceStore::inMemory());
    auto& prefs = platform::prefs();
    prefs.setString("midgame_flag", "Y");
    if (c.host != nullptr) prefs.setString("midgame_host", c.host);
    if (c.opponent != nullptr) prefs.setString("midgame_opponent", c.opponent);
    prefs.setInt("midgame_host_score", c.hostScore);
    prefs.setInt("midgame_opponent_score", c.opponentScore);
    prefs.setString("PlayerName", "Ann");
    Utilities::OfflineGameResults("Ann", "Bob", "Ann");
    const auto others = [&] {
      auto all = prefs.all();
      for (const char* key : midGameKeys) all.erase(key);
      return all;
    }();
    std::filesystem::remove(dir_.file("log.txt"));

    Open();
    RunToTheEnd();
    EXPECT_EQ(Scene(), 1);
    for (const char* key : midGameKeys) EXPECT_FALSE(prefs.hasKey(key)) << key;
    EXPECT_EQ(prefs.all(), others);
    std::ifstream in(dir_.file("log.txt"));
    const std::string log{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("saved game set aside"), std::string::npos) << log;
  }
}

TEST_F(SplashScene, AKeyOrAClickSkipsIt) {
  enum class Skip { Key, OtherKey, Text, Click };
  for (Skip skip : {Skip::Key, Skip::OtherKey, Skip::Text, Skip::Click}) {
    for (const char* flag : {"N", "Y"}) {
      SCOPED_TRACE(static_cast<int>(skip));
      Utilities::SetMidGame("Y", "Ann", "Bob", 1, 2);
      platform::prefs().setString("midgame_flag", flag);
      Open();
      for (int i = 0; i < 150; ++i) engine_->runFrame();  // the logo shows in full
      ASSERT_EQ(Scene(), menus::kSplashSceneNumber);
      engine::InputEvent e;
      switch (skip) {
        case Skip::Key:
          e.kind = engine::InputEvent::Kind::Key;
          e.key = engine::Key::Space;
          break;
        case Skip::OtherKey:
          e.kind = engine::InputEvent::Kind::Key;
          e.key = engine::Key::Escape;
          break;
        case Skip::Text:
          e.kind = engine::InputEvent::Kind::Text;
          e.text = "q";
          break;
        case Skip::Click:
          e.kind = engine::InputEvent::Kind::Click;
          e.point = {300, -500};
          break;
      }
      engine_->pushEvent(e);
      engine_->runFrame();
      EXPECT_EQ(Scene(), std::string(flag) == "Y" ? 2 : 1);
    }
  }
}

TEST_F(SplashScene, WithoutInputItKeepsItsFullLength) {
  Open();
  for (int i = 0; i < 479; ++i) engine_->runFrame();
  EXPECT_EQ(Scene(), menus::kSplashSceneNumber);
  engine_->runFrame();
  EXPECT_EQ(Scene(), 1);
}

}  // namespace
