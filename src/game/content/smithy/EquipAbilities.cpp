// The option lines and sockets that an equipment item must carry.

#include <algorithm>
#include <limits>

#include "game/content/smithy/EquipSlotUnlock.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"

namespace vorlane {

namespace {

using SlotKind = EquipSlotUnlock::Kind;

/// The slots before this one never lock again once they are open.
constexpr std::size_t kFirstLateSlot = EquipSlotUnlock::LEGACY_SLOTS;

// Gives the marker to store in a slot that holds nothing: empty if this enhancement level opens
// it, locked if not.
int SlotState(SlotKind kind, std::size_t slot, int enhanceCount) {
    return EquipSlotUnlock::IsOpen(kind, static_cast<int>(slot), enhanceCount) ? kEmptySlot : kLockedSlot;
}

// Adds missing lines up to the count and leaves surplus ones alone. The current size is the index
// of the line being added, so each gets the state of its own slot.
void EnsureOptionDataSlots(std::vector<OptionData>& lines, int count, SlotKind kind, int enhanceCount) {
    while (std::ssize(lines) < count) lines.push_back({.OptionKey = SlotState(kind, lines.size(), enhanceCount)});
}

// Tests late slots again and locks those that the enhancement count no longer opens. Lines with an
// option or with values are left as they are, so nothing the player has put in is lost. Locked
// lines are not opened here.
void RelockLateSlots(std::vector<OptionData>& lines, SlotKind kind, int enhanceCount) {
    for (std::size_t slot = kFirstLateSlot; slot < lines.size(); ++slot) {
        OptionData& line = lines[slot];
        if (line.OptionKey == kEmptySlot && line.OptionDic.empty())
            line.OptionKey = SlotState(kind, slot, enhanceCount);
    }
}

// The same two steps for sockets, which are plain keys: pad to the count, then test the empty late
// ones again. A socket with a jewel in it is not touched.
void FitSockets(std::vector<int>& sockets, int count, int enhanceCount) {
    while (std::ssize(sockets) < count) sockets.push_back(SlotState(SlotKind::Socket, sockets.size(), enhanceCount));
    for (std::size_t slot = kFirstLateSlot; slot < sockets.size(); ++slot) {
        if (sockets[slot] == kEmptySlot) sockets[slot] = SlotState(SlotKind::Socket, slot, enhanceCount);
    }
}

// Turns the locked marker into the empty one in all four lists; filled slots keep their content.
void OpenEverySlot(InvenItem& item) {
    for (std::vector<OptionData>* lines : {&item.OptionList, &item.RuneOptionList, &item.GemOptionList}) {
        for (OptionData& line : *lines) {
            if (line.OptionKey == kLockedSlot) line.OptionKey = kEmptySlot;
        }
    }
    std::ranges::replace(item.SocketList, kLockedSlot, kEmptySlot);
}

}  // namespace

// Brings an item in line with its table row and can be repeated without further change. A null
// item or one without a row is left alone.
void AccountManager::EnsureEquipAbilities(const std::shared_ptr<InvenItem>& item) {
    const Tables::Item* row = item ? Tables::Item::Get(item->ItemKey) : nullptr;
    if (!row) return;
    // Filled in when empty, so abilities already stored on the item are kept.
    if (item->AbilityList.empty()) item->AbilityList = row->Ability;

    const bool isWing = ItemProtect::IsWing(row);
    // Wings do not depend on enhancement: the largest int meets any minimum level, so new slots
    // come out open and late ones are not locked again.
    const int enhanceCount = isWing ? std::numeric_limits<int>::max() : item->EnhanceCount;
    const auto fit = [enhanceCount](std::vector<OptionData>& lines, int count, SlotKind kind) {
        EnsureOptionDataSlots(lines, count, kind, enhanceCount);
        RelockLateSlots(lines, kind, enhanceCount);
    };
    fit(item->OptionList, row->OptionCount, SlotKind::Option);
    fit(item->RuneOptionList, row->RuneCount, SlotKind::Rune);
    fit(item->GemOptionList, row->JamCount, SlotKind::Gem);
    FitSockets(item->SocketList, row->SocketCount, enhanceCount);

    // Needed besides the large count above, because the steps before it do not open slots that
    // were already stored as locked.
    if (isWing) OpenEverySlot(*item);
}

}  // namespace vorlane
