/*
 * Works out which tab, slots and stacks suit an item, from table rows and the lists it is handed,
 * and keeps no state of its own. An item type is first turned into a slot range, which then goes
 * with a companion's worn keys to the methods that search or replace; in those lists 0 marks an
 * empty slot. The combine check runs from quick tests on the stack to a scan of the item table.
 */
#include "game/content/inventory/InventoryRules.h"

#include "game/actions/NetworkManager.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/stats/balance/EquipDupRule.h"

namespace vorlane {
namespace {

constexpr int kCopiesToCombine = 5;
/// Up to this quality, the top grade can still be rolled again.
constexpr int kHighestRerolledQuality = 5;
constexpr int kEquipmentCollection = 1;

// Looks for the same type and job at exactly one grade more. For a row of grade 4, a sibling of
// grade 6 alone is not enough.
bool HasNextGrade(const Tables::Item& row) {
    return std::ranges::any_of(Tables::Item::data(), [&row](const Tables::Item& other) {
        return other.ItemType == row.ItemType && other.Job == row.Job && other.ItemGrade == row.ItemGrade + 1;
    });
}

}  // namespace

// Callers must allow for the empty result: ListEquipment then matches no tab, and WornRival turns
// it into -1.
std::optional<int> InventoryRules::WearerTab(int job) {
    switch (static_cast<ITEM_JOB>(job)) {
        case ITEM_JOB::CHAR: return UIInventory::kHeroTab;
        case ITEM_JOB::MER_BOW:
        case ITEM_JOB::MER_MAG:
        case ITEM_JOB::MER_HEAL:
        case ITEM_JOB::MER_ALL: return UIInventory::kMercenaryTab;
        case ITEM_JOB::PET: return UIInventory::kPetTab;
        default: return std::nullopt;
    }
}

bool InventoryRules::SuitsMercenary(const Tables::Item& row, int mercenaryKey) {
    const Tables::Party* mercenary = Tables::Party::Get(mercenaryKey);
    // Item jobs are numbered one above party jobs: a mercenary of Job 2 may wear items of Job 3.
    // Items for all mercenaries pass even when the key has no party row.
    return row.Job == ToInt(ITEM_JOB::MER_ALL) || (mercenary && row.Job == mercenary->Job + 1);
}

InventoryRules::SlotRange InventoryRules::MercenarySlots(int itemType) {
    switch (static_cast<ITEM_TYPE>(itemType)) {
        case ITEM_TYPE::WEAPON: return {0, 1};
        case ITEM_TYPE::NECKLACE: return {3, 1};
        default: return {1, 2};
    }
}

InventoryRules::SlotRange InventoryRules::PetSlots(int itemType) {
    switch (static_cast<ITEM_TYPE>(itemType)) {
        case ITEM_TYPE::RING: return {0, 2};
        case ITEM_TYPE::NECKLACE: return {2, 2};
        // A count of 0, so FindSlot and FirstWorn do not look at any slot.
        default: return {};
    }
}

std::optional<int> InventoryRules::FindSlot(const std::vector<int>& list, SlotRange range, int key) {
    // Stops at the end of the list as well as of the range. With two entries and the range {1, 2}
    // only slot 1 is looked at, so a slot the list lacks is not reported as empty.
    for (int slot = range.first; slot < range.first + range.count && slot < std::ssize(list); ++slot) {
        if (list[slot] == key) return slot;
    }
    return std::nullopt;
}

int InventoryRules::FirstWorn(const std::vector<int>& list, SlotRange range) {
    for (int slot = range.first; slot < range.first + range.count; ++slot) {
        if (const int key = ValueAt(list, slot)) return key;
    }
    return 0;
}

void InventoryRules::ReplaceInPair(std::vector<int>& list, SlotRange pair, int key) {
    // The list must already hold both slots, as at() throws otherwise.
    int& first = list.at(pair.first);
    int& second = list.at(pair.first + 1);
    // For key 5, the pair 3 and 9 loses its 3, since the first is lower. With 7 and 9 neither is
    // lower, so the first goes. With 7 and 3 the first is not lower and the second is not higher,
    // so the second goes.
    if (first < key || second > key) {
        first = key;
    } else {
        second = key;
    }
}

bool InventoryRules::IsCombinable(const std::shared_ptr<InvenItem>& stack) {
    const Tables::Item* row = UIInventory::ItemTbOf(stack);
    if (!row || stack->Count < kCopiesToCombine || ItemProtect::IsCombineBlocked(row)) return false;
    // Reserved copies cannot be spent: 7 copies with 3 reserved leave 4, one too few.
    if (stack->Count - EquipDupRule::ReservedCount(stack) < kCopiesToCombine) return false;
    // Above the reroll limit a stack is worth combining only if a next grade exists to turn it
    // into.
    return row->Quality_Grade <= kHighestRerolledQuality || HasNextGrade(*row);
}

void InventoryRules::RecordInCollection(int itemKey) {
    NetworkManager::Instance()->CollectionSlotUpdate(kEquipmentCollection, itemKey);
}

}  // namespace vorlane
