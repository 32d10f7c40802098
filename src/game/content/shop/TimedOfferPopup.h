#pragma once

#include "game/content/shop/TimedOffers.h"

namespace vorlane {

/// The popup of one timed offer.
class TimedOfferPopup {
public:
    /// Hands the offer to the popup and opens it; whether it is then open.
    static bool Show(const TimedOffers::Offer& offer);
};

/// The list of running growth packs.
class UIGrowthPackList {
public:
    /// Opens or refreshes the list while a growth pack runs; whether it is open.
    static bool Show();
};

}  // namespace vorlane
