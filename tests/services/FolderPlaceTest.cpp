#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/DataDir.h"
#include "platform/TestDir.h"
#include "services/BackupPlace.h"
#include "services/Drive.h"

using services::BackupPlace;
using services::Failure;
using services::LoginReply;
using services::Record;
using services::RecordReply;

namespace {

using drive::slurp;

class FolderPlaceTest : public ::testing::Test {
 protected:
  TestDir dir;
  std::string folder = dir.file("sync/tenslots");
  std::string document = folder + "/abc123.json";

  std::unique_ptr<BackupPlace> place(const std::string& where) {
    services::PlaceSettings s;
    s.folder = where;
    return services::makeBackupPlace(s);
  }
  services::Result<LoginReply> login(BackupPlace& p, const std::string& id = "abc123") {
    return drive::result<LoginReply>([&](auto done) { p.loginWithAndroidDeviceId(id, done); });
  }
  services::Result<RecordReply> get(BackupPlace& p) {
    return drive::result<RecordReply>([&](auto done) { p.getUserData(done); });
  }
  services::Result<bool> update(BackupPlace& p, const Record& set) {
    return drive::result<bool>([&](auto done) { p.updateUserData(set, done); });
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename());
    return out;
  }
};

TEST_F(FolderPlaceTest, KeepsTheRecordAsAPrivateDocumentPerPlayer) {
  auto p = place(folder);
  auto l = login(*p);
  ASSERT_TRUE(l.ok()) << l.failure.report;
  EXPECT_EQ(l.value->playerId, "abc123");
  EXPECT_TRUE(l.value->sessionTicket.empty());
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(get(*p).value, RecordReply(Record{}));  // no backup yet
  ASSERT_TRUE(update(*p, {{"a", "1"}, {"b", "2"}}).ok());
  ASSERT_TRUE(update(*p, {{"b", "3"}}).ok());
  EXPECT_EQ(get(*p).value, RecordReply(Record{{"a", "1"}, {"b", "3"}}));
  // A second place on the same folder reads what the first wrote.
  auto again = place(folder);
  ASSERT_TRUE(login(*again).ok());
  EXPECT_EQ(get(*again).value, RecordReply(Record{{"a", "1"}, {"b", "3"}}));
  ASSERT_EQ(::stat(document.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(names(), std::vector<std::string>{"abc123.json"});
}

TEST_F(FolderPlaceTest, AFailedWriteLeavesTheOldDocument) {
  auto p = place(folder);
  ASSERT_TRUE(login(*p).ok());
  ASSERT_TRUE(update(*p, {{"QVX - Game Stats", std::string(200, 'o')}}).ok());
  const std::string before = slurp(document);
  // Files may not grow past 100 bytes: the new document cannot be written whole.
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 100;
  ::setrlimit(RLIMIT_FSIZE, &small);
  auto r = update(*p, {{"QVX - Game Stats", std::string(300, 'n')}});
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.failure.kind, Failure::Kind::Unreachable);
  EXPECT_EQ(r.failure.message, "The backup folder cannot be written");
  EXPECT_EQ(slurp(document), before);
  EXPECT_EQ(names(), std::vector<std::string>{"abc123.json"});
}

TEST_F(FolderPlaceTest, AFolderThatCannotBeMadeFailsTheLogin) {
  std::ofstream(dir.file("file")) << "x";
  for (const std::string& where : {dir.file("file"), dir.file("file/backup")}) {
    SCOPED_TRACE(where);
    auto p = place(where);
    auto l = login(*p);
    ASSERT_FALSE(l.ok());
    EXPECT_EQ(l.failure.kind, Failure::Kind::Unreachable);
    EXPECT_EQ(get(*p).failure.kind, Failure::Kind::Refused);  // not logged in
  }
  // An id that would name a path elsewhere never reaches the disk.
  auto p = place(folder);
  for (const char* id : {"../x", "", ".hidden", "a/b"}) EXPECT_FALSE(login(*p, id).ok()) << id;
}

TEST_F(FolderPlaceTest, ADamagedDocumentIsReportedAndNeverOverwritten) {
  auto p = place(folder);
  ASSERT_TRUE(login(*p).ok());
  for (const char* text : {"{\"a\": 1}", "{oops", ""}) {
    SCOPED_TRACE(text);
    std::ofstream(document) << text;
    auto g = get(*p);
    ASSERT_FALSE(g.ok());
    EXPECT_EQ(g.failure.kind, Failure::Kind::BadReply);
    EXPECT_EQ(g.failure.message, "The backup file is damaged");
    EXPECT_FALSE(update(*p, {{"k", "v"}}).ok());
    EXPECT_EQ(slurp(document), text);
  }
  // A symbolic link in the document's place is not followed.
  std::ofstream(dir.file("elsewhere.json")) << "{\"secret\": \"x\"}";
  std::filesystem::remove(document);
  std::filesystem::create_symlink(dir.file("elsewhere.json"), document);
  EXPECT_FALSE(get(*p).ok());
}

TEST_F(FolderPlaceTest, CallbacksComeOnALaterPumpAndNotAfterThePlaceIsGone) {
  auto p = place(folder);
  bool called = false;
  p->loginWithCustomId("abc123", [&](services::Result<LoginReply>) { called = true; });
  EXPECT_FALSE(called);
  services::pumpNow();
  EXPECT_TRUE(called);
  called = false;
  p->getUserData([&](services::Result<RecordReply>) { called = true; });
  p.reset();
  services::pumpNow();
  EXPECT_FALSE(called);
}

TEST_F(FolderPlaceTest, TheDefaultFolderIsInTheDataDirectoryAndShownWithATilde) {
  EnvVar home{"HOME", dir.path().c_str()};
  EXPECT_EQ(place(folder)->where(), "~/sync/tenslots");
  EXPECT_EQ(place("~/sync/tenslots")->where(), "~/sync/tenslots");
  auto p = place("");
  ASSERT_TRUE(login(*p).ok());
  EXPECT_TRUE(std::filesystem::is_directory(platform::dataPath("backup")));
}

}  // namespace
