#pragma once

#include <string>

namespace vorlane {

/// The step between the shop's checks and the grant: a product with a store id is bought from the platform store,
/// any other goes straight back to the shop for paying and granting.
class StorePurchase {
public:
    static constexpr const char* PROCESSING_TEXT_KEY = "UI_IAP_Processing";

    /// With the back key already off. The back key comes on again whenever nothing will be granted.
    static void Request(int bmKey, int units);
    /// The price as the store shows it; empty while the store has none.
    static std::string PriceText(const std::string& storeProductId);
    /// Gives the store a price for every product with a store id, from the table's base price.
    static void EnsureCatalogue();
};

}  // namespace vorlane
