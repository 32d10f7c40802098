#pragma once

#include <memory>
#include <vector>

#include "engine/Ref.h"

namespace vorlane {

class UIInventory;
class ItemSlot;
class ObjectControl;
struct InvenItem;

/// Lets each companion slot that holds the same stack carry enchants, gems, runes and jewels of its own.
///
/// The stack serves the first slot that has no invested copy. Every other slot counts as a bare copy until the smithy
/// gives it a `SlotModEntry`. Entries are never removed: one whose slot holds something else lies dormant.
/// A `list` must be a companion's own `EquipList`, not a copy: its address finds the companion.
class EquipSlotMods {
public:
    using ItemPtr = std::shared_ptr<InvenItem>;

    /// Among a key's slots, stands for the stack itself.
    static constexpr int STACK = -1;
    // The inventory's equipment tabs.
    static constexpr int kMercenaryTab = 1;
    static constexpr int kPetTab = 2;

    static constinit inline bool Enabled = true;

    static void OnSwitch(bool on);

    // ---- What counts for a slot (EquipSlotMods.cpp) ----

    /// The list of the companion in the party that an equipment tab shows, or null.
    static std::vector<int>* ActiveList(int topTab);
    static ItemPtr ItemForCalc(const std::vector<int>& list, int slot, const ItemPtr& stack);
    /// One item that carries the enchant lines of every slot that holds the stack's key.
    static ItemPtr EnchantCopyForRebuild(const std::vector<int>& list, const ItemPtr& stack, float dupK);

    static bool HasInvestment(const ItemPtr& it);
    /// The slot has an invested copy of what it holds.
    static bool IsCustomized(const std::vector<int>& list, int slot);
    /// The slot holds something, and the stack does not serve it.
    static bool IsOwnSlot(const std::vector<int>& list, int slot);
    /// The slot repeats a stack at the duplicate coefficient, which happens only while this feature is off.
    static bool IsDupStackSlot(const std::vector<int>& list, int i);
    static int DormantInvestedCount(int key);
    static bool IsSlotItem(const ItemPtr& item);
    /// When the item is a slot's copy, saves the companions and rebuilds the buffs, and answers true.
    static bool OnRenewal(const ItemPtr& item);

    /// The slots that hold the key or a dormant copy of it, ascending; STACK first when the stack serves none.
    static std::vector<int> SlotsOf(const std::vector<int>& list, int key);
    /// The position in `slots` that the stack serves.
    static int StackPos(const std::vector<int>& list, const std::vector<int>& slots, int key);
    /// The item that the smithy works on for a slot. Makes the slot's entry when it needs one.
    static ItemPtr TargetFor(const std::vector<int>& list, int slot, const ItemPtr& stack);
    /// The slot whose copy this very item is, or STACK.
    static int SlotOfCopy(const ItemPtr& item);

    // ---- Badges (EquipBadges.cpp) ----

    static void ShowCharInfoBadge(Ref<ItemSlot> slot, const std::vector<int>& list, int i, Ref<ObjectControl> unit,
                                  bool hasItem);

    /// The item that a smithy page works on when the player taps that stack.
    static ItemPtr ResolveClick(const ItemPtr& stack);
    /// Moves the opening bag to the slot for which the smithy was asked, if any.
    static void ConsumePendingOpen(Ref<UIInventory> inv);
};

}  // namespace vorlane
