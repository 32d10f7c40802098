/*
 * Applies remote settings for one shop product, the mileage stone, by keeping them in static
 * fields and writing them into the price and reward tables. Code that reads those tables then sees
 * the new values, and shop listeners are told through ShopBlockConfig when a setting differs.
 */
#include "game/content/shop/MileageStoneConfig.h"

#include <utility>

#include "base/Json.h"
#include "engine/Errors.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/foundation/tables/PriceTables.h"

namespace vorlane {
void MileageStoneConfig::Apply(const ImmortalTuning::MileageStone& read) {
    const bool enabled = read.enabled;
    const int price = read.price;
    const int qty = read.qty;
    const int limit = read.limit;
    bool changed = std::exchange(Enabled, enabled) != enabled;
    // |= evaluates its right side even when changed is already true; a short-circuiting || would
    // leave later fields unstored.
    changed |= std::exchange(Price, price) != price;
    changed |= std::exchange(Qty, qty) != qty;
    changed |= std::exchange(Limit, limit) != limit;
    // Runs before the notification so that listeners read rows already patched.
    PatchTables();
    if (changed) ShopBlockConfig::NotifyChanged();
}

bool MileageStoneConfig::IsHidden(int bmKey) {
    return bmKey == BM_KEY && !Enabled;
}

void MileageStoneConfig::PatchTables() {
    Errors::Guard("MileageStone", [] {
        if (Tables::BM* row = Tables::BM::Get(BM_KEY)) {
            row->BM_Price = Price;
            // Saves the row's own limit before the first overwrite. With 5 in the table, Limit 3
            // writes 3, and a later Limit 0 brings back 5.
            if (_tableLimit < 0) _tableLimit = row->BM_PurchaseCount;
            row->BM_PurchaseCount = Limit >= 1 ? Limit : _tableLimit;
        }
        if (Tables::Reward* reward = Tables::Reward::Get(REWARD_KEY); reward && !reward->ItemQty.empty()) {
            reward->ItemQty.front() = Qty;
        }
    });
}

}  // namespace vorlane
