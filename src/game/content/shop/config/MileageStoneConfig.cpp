#include "game/content/shop/MileageStoneConfig.h"

#include <utility>

#include "arcade/TuningReader.h"
#include "base/Json.h"
#include "engine/Errors.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/foundation/tables/PriceTables.h"

namespace vorlane {
namespace {

constexpr int kMaxPrice = 1'000'000'000;
constexpr int kMaxQty = 100'000;
constexpr int kMaxLimit = 1000;

}  // namespace

void MileageStoneConfig::Apply(const Json& immortalNode) {
    bool enabled = false;
    int price = DEFAULT_PRICE;
    int qty = DEFAULT_QTY;
    int limit = 0;
    if (const Json& entry = immortalNode["mileageStone"]; entry.IsObject()) {
        TuningReader read(entry);
        enabled = read.Bool("enabled");
        price = read.Int("price", price, 1, kMaxPrice);
        qty = read.Int("qty", qty, 1, kMaxQty);
        limit = read.Int("limit", limit, 1, kMaxLimit);
        // A value that does not read leaves the stone unsold, at the table's limit.
        if (!read.AllValid()) {
            enabled = false;
            limit = 0;
        }
    }

    bool changed = std::exchange(Enabled, enabled) != enabled;
    changed |= std::exchange(Price, price) != price;
    changed |= std::exchange(Qty, qty) != qty;
    changed |= std::exchange(Limit, limit) != limit;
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
            if (_tableLimit < 0) _tableLimit = row->BM_PurchaseCount;
            row->BM_PurchaseCount = Limit >= 1 ? Limit : _tableLimit;
        }
        if (Tables::Reward* reward = Tables::Reward::Get(REWARD_KEY); reward && !reward->ItemQty.empty()) {
            reward->ItemQty.front() = Qty;
        }
    });
}

}  // namespace vorlane
