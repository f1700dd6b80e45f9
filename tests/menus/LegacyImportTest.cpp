#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "menus/KilledChild.h"
#include "menus/LegacyImport.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "platform/TestDir.h"
#include "scores/Cipher.h"
#include "scores/ScoreStore.h"

namespace fs = std::filesystem;

namespace {

const char* const kGame = "Prior Game";
const char* const kOpponent = "Prior Opponent";

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int countLines(const std::string& path) {
  const std::string text = readAll(path);
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A legacy score file of two encrypted lines: the opponent's wins, then the owner's.
std::string legacyFile(const std::string& opponentWins, const std::string& ownerWins) {
  return Utilities::Encrypt(opponentWins) + "\n" + Utilities::Encrypt(ownerWins) + "\n";
}

// The totals one import of (opponent, owner) wins leaves, read back from the store.
void expectTotals(std::int32_t opponentWins, std::int32_t ownerWins) {
  EXPECT_EQ(Utilities::GetScore(kGame), ownerWins);
  EXPECT_EQ(Utilities::GetLoss(kGame), opponentWins);
  EXPECT_EQ(Utilities::GetScore(kOpponent), opponentWins);
  EXPECT_EQ(Utilities::GetLoss(kOpponent), ownerWins);
  EXPECT_EQ(Utilities::GetOfflineMatchScore(kGame, kOpponent), ownerWins);
  EXPECT_EQ(Utilities::GetOfflineMatchLoss(kGame, kOpponent), opponentWins);
  EXPECT_EQ(Utilities::GetOfflineMatchScore(kOpponent, kGame), opponentWins);
  EXPECT_EQ(Utilities::GetOfflineMatchLoss(kOpponent, kGame), ownerWins);
}

class LegacyImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::setDataDir(dir_.path()));
    platform::setPrefs(platform::PreferenceStore::inMemory());
  }
  void TearDown() override { platform::setPrefs(nullptr); }

  void writeLegacy(const std::string& text) { std::ofstream(dir_.file("config.dat")) << text; }
  bool imported() const { return platform::prefs().hasKey(kLegacyImportDoneKey); }
  std::string marker() const { return readAll(dir_.file("qelvo.dat")); }
  int logLines() const { return countLines(dir_.file("log.txt")); }

  TestDir dir_;
};

// A store whose flushes can be made to fail, as a full or locked disk would.
class FailingStore : public platform::PreferenceStore {
 public:
  bool failing = true;
  bool flush() override {
    if (failing) return false;
    pending_.clear();
    return true;
  }
};

}  // namespace

TEST_F(LegacyImport, ReplaysTheCountsOnceAndMarksTheImport) {
  struct Case {
    const char* what;
    bool hasFile;
    std::string opponentWins, ownerWins;
    std::int32_t expectedOpponent, expectedOwner;
  };
  const Case cases[] = {
      {"no legacy file", false, "", "", 0, 0},
      {"three and two", true, "3", "2", 3, 2},
      {"nothing won", true, "0", "0", 0, 0},
      {"a negative count records nothing of its own", true, "-4", "2", 0, 2},
      {"white space and a sign around a number", true, " +7\r\n", "1 ", 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.hasFile) writeLegacy(legacyFile(c.opponentWins, c.ownerWins));
    RunLegacyImport();
    expectTotals(c.expectedOpponent, c.expectedOwner);
    EXPECT_EQ(Utilities::GetList("HostList").empty(), c.expectedOpponent + c.expectedOwner == 0);
    EXPECT_TRUE(imported());
    EXPECT_EQ(marker(), Utilities::Encrypt("0") + "\n");
    EXPECT_EQ(logLines(), 0);
    EXPECT_TRUE(fs::exists(dir_.file("config.dat")) == c.hasFile);  // left in place

    // The next start skips it, whatever the file says by then.
    writeLegacy(legacyFile("50", "60"));
    RunLegacyImport();
    expectTotals(c.expectedOpponent, c.expectedOwner);
    fs::remove(dir_.file("config.dat"));
    fs::remove(dir_.file("qelvo.dat"));
  }
}

TEST_F(LegacyImport, ReadsEveryKindOfLineEndAndAByteOrderMark) {
  const std::string three = Utilities::Encrypt("3"), two = Utilities::Encrypt("2");
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"CRLF", three + "\r\n" + two + "\r\n"},
      {"CR alone", three + "\r" + two + "\r"},
      {"CR alone, no end on the last line", three + "\r" + two},
      {"a byte-order mark and LF", bom + three + "\n" + two + "\n"},
      {"a byte-order mark and CRLF", bom + three + "\r\n" + two + "\r\n"},
      {"a byte-order mark and CR alone", bom + three + "\r" + two + "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    writeLegacy(c.text);
    RunLegacyImport();
    expectTotals(3, 2);
    EXPECT_EQ(logLines(), 0);
    fs::remove(dir_.file("config.dat"));
    fs::remove(dir_.file("qelvo.dat"));
    fs::remove(dir_.file("log.txt"));
  }
}

