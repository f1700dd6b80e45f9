// The banner advertisement at the bottom of the table. The banner belongs to the
// process, not to the table scene, so it stays on screen when the table is left; a
// later request replaces it, so at most one banner is ever shown.
#include "platform/Ads.h"
#include "table/PassPlay.h"

namespace {
std::unique_ptr<platform::Banner>& ProcessBanner() {
  static std::unique_ptr<platform::Banner> banner;
  return banner;
}
}  // namespace

void PassPlay::RequestBanner() {
  std::unique_ptr<platform::Banner> banner = platform::bannerAds().createBanner(
      platform::AdSettings::bannerAdUnitId(), platform::BannerAdService::Position::Bottom);
  if (banner != nullptr) banner->loadAd();
  // A request that yields no banner leaves the one already shown.
  if (banner != nullptr) ProcessBanner() = std::move(banner);
  bannerView = ProcessBanner().get();
}
