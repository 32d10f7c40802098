#pragma once

#include <span>

namespace vorlane {

/// The offers that run for a limited time.
class TimedOffers {
public:
    static bool DeliverByMail(int bmKey);
    /// An offer's product whose time is up.
    static bool IsEndedOffer(int bmKey);
    static void OnPurchased(int bmKey);

    struct Offer {
        int bmKey = 0;
    };

    /// The remove-ads offer is not among them.
    static std::span<const Offer> All();
    static void OnAdWatched();
};

}  // namespace vorlane
