#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace vorlane {

struct InvenItem;

namespace Tables {
struct Item;
}

/// The bag's rules that need no screen.
class InventoryRules {
public:
    /// The slots of a companion's `EquipList` that are in use.
    static constexpr int kCompanionSlots = 4;

    /// The neighbouring slots of a companion that take one type of item.
    struct SlotRange {
        int first = 0;
        int count = 0;
    };

    /// The top tab under which items of an ITEM_JOB are listed.
    static std::optional<int> WearerTab(int job);
    /// Whether a mercenary's job may wear the item. @param mercenaryKey a `Tables::Party` key.
    static bool SuitsMercenary(const Tables::Item& row, int mercenaryKey);

    /// Weapon, two rings, necklace. Any other ITEM_TYPE counts as a ring.
    static SlotRange MercenarySlots(int itemType);
    /// Two rings, two necklaces. Any other type has no slots.
    static SlotRange PetSlots(int itemType);
    /// The first slot of the range that holds the key; 0 finds an empty one.
    static std::optional<int> FindSlot(const std::vector<int>& list, SlotRange range, int key);
    /// The first key worn in the range, or 0.
    static int FirstWorn(const std::vector<int>& list, SlotRange range);
    /// Replaces one of a full pair: the first with a lower key, else the pair's first.
    static void ReplaceInPair(std::vector<int>& list, SlotRange pair, int key);

    /// Whether the stack has five spare copies, and there is something to make of them.
    static bool IsCombinable(const std::shared_ptr<InvenItem>& stack);
    /// Enters equipment in the knowledge collection.
    static void RecordInCollection(int itemKey);
};

}  // namespace vorlane
