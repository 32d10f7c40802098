#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/Enum.h"

namespace vorlane {

VORLANE_ENUM(StoreOutcome, Succeed, Fail, Cancel);

/// A stand-in for the phone's in-app store. It reaches no store and charges nothing: a purchase ends as it is told to,
/// on the next frame, and a successful one gets a receipt with a transaction id of its own.
///
/// A receipt is a JSON object with the members "transactionId", "productId" and "store", which is "stand-in".
class StandInStore {
public:
    struct Result {
        StoreOutcome outcome = StoreOutcome::Succeed;
        /// Empty unless the purchase succeeded.
        std::string receipt;
        std::string error;
    };
    using Done = std::function<void(const Result& result)>;

    /// The price text shown for a product id; an empty text removes it.
    static void SetPrice(const std::string& productId, const std::string& priceText);
    /// Empty when the store has no price for the id.
    static std::string PriceText(const std::string& productId);
    /// Whether PriceText has a text for the product, asked without copying it.
    static bool HasPrice(const std::string& productId);
    /// Counts the changes of the prices in this run, so that a caller that gave the store its prices can tell
    /// whether they still stand.
    static std::uint64_t PriceChanges();

    /// How every later purchase ends, until told otherwise. A new run starts at Succeed.
    static void SetOutcome(StoreOutcome outcome);
    static StoreOutcome Outcome();

    /// Buys one unit. `done` runs once, on the main thread, never before this returns.
    static void Purchase(const std::string& productId, Done done);
    /// Purchases started and not ended yet.
    static int Pending();
};

}  // namespace vorlane
