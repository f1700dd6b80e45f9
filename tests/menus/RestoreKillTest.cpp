// A restore of a large backup into the real store, killed at random moments: the
// store afterwards holds the whole backup or nothing of it, never a part.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "menus/KilledChild.h"
#include "menus/Launcher.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "platform/TestDir.h"

namespace {

constexpr int kPlayers = 1500;

std::string Payload() {
  std::string p;
  for (int i = 0; i < kPlayers; ++i) {
    const std::string n = "Player" + std::to_string(i);
    p += "Score-" + n + "%" + std::to_string(i) + "&Loss-" + n + "%" + std::to_string(i + 1) +
         "&LastWin-" + n + "%202612251200&";
  }
  return p + "HostList%Restored&";
}

// Store before the restore: one list the backup replaces, no player of the backup.
void Prepare(const std::string& dir) {
  ASSERT_TRUE(platform::setDataDir(dir));
  auto store = platform::PreferenceStore::open(dir + "/prefs.db");
  ASSERT_NE(store, nullptr);
  store->setString("HostList", "Before");
  ASSERT_TRUE(store->flush());
}

// Runs the restore in a child process, killed `killAfterUs` after it begins (-1: not
// killed); true when it ran to its end.
bool RestoreInChild(const std::string& dir, long killAfterUs, long* ranUs) {
  Launcher launcher;
  launcher.cloudRestoreString = Payload();
  return RunInKilledChild(
      dir, [&launcher] { launcher.RestoreScores(); }, killAfterUs, ranUs);
}

enum class Held { Nothing, All, Part };

Held WhatTheStoreHolds(const std::string& dir) {
  auto store = platform::PreferenceStore::open(dir + "/prefs.db");
  if (store == nullptr) return Held::Part;
  int restored = 0;
  for (int i = 0; i < kPlayers; ++i) {
    const std::string n = "Player" + std::to_string(i);
    if (store->hasKey("Score-" + n) && store->getInt("Score-" + n) == i &&
        store->getInt("Loss-" + n) == i + 1 && store->getString("LastWin-" + n) == "202612251200")
      ++restored;
  }
  const std::string list = store->getString("HostList");
  if (restored == 0 && list == "Before" && store->all().size() == 1) return Held::Nothing;
  if (restored == kPlayers && list == "Restored") return Held::All;
  return Held::Part;
}

}  // namespace

TEST(RestoreKill, KilledAnywhereLeavesTheWholeBackupOrNothing) {
  long fullUs = 0;
  {
    TestDir dir;
    Prepare(dir.path());
    ASSERT_TRUE(RestoreInChild(dir.path(), -1, &fullUs));
    ASSERT_EQ(WhatTheStoreHolds(dir.path()), Held::All);
  }
  std::mt19937 random(20261225);
  int killedMidway = 0;
  for (int round = 0; round < 12; ++round) {
    TestDir dir;
    Prepare(dir.path());
    const long killAfterUs = std::uniform_int_distribution<long>(0, fullUs)(random);
    SCOPED_TRACE("killed " + std::to_string(killAfterUs) + " us into a restore of " +
                 std::to_string(fullUs) + " us");
    const bool finished = RestoreInChild(dir.path(), killAfterUs, nullptr);
    if (!finished) ++killedMidway;
    const Held held = WhatTheStoreHolds(dir.path());
    EXPECT_NE(held, Held::Part);
    if (finished) {
      EXPECT_EQ(held, Held::All);
    }
  }
  EXPECT_GT(killedMidway, 0);
}
