// The banner advertisement at the bottom of the table: the process's one banner,
// which stays on screen when the table is left.
#include "platform/Ads.h"
#include "table/PassPlay.h"

void PassPlay::RequestBanner() { bannerView = platform::requestBottomBanner(); }
