#pragma once

#include "arcade/EventTuning.h"
#include "base/RunState.h"

namespace vorlane {

class Json;

/// The operators' settings of the mileage-stone product.
class MileageStoneConfig {
public:
    static constexpr int BM_KEY = ShopLimitTuning::kMileageStoneProduct;
    static constexpr const char* REWARD_KEY = "BMReward_800832";
    static constexpr int DEFAULT_PRICE = 1000;
    static constexpr int DEFAULT_QTY = 1;

    /// Reads the "mileageStone" entry of the immortal content's node.
    static void Apply(const Json& immortalNode);
    /// Whether the product is the stone and is not sold now.
    static bool IsHidden(int bmKey);
    /// Writes the price, the limit and the quantity into the product's rows.
    static void PatchTables();

    static constinit inline bool Enabled = false;
    static constinit inline int Price = DEFAULT_PRICE;
    static constinit inline int Qty = DEFAULT_QTY;
    /// Below 1: the table's own limit.
    static constinit inline int Limit = 0;

private:
    static constinit inline int _tableLimit = -1;
    static inline const bool kKept = RunState::Keep(Enabled, Price, Qty, Limit, _tableLimit);
};

}  // namespace vorlane
