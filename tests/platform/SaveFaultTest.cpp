// The store on a real filesystem that fills up or turns read-only while the store is
// open: the failed flush keeps every write, says why, and the next flush after the
// fault has gone commits them all.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/PreferenceStore.h"
#include "platform/ScratchMount.h"

using platform::PreferenceStore;
using Problem = PreferenceStore::SaveProblem;

namespace {

struct Fault {
  const char* name;
  std::function<bool(ScratchMount&)> begin;
  std::function<void(ScratchMount&)> end;
  Problem problem;
};

}  // namespace

TEST(SaveFault, FailedFlushKeepsTheWritesSaysWhyAndCommitsThemOnceTheFaultHasGone) {
  const Fault faults[] = {
      {"disk full", [](ScratchMount& m) { return m.fill(); }, [](ScratchMount& m) { m.release(); },
       Problem::DiskFull},
      {"read-only", [](ScratchMount& m) { return m.makeReadOnly(); },
       [](ScratchMount& m) { m.makeWritable(); }, Problem::ReadOnly},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    ScratchMount mount(256 * 1024);
    if (!mount.ok()) GTEST_SKIP() << "no private filesystem can be mounted here: " << mount.why();
    const std::string path = mount.path() + "/prefs.db";
    auto store = PreferenceStore::open(path);
    ASSERT_TRUE(store);
    store->setInt("Score-Ann", 1);
    ASSERT_TRUE(store->flush());

    ASSERT_TRUE(fault.begin(mount));
    store->setInt("Score-Ann", 2);
    store->setString("midgame_flag", "N");
    store->deleteKey("gone");
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->saveProblem(), fault.problem);
    EXPECT_TRUE(store->hasUnsavedWrites());
    EXPECT_EQ(store->unsavedKeys(),
              (std::vector<std::string>{"Score-Ann", "gone", "midgame_flag"}));
    EXPECT_EQ(store->getInt("Score-Ann"), 2);  // the game goes on with what it wrote
    // Still failing: still held, and a later write joins them.
    store->setInt("hba", 3);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->saveProblem(), fault.problem);
    EXPECT_TRUE(store->isUnsaved("Score-Ann"));

    fault.end(mount);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->saveProblem(), Problem::None);
    EXPECT_FALSE(store->hasUnsavedWrites());
    store.reset();
    auto reopened = PreferenceStore::open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt("Score-Ann"), 2);
    EXPECT_EQ(reopened->getString("midgame_flag"), "N");
    EXPECT_EQ(reopened->getInt("hba"), 3);
  }
}
