#pragma once

#include "arcade/EventTuning.h"
#include "arcade/GearTuning.h"
#include "base/RunState.h"

namespace vorlane {

class Json;

/// The operators' settings of the mileage-stone product.
class MileageStoneConfig {
public:
    static constexpr int BM_KEY = ShopLimitTuning::kMileageStoneProduct;
    static constexpr const char* REWARD_KEY = "BMReward_800832";
    static constexpr int DEFAULT_PRICE = ImmortalTuning::MileageStone::DEFAULT_PRICE;
    static constexpr int DEFAULT_QTY = ImmortalTuning::MileageStone::DEFAULT_QTY;

    /// Takes the "mileageStone" entry of the immortal content's node, as read.
    static void Apply(const ImmortalTuning::MileageStone& read);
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
