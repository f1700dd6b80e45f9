// Advertising services as the game calls them: a banner service and a video
// service. On the desktop they fill nothing; tests install doubles.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Banner {
 public:
  virtual ~Banner() = default;
  virtual void loadAd() = 0;  // loads a request with no options
};

class BannerAdService {
 public:
  enum class Position { Bottom };
  virtual ~BannerAdService() = default;
  virtual void initialize(const std::string& appId) = 0;
  // A banner of the standard size anchored at `position`.
  virtual std::unique_ptr<Banner> createBanner(const std::string& adUnitId, Position position) = 0;
};

enum class ShowResult { Finished, Skipped, Failed };

class PlacementContent {
 public:
  virtual ~PlacementContent() = default;
  virtual bool showable() const = 0;  // an advertisement that can be shown
  virtual void show(std::function<void(ShowResult)> onFinish) = 0;
};

class VideoAdService {
 public:
  virtual ~VideoAdService() = default;
  virtual bool isSupported() const = 0;
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool isReady(const std::string& placement) const = 0;
  virtual PlacementContent* placementContent(const std::string& placement) = 0;  // nullptr: none
};

// The process-wide services; the desktop ones by default.
BannerAdService& bannerAds();
VideoAdService& videoAds();
void setBannerAds(std::unique_ptr<BannerAdService> s);  // nullptr restores the desktop one
void setVideoAds(std::unique_ptr<VideoAdService> s);

// The process's one banner at the bottom of the screen: it belongs to the process,
// not to a scene, so it stays shown across scenes. A request creates and loads a new
// banner that replaces the one shown, so banners never stack; a request that yields
// none keeps the old one. Returns the banner shown (nullptr when there is none).
Banner* requestBottomBanner();

// Build settings of the advertising services.
struct AdSettings {
  static const char* bannerAppId();
  static const char* bannerAdUnitId();
  static const char* videoGameId();  // 7 digits
};

}  // namespace platform
