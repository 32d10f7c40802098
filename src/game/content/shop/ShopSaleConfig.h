#pragma once

#include "base/RunState.h"

namespace vorlane {

/// The remotely set sale windows of shop products.
class ShopSaleConfig {
public:
    /// Whether the product is on a sale that will end.
    static bool HasOpenEnd(int bmKey);

    static constinit inline bool Loaded = false;
    static inline const bool kKept = RunState::Keep(Loaded);
    static bool IsHidden(int bmKey);
};

}  // namespace vorlane
