#pragma once

namespace vorlane {

/// The remotely set sale windows of shop products.
class ShopSaleConfig {
public:
    /// Whether the product is on a sale that will end.
    static bool HasOpenEnd(int bmKey);

    static constinit inline bool Loaded = false;
    static bool IsHidden(int bmKey);
};

}  // namespace vorlane
