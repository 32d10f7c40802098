/*
 * Opens the parts of an item that its enhance count has earned, changing the item in place. One
 * pass walks numbered components whose needed levels come from the define table, and a second asks
 * EquipSlotUnlock about the later slots. Both end in OpenSlot, which picks the list for the kind.
 */
#include "base/Format.h"
#include "game/content/smithy/EquipSlotUnlock.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/ItemTables.h"

namespace vorlane {

namespace {

/// Components 1 and 2 are the item's second and third abilities; then three of each kind of slot.
constexpr int kComponents = 14;
constexpr int kFirstSlotComponent = 3;
constexpr int kLegacySlots = EquipSlotUnlock::LEGACY_SLOTS;
/// Slots from here on open by their own rows.
constexpr int kLastExtraSlot = 7;

void OpenLine(std::vector<OptionData>& lines, int index) {
    // Only a line still marked locked is reset, so a repeated check keeps an option already there.
    // An index past the end is ignored.
    if (index < std::ssize(lines) && lines.at(index).OptionKey == kLockedSlot) lines.at(index) = OptionData{};
}

void OpenSlot(InvenItem& item, EquipSlotUnlock::Kind kind, int index) {
    switch (kind) {
        case EquipSlotUnlock::Kind::Option: return OpenLine(item.OptionList, index);
        case EquipSlotUnlock::Kind::Socket:
            if (index < std::ssize(item.SocketList) && item.SocketList.at(index) == kLockedSlot) {
                item.SocketList.at(index) = kEmptySlot;
            }
            return;
        case EquipSlotUnlock::Kind::Rune: return OpenLine(item.RuneOptionList, index);
        case EquipSlotUnlock::Kind::Gem: return OpenLine(item.GemOptionList, index);
    }
}

}  // namespace

void UIEnhancement::CheckItemComponent(const std::shared_ptr<InvenItem>& item) {
    if (!item) return;
    const Tables::Item* row = Tables::Item::Get(item->ItemKey);
    for (int n = kComponents; n >= 1; --n) {
        const Tables::Define* level = Tables::Define::Get(Format("Item_Component_Release_Need_Level_{0}", n));
        // A component with no define row stays shut; a need equal to the enhance count opens it.
        if (!level || level->value > static_cast<float>(item->EnhanceCount)) continue;
        if (n < kFirstSlotComponent) {
            if (row && n < std::ssize(item->AbilityList) && n < std::ssize(row->Ability)) {
                // Index 0, the first ability, is never touched here.
                item->AbilityList.at(n) = row->Ability.at(n);
            }
            continue;
        }
        const int slot = n - kFirstSlotComponent;
        // The quotient picks the kind by its enum value and the remainder the slot: component 8
        // gives 5, so kind 1, index 2.
        OpenSlot(*item, static_cast<EquipSlotUnlock::Kind>(slot / kLegacySlots), slot % kLegacySlots);
    }
    for (const auto kind : {EquipSlotUnlock::Kind::Option, EquipSlotUnlock::Kind::Socket, EquipSlotUnlock::Kind::Rune,
                            EquipSlotUnlock::Kind::Gem}) {
        for (int index = kLegacySlots; index <= kLastExtraSlot; ++index) {
            if (EquipSlotUnlock::IsOpen(kind, index, item->EnhanceCount)) OpenSlot(*item, kind, index);
        }
    }
}

}  // namespace vorlane
