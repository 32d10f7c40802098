/*
 * Gives a companion's slot its own sockets and options for an item, apart from those of the
 * inventory stack. The copies live in the companion's SlotMods, matched by slot and key, and are
 * kept when the slot changes to another item. For calculations a slot uses its own invested copy,
 * else the stack if it is the first slot without such a copy, else a copy with no investments.
 * Lists are matched to their companion by address, so callers must pass the companion's own
 * EquipList.
 */
#include "game/stats/balance/EquipSlotMods.h"

#include <algorithm>
#include <map>

#include "base/RunState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/hero/UICharInfo.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/stats/balance/EquipDupRule.h"

namespace vorlane {
namespace {

using ItemPtr = EquipSlotMods::ItemPtr;

/// The first companion, those in the party before the others, for which `test` holds; or null.
template <class Test>
CompanionInfo* FindCompanion(Test test) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return nullptr;
    if (account->Mercenary && test(*account->Mercenary)) return account->Mercenary.get();
    if (account->Pet && test(*account->Pet)) return account->Pet.get();
    for (const auto& mercenary : account->MercenaryList) {
        if (test(*mercenary)) return mercenary.get();
    }
    for (const auto& pet : account->PetList) {
        if (test(*pet)) return pet.get();
    }
    return nullptr;
}

std::vector<SlotModEntry>* ModsOf(const std::vector<int>& list) {
    // Compares addresses, not contents: a copied list has no owner, and its slots then look as if
    // they had no investments.
    CompanionInfo* owner = FindCompanion([&](const CompanionInfo& companion) { return &companion.EquipList == &list; });
    return owner ? &owner->SlotMods : nullptr;
}

int KeyAt(const std::vector<int>& list, int slot) {
    // A slot outside the list reads as empty, which lets callers pass the slot of a saved entry
    // without checking it first.
    return slot >= 0 && slot < std::ssize(list) ? list[slot] : 0;
}

bool IsInvestedCopyOf(const SlotModEntry& entry, int key) {
    return entry.Item && entry.Item->ItemKey == key && EquipSlotMods::HasInvestment(entry.Item);
}

/// The slot's copy of that key, or null.
ItemPtr Find(const std::vector<int>& list, int slot, int key) {
    if (const std::vector<SlotModEntry>* mods = ModsOf(list)) {
        for (const SlotModEntry& entry : *mods) {
            if (entry.Slot == slot && entry.Item && entry.Item->ItemKey == key) return entry.Item;
        }
    }
    return nullptr;
}

bool EntryBacked(const std::vector<int>& list, int slot, int key) {
    return EquipSlotMods::HasInvestment(Find(list, slot, key));
}

bool IsFirstStackSlot(const std::vector<int>& list, int slot, int key) {
    // Earlier slots with an invested copy do not use up the stack. With key 7 in slots 1 and 2,
    // slot 1 takes the stack; if slot 1 has its own investments, slot 2 takes it. The asked slot's
    // own copy is not looked at, so callers test EntryBacked as well.
    if (KeyAt(list, slot) != key) return false;
    for (int earlier = 0; earlier < slot; ++earlier) {
        if (list[earlier] == key && !EntryBacked(list, earlier, key)) return false;
    }
    return true;
}

/// Enhancement and awakening belong to the stack: every copy follows them.
void SyncScalars(InvenItem& copy, const InvenItem& stack) {
    copy.ItemKey = stack.ItemKey;
    copy.Count = 1;
    copy.EnhanceCount = stack.EnhanceCount;
    copy.AwakenCount = stack.AwakenCount;
    // An empty list on the stack leaves the copy's abilities as they are.
    if (!stack.AbilityList.empty()) copy.AbilityList = stack.AbilityList;
}

/// A copy of the stack without its investments.
ItemPtr EmptyFor(const InvenItem& stack) {
    static std::map<int, ItemPtr> _empty;
    [[maybe_unused]] static const bool kept = RunState::Keep(_empty);
    ItemPtr& copy = _empty[stack.ItemKey];
    // A new enhancement count starts from a fresh item, so its abilities are filled in anew. The
    // cached copy is shared by every slot that asks for this key, so nothing may be invested in
    // it.
    const bool stale = !copy || copy->EnhanceCount != stack.EnhanceCount;
    if (stale) copy = std::make_shared<InvenItem>();
    SyncScalars(*copy, stack);
    if (stale) AccountManager::EnsureEquipAbilities(copy);
    return copy;
}

/// The slot's own copy, made when missing; null when no companion owns the list.
ItemPtr ViewFor(const std::vector<int>& list, int slot, const InvenItem& stack) {
    std::vector<SlotModEntry>* mods = ModsOf(list);
    if (!mods) return nullptr;

    ItemPtr copy = Find(list, slot, stack.ItemKey);
    if (!copy) {
        copy = std::make_shared<InvenItem>();
        // A damaged save can hold the slot's entry without its item: that entry takes the new copy.
        const auto bare =
            std::ranges::find_if(*mods, [&](const SlotModEntry& entry) { return entry.Slot == slot && !entry.Item; });
        if (bare != mods->end()) {
            bare->Item = copy;
        } else {
            // Entries of the same slot for other keys stay, so an item put back into the slot
            // finds its investments again.
            mods->push_back({slot, copy});
        }
    }
    SyncScalars(*copy, stack);
    AccountManager::EnsureEquipAbilities(copy);
    return copy;
}

bool AnyOption(const std::vector<OptionData>& lines) {
    return std::ranges::any_of(lines, [](const OptionData& line) { return line.OptionKey > 0; });
}

int DormantIn(const CompanionInfo& companion, int key) {
    return static_cast<int>(std::ranges::count_if(companion.SlotMods, [&](const SlotModEntry& entry) {
        // Dormant means that the copy is invested but its slot now holds another item or nothing.
        return IsInvestedCopyOf(entry, key) && KeyAt(companion.EquipList, entry.Slot) != key;
    }));
}

}  // namespace

