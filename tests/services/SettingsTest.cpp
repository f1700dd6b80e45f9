#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Engine.h"
#include "engine/FramePump.h"
#include "platform/DataDir.h"
#include "platform/PreferenceStore.h"
#include "platform/TestDir.h"
#include "services/BackupPlace.h"
#include "services/DeviceId.h"
#include "services/Drive.h"
#include "services/Secrets.h"

using services::BackupPlace;
using services::PlaceSettings;

namespace {

using drive::slurp;

PlaceSettings webDav(const std::string& url) {
  PlaceSettings s;
  s.kind = BackupPlace::Kind::WebDav;
  s.webDavUrl = url;
  s.webDavUser = "ann";
  return s;
}
PlaceSettings hosted(const std::string& title, const std::string& url = "") {
  PlaceSettings s;
  s.kind = BackupPlace::Kind::Hosted;
  s.titleId = title;
  s.hostedUrl = url;
  return s;
}
PlaceSettings folder(const std::string& f) {
  PlaceSettings s;
  s.folder = f;
  return s;
}

TEST(PlaceSettings, AreCheckedBeforeUse) {
  const std::string loopbackOnly = "Plain http is accepted only to a loopback address";
  struct Case {
    PlaceSettings settings;
    std::string why;
  } cases[] = {
      {folder(""), ""},
      {folder("/srv/sync"), ""},
      {folder("~/Sync"), ""},
      {folder("Sync"), "The backup folder must be a full path"},
      {webDav("https://cloud.example.org/remote.php/dav/files/ann/tenslots"), ""},
      {webDav("http://127.0.0.1:8080/dav"), ""},
      {webDav("http://127.8.9.10/dav"), ""},
      {webDav("http://localhost/dav"), ""},
      {webDav("http://[::1]:81/dav"), ""},
      {webDav("http://cloud.example.org/dav"), loopbackOnly},
      {webDav("http://127.0.0.1.example.org/dav"), loopbackOnly},
      {webDav("http://[::2]/dav"), loopbackOnly},
      {webDav("http://10.0.0.1/dav"), loopbackOnly},
      {webDav("http://128.0.0.1/dav"), loopbackOnly},
      {webDav("ftp://cloud.example.org/"), "The server's address must begin with https://"},
      {webDav("cloud.example.org"), "The server's address must begin with https://"},
      {webDav(""), "The server's address is missing"},
      {webDav("https://ann:secret@cloud.example.org/"),
       "The user name goes in its own field, not in the address"},
      {hosted("A1B2C"), ""},
      {hosted(""), "The back-end's title id is not set"},
      {hosted("a.evil.org/x"), "The title id holds only letters and digits"},
      {hosted("A1B2C", "http://127.0.0.1:9000"), ""},
      {hosted("A1B2C", "http://api.example.org"), loopbackOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.webDavUrl + c.settings.folder + c.settings.titleId + " " +
                 c.settings.hostedUrl);
    EXPECT_EQ(services::checkPlaceSettings(c.settings), c.why);
  }
}

TEST(PlaceSettings, RoundTripThroughTheStoreWithoutThePassword) {
  auto store = platform::PreferenceStore::inMemory();
  EXPECT_EQ(services::loadPlaceSettings(*store).kind, BackupPlace::Kind::Folder);
  PlaceSettings s = webDav("https://cloud.example.org/dav");
  s.folder = "/srv/sync";
  s.titleId = "A1B2C";
  ASSERT_TRUE(services::storePassword(s.webDavUrl, s.webDavUser, "hunter2-pw"));
  services::storePlaceSettings(*store, s);
  const auto all = store->all();
  EXPECT_EQ(std::get<std::string>(all.at("BackupPlace")), "WebDAV");
  EXPECT_EQ(std::get<std::string>(all.at("BackupWebDavUrl")), "https://cloud.example.org/dav");
  EXPECT_EQ(std::get<std::string>(all.at("BackupWebDavUser")), "ann");
  EXPECT_EQ(std::get<std::string>(all.at("BackupFolder")), "/srv/sync");
  EXPECT_EQ(std::get<std::string>(all.at("BackupHostedTitleId")), "A1B2C");
  EXPECT_EQ(all.count("BackupHostedUrl"), 0u);
  for (const auto& [k, v] : all)
    if (auto* text = std::get_if<std::string>(&v)) {
      EXPECT_EQ(text->find("hunter2"), std::string::npos);
    }
  PlaceSettings back = services::loadPlaceSettings(*store);
  EXPECT_EQ(back.kind, BackupPlace::Kind::WebDav);
  EXPECT_EQ(back.webDavUrl, s.webDavUrl);
  EXPECT_EQ(back.folder, s.folder);
  s.kind = BackupPlace::Kind::Hosted;
  services::storePlaceSettings(*store, s);
  EXPECT_EQ(services::loadPlaceSettings(*store).kind, BackupPlace::Kind::Hosted);
}

TEST(PlaceSettings, UnusableSettingsGiveAPlaceThatSaysWhy) {
  auto p = services::makeBackupPlace(webDav("http://cloud.example.org/dav"));
  EXPECT_EQ(p->kind(), BackupPlace::Kind::WebDav);
  EXPECT_EQ(p->where(), "cloud.example.org");
  auto r = drive::result<services::LoginReply>(
      [&](auto done) { p->loginWithAndroidDeviceId("abc", done); });
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.failure.kind, services::Failure::Kind::NotConfigured);
  EXPECT_EQ(r.failure.message, "Plain http is accepted only to a loopback address");
  EXPECT_EQ(services::makeBackupPlace(hosted("A1B2C"))->where(), "A1B2C");
}

