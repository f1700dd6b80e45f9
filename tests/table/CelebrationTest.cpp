// The won hand's panel and the video advertisement, the won game's celebration and
// the wait before the launcher, on a dealt table at time scale 5 and 60 frames/s.
#include <functional>

#include "TableFixture.h"
#include "engine/Time.h"
#include "platform/Ads.h"
#include "scores/ScoreStore.h"

namespace {

// What the video service double reports, and what the table asked of it.
struct VideoScript {
  int readyAfterPolls = 0;  // ready once asked more often than this; -1: never
  bool hasContent = true;
  bool showable = true;
  int polls = 0, contentAsks = 0, shows = 0;
  std::uint64_t showFrame = 0;
  std::function<void(platform::ShowResult)> onFinish;
};

class ScriptedVideo : public platform::VideoAdService {
 public:
  explicit ScriptedVideo(VideoScript* s) : content_(s), s_(s) {}
  bool isSupported() const override { return true; }
  void initialize(const std::string&, bool) override {}
  bool isReady(const std::string& placement) const override {
    EXPECT_EQ(placement, "rewardedVideo");
    ++s_->polls;
    return s_->readyAfterPolls >= 0 && s_->polls > s_->readyAfterPolls;
  }
  platform::PlacementContent* placementContent(const std::string& placement) override {
    EXPECT_EQ(placement, "rewardedVideo");
    ++s_->contentAsks;
    return s_->hasContent ? &content_ : nullptr;
  }

 private:
  struct Content : platform::PlacementContent {
    explicit Content(VideoScript* s) : s(s) {}
    bool showable() const override { return s->showable; }
    void show(std::function<void(platform::ShowResult)> onFinish) override {
      ++s->shows;
      s->showFrame = engine::Time::frameCount();
      s->onFinish = std::move(onFinish);
    }
    VideoScript* s;
  };
  Content content_;
  VideoScript* s_;
};

class Celebration : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    platform::setVideoAds(std::make_unique<ScriptedVideo>(&video_));
  }
  void TearDown() override {
    platform::setVideoAds(nullptr);
    TableFixture::TearDown();
  }

  // A pass-and-play table after the deal, player 1 to move.
  void Deal(int score1, int score2) {
    prefs().setString("LocalPlayType", "PassAndPlay");
    if (score1 + score2 > 0) Utilities::SetMidGame("Y", "Ann", "Bob", score1, score2);
    Open();
    PressStartAndDeal();
  }

  // Player 1 completes the hand; the frame of the hand-winner test runs.
  void WinHand() {
    for (int s = 1; s <= table().slotCount(1); ++s) {
      table().setSlotFaceValue(1, s, s);
      table().setSlotFaceUp(1, s, true);
    }
    table().setStep("Step16CheckForHandWinner");
    table().setGateOpen(true);
    Frames(1);
  }

  // From a won hand to the deal of the next one.
  void NextHand() {
    ASSERT_TRUE(RunUntil("Step02StartGame", 2000)) << table().step();
    PressStartAndDeal();
  }

  int FramesUntilStep(const std::string& step) {
    return FramesUntil([&] { return table().step() == step; }, 5000);
  }

  VideoScript video_;
};

