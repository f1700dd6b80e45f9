// The banner advertisement at the bottom of the table.
#include "platform/Ads.h"
#include "table/PassPlay.h"

void PassPlay::RequestBanner() {
  bannerView = platform::bannerAds().createBanner(platform::AdSettings::bannerAdUnitId(),
                                                  platform::BannerAdService::Position::Bottom);
  if (bannerView != nullptr) bannerView->loadAd();
}
