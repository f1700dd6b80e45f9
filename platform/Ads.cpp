/*
 * Supplies the process's banner and video services, and keeps the one banner at the bottom of the
 * screen. Each service lives in a static slot that is filled with the desktop version when first
 * asked for, unless another was installed before. The desktop versions accept every call but offer
 * no video, and their banners load nothing. requestBottomBanner goes through whichever banner
 * service is installed at that moment.
 */
#include "platform/Ads.h"

#include "platform/Log.h"

// Identifiers of the advertising accounts, set per build (see the top CMakeLists.txt).
#ifndef TENSLOTS_BANNER_APP_ID
#define TENSLOTS_BANNER_APP_ID "tenslots-banner-app"
#endif
#ifndef TENSLOTS_BANNER_UNIT_ID
#define TENSLOTS_BANNER_UNIT_ID "tenslots-banner-bottom"
#endif
#ifndef TENSLOTS_VIDEO_GAME_ID
#define TENSLOTS_VIDEO_GAME_ID "1234567"
#endif

namespace platform {

namespace {

// The desktop has no advertising network: banners stay empty and no video is offered.
class DesktopBanner : public Banner {
 public:
  // The flag is shared by all desktop banners, so repeated requests, each with a new banner, log
  // this line once per process.
  void loadAd() override {
    static bool told = false;
    if (!told) {
      told = true;
      logLine("ads: this build shows no banner advertisement");
    }
  }
};

class DesktopBannerAdService : public BannerAdService {
 public:
  void initialize(const std::string& appId) override { appId_ = appId; }
  std::unique_ptr<Banner> createBanner(const std::string&, Position) override {
    return std::make_unique<DesktopBanner>();
  }
  const std::string& appId() const { return appId_; }

 private:
  std::string appId_;
};

class DesktopVideoAdService : public VideoAdService {
 public:
  bool isSupported() const override { return false; }
  void initialize(const std::string& gameId, bool testMode) override {
    gameId_ = gameId;
    testMode_ = testMode;
  }
  bool isReady(const std::string&) const override { return false; }
  PlacementContent* placementContent(const std::string&) override { return nullptr; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

 private:
  std::string gameId_;
  bool testMode_ = false;
};

// A function-local static is built on first use, so the slot is ready even for a caller that runs
// during static initialization.
std::unique_ptr<BannerAdService>& bannerSlot() {
  static std::unique_ptr<BannerAdService> s;
  return s;
}

std::unique_ptr<VideoAdService>& videoSlot() {
  static std::unique_ptr<VideoAdService> s;
  return s;
}

}  // namespace

// The reference is good only until setBannerAds replaces the service, so fetch it anew rather than
// keep it.
BannerAdService& bannerAds() {
  auto& s = bannerSlot();
  if (!s) s = std::make_unique<DesktopBannerAdService>();
  return *s;
}

VideoAdService& videoAds() {
  auto& s = videoSlot();
  if (!s) s = std::make_unique<DesktopVideoAdService>();
  return *s;
}

// Installing destroys the previous service at once. A null pointer just empties the slot, and the
// next bannerAds() call fills it with a new desktop service. A banner already shown is not
// touched.
void setBannerAds(std::unique_ptr<BannerAdService> s) { bannerSlot() = std::move(s); }
void setVideoAds(std::unique_ptr<VideoAdService> s) { videoSlot() = std::move(s); }

const char* AdSettings::bannerAppId() { return TENSLOTS_BANNER_APP_ID; }
const char* AdSettings::bannerAdUnitId() { return TENSLOTS_BANNER_UNIT_ID; }
const char* AdSettings::videoGameId() { return TENSLOTS_VIDEO_GAME_ID; }

// The new banner is loaded before it takes over, and the assignment then destroys the old one, so
// a pointer returned by an earlier call is dangling after a successful request.
Banner* requestBottomBanner() {
  static std::unique_ptr<Banner> shown;
  std::unique_ptr<Banner> banner =
      bannerAds().createBanner(AdSettings::bannerAdUnitId(), BannerAdService::Position::Bottom);
  if (banner != nullptr) {
    banner->loadAd();
    shown = std::move(banner);
  }
  return shown.get();
}

}  // namespace platform
