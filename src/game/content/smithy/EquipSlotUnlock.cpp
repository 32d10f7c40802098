#include "game/content/smithy/EquipSlotUnlock.h"

#include <array>
#include <limits>

#include "game/foundation/tables/Define.h"

namespace vorlane {

namespace {

/// The row number of each kind's first slot. Rows 1 and 2 belong to an item's ability lines.
constexpr std::array<int, 4> BASE = {3, 6, 9, 12};
/// From here on the rows list the later slots, the four kinds in turn.
constexpr int EXTRA_BASE = 15;

}  // namespace

std::string EquipSlotUnlock::KeyName(Kind kind, int slot) {
    const int kindIndex = static_cast<int>(kind);
    const int number = slot < LEGACY_SLOTS
                           ? BASE.at(kindIndex) + slot
                           : EXTRA_BASE + (slot - LEGACY_SLOTS) * static_cast<int>(BASE.size()) + kindIndex;
    return "Item_Component_Release_Need_Level_" + std::to_string(number);
}

const Tables::Define* EquipSlotUnlock::Def(Kind kind, int slot) {
    return Tables::Define::Get(KeyName(kind, slot));
}

int EquipSlotUnlock::NeedLevel(Kind kind, int slot) {
    return Tables::Define::Int(KeyName(kind, slot), std::numeric_limits<int>::max());
}

}  // namespace vorlane
