// The retry of a failed flush: every few seconds of real time while writes are held
// after a failure, never while the store is saved, and it stops once a flush lands.
// The line that tells the player follows the store's state frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "EngineHarness.h"
#include "engine/FramePump.h"
#include "engine/NoticeLine.h"
#include "engine/Object.h"
#include "engine/SaveRetry.h"
#include "engine/SceneBuilding.h"
#include "platform/PreferenceStore.h"

namespace {

using Problem = platform::PreferenceStore::SaveProblem;

// Fails its flushes while `failing`, counting every try.
class FaultyStore : public platform::PreferenceStore {
 public:
  bool failing = false;
  int tries = 0;
  bool flush() override {
    ++tries;
    if (failing && !pending_.empty()) {
      setSaveProblem(Problem::DiskFull);
      return false;
    }
    pending_.clear();
    setSaveProblem(Problem::None);
    return true;
  }
};

class SaveRetryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<FaultyStore>();
    store_ = owned.get();
    platform::setPrefs(std::move(owned));
  }
  void TearDown() override { platform::setPrefs(platform::PreferenceStore::inMemory()); }

  FaultyStore* store_ = nullptr;
};

}  // namespace

TEST_F(SaveRetryTest, RetriesEveryFewSecondsWhileWritesAreHeldAndNeverOtherwise) {
  std::string line;
  enginetest::Harness h([&](engine::Scene& s) {
    engine::addNoticeLine(&s.root(), "Notice", 0, 0, 400, 40, 20, 0, {}, {},
                          [this] { return store_->saveProblem() == Problem::None ? "" : "Full"; });
  });
  engine::Object* strip = h.root().find("Notice/Line");
  ASSERT_NE(strip, nullptr);

  // Saved: nothing to do and nothing to wake the loop for, however long it runs.
  h.frames(600);
  EXPECT_EQ(store_->tries, 0);
  EXPECT_LT(engine::framePumpsDue(), 0);
  EXPECT_FALSE(strip->activeSelf());

  store_->failing = true;
  store_->setInt("Score-Ann", 1);
  EXPECT_FALSE(store_->flush());
  h.frames(1);
  EXPECT_TRUE(strip->activeSelf());
  EXPECT_EQ(strip->findDescendant("LineText")->getComponent<engine::Text>()->text(), "Full");
  // About 10 s of frames: a try every 3 s, not one a frame.
  h.frames(600);
  EXPECT_EQ(store_->tries, 1 + 3);
  EXPECT_GT(engine::framePumpsDue(), 0);
  EXPECT_LE(engine::framePumpsDue(), engine::kSaveRetrySeconds);

  // The space comes back: the next try lands, the line goes, and the tries stop.
  store_->failing = false;
  h.frames(200);
  EXPECT_EQ(store_->tries, 1 + 4);
  EXPECT_FALSE(store_->hasUnsavedWrites());
  EXPECT_FALSE(strip->activeSelf());
  h.frames(600);
  EXPECT_EQ(store_->tries, 1 + 4);
  EXPECT_LT(engine::framePumpsDue(), 0);
}
