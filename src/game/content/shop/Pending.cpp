// Neutral bodies of classes that are declared but not built yet.

#include "base/Numbers.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/BMRewardRemote.h"
#include "game/content/shop/CouponService.h"
#include "game/content/shop/ExchangeShopConfig.h"
#include "game/content/shop/MileageEventConfig.h"
#include "game/content/shop/MileageLogger.h"
#include "game/content/shop/MileageStoneConfig.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/content/shop/PassRounds.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/content/shop/ShopLimitConfig.h"
#include "game/content/shop/ShopSaleConfig.h"
#include "game/content/shop/TimedOffers.h"
#include "game/content/shop/XsollaWebShop.h"

namespace vorlane {

// Leaves the lines as they are, so a purchase goes on with the table quantities times the units.
// Both lists come by reference and must stay equally long, since the direct grant reads a count
// for each key by its index.
void BMRewardRemote::AdjustGrant(int bmKey, std::vector<int>& keys, std::vector<int>& counts, int units) {}

}  // namespace vorlane