TEST_F(Celebration, WonHandCountsForTheVideoAndOffersItFromTheThirdHand) {
  using R = platform::ShowResult;
  struct Case {
    const char* what;
    int storedHBA;
    int readyAfterPolls;
    bool hasContent, showable;
    R outcome;
    int polls, contentAsks, shows;
    int framesToShow;  // from the panel's first frame; 20 s at time scale 5 = 240
    int framesToNextStep;
    int hbaAfterOutcome;
  };
  const Case cases[] = {
      {"below the threshold", 1, 0, true, true, R::Finished, 0, 0, 0, 0, 240, 2},
      {"ready at once, watched", 2, 0, true, true, R::Finished, 1, 1, 1, 240, 240, 0},
      {"ready at once, skipped", 2, 0, true, true, R::Skipped, 1, 1, 1, 240, 240, 3},
      {"ready at once, failed", 5, 0, true, true, R::Failed, 1, 1, 1, 240, 240, 6},
      // Each 0.25 s wait is 3 frames.
      {"ready at the fifth poll", 2, 4, true, true, R::Finished, 5, 1, 1, 252, 252, 0},
      // 21 waits of 0.25 s, 63 frames, and the content is still asked for.
      {"never ready, showable", 2, -1, true, true, R::Finished, 22, 1, 1, 303, 303, 0},
      {"never ready, no content", 2, -1, false, true, R::Finished, 22, 1, 0, 0, 303, 3},
      {"not showable", 2, 0, true, false, R::Finished, 1, 1, 0, 0, 240, 3},
  };
  for (const auto& c : cases) {
    video_ = VideoScript{};
    video_.readyAfterPolls = c.readyAfterPolls;
    video_.hasContent = c.hasContent;
    video_.showable = c.showable;
    platform::setPrefs(platform::PreferenceStore::inMemory());
    prefs().setInt("hba", c.storedHBA);
    Deal(0, 0);
    ASSERT_EQ(pp().currentHBA, c.storedHBA);

    WinHand();
    ASSERT_TRUE(obj("WinHandScreen")->visible()) << c.what;
    const std::uint64_t panelFrame = engine::Time::frameCount();
    EXPECT_EQ(FramesUntilStep("Step17CheckForGameWinner"), c.framesToNextStep) << c.what;
    EXPECT_EQ(Utilities::GetHBA(), c.storedHBA + 1) << c.what;
    EXPECT_EQ(video_.polls, c.polls) << c.what;
    EXPECT_EQ(video_.contentAsks, c.contentAsks) << c.what;
    EXPECT_EQ(video_.shows, c.shows) << c.what;
    if (c.shows > 0) {
      EXPECT_EQ(static_cast<int>(video_.showFrame - panelFrame), c.framesToShow) << c.what;
      ASSERT_TRUE(video_.onFinish) << c.what;
      video_.onFinish(c.outcome);
    }
    EXPECT_EQ(Utilities::GetHBA(), c.hbaAfterOutcome) << c.what;
    EXPECT_EQ(pp().currentHBA, c.hbaAfterOutcome) << c.what;
  }
}

// From a stored count of 1 the second celebrated hand offers the video; a skipped
// one is offered again after the next hand, a watched one starts the count anew.
TEST_F(Celebration, CounterAcrossHands) {
  using R = platform::ShowResult;
  prefs().setInt("hba", 1);
  Deal(0, 0);
  struct Hand {
    int hba;
    int shows;
    R outcome;
    int hbaAfter;
  };
  const Hand hands[] = {{2, 0, R::Finished, 2},
                        {3, 1, R::Skipped, 3},
                        {4, 2, R::Finished, 0},
                        {1, 2, R::Finished, 1}};
  for (const auto& h : hands) {
    WinHand();
    ASSERT_GE(FramesUntilStep("Step17CheckForGameWinner"), 0);
    EXPECT_EQ(Utilities::GetHBA(), h.hba);
    ASSERT_EQ(video_.shows, h.shows);
    if (video_.onFinish) {
      video_.onFinish(h.outcome);
      video_.onFinish = nullptr;
    }
    EXPECT_EQ(Utilities::GetHBA(), h.hbaAfter);
    NextHand();
  }
}

