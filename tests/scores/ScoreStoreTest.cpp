/*
 * Checks how finished games, the save of a game under way, the name lists and a counter are kept
 * as keys in the preference store, and when those writes are committed. Most tests install an
 * in-memory store through platform::setPrefs, call the recording functions, and compare the whole
 * contents of the store with an expected map, so a stray key fails as surely as a missing one.
 * Time stamps are range-checked and masked first, as they change from run to run. The last test
 * uses a real file to show that recorded data reaches the disk.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <set>

#include "platform/PreferenceStore.h"
#include "platform/TestDir.h"
#include "scores/ScoreStore.h"

using platform::PreferenceStore;
using Values = std::map<std::string, PreferenceStore::Value>;

namespace {

// An in-memory store that counts its flushes and keeps the keys each one committed.
class CountingStore : public PreferenceStore {
 public:
  // Counts a call even when nothing is pending, and then records an empty set. Tests can therefore
  // tell a needless flush from no flush at all.
  bool flush() override {
    ++flushes;
    std::set<std::string> keys;
    for (const auto& [key, value] : pending_) keys.insert(key);
    commits.push_back(std::move(keys));
    pending_.clear();
    return true;
  }
  int flushes = 0;
  std::vector<std::set<std::string>> commits;
};

class ScoreStore : public ::testing::Test {
 protected:
  // setPrefs takes ownership, so store_ is only a borrowed pointer, good until the next setPrefs.
  // Calling this again in the middle of a test gives it a fresh, empty store.
  void SetUp() override {
    auto s = std::make_unique<CountingStore>();
    store_ = s.get();
    platform::setPrefs(std::move(s));
  }
  void TearDown() override { platform::setPrefs(nullptr); }

  // The stored values with every time stamp checked and replaced by "<stamp>".
  Values withStampsMasked() {
    Values all = store_->all();
    for (auto& [key, value] : all) {
      // Searching the whole key rather than its start also catches the online "ILastWin-" keys.
      if (key.find("LastWin-") == std::string::npos) continue;
      const auto& stamp = std::get<std::string>(value);
      // Stamps are digits of fixed width with the year first, so comparing them as text compares
      // them in time: "202512312359" sorts before "202601011200".
      EXPECT_GE(stamp, before_) << key;
      EXPECT_LE(stamp, Utilities::TimeStampNow()) << key;
      // stamp refers to the string inside value, so this must come after both checks.
      value = std::string("<stamp>");
    }
    return all;
  }

  CountingStore* store_ = nullptr;
  // Taken when the fixture is built, before the test body records anything, which makes it a lower
  // bound for each stamp the test writes.
  std::string before_ = Utilities::TimeStampNow();
};

const std::string kStamp = "<stamp>";

}  // namespace

TEST_F(ScoreStore, EmptyStoreReadsDefaults) {
  using namespace Utilities;
  // A braced list needs one common type, so readers that take one name and readers that take two
  // go in separate loops.
  for (auto read : {GetScore, GetLoss, GetIScore, GetILoss}) EXPECT_EQ(read("A"), 0);
  for (auto read :
       {GetOfflineMatchScore, GetOfflineMatchLoss, GetOnlineMatchScore, GetOnlineMatchLoss})
    EXPECT_EQ(read("A", "B"), 0);
  for (auto read : {GetLastWin, GetILastWin, GetCombinedLastWin}) EXPECT_EQ(read("A"), "");
  EXPECT_EQ(GetOfflineMatchLastWin("A", "B"), "");
  EXPECT_EQ(GetOnlineMatchLastWin("A", "B"), "");
  EXPECT_EQ(GetMidGameFlag(), "N");
  EXPECT_EQ(GetMidGameHost(), "");
  EXPECT_EQ(GetMidGameOpponent(), "");
  EXPECT_EQ(GetMidGameHostScore(), 0);
  EXPECT_EQ(GetMidGameOpponentScore(), 0);
  EXPECT_EQ(GetHBA(), 0);
  EXPECT_TRUE(GetList("HostList").empty());
}

TEST_F(ScoreStore, TwoGamesOfTheSamePair) {
  Utilities::OfflineGameResults("A", "B", "A");
  // One game writes a score and a loss for both sides, zeros included, but a last win for the
  // winner only. Match keys name the key's own player first: "Loss-B~A" counts B's losses to A.
  // The match list holds the pair in both directions.
  Values expected = {
      {"Score-A", 1},
      {"Loss-A", 0},
      {"Score-B", 0},
      {"Loss-B", 1},
      {"LastWin-A", kStamp},
      {"Score-A~B", 1},
      {"Loss-A~B", 0},
      {"Score-B~A", 0},
      {"Loss-B~A", 1},
      {"LastWin-A~B", kStamp},
      {"HostList", std::string("A")},
      {"GuestList", std::string("B")},
      {"OfflineMatches", std::string("A~B|B~A")},
  };
  EXPECT_EQ(withStampsMasked(), expected);

  Utilities::OfflineGameResults("A", "B", "B");
  // The second game adds B's win and A's loss to the first totals. A's last win stays, and the
  // lists do not grow, because the names and the pair are already there.
  expected["Score-B"] = 1;
  expected["Loss-A"] = 1;
  expected["Score-B~A"] = 1;
  expected["Loss-A~B"] = 1;
  expected["LastWin-B"] = kStamp;
  expected["LastWin-B~A"] = kStamp;
  EXPECT_EQ(withStampsMasked(), expected);
  EXPECT_EQ(Utilities::GetScore("A"), 1);
  EXPECT_EQ(Utilities::GetOfflineMatchLoss("A", "B"), 1);
}

TEST_F(ScoreStore, WinnerNeitherHostNorGuestBeatsTheHost) {
  Utilities::OfflineGameResults("A", "B", "C");
  // The loser is the guest when the host won, and otherwise the host. With C as winner, A takes
  // the loss and B gets no totals, yet the lists still record A and B as the pair that played.
  const Values expected = {
      {"Score-C", 1},
      {"Score-A", 0},
      {"Loss-A", 1},
      {"Loss-C", 0},
      {"LastWin-C", kStamp},
      {"Score-C~A", 1},
      {"Score-A~C", 0},
      {"Loss-A~C", 1},
      {"Loss-C~A", 0},
      {"LastWin-C~A", kStamp},
      {"HostList", std::string("A")},
      {"GuestList", std::string("B")},
      {"OfflineMatches", std::string("A~B|B~A")},
  };
  EXPECT_EQ(withStampsMasked(), expected);
}

TEST_F(ScoreStore, HostAndGuestOfTheSameName) {
  Utilities::OfflineGameResults("A", "A", "A");
  // Winner and loser share their keys here, so the zeros written for the other side must not
  // overwrite the ones: both totals end at 1. Both directions of the match are "A~A", which is
  // listed once.
  const Values expected = {
      {"Score-A", 1},
      {"Loss-A", 1},
      {"LastWin-A", kStamp},
      {"Score-A~A", 1},
      {"Loss-A~A", 1},
      {"LastWin-A~A", kStamp},
      {"HostList", std::string("A")},
      {"GuestList", std::string("A")},
      {"OfflineMatches", std::string("A~A")},
  };
  EXPECT_EQ(withStampsMasked(), expected);
}

TEST_F(ScoreStore, OnlineGameUsesItsOwnKeys) {
  Utilities::OnlineGameResults("A", "R", "R");
  // The totals and stamps carry an "I" prefix and so stay apart from offline ones. HostList is the
  // same key that offline games use, while the opponent goes into RemoteList.
  const Values expected = {
      {"IScore-R", 1},
      {"IScore-A", 0},
      {"ILoss-A", 1},
      {"ILoss-R", 0},
      {"ILastWin-R", kStamp},
      {"IScore-R~A", 1},
      {"IScore-A~R", 0},
      {"ILoss-A~R", 1},
      {"ILoss-R~A", 0},
      {"ILastWin-R~A", kStamp},
      {"HostList", std::string("A")},
      {"RemoteList", std::string("R")},
      {"OnlineMatches", std::string("A~R|R~A")},
  };
  EXPECT_EQ(withStampsMasked(), expected);
}

TEST_F(ScoreStore, ListsKeepFirstOrderWithoutDuplicates) {
  // An empty stored string is not treated like a missing key: the new name still gets a separator
  // in front, giving "|Ann". Readers must skip empty entries.
  store_->setString("GuestList", "");  // as a restore may leave it
  Utilities::AddToGuestList("Ann");
  EXPECT_EQ(store_->getString("GuestList"), "|Ann");
  EXPECT_EQ(Utilities::GetList("GuestList"), std::vector<std::string>{"Ann"});

  // Duplicates are matched by exact case, so "ann" is kept beside "Ann" and only the second "Bob"
  // is dropped.
  for (const char* name : {"Bob", "Ann", "ann", "Bob", "Hard Computer"})
    Utilities::AddToHostList(name);
  EXPECT_EQ(store_->getString("HostList"), "Bob|Ann|ann|Hard Computer");
  EXPECT_EQ(Utilities::SplitList("||a||b|"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ScoreStore, FlushesExactlyAtTheRecordingOperations) {
  struct Case {
    const char* what;
    std::function<void()> run;
    int flushes;
  };
  // A recorded game touches a dozen or so keys but commits once. The single-total and list
  // functions leave the commit to their caller, hence their 0.
  const Case cases[] = {
      {"OfflineGameResults", [] { Utilities::OfflineGameResults("A", "B", "A"); }, 1},
      {"OnlineGameResults", [] { Utilities::OnlineGameResults("A", "B", "A"); }, 1},
      {"SetMidGame Y", [] { Utilities::SetMidGame("Y", "A", "B", 1, 2); }, 1},
      {"SetMidGame N", [] { Utilities::SetMidGame("N", "", "", 0, 0); }, 1},
      {"UpdateHBA", [] { Utilities::UpdateHBA(2); }, 1},
      {"AddToHBA", [] { Utilities::AddToHBA(); }, 1},
      {"AddToTotal", [] { Utilities::AddToTotal("Score", "A", "B"); }, 0},
      {"AddToMatchTotal", [] { Utilities::AddToMatchTotal("IScore", "A", "B"); }, 0},
      {"lists",
       [] {
         Utilities::AddToHostList("A");
         Utilities::AddToGuestList("A");
         Utilities::AddToRemoteList("A");
         Utilities::AddToOfflineMatches("A~B");
         Utilities::AddToOnlineMatches("A~B");
       },
       0},
  };
  for (const auto& c : cases) {
    store_->flushes = 0;
    c.run();
    EXPECT_EQ(store_->flushes, c.flushes) << c.what;
  }
}

// A won game's result and the end of its save go into one commit, so a kill can
// neither lose the result nor leave the recorded game saved as under way.
TEST_F(ScoreStore, HeldFlushesCommitTogetherAtTheLastRelease) {
  Utilities::SetMidGame("Y", "A", "B", 9, 3);
  // The save above flushed by itself; its commit is dropped so that only those made under the
  // holds are counted.
  store_->commits.clear();
  {
    Utilities::HoldFlushes outer;
    {
      Utilities::HoldFlushes inner;
      // Releasing the inner hold must not commit while the outer one lives, which the empty
      // commits below confirm.
      Utilities::SetMidGame("N", "", "", 0, 0);
    }
    Utilities::OfflineGameResults("A", "B", "A");
    EXPECT_TRUE(store_->commits.empty());
  }
  ASSERT_EQ(store_->commits.size(), 1u);
  EXPECT_EQ(store_->commits[0].count("midgame_flag"), 1u);
  EXPECT_EQ(store_->commits[0].count("Score-A"), 1u);
  EXPECT_EQ(store_->commits[0].count("OfflineMatches"), 1u);
  EXPECT_EQ(Utilities::GetMidGameFlag(), "N");

  {
    Utilities::HoldFlushes idle;  // nothing written: nothing to commit
  }
  // CountingStore would have added an empty set for a flush with nothing pending, so an unchanged
  // size shows that the idle hold never called flush.
  EXPECT_EQ(store_->commits.size(), 1u);
  Utilities::UpdateHBA(1);  // flushes by itself again
  EXPECT_EQ(store_->commits.size(), 2u);
}

TEST_F(ScoreStore, MidGameSaveAndAdvertisingCounter) {
  Utilities::SetMidGame("Y", "Ann", "Hard Computer", 3, 7);
  // Ending a save changes the flag alone. The empty names and zeros passed here are ignored, and
  // the values from the "Y" call stay readable.
  Utilities::SetMidGame("N", "", "", 0, 0);
  EXPECT_EQ(Utilities::GetMidGameFlag(), "N");
  EXPECT_EQ(Utilities::GetMidGameHost(), "Ann");
  EXPECT_EQ(Utilities::GetMidGameOpponent(), "Hard Computer");
  EXPECT_EQ(Utilities::GetMidGameHostScore(), 3);
  EXPECT_EQ(Utilities::GetMidGameOpponentScore(), 7);
  Utilities::SetMidGame("Y", "Bob", "Cy", 1, 0);
  EXPECT_EQ(Utilities::GetMidGameFlag(), "Y");
  EXPECT_EQ(Utilities::GetMidGameHost(), "Bob");
  Utilities::SetMidGame("y", "Dee", "Eve", 5, 5);  // anything but "Y" ends the save
  EXPECT_EQ(Utilities::GetMidGameFlag(), "N");
  EXPECT_EQ(Utilities::GetMidGameHost(), "Bob");

  Utilities::AddToHBA();
  EXPECT_EQ(Utilities::GetHBA(), 1);
  // UpdateHBA replaces the count where AddToHBA adds one: 1 becomes 3, then 4.
  Utilities::UpdateHBA(3);
  Utilities::AddToHBA();
  EXPECT_EQ(Utilities::GetHBA(), 4);
  Utilities::UpdateHBA(0);
  EXPECT_EQ(Utilities::GetHBA(), 0);
}

TEST_F(ScoreStore, CombinedLastWinTakesTheLaterStampOfflineOnATie) {
  struct Case {
    const char* offline;  // nullptr: no key
    const char* online;
    const char* expected;
  };
  for (const auto& c : {Case{"202601011200", "202512312359", "01/01/2026 12:00"},
                        Case{"202512312359", "202601011200", "01/01/2026 12:00"},
                        Case{"202601011200", "202601011200", "01/01/2026 12:00"},
                        Case{nullptr, "202612171807", "12/17/2026 18:07"},
                        Case{"202612171807", nullptr, "12/17/2026 18:07"},
                        Case{"202612171807", "", "12/17/2026 18:07"}, Case{nullptr, nullptr, ""}}) {
    // The name is simply appended to the key prefix, so one function serves a player's total and a
    // match.
    for (const std::string name : {"A", "A~B"}) {
      // Starts each combination with an empty store; otherwise a stamp from the previous case
      // would still be there when this one expects no key.
      SetUp();
      if (c.offline) store_->setString("LastWin-" + name, c.offline);
      if (c.online) store_->setString("ILastWin-" + name, c.online);
      EXPECT_EQ(Utilities::GetCombinedLastWin(name), c.expected)
          << name << " " << (c.offline ? c.offline : "-") << " " << (c.online ? c.online : "-");
    }
  }
}

TEST(TimeStamp, NowAndDisplayForm) {
  auto local = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M", &tm);
    return std::string(buf);
  };
  // The minute may change between the calls, say from 12:00 to 12:01, so the stamp may equal the
  // local time taken on either side.
  const std::string before = local(std::time(nullptr));
  const std::string now = Utilities::TimeStampNow();
  const std::string after = local(std::time(nullptr));
  EXPECT_TRUE(now == before || now == after) << now;

  struct Case {
    const char* stamp;
    const char* shown;
  };
  // Only twelve digits are reformatted. "20261217180x" has the right length but ends in a letter,
  // so it comes back unchanged.
  for (const auto& c :
       {Case{"202612171807", "12/17/2026 18:07"}, Case{"202601010000", "01/01/2026 00:00"},
        // Not a stamp of ours: shown as it is.
        Case{"", ""}, Case{"2026121718", "2026121718"}, Case{"2026121718070", "2026121718070"},
        Case{"2026-12-17 18", "2026-12-17 18"}, Case{"20261217180x", "20261217180x"}})
    EXPECT_EQ(Utilities::DisplayTimeStamp(c.stamp), c.shown) << c.stamp;
}

// The recording operations reach the disk: a second store on the same file sees them.
TEST(ScoreStoreOnDisk, RecordedGameIsFlushed) {
  TestDir dir;
  platform::setPrefs(PreferenceStore::open(dir.file("prefs.db")));
  Utilities::OfflineGameResults("Ann", "Easy Computer", "Ann");
  Utilities::SetMidGame("Y", "Ann", "Easy Computer", 2, 1);
  Utilities::UpdateHBA(2);
  // Opened while the first store is still installed, so what it reads was put in the file by the
  // flushes and not by a store closing.
  auto other = PreferenceStore::open(dir.file("prefs.db"));
  EXPECT_EQ(other->getInt("Score-Ann"), 1);
  EXPECT_EQ(other->getInt("Loss-Easy Computer~Ann"), 1);
  EXPECT_EQ(other->getString("midgame_flag"), "Y");
  EXPECT_EQ(other->getInt("midgame_opponent_score"), 1);
  EXPECT_EQ(other->getInt("hba"), 2);
  // Lets go of the store before dir goes out of scope and removes the directory holding its file.
  platform::setPrefs(nullptr);
}
