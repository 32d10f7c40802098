#pragma once

namespace vorlane {

/// The products that the operators have taken off sale.
class ShopBlockConfig {
public:
    /// Tells the shop's screens that what is on sale has changed.
    static void NotifyChanged();

    static constinit inline bool Loaded = false;
    static bool IsBlocked(int bmKey);
};

}  // namespace vorlane
