/*
 * Exercises a key/value store that holds writes in memory until flush() commits them to an SQLite
 * file. Most tests write, drop the store, reopen the same path and compare what is there, since
 * only the reopened store shows what reached the disk. Others kill a writing child process, lock
 * the file from a second SQLite connection, or put something unusable in the file's place. Two
 * outcomes are kept apart throughout: content that cannot be a store is moved to a
 * "prefs.db.damaged-" name and an empty store starts, while a file that cannot be opened gives a
 * null store and an error.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

#include "platform/PreferenceStore.h"
#include "platform/TestDir.h"

namespace fs = std::filesystem;
using platform::PreferenceStore;

namespace {

using Values = std::map<std::string, PreferenceStore::Value>;

// Returns bare file names, so callers join them with dir.file() before reading. The rfind with
// position 0 is a prefix test. Directory order is unspecified, which is harmless as long as
// callers index the result only when it has one entry.
std::vector<std::string> asideFiles(const TestDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string name = e.path().filename();
    if (name.rfind("prefs.db.damaged-", 0) == 0) names.push_back(name);
  }
  return names;
}

// A file that cannot be opened reads as an empty string, so comparing with non-empty expected
// bytes still fails as it should.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The temporary stream is closed at the end of the statement, so the
// bytes are in the file before the caller's next step.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(PreferenceStore, FlushedValuesSurviveReopenAndUnflushedAreLost) {
  TestDir dir;
  const std::string path = dir.file("prefs.db");
  // The key and value with an embedded NUL are given explicit lengths, 7 and 3; built from the
  // bare literals they would end at the NUL as "nul" and "a". The quotes and the SQL text must
  // come back as plain data.
  const Values flushed = {
      {"text", std::string("Hard Computer")},
      {"empty", std::string()},
      {"unicode", std::string("J\xC3\xBCrgen \xE2\x98\x85")},
      {"quote'; DROP TABLE prefs; --", std::string("it's \"quoted\"")},
      {std::string("nul\0key", 7), std::string("a\0b", 3)},
      {"zero", 0},
      {"min", std::numeric_limits<std::int32_t>::min()},
      {"max", std::numeric_limits<std::int32_t>::max()},
      {"Score-A~B", -1},
  };
  {
    auto store = PreferenceStore::open(path);
    for (const auto& [k, v] : flushed) {
      if (const auto* i = std::get_if<std::int32_t>(&v))
        store->setInt(k, *i);
      else
        store->setString(k, std::get<std::string>(v));
    }
    // Committed first and deleted in a later flush, so the deletion has to remove a row from the
    // file, not just cancel a held write.
    store->setString("deleted", "x");
    ASSERT_TRUE(store->flush());
    store->deleteKey("deleted");
    store->setInt("zero", 1);  // overwritten, then the overwrite is lost
    store->deleteKey("zero");
    ASSERT_TRUE(store->flush());
    // The key was removed by the previous flush, so this one has to insert it again with the value
    // 0 that the expected map holds.
    store->setInt("zero", 0);
    ASSERT_TRUE(store->flush());

    // One new key, one overwrite and one deletion, all held when the store goes out of scope. The
    // reopened store must show none of them, which also proves that destroying a store does not
    // flush it.
    store->setString("unflushed", "lost");
    store->setInt("max", 5);
    store->deleteKey("text");
    EXPECT_EQ(store->getInt("max"), 5);  // readers see held writes at once
    EXPECT_FALSE(store->hasKey("text"));
  }
  auto reopened = PreferenceStore::open(path);
  EXPECT_EQ(reopened->all(), flushed);
  EXPECT_TRUE(asideFiles(dir).empty());
}

TEST(PreferenceStore, KindMismatchReadsAsDefault) {
  TestDir dir;
  const std::string path = dir.file("prefs.db");
  {
    auto store = PreferenceStore::open(path);
    store->setInt("n", 5);
    store->setString("s", "12");
    // Checked here on writes still held, and again below on values read from the file. The string
    // "12" is not converted to a number: getInt returns the caller's 7.
    EXPECT_EQ(store->getString("n", "def"), "def");
    EXPECT_EQ(store->getInt("s", 7), 7);
    ASSERT_TRUE(store->flush());
  }
  auto store = PreferenceStore::open(path);
  EXPECT_TRUE(store->hasKey("n"));
  EXPECT_EQ(store->getString("n", "def"), "def");
  EXPECT_EQ(store->getInt("s", 7), 7);
  EXPECT_EQ(store->getInt("n", 7), 5);
  EXPECT_EQ(store->getInt("missing", -3), -3);
  EXPECT_EQ(store->getString("missing"), "");
}

TEST(PreferenceStore, InMemoryStoreAndProcessStore) {
  auto mem = PreferenceStore::inMemory();
  mem->setString("a", "b");
  EXPECT_TRUE(mem->flush());
  EXPECT_EQ(mem->getString("a"), "b");

  platform::setPrefs(nullptr);
  platform::prefs().setInt("x", 3);  // nothing installed: still a working store
  EXPECT_EQ(platform::prefs().getInt("x"), 3);
  // The newly installed store has no "x", which shows that the earlier fallback store's contents
  // are not carried over.
  platform::setPrefs(PreferenceStore::inMemory());
  EXPECT_FALSE(platform::prefs().hasKey("x"));
}

// A process killed after a flush, while holding more writes, leaves exactly the flushed state.
TEST(PreferenceStore, KilledProcessKeepsLastFlush) {
  TestDir dir;
  const std::string path = dir.file("prefs.db");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child must not return into the test runner. It leaves through _exit, which skips
  // destructors, or stays until it is killed. It opens its own store after the fork because an
  // SQLite connection must not be carried across one.
  if (pid == 0) {
    ::close(fds[0]);
    auto store = PreferenceStore::open(path);
    store->setString("name", "first");
    store->setInt("count", 1);
    if (!store->flush()) ::_exit(1);
    // An overwrite, a new key and a deletion are held on top of the flushed state, so each kind of
    // write would show if it leaked to disk.
    store->setString("name", "second");
    store->setInt("held", 9);
    store->deleteKey("count");
    char ready = 'r';
    // Sent after the flush and after the held writes, so the parent's kill cannot come before
    // either.
    if (::write(fds[1], &ready, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(fds[1]);
  char ready = 0;
  // Blocks until the child is ready. If the child exits early, its end of the pipe closes, read
  // returns 0 and the test fails instead of hanging; that works because the parent has closed its
  // own write end.
  ASSERT_EQ(::read(fds[0], &ready, 1), 1);
  ::close(fds[0]);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);

  auto store = PreferenceStore::open(path);
  EXPECT_EQ(store->all(), (Values{{"count", 1}, {"name", std::string("first")}}));
}

// Killed at an arbitrary moment of a run of flushes, the store holds one whole flush:
// every key of the same generation, none older than the last commit begun before the kill.
TEST(PreferenceStore, KilledDuringFlushesLeavesOneWholeCommit) {
  // Each generation rewrites 200 integers and 200 strings of 1000 characters, about 200 KB, so a
  // commit touches many pages and the kill has a chance to land inside it.
  constexpr int kKeys = 200;
  constexpr std::size_t kLen = 1000;
  // The kill lands at different points of the commit: right away, or after a short spin.
  const int delaysUs[] = {0, 20, 100, 300, 700, 1500, 3000, 6000};
  int gen0 = 0;
  for (int delayUs : delaysUs) {
    // Runs through 2, 3, 4, 2, 3 and so on. Starting at 2 means generation 1 is already committed
    // at the kill, so an empty store is never a valid result.
    const std::int32_t target = 2 + gen0++ % 3;
    SCOPED_TRACE("killed " + std::to_string(delayUs) + " us into generation " +
                 std::to_string(target));
    TestDir dir;
    const std::string path = dir.file("prefs.db");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      auto store = PreferenceStore::open(path);
      for (std::int32_t gen = 1;; ++gen) {
        for (int k = 0; k < kKeys; ++k) {
          store->setInt("k" + std::to_string(k), gen);
          store->setString("t" + std::to_string(k), std::string(kLen, 'a' + gen % 26));
        }
        // The number is sent before the flush: receiving gen tells the parent that gen is about to
        // be committed and that the flush of gen - 1 has returned true.
        if (::write(fds[1], &gen, sizeof gen) != sizeof gen) ::_exit(1);
        if (!store->flush()) ::_exit(1);
      }
    }
    ::close(fds[1]);
    // The child announces each generation in turn, so the parent reads them one by one until the
    // target arrives. The child keeps running meanwhile and may get further.
    std::int32_t gen = 0;
    while (gen < target) ASSERT_EQ(::read(fds[0], &gen, sizeof gen), (ssize_t)sizeof gen);
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs);
    // Spins because a sleep could overshoot delays as short as 20 microseconds.
    while (std::chrono::steady_clock::now() < until) {
    }
    ::kill(pid, SIGKILL);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);

    auto store = PreferenceStore::open(path);
    const auto all = store->all();
    ASSERT_EQ(all.size(), 2u * kKeys);
    // One key supplies the generation, and the loop below requires all others to match it. With
    // target 3, generation 2 is the oldest allowed; a newer one is fine, since the child may have
    // committed more before the kill.
    const std::int32_t seen = store->getInt("k0");
    EXPECT_GE(seen, target - 1);
    for (int k = 0; k < kKeys; ++k) {
      ASSERT_EQ(store->getInt("k" + std::to_string(k)), seen) << k;
      ASSERT_EQ(store->getString("t" + std::to_string(k)), std::string(kLen, 'a' + seen % 26));
    }
    // A commit cut short must be recovered in place, not treated as damage.
    EXPECT_TRUE(asideFiles(dir).empty());
  }
}

TEST(PreferenceStore, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
  // A fixed seed gives the same noise, and so the same files, on each run.
  std::mt19937 gen(7);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(gen());
  // An SQLite file starts with these 15 characters and a NUL, 16 bytes in all. The NUL is appended
  // separately because converting the literal to a string drops it.
  std::string header = "SQLite format 3";
  header.push_back('\0');
  auto sql = [](const std::string& path, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"random bytes", [&](const std::string& p) { writeAll(p, noise); }},
      {"text file", [&](const std::string& p) { writeAll(p, "PlayerName=Ann\nScore-Ann=3\n"); }},
      {"database header, garbage pages",
       [&](const std::string& p) { writeAll(p, header + noise); }},
      {"database of another program",
       [&](const std::string& p) { sql(p, "CREATE TABLE notes (body TEXT)"); }},
      {"store with a damaged page",
       [&](const std::string& p) {
         {
           // The inner scope closes the store before its file is edited as raw bytes. A hundred
           // values of 4096 bytes make the file long enough for the edit.
           auto store = PreferenceStore::open(p);
           for (int k = 0; k < 100; ++k) store->setString("k" + std::to_string(k), noise);
           ASSERT_TRUE(store->flush());
         }
         std::string bytes = readAll(p);
         ASSERT_GT(bytes.size(), 3u * 4096);
         // Overwrites bytes 8192 to 12287, the third block of 4096. The length check above
         // guarantees that the block lies inside the file, so the size stays the same and only
         // content is damaged.
         bytes.replace(2 * 4096, 4096, std::string(4096, '\x5a'));
         writeAll(p, bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDir dir;
    const std::string path = dir.file("prefs.db");
    c.make(path);
    // Taken before open(), which moves the file away; the copy set aside must match it byte for
    // byte.
    const std::string original = readAll(path);

    auto store = PreferenceStore::open(path);
    EXPECT_TRUE(store->all().empty());
    const auto aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(dir.file(aside[0])), original);

    store->setString("PlayerName", "Ann");
    ASSERT_TRUE(store->flush());
    store.reset();
    EXPECT_EQ(PreferenceStore::open(path)->getString("PlayerName"), "Ann");

    // Damaged again within the same second: the first copy set aside is kept.
    writeAll(path, "again");
    // The returned store is dropped at once; opening alone must move the file. The second copy
    // needs a name of its own, or it would replace the first, which is compared once more below.
    PreferenceStore::open(path);
    EXPECT_EQ(asideFiles(dir).size(), 2u);
    EXPECT_EQ(readAll(dir.file(aside[0])), original);
  }
}

// A flush that cannot commit (the file is locked by another writer) keeps its writes
// and delivers them at the next flush.
TEST(PreferenceStore, FailedFlushKeepsWritesForTheNextFlush) {
  TestDir dir;
  const std::string path = dir.file("prefs.db");
  auto store = PreferenceStore::open(path);
  store->setString("a", "1");
  ASSERT_TRUE(store->flush());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Keeps the store's connection from committing until the ROLLBACK, so the flush in between has
  // to fail.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->setString("a", "2");
  store->setInt("b", 3);
  EXPECT_FALSE(store->flush());
  // Readers still see the held value after the failed flush.
  EXPECT_EQ(store->getString("a"), "2");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // No value is set again before this call, so whatever it commits was kept from the failed
  // attempt.
  EXPECT_TRUE(store->flush());
  store.reset();
  EXPECT_EQ(PreferenceStore::open(path)->all(), (Values{{"a", std::string("2")}, {"b", 3}}));
}

// A store that cannot be opened is an error, never an empty store in its place: the
// first flush of an empty copy would overwrite the scores and the saved game.
TEST(PreferenceStore, StoreThatCannotBeOpenedIsAnErrorNotAnEmptyStore) {
  TestDir dir;
  const std::string path = dir.file("prefs.db");
  {
    auto store = PreferenceStore::open(path);
    ASSERT_TRUE(store);
    store->setInt("Score-Ann", 7);
    ASSERT_TRUE(store->flush());
  }
  // Reference bytes for the check at the end that the refused link's target was left alone.
  const std::string stored = readAll(path);
  writeAll(dir.file("plain"), "x");
  fs::create_directory(dir.file("real"));
  fs::copy_file(path, dir.file("real/prefs.db"));
  // The link leads to a valid, unlocked store, so being a link is the one reason left to refuse
  // it.
  fs::create_symlink(dir.file("real/prefs.db"), dir.file("linked.db"));

  // Another program holds the store in a transaction (SQLITE_BUSY after the wait).
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // Held through the whole loop below, but it concerns only the first case; the other paths name
  // different files.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  struct Case {
    std::string path;
    const char* reason;
  };
  std::vector<Case> cases = {
      {path, "locked"},
      {dir.file("linked.db"), "symbolic link"},
      {dir.file("missing/prefs.db"), "No such file"},
      {dir.file("plain/prefs.db"), "Not a directory"},
  };
  if (::geteuid() != 0) {  // the superuser reads any file
    fs::copy_file(path, dir.file("unreadable.db"));
    ::chmod(dir.file("unreadable.db").c_str(), 0);
    cases.push_back({dir.file("unreadable.db"), "Permission denied"});
  }
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(PreferenceStore::open(c.path, &error), nullptr) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Nothing was set aside, created or changed, and the store opens once it is free.
  EXPECT_TRUE(asideFiles(dir).empty());
  // open() must not create the missing parent directory on its way to failing.
  EXPECT_FALSE(fs::exists(dir.file("missing")));
  EXPECT_EQ(readAll(dir.file("real/prefs.db")), stored);
  EXPECT_TRUE(fs::is_symlink(dir.file("linked.db")));
  auto store = PreferenceStore::open(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("Score-Ann"), 7);
}

// What lies in the place of the store or its journal and cannot be one is set aside,
// and the store starts there with what it can keep.
TEST(PreferenceStore, NonFileInPlaceOfStoreOrJournalIsSetAside) {
  struct Case {
    const char* what;
    // When true, the loop first commits a value at the path, then puts the obstacle beside the
    // finished store.
    bool storeKept;  // the store's values survive (only the journal was in the way)
    std::function<void(const TestDir&)> make;
  };
  const Case cases[] = {
      {"a directory as the store", false,
       [](const TestDir& d) { fs::create_directories(d.file("prefs.db/inner")); }},
      {"a FIFO as the store", false,
       [](const TestDir& d) { ASSERT_EQ(::mkfifo(d.file("prefs.db").c_str(), 0600), 0); }},
      {"a directory as the journal", true,
       [](const TestDir& d) { fs::create_directory(d.file("prefs.db-journal")); }},
      {"a link as the journal", true,
       [](const TestDir& d) {
         writeAll(d.file("elsewhere"), "not a journal");
         fs::create_symlink(d.file("elsewhere"), d.file("prefs.db-journal"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDir dir;
    const std::string path = dir.file("prefs.db");
    if (c.storeKept) {
      auto store = PreferenceStore::open(path);
      store->setString("PlayerName", "Ann");
      ASSERT_TRUE(store->flush());
    }
    c.make(dir);
    std::string error;
    auto store = PreferenceStore::open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->getString("PlayerName"), c.storeKept ? "Ann" : "");
    // The count uses the "prefs.db.damaged-" prefix, so an obstacle at the journal's path must get
    // such a name too.
    EXPECT_EQ(asideFiles(dir).size(), 1u);
    store->setInt("hba", 1);
    EXPECT_TRUE(store->flush());
    store.reset();
    EXPECT_EQ(PreferenceStore::open(path)->getInt("hba"), 1);
    // Exists in the link case only. The link itself is moved; the file it points to must be
    // neither written nor removed.
    if (fs::exists(dir.file("elsewhere"))) {
      EXPECT_EQ(readAll(dir.file("elsewhere")), "not a journal");
    }
  }
}

// The store and its journal are readable by the owner only, whatever the umask, and a
// store made readable by others earlier is made private.
TEST(PreferenceStore, FilesAreReadableByTheOwnerOnly) {
  // A file that cannot be examined yields 07777, which differs from the expected 0600, so a
  // missing file fails the check. The mask strips the file type bits.
  auto modeOf = [](const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
  };
  // With a umask of 0 nothing is removed from the requested mode, so 0600 has to come from the
  // store itself.
  ScopedUmask anyoneMayRead(0);
  TestDir dir;
  const std::string path = dir.file("prefs.db");
  auto store = PreferenceStore::open(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(modeOf(path), 0600u);

  // A journal, written while a commit is under way, takes the store's permissions.
  store->setString("a", "1");
  ASSERT_TRUE(store->flush());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // The UPDATE needs the row flushed above: changing it makes SQLite write a journal, and the open
  // transaction keeps that journal in place while its mode is read.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE prefs SET text_value = '2'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(modeOf(path + "-journal"), 0600u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store.reset();

  ::chmod(path.c_str(), 0644);
  ASSERT_TRUE(PreferenceStore::open(path));
  EXPECT_EQ(modeOf(path), 0600u);
}