void EquipSlotMods::OnSwitch(bool on) {
    // The flag changes first, so the redraw and the recalculations below see the new state.
    // Setting the same value again does nothing.
    if (std::exchange(Enabled, on) == on) return;
    ForgetChoices();
    if (const Ref<UICharInfo> panel = UICharInfo::Instance; panel && panel->IsOpen()) {
        panel->SetEquipList(OBJ_TYPE::MERCENARY);
        panel->SetEquipList(OBJ_TYPE::PET);
    }
    PlayerControl::RecalcGemDebuffGrade();
    EquipDupRule::RebuildDeferred();
}

std::vector<int>* EquipSlotMods::ActiveList(int topTab) {
    const Ref<AccountManager> account = AccountManager::Existing();
    // Returns the address of the companion's own list, which ModsOf needs to find the owner.
    if (account && topTab == kMercenaryTab && account->Mercenary) return &account->Mercenary->EquipList;
    if (account && topTab == kPetTab && account->Pet) return &account->Pet->EquipList;
    return nullptr;
}

ItemPtr EquipSlotMods::ItemForCalc(const std::vector<int>& list, int slot, const ItemPtr& stack) {
    // While slots have no investments of their own, every slot shares the stack.
    if (!Enabled || !stack || slot < 0 || slot >= std::ssize(list)) return stack;
    if (const ItemPtr copy = Find(list, slot, stack->ItemKey); HasInvestment(copy)) {
        // The stack may have been enhanced since the copy was last used, so the copy is brought up
        // to date before it is handed out.
        SyncScalars(*copy, *stack);
        return copy;
    }
    return IsFirstStackSlot(list, slot, stack->ItemKey) ? stack : EmptyFor(*stack);
}

ItemPtr EquipSlotMods::EnchantCopyForRebuild(const std::vector<int>& list, const ItemPtr& stack, float dupK) {
    if (!stack) return nullptr;

    int plainSlots = 0;
    std::vector<OptionData> ownLines;
    for (int slot = 0; slot < std::ssize(list); ++slot) {
        if (list[slot] != stack->ItemKey) continue;
        // Plain slots share the stack's lines and are just counted, while a customized slot adds
        // the lines of its own copy.
        if (!IsCustomized(list, slot)) {
            ++plainSlots;
            continue;
        }
        for (const OptionData& line : ItemForCalc(list, slot, stack)->OptionList) {
            if (line.OptionKey > 0) ownLines.push_back(line);
        }
    }

    // With slot investments off, two plain slots and a dupK of 0.5 scale the stack's lines by 1.5.
    // With them on, a further plain slot adds nothing, in line with the empty copy ItemForCalc
    // gives it.
    const int repeats = Enabled ? 0 : std::max(0, plainSlots - 1);
    // This must be a new object even at a factor of 1, because its option lines are changed below.
    const ItemPtr carrier = EquipDupRule::CopyScaledForEnchant(stack, 1 + static_cast<float>(repeats) * dupK);
    // No slot uses the stack, so its own lines must not count.
    if (plainSlots == 0) carrier->OptionList.clear();
    carrier->OptionList.insert(carrier->OptionList.end(), ownLines.begin(), ownLines.end());
    return carrier;
}

