#pragma once

#include <memory>
#include <vector>

#include "base/RunState.h"
#include "engine/Ref.h"
#include "game/foundation/records/ItemEnums.h"

namespace vorlane {

class ItemSlot;
class ObjectControl;
class UIInventory;
class UIItemPopup;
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
    static inline const bool kKept = RunState::Keep(Enabled);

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

    // ---- Choosing the smithy's target (content/smithy/EquipSlotTargets.cpp) ----

    /// The item to work on when a smithy page opens: that of the slot chosen last.
    static ItemPtr ResolveInit(int topTab, const ItemPtr& stack);
    /// The same for a tap in the bag. Tapping the same stack again moves on to its next slot.
    static ItemPtr ResolveClick(const ItemPtr& stack);
    static void ShowTargetBadge(Ref<ItemSlot> slot, const ItemPtr& target);

    /// Call these two, in this order, when an equipment cell of the character panel is tapped.
    static void NoteCharInfoTap(const std::vector<Ref<ItemSlot>>& merSlots, const std::vector<Ref<ItemSlot>>& petSlots);
    static ItemPtr ResolveCharPopup(const ItemPtr& stack);
    /// Offers a link that opens the smithy on the tapped slot, if its item is worn twice.
    static void ApplyPopupLink(Ref<UIItemPopup> pop, ITEM_POPUP_TYPE type, const ItemPtr& item);
    static void HidePopupLink(Ref<UIItemPopup> pop);
    /// Turns the bag and the jewel page to the slot whose link was tapped just now.
    static void ConsumePendingOpen(Ref<UIInventory> inv);

    // ---- Badges (EquipBadges.cpp) ----

    static void ShowCharInfoBadge(Ref<ItemSlot> slot, const std::vector<int>& list, int i, Ref<ObjectControl> unit,
                                  bool hasItem);

private:
    static void ForgetChoices();
};

}  // namespace vorlane
