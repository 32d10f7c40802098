/*
 * Fills a grid with item cells from a pool that only grows: clearing hides the cells and sets the
 * count in use to zero, and adding shows them again from the front before it creates more.
 */
#include "game/ui/cells/RewardRow.h"

#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

Piece<RewardRow> RewardRow::Create(Under parent, std::string name, Pair2 position, float cellSize, int columns,
                                   Pivot pivot) {
    constexpr float kGap = 8;
    const Piece<Grid> grid = Theme::Cells(parent, std::move(name), position, Vec2::One * (cellSize + kGap), columns);
    grid->pivot = pivot;

    const Ref<RewardRow> row = grid->node->Add<RewardRow>();
    row->cellSize = cellSize;
    return row;
}

void RewardRow::Clear() {
    for (const Ref<ItemSlot>& cell : cells) SetShown(cell, false);
    used = 0;
}

Ref<ItemSlot> RewardRow::Add(int key, std::int64_t count) {
    if (key == 0) return nullptr;
    // `used` never passes `cells.size()`, so equal means no hidden cell is left. After five
    // rewards and a clear, three new ones take cells 0 to 2 and create none.
    if (used == cells.size()) cells.push_back(ItemSlot::Create(this, "Reward" + std::to_string(used), {}, cellSize));

    const Ref<ItemSlot> cell = cells.at(used++);
    SetShown(cell, true);
    cell->SetReward(key, count);
    node->Get<Grid>()->Reposition();
    return cell;
}

void RewardRow::Set(std::span<const int> keys, std::span<const int> counts) {
    Clear();
    // A key of 0 takes no cell, so positions can shift: keys 5, 0, 7 fill cells 0 and 1.
    for (std::size_t i = 0; i < keys.size(); ++i) Add(keys[i], i < counts.size() ? counts[i] : 1);
}

void RewardRow::Set(const Tables::Reward* reward) {
    reward ? Set(reward->ItemKey, reward->ItemQty) : Clear();
}

}  // namespace vorlane
