// Neutral bodies of classes that are declared but not built yet.

#include "game/stats/balance/EquipSlotMods.h"

namespace vorlane {

EquipSlotMods::ItemPtr EquipSlotMods::ResolveClick(const ItemPtr& stack) {
    return stack;
}

void EquipSlotMods::ConsumePendingOpen(Ref<UIInventory> inv) {}

}  // namespace vorlane
