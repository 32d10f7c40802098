#pragma once

#include "arcade/EventTuning.h"
#include "base/RunState.h"

namespace vorlane {

class Json;

/// Remote overrides of purchase limits, written into the product rows.
class ShopLimitConfig {
public:
    static constexpr const char* PATH = "config/shopLimit";
    static constexpr int MAX_LIMIT = ShopLimitTuning::kMostLimit;

    static void EnsureSubscribed();
    static void Apply(const Json& node);

    /// `tableLimit` once the overrides are applied, else the largest int, so that no saved count is cut against a
    /// limit that an override may still raise.
    static int ClampLimit(int tableLimit);
    /// False, writing nothing, when the row is missing or already has the limit.
    static bool SetLimit(int bmKey, int limit);
    /// Lowers saved purchase counts above their product's limit.
    static void ClampBoughtCounts();

    static constinit inline bool Loaded = false;
    static inline const bool kKept = RunState::Keep(Loaded);
};

}  // namespace vorlane
