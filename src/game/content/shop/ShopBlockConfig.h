#pragma once

#include "base/RunState.h"

namespace vorlane {

/// The products that the operators have taken off sale.
class ShopBlockConfig {
public:
    /// Tells the shop's screens that what is on sale has changed.
    static void NotifyChanged();

    static constinit inline bool Loaded = false;
    static inline const bool kKept = RunState::Keep(Loaded);
    static bool IsBlocked(int bmKey);
};

}  // namespace vorlane
