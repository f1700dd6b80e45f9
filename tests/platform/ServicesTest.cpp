/*
 * Checks where application data is kept and how the advertising services behave on a desktop. The
 * directory tests set environment variables and the umask, then look at the resulting paths and
 * modes. The last test goes through the default services, swaps in a double and takes it out
 * again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/Ads.h"
#include "platform/DataDir.h"
#include "platform/EnvVar.h"
#include "platform/TestDir.h"

TEST(DataDir, DefaultFollowsXdg) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // A relative XDG_DATA_HOME is ignored in favour of HOME, a trailing slash is not doubled, and
  // without a usable value in either variable the result is relative to the current directory.
  for (const auto& c : {Case{"/data/x", "/home/u", "/data/x/tenslots"},
                        Case{"/data/x/", "/home/u", "/data/x/tenslots"},
                        Case{"relative", "/home/u", "/home/u/.local/share/tenslots"},
                        Case{nullptr, "/home/u", "/home/u/.local/share/tenslots"},
                        Case{"", nullptr, "./tenslots-data"}}) {
    EnvVar xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(platform::defaultDataDir(), c.expected);
  }
}

TEST(DataDir, SetDataDirCreatesPrivateDirectories) {
  // Whatever the umask: one that would open the directory to others, or take the
  // owner's own rights.
  for (mode_t mask : {022, 0, 0777}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    TestDir dir;
    const std::string app = dir.file("a/b/tenslots");
    {
      ScopedUmask scoped(mask);
      // The trailing slash must be gone from dataDir(), or dataPath() would yield a double one.
      EXPECT_TRUE(platform::setDataDir(app + "/"));
    }
    EXPECT_EQ(platform::dataDir(), app);
    EXPECT_EQ(platform::dataPath("log.txt"), app + "/log.txt");
    struct stat st {};
    ASSERT_EQ(::stat(app.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Under umask 0777 a plain mkdir would leave mode 0, so the exact 0700 shows that the mode
    // does not depend on the umask.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
  }
  TestDir dir;
  std::string error;
  std::FILE* f = std::fopen(dir.file("plain").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_FALSE(platform::setDataDir(dir.file("plain"), &error));
  EXPECT_NE(error.find("is not a directory"), std::string::npos) << error;
}

namespace {

// Reports itself supported and ready for one placement, the opposite of the desktop service, so
// the test can tell which of the two answers.
class ReadyVideo : public platform::VideoAdService {
 public:
  bool isSupported() const override { return true; }
  void initialize(const std::string&, bool) override {}
  bool isReady(const std::string& p) const override { return p == "rewardedVideo"; }
  platform::PlacementContent* placementContent(const std::string&) override { return nullptr; }
};

}  // namespace

TEST(Ads, DesktopServicesFillNothingAndDoublesReplaceThem) {
  auto& video = platform::videoAds();
  video.initialize(platform::AdSettings::videoGameId(), false);
  EXPECT_FALSE(video.isSupported());
  EXPECT_FALSE(video.isReady("rewardedVideo"));
  EXPECT_EQ(video.placementContent("rewardedVideo"), nullptr);

  auto& banners = platform::bannerAds();
  banners.initialize(platform::AdSettings::bannerAppId());
  auto banner = banners.createBanner(platform::AdSettings::bannerAdUnitId(),
                                     platform::BannerAdService::Position::Bottom);
  ASSERT_NE(banner, nullptr);
  banner->loadAd();
  // Loading the same banner a second time must be harmless.
  banner->loadAd();

  platform::setVideoAds(std::make_unique<ReadyVideo>());
  EXPECT_TRUE(platform::videoAds().isReady("rewardedVideo"));
  // Null brings the desktop service back, so the double does not stay installed for later tests.
  platform::setVideoAds(nullptr);
  EXPECT_FALSE(platform::videoAds().isSupported());

  const std::string id = platform::AdSettings::videoGameId();
  EXPECT_EQ(id.size(), 7u);
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
}
