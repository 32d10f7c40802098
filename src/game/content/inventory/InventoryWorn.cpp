// The one test of whether something is worn.

#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/inventory/InventoryRules.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/Debug.h"

namespace vorlane {
namespace {

void ReportMissingRow(int key) {
    Debug::LogError("{0} is Not exist in Item Table", key);
}

// Compares item keys, not entries, so any companion wearing a copy of the same item counts. With
// isWithoutJoin set, companions that have joined are passed over, and the search stops at the
// first match.
template <class Companion>
bool AnyWears(const RecordList<Companion>& companions, const UIInventory::ItemPtr& item, bool isWithoutJoin) {
    if (!item) return false;
    return std::ranges::any_of(companions, [&](const std::shared_ptr<Companion>& companion) {
        if (isWithoutJoin && companion->isJoined) return false;
        return InventoryRules::FindSlot(companion->EquipList, {0, InventoryRules::kCompanionSlots}, item->ItemKey)
            .has_value();
    });
}

}  // namespace

bool UIInventory::isEquiped(const ItemPtr& item) {
    // Key 0 stands for no item here, so it returns before the table lookup and logs no missing
    // row.
    if (!item || item->ItemKey == 0) return false;
    const Tables::Item* row = ItemTbOf(item);
    if (!row) {
        ReportMissingRow(item->ItemKey);
        return false;
    }
    // ItemType counts from 1 and EquipList from 0, so an item of type 3 is looked for at index 2.
    const ItemPtr worn = ValueAt(AccountManager::Instance()->EquipList, row->ItemType - 1);
    return worn && worn->ItemKey == item->ItemKey;
}

// Wings and mounts are tested first because each has its own equipped key; only what remains is
// looked up in the costume table. The costume must not be null.
bool UIInventory::isEquipedCostume(const std::shared_ptr<InvenCostume>& costume) {
    const int key = costume->key;
    if (WingCostume::IsWing(key)) return key == WingCostume::Equipped();
    if (MountCostume::IsMount(key)) return key == MountCostume::Equipped();
    if (!Tables::CostumeItem::Get(key)) {
        ReportMissingRow(key);
        return false;
    }
    // The lower bound keeps key 0 from matching an equippedCostume of 0.
    return key >= 1 && key == AccountManager::Instance()->equippedCostume;
}

bool UIInventory::isMercenaryEquiped(const ItemPtr& item, bool isWithoutJoin) {
    return AnyWears(AccountManager::Instance()->MercenaryList, item, isWithoutJoin);
}

bool UIInventory::isPetEquiped(const ItemPtr& item, bool isWithoutJoin) {
    return AnyWears(AccountManager::Instance()->PetList, item, isWithoutJoin);
}

// Passing false makes joined companions count too, so an item on any of them is reported as worn.
bool UIInventory::IsWornByAnyone(const ItemPtr& item) {
    return isEquiped(item) || isMercenaryEquiped(item, false) || isPetEquiped(item, false);
}

}  // namespace vorlane