TEST(PlaceSettings, TheProcessWidePlaceComesFromTheStoreUntilOneIsSet) {
  platform::setPrefs(platform::PreferenceStore::inMemory());
  services::storePlaceSettings(platform::prefs(), hosted("F00D1"));
  services::setBackupPlace(nullptr);
  EXPECT_EQ(services::backupPlace().kind(), BackupPlace::Kind::Hosted);
  services::setBackupPlace(services::makeBackupPlace(folder("/srv/x")));
  EXPECT_EQ(services::backupPlace().where(), "/srv/x");
  services::setBackupPlace(nullptr);
  EXPECT_EQ(services::backupPlace().where(), "F00D1");
  services::setBackupPlace(nullptr);
}

TEST(DeviceId, IsASaltedHashOfTheTrimmedMachineId) {
  TestDir dir;
  auto idOf = [&](const std::string& content) {
    std::ofstream(dir.file("machine-id")) << content;
    services::setMachineIdPathForTests(dir.file("machine-id"));
    return std::pair{services::androidId(), services::deviceUniqueId()};
  };
  const auto [android, unique] = idOf("0123456789abcdef0123456789abcdef\n");
  services::setMachineIdPathForTests("");
  EXPECT_EQ(android.size(), 64u);
  EXPECT_EQ(android.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(android, unique);
  EXPECT_EQ(android.find("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(idOf("  0123456789abcdef0123456789abcdef \n\n").first, android);
  EXPECT_NE(idOf("0123456789abcdef0123456789abcde0").first, android);
  // A machine without an id: one of the game's own, kept in the data directory.
  const std::string dataDir = platform::dataDir();
  ASSERT_TRUE(platform::setDataDir(dir.path()));
  services::setMachineIdPathForTests(dir.file("none"));
  const std::string own = services::androidId();
  EXPECT_EQ(own.size(), 64u);
  EXPECT_EQ(services::androidId(), own);
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("device-id").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(idOf(" \n").first, own);
  services::setMachineIdPathForTests("");
  platform::setDataDir(dataDir);
}

// No session bus in these tests: the private file of the data directory.
TEST(Secrets, WithoutAKeyringGoToAPrivateFileNeverThroughALink) {
  const std::string file = platform::dataPath("webdav-passwords.json");
  EXPECT_EQ(services::passwordStoreName(), "a private file");
  drive::CapturedLog log;
  ASSERT_TRUE(services::storePassword("https://a.example/dav", "ann", "first-Pw"));
  ASSERT_TRUE(services::storePassword("https://b.example/dav", "bob", "second-Pw"));
  EXPECT_EQ(services::lookupPassword("https://a.example/dav", "ann"), "first-Pw");
  EXPECT_EQ(services::lookupPassword("https://a.example/dav", "bob"), std::nullopt);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(services::storePassword("https://a.example/dav", "ann", ""));
  EXPECT_EQ(services::lookupPassword("https://a.example/dav", "ann"), std::nullopt);
  EXPECT_EQ(services::lookupPassword("https://b.example/dav", "bob"), "second-Pw");
  EXPECT_EQ(log.text().find("-Pw"), std::string::npos);

  // A link put in the file's place is replaced, never written through or read.
  TestDir other;
  std::ofstream(other.file("target")) << "{}";
  std::filesystem::remove(file);
  std::filesystem::create_symlink(other.file("target"), file);
  EXPECT_EQ(services::lookupPassword("https://b.example/dav", "bob"), std::nullopt);
  ASSERT_TRUE(services::storePassword("https://c.example/dav", "cy", "third-Pw"));
  EXPECT_EQ(slurp(other.file("target")), "{}");
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_EQ(services::lookupPassword("https://c.example/dav", "cy"), "third-Pw");
  std::filesystem::remove(file);
}

// A session bus without a Secret Service on it (as on many desktops without a
// keyring): the password still goes to the private file, without waiting, and the
// store then says so.
TEST(Secrets, ABusWithoutASecretServiceFallsBackToTheFile) {
  TestDir data;
  const std::string cmd = "dbus-run-session -- " + std::string(TENSLOTS_TLS_PROBE) + " --secrets " +
                          data.path() + " 2>" + data.file("stderr");
  FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[256] = {};
  std::string out = std::fgets(buf, sizeof buf, p) ? buf : "";
  EXPECT_EQ(::pclose(p), 0) << slurp(data.file("stderr"));
  EXPECT_EQ(out, "a private file|probe-Pw\n") << slurp(data.file("stderr"));
  EXPECT_NE(slurp(data.file("webdav-passwords.json")).find("probe-Pw"), std::string::npos);
  EXPECT_EQ(slurp(data.file("stderr")).find("probe-Pw"), std::string::npos);
}

// The engine runs the services' pump each frame and sleeps only as long as it allows.
class SleepRecorder : public engine::Backend {
 public:
  bool headless() const override { return false; }
  double now() override { return clock_ += 0.001; }
  void pollEvents(std::vector<engine::InputEvent>&) override {}
  void render(const engine::Scene&) override {}
  void waitForEvents(double seconds) override {
    waits.push_back(seconds);
    engine::Engine::instance().quit();
  }
  void wake() override { ++wakes; }
  bool screenshot(const std::string&, std::string&) override { return false; }
  std::vector<double> waits;
  int wakes = 0;

 private:
  double clock_ = 0;
};

class DuePump : public engine::FramePump {
 public:
  void pump() override { ++runs; }
  double secondsUntilDue() const override { return due; }
  int runs = 0;
  double due = 2.5;
};

TEST(FramePump, RunsEachFrameWakesTheLoopAndBoundsItsSleep) {
  auto backend = std::make_unique<SleepRecorder>();
  SleepRecorder* b = backend.get();
  engine::Engine e(std::move(backend));
  bool ran = false;
  services::post([&] { ran = true; });
  EXPECT_GE(b->wakes, 1);  // the post woke the loop
  DuePump pump;
  engine::addFramePump(pump);
  e.run();
  engine::removeFramePump(pump);
  EXPECT_TRUE(ran);
  EXPECT_GE(pump.runs, 1);
  ASSERT_EQ(b->waits.size(), 1u);
  EXPECT_NEAR(b->waits[0], 2.5, 1e-9);
  const int before = b->wakes;
  engine::wakeFrameLoop();  // from any thread
  std::thread([] { engine::wakeFrameLoop(); }).join();
  EXPECT_EQ(b->wakes, before + 2);
}

}  // namespace