TEST_F(LegacyImport, EitherMarkAloneSkipsTheImport) {
  // The marker file of an earlier version: the legacy file is not read.
  writeLegacy(legacyFile("3", "2"));
  std::ofstream(dir_.file("qelvo.dat")) << Utilities::Encrypt("0") << "\n";
  RunLegacyImport();
  expectTotals(0, 0);

  // The store's mark without the file (killed right after the results were stored):
  // nothing is counted again, and the marker file is written.
  fs::remove(dir_.file("qelvo.dat"));
  platform::prefs().setInt(kLegacyImportDoneKey, 1);
  RunLegacyImport();
  expectTotals(0, 0);
  EXPECT_EQ(marker(), Utilities::Encrypt("0") + "\n");
}

TEST_F(LegacyImport, AFileThatCannotBeReadRecordsNothingLogsOnceAndIsNotTriedAgain) {
  const std::string good = Utilities::Encrypt("3");
  struct Case {
    const char* what;
    std::string text;  // null text with isDirectory
    bool isDirectory;
  };
  const Case cases[] = {
      {"empty file", "", false},
      {"one line only", good + "\n", false},
      {"first line not Base64", "not*base64!\n" + good + "\n", false},
      {"second line not whole blocks", good + "\n" + good.substr(0, 8) + "\n", false},
      {"a line that is not a number", legacyFile("three", "2"), false},
      {"a number with more after it", legacyFile("3", "2x"), false},
      {"a count beyond 32 bits", legacyFile("3", "99999999999"), false},
      {"more games than were ever played", legacyFile("2147483647", "2"), false},
      {"a directory in its place", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.isDirectory)
      fs::create_directory(dir_.file("config.dat"));
    else
      writeLegacy(c.text);
    RunLegacyImport();
    expectTotals(0, 0);
    EXPECT_TRUE(Utilities::GetList("HostList").empty());
    EXPECT_TRUE(imported());
    EXPECT_FALSE(marker().empty());
    EXPECT_EQ(logLines(), 1);
    RunLegacyImport();
    EXPECT_EQ(logLines(), 1);  // not tried again
    fs::remove_all(dir_.file("config.dat"));
    fs::remove(dir_.file("qelvo.dat"));
    fs::remove(dir_.file("log.txt"));
  }
}

TEST_F(LegacyImport, NoMarkerFileWhileTheResultsAreNotStored) {
  auto owned = std::make_unique<FailingStore>();
  FailingStore* store = owned.get();
  platform::setPrefs(std::move(owned));
  writeLegacy(legacyFile("3", "2"));
  RunLegacyImport();
  // A run killed now imports again at its next start: nothing says it was done.
  EXPECT_FALSE(fs::exists(dir_.file("qelvo.dat")));
  EXPECT_EQ(logLines(), 1);
  // The held writes go with the next flush that works, and the mark with them.
  store->failing = false;
  ASSERT_TRUE(store->flush());
  RunLegacyImport();
  expectTotals(3, 2);
  EXPECT_TRUE(fs::exists(dir_.file("qelvo.dat")));
}

// A large import killed at random moments, then run again at the next start: the
// totals are the file's exactly once, never twice or in part.
TEST(LegacyImportKill, KilledAnywhereThenRunAgainCountsEveryGameExactlyOnce) {
  constexpr std::int32_t kOpponentWins = 15000, kOwnerWins = 25000;
  std::mt19937 random(20261223);

  // One start of the program in a child process: the import. -1: ran to the end.
  auto start = [](const std::string& dataDir, long killAfterUs, long* ranUs) {
    return RunInKilledChild(
        dataDir, [] { RunLegacyImport(); }, killAfterUs, ranUs);
  };

  auto prepare = [&](const TestDir& dir) {
    std::ofstream(dir.file("config.dat"))
        << legacyFile(std::to_string(kOpponentWins), std::to_string(kOwnerWins));
  };

  long fullUs = 0;
  {
    TestDir dir;
    prepare(dir);
    ASSERT_TRUE(start(dir.path(), -1, &fullUs));
  }

  int killedMidway = 0;
  for (int round = 0; round < 10; ++round) {
    TestDir dir;
    prepare(dir);
    const long killAfterUs = std::uniform_int_distribution<long>(0, fullUs + fullUs / 5)(random);
    SCOPED_TRACE("killed " + std::to_string(killAfterUs) + " us into an import of " +
                 std::to_string(fullUs) + " us");
    const bool finished = start(dir.path(), killAfterUs, nullptr);
    if (!finished) ++killedMidway;

    // The next start, in this process.
    ASSERT_TRUE(platform::setDataDir(dir.path()));
    platform::setPrefs(platform::PreferenceStore::open(dir.file("prefs.db")));
    RunLegacyImport();
    expectTotals(kOpponentWins, kOwnerWins);
    EXPECT_TRUE(fs::exists(dir.file("qelvo.dat")));
    platform::setPrefs(nullptr);
  }
  EXPECT_GT(killedMidway, 0);
}
