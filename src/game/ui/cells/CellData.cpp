// What item cells hold, beside the cells that they fill.

#include "game/foundation/records/CellData.h"

#include "game/foundation/tables/ItemTables.h"
#include "game/ui/cells/ItemSlot.h"

namespace vorlane {

void InvenCellData::Clear() {
    // The index outlives the reset, so it is read before the assignment wipes it.
    const int index = Index();
    *this = {};
    SetIndex(index);
}

void WorldStageRewardCellData::Set(int itemKey, int itemCount) {
    constexpr int kFirstMaterialKey = 1000;
    constexpr int kFirstEquipmentKey = 10000;
    constexpr int kFirstUseItemKey = 600000;

    count = itemCount;
    // Key 600001 is looked up among the use items and 1500 among the materials; 20000 falls
    // between the ranges and sets the count alone.
    if (itemKey >= kFirstUseItemKey) {
        useItem = Tables::UseItem::Get(itemKey);
    } else if (itemKey >= kFirstMaterialKey && itemKey < kFirstEquipmentKey) {
        material = Tables::Material::Get(itemKey);
    }
}

// The pointers to the other kinds go null, so that the monster does not share the cell with an
// earlier reward; count stays as it was.
void WorldStageRewardCellData::Set(const Tables::Monster* row) {
    monster = row;
    jewel = nullptr;
    material = nullptr;
    item = nullptr;
    useItem = nullptr;
}

void PassTicketCellData::InitData(ItemSlot& itemslot) const {
    itemslot.SetGoodsInfo(Tables::Goods::Get(ToInt(GOODS_TYPE::DIA)), 1);
}

}  // namespace vorlane