bool EquipSlotMods::HasInvestment(const ItemPtr& it) {
    // Enhancement and awakening do not count here, since they belong to the stack. Null is
    // allowed, so the result of a search can be passed straight in.
    if (!it) return false;
    return std::ranges::any_of(it->SocketList, [](int jewel) { return jewel > 0; }) || AnyOption(it->OptionList) ||
           AnyOption(it->RuneOptionList) || AnyOption(it->GemOptionList);
}

bool EquipSlotMods::IsCustomized(const std::vector<int>& list, int slot) {
    const int key = KeyAt(list, slot);
    return Enabled && key != 0 && EntryBacked(list, slot, key);
}

bool EquipSlotMods::IsOwnSlot(const std::vector<int>& list, int slot) {
    const int key = KeyAt(list, slot);
    // Wider than IsCustomized: a second plain slot is also its own, as it no longer draws on the
    // stack. With key 7 in slots 1 and 2 and no invested copies, slot 2 is own and slot 1 is not.
    return Enabled && key != 0 && (EntryBacked(list, slot, key) || !IsFirstStackSlot(list, slot, key));
}

bool EquipSlotMods::IsDupStackSlot(const std::vector<int>& list, int i) {
    return !Enabled && EquipDupRule::IsDupSlot(list, i);
}

int EquipSlotMods::DormantInvestedCount(int key) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (key < 1 || !account) return 0;

    int count = 0;
    for (const auto& mercenary : account->MercenaryList) count += DormantIn(*mercenary, key);
    for (const auto& pet : account->PetList) count += DormantIn(*pet, key);
    return count;
}

int EquipSlotMods::SlotOfCopy(const ItemPtr& item) {
    // The search compares item objects, not keys. Null has to be caught first, because an entry
    // without an item would match it.
    if (!item) return STACK;
    const auto entryIn = [&](const CompanionInfo& companion) {
        return std::ranges::find(companion.SlotMods, item, &SlotModEntry::Item);
    };
    const CompanionInfo* owner =
        FindCompanion([&](const CompanionInfo& companion) { return entryIn(companion) != companion.SlotMods.end(); });
    return owner ? entryIn(*owner)->Slot : STACK;
}

bool EquipSlotMods::IsSlotItem(const ItemPtr& item) {
    return SlotOfCopy(item) != STACK;
}

bool EquipSlotMods::OnRenewal(const ItemPtr& item) {
    // For the stack itself nothing is saved and false is returned. For a slot copy both kinds of
    // companion are saved, as the search does not tell which kind owns it.
    if (!IsSlotItem(item)) return false;
    LocalDataManager::Instance()->SaveMercenary();
    LocalDataManager::Instance()->SavePet();
    PlayerControl::RecalcGemDebuffGrade();
    EquipDupRule::RebuildDeferred();
    return true;
}

std::vector<int> EquipSlotMods::SlotsOf(const std::vector<int>& list, int key) {
    if (key <= 0) return {};

    std::vector<int> slots;
    bool stackIsWorn = false;
    for (int slot = 0; slot < std::ssize(list); ++slot) {
        const bool backed = EntryBacked(list, slot, key);
        // Slots that hold an invested copy are listed even when they now wear something else. For
        // key 7 in {3, 7, 5, 9}, with an invested copy in slot 2 alone, the result is {1, 2}. With
        // one in slot 1 too, no slot wears the stack and STACK is put in front.
        if (backed || list[slot] == key) slots.push_back(slot);
        if (!backed && list[slot] == key) stackIsWorn = true;
    }
    if (!stackIsWorn && !slots.empty()) slots.insert(slots.begin(), STACK);
    return slots;
}

int EquipSlotMods::StackPos(const std::vector<int>& list, const std::vector<int>& slots, int key) {
    const auto plain = std::ranges::find_if(slots, [&](int slot) { return !EntryBacked(list, slot, key); });
    // The result is a position in `slots`, not a slot number, and 0 also when every slot has its
    // own investments.
    return plain == slots.end() ? 0 : static_cast<int>(plain - slots.begin());
}

ItemPtr EquipSlotMods::TargetFor(const std::vector<int>& list, int slot, const ItemPtr& stack) {
    if (slot == STACK || !stack) return stack;
    // Unlike ItemForCalc, this never gives out the shared empty copy: a slot that cannot use the
    // stack gets a stored copy of its own, so the call may add an entry to the companion. A list
    // without an owner falls back to the stack.
    if (!EntryBacked(list, slot, stack->ItemKey) && IsFirstStackSlot(list, slot, stack->ItemKey)) return stack;
    const ItemPtr copy = ViewFor(list, slot, *stack);
    return copy ? copy : stack;
}

}  // namespace vorlane
