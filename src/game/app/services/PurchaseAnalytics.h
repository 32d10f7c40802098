#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

namespace Tables {
struct BM;
}

/// Reports the shop's commerce events and how much the player has paid. Nothing is sent before the service is ready.
class PurchaseAnalytics {
public:
    /// What the store says of a completed purchase. Any of it may be missing.
    struct StoreProduct {
        std::optional<double> localizedPrice;
        std::string currencyCode;
        std::string transactionId;
    };

    struct PaidPurchase {
        const Tables::BM* product;
        std::int64_t units;
    };

    static void ViewItem(int bmKey, const std::string& where);
    static void BeginCheckout(int bmKey);
    static void Purchase(const StoreProduct& product, int bmKey);
    /// Sets the user property "payer_tier".
    static void UpdatePayerTier();

    static std::string CategoryOf(const Tables::BM* bm);
    /// What the account has bought with money.
    static std::vector<PaidPurchase> PaidPurchases();
};

}  // namespace vorlane