// The video's outcome can arrive when the table is gone, or another table stands.
TEST_F(Celebration, OutcomeAfterTheTableIsGoneResetsTheStoredCounter) {
  prefs().setInt("hba", 2);
  Deal(0, 0);
  RegisterLauncher();
  WinHand();
  ASSERT_GE(FramesUntilStep("Step17CheckForGameWinner"), 0);
  ASSERT_TRUE(video_.onFinish);
  const auto onFinish = video_.onFinish;
  pp().AcceptLeaveTheGame();
  Frames(1);
  ASSERT_EQ(SceneNumber(), 1);
  onFinish(platform::ShowResult::Finished);
  EXPECT_EQ(Utilities::GetHBA(), 0);

  // A table opened since then shows the reset count too.
  Utilities::UpdateHBA(3);
  Open();
  ASSERT_EQ(pp().currentHBA, 3);
  onFinish(platform::ShowResult::Finished);
  EXPECT_EQ(pp().currentHBA, 0);
  EXPECT_EQ(Utilities::GetHBA(), 0);

  // And with no engine at all.
  Utilities::UpdateHBA(4);
  engine_.reset();
  onFinish(platform::ShowResult::Finished);
  EXPECT_EQ(Utilities::GetHBA(), 0);
}

// At the fastest speed (time scale 25) the celebration still lasts 8 s of real
// time; the speed applies again to the 7 s wait before the launcher.
TEST_F(Celebration, GameCelebrationRunsInRealTimeAndTheLeaveWaitAtTheSpeedSetting) {
  prefs().setInt("SpeedFactor", 5);
  Deal(9, 9);
  RegisterLauncher();
  ASSERT_EQ(engine::Time::timeScale(), 25.0f);
  WinHand();
  ASSERT_EQ(table().step(), "Step17CheckForGameWinner");
  Frames(1);
  ASSERT_EQ(table().step(), "Step17PerformFireworksChecking");

  // 0.5 s at time scale 25: two frames.
  EXPECT_EQ(FramesUntil([&] { return obj("WinGameScreen")->visible(); }), 2);
  engine::Object* root = obj("WinGameScreen")->parent();
  EXPECT_EQ(root->child(root->childCount() - 1), obj("WinGameScreen"));
  EXPECT_EQ(text("WinGameText"), "Ann\nHas Won The Game!");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  PassPlay& t = pp();
  for (auto* fw : {t.Fireworks1, t.Fireworks2, t.Fireworks3, t.Fireworks4})
    EXPECT_TRUE(fw->isPlaying());

  // After a second every effect has sparks in the air, mostly around the panel
  // rather than over it.
  Frames(60);
  const engine::Vec2 panel = obj("WinGameScreen")->worldCenter();
  const engine::Vec2 half{obj("WinGameScreen")->size().x / 2, obj("WinGameScreen")->size().y / 2};
  for (auto* fw : {t.Fireworks1, t.Fireworks2, t.Fireworks3, t.Fireworks4}) {
    ASSERT_TRUE(fw->object().visible());
    ASSERT_FALSE(fw->particles().empty());
    const engine::Vec2 origin = fw->object().worldCenter();
    int outside = 0;
    for (const auto& spark : fw->particles()) {
      const float x = origin.x + spark.pos.x, y = origin.y + spark.pos.y;
      outside += std::abs(x - panel.x) > half.x || std::abs(y - panel.y) > half.y;
    }
    EXPECT_GT(outside * 2, static_cast<int>(fw->particles().size())) << fw->object().name();
  }

  // 8 s of real time in all: 480 frames from the panel.
  EXPECT_EQ(FramesUntilStep("Step99LeaveTheGame") + 60, 480);
  EXPECT_EQ(engine::Time::timeScale(), 25.0f);
  for (auto* fw : {t.Fireworks1, t.Fireworks2, t.Fireworks3, t.Fireworks4})
    EXPECT_FALSE(fw->isPlaying());
  EXPECT_TRUE(table().gateOpen());

  // 7 s at time scale 25 is 0.28 s: 17 frames, and one more in which the step starts it.
  EXPECT_EQ(FramesUntil([&] { return SceneNumber() == 1; }), 18);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Utilities::GetScore("Ann"), 1);
}

}  // namespace
