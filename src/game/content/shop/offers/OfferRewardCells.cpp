/*
 * Fills a grid with one slot for each item an offer gives and removes them again, with the
 * caller's vector recording which nodes to destroy.
 */
#include "game/content/shop/OfferRewardCells.h"

#include <algorithm>

#include "base/Format.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Grid.h"

namespace vorlane {
namespace {

constexpr float kRewardCell = 88;

}  // namespace

void ShowOfferRewards(const Tables::BM& offer, Grid& grid, std::vector<Ref<Node>>& cells) {
    ClearOfferRewards(cells);
    for (const std::string& rewardKey : offer.BM_Rewards) {
        const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
        if (!reward) continue;
        // Keys and quantities are parallel lists, and the shorter one sets the count: three keys
        // with two quantities give two cells.
        const std::size_t count = std::min(reward->ItemKey.size(), reward->ItemQty.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (reward->ItemKey[i] <= 0) continue;
            // The name is numbered by all cells so far, as i starts again with each reward.
            const Ref<ItemSlot> cell = ItemSlot::Create(grid.node, Concat("Reward", cells.size()), {}, kRewardCell);
            cell->SetSlotInfo(reward->ItemKey[i], reward->ItemQty[i], "");
            cells.push_back(cell->node);
        }
    }
}

void ClearOfferRewards(std::vector<Ref<Node>>& cells) {
    for (const Ref<Node>& cell : cells)
        if (cell) cell->Destroy();
    cells.clear();
}

}  // namespace vorlane
