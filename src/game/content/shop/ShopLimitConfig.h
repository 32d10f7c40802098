#pragma once

namespace vorlane {

/// Remote overrides of purchase limits.
class ShopLimitConfig {
public:
    /// `tableLimit` while limits are enforced, else the largest int.
    static int ClampLimit(int tableLimit);
};

}  // namespace vorlane
