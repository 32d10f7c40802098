// Putting equipment on and taking it off. Buffs are never patched: every change rebuilds them all.

#include "game/actions/NetworkManager.h"
#include "game/battle/actors/CostumeControl.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/InventoryRules.h"
#include "game/content/inventory/JewelLockReason.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/SaveCheckpoint.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {
namespace {

using namespace BagFeedback;
using SlotRange = InventoryRules::SlotRange;

// Negative so that it can never equal a real slot index in the loops that compare with it.
constexpr int kAllSlots = -1;

// The guide's sub-types of GUIDE_MISSION_TYPE::EQUIPMENT.
constexpr int kHeroDressed = 1;
constexpr int kMercenaryDressed = 2;
constexpr int kPetDressed = 3;

AccountManager& Account() {
    return *AccountManager::Instance();
}

/// Toasts the reason for a refusal.
bool MercenaryMayWear(const Tables::Item& row) {
    // Checked first because the suitability test below reads the mercenary's key.
    if (!Account().Mercenary) {
        UISystem::Toast("UI_INVENTORY_CANT_EQUIPED_NO_MERCENARY");
        return false;
    }
    const bool suits = InventoryRules::SuitsMercenary(row, Account().Mercenary->MercenaryKey);
    if (!suits) UISystem::Toast("UI_INVENTORY_CANT_EQUIPED_JOB");
    return suits;
}

bool HasPetToDress() {
    if (!Account().Pet) UISystem::Toast("UI_INVENTORY_CANT_EQUIPED_NO_PET");
    return Account().Pet != nullptr;
}

// Finds who wears the item by the keys in the slots. If several wear it, the first in the list is
// given, and null if none does.
template <class Companion>
std::shared_ptr<Companion> FirstWearer(const RecordList<Companion>& companions, int key) {
    const auto found = std::ranges::find_if(
        companions, [key](const auto& companion) { return std::ranges::count(companion->EquipList, key) > 0; });
    return found == companions.end() ? nullptr : *found;
}

void PutOn(std::vector<int>& list, SlotRange slots, const Tables::Item& row) {
    const bool repeated = std::ranges::count(list, row.key) > 0 && EquipDupRule::PlaceDuplicate(list, row.key, &row);
    // A type without slots on this companion leaves nothing to write.
    if (slots.count == 0) return;

    if (slots.count == 1) {
        // A single slot is simply overwritten, so putting on a new weapon needs no removal of the
        // old one first.
        list.at(slots.first) = row.key;
    } else if (const std::optional<int> empty = InventoryRules::FindSlot(list, slots, 0)) {
        // With several slots a free one, marked by 0, is used before anything worn is displaced.
        // ReplaceInPair is reached when all are taken and no duplicate was placed.
        list[*empty] = row.key;
    } else if (!repeated) {
        InventoryRules::ReplaceInPair(list, slots, row.key);
    }
}

/// Takes equipment off the companion with that key, and gives that companion.
/// @param allSlots how many slots "all" covers.
template <class Companion>
std::shared_ptr<Companion> Undress(const std::shared_ptr<Companion>& inParty, const RecordList<Companion>& owned,
                                   int key, int slot, int allSlots) {
    // For the companion in the party the account's own party object is changed instead of the
    // record in the owned list.
    const bool onField = inParty && inParty->Key() == key;
    const std::shared_ptr<Companion> target = onField ? inParty : FindRecord(owned, &Companion::Key, key);
    if (!target) return nullptr;

    for (int i = 0; i < std::ssize(target->EquipList); ++i) {
        // A given slot is cleared on any owned companion, while "all" applies to the one in the
        // party. The loop runs to the end of the list, so allSlots may be larger than the list
        // without harm.
        if (i == slot || (onField && slot == kAllSlots && i < allSlots)) target->EquipList[i] = 0;
    }
    // Buffs come from the units in play, so a companion outside the party needs no rebuild.
    if (onField) EquipBuffRebuilder::RebuildAll(false);
    return target;
}

void UndressHero(int slot, std::int64_t powerBefore) {
    RecordList<InvenItem>& worn = Account().EquipList;
    for (int i = 0; i < std::ssize(worn); ++i) {
        // The hero's list holds item records, not keys, so an empty slot is a null pointer here
        // where a companion's is 0.
        if (i == slot || slot == kAllSlots) worn[i] = nullptr;
    }
    EquipBuffRebuilder::RebuildAll(false);
    NetworkManager::Instance()->RenewalEquipList([powerBefore] {
        ShowEquipmentOf(OBJ_TYPE::PLAYER);
        ShowPowerChange(powerBefore);
        // The health bar is redrawn because lost equipment can change the hero's health. It is
        // skipped when there is no hero on the field.
        if (PlayerControl::Instance) UiManager::Instance->SetPlayerHpUI();
    });
}

}  // namespace

void UIInventory::OnClickEquiped() {
    // One button serves every kind of selection, tried in a fixed order: costume, then stone, then
    // equipment.
    if (SelectCostume) return SetEquipCostume();
    // A refused jewel and a stone handed on to a socket panel both end the tap here, so neither
    // goes on to the equipment below.
    if (JewelLockReason::Notify(SelectJewel) || HandStoneToSocketPanel()) return OnClickCloseInfoPanel();
    if (!SelectItem) return;

    // The selection may be older than the bag, so the stack is read again by its key.
    SelectItem = GetItem(SelectItem->ItemKey);
    const Tables::Item* row = ItemTbOf(SelectItem);
    if (!row) return;

    const std::int64_t powerBefore = GameManager::CalculateTeamPower();
    // The jobs are compared as rising ranges, so the order of these tests matters: up to CHAR goes
    // to the hero, above that up to MER_ALL to the mercenary, and exactly PET to the pet. Anything
    // else is refused with a toast.
    if (row->Job <= ToInt(ITEM_JOB::CHAR)) {
        ToggleOnHero(*row, powerBefore);
    } else if (row->Job <= ToInt(ITEM_JOB::MER_ALL)) {
        ToggleOnMercenary(*row, powerBefore);
    } else if (row->Job == ToInt(ITEM_JOB::PET)) {
        ToggleOnPet(*row, powerBefore);
    } else {
        UISystem::Toast("UI_INVENTORY_CANT_EQUIPED_JOB");
    }
}

bool UIInventory::HandStoneToSocketPanel() {
    // Generic because the three panels are unrelated types that share the same two calls.
    const auto hand = [this](const auto& panel) {
        if (!panel || !panel->IsOpen()) return false;
        panel->ChangeJewel(SelectJewel);
        return true;
    };
    // The first open panel takes the stone and the rest are not asked. False means that none was
    // open and the tap goes on.
    return hand(UIJewel::Instance) || hand(UIRune::Instance) || hand(UIGem::Instance);
}

void UIInventory::ToggleOnHero(const Tables::Item& row, std::int64_t powerBefore) {
    // Decided once, before the list changes, since asking again after the next lines would give
    // the opposite answer.
    const bool putsOn = !isEquiped(SelectItem);
    const bool mythic = putsOn && SaveCheckpoint::IsMythS(row.key);
    // The slot follows from the item type, so type 1 sits at index 0. Putting on replaces whatever
    // was worn there, and taking off leaves null.
    Account().EquipList.at(row.ItemType - 1) = putsOn ? SelectItem : nullptr;
    if (putsOn) CountForGuide(GUIDE_MISSION_TYPE::EQUIPMENT, kHeroDressed);
    if (mythic) CountMythicWorn(row.ItemType);

    // The slot has to be written first, as the rebuild works from what is worn now.
    EquipBuffRebuilder::RebuildAll(false);
    NetworkManager::Instance()->RenewalEquipList([&] {
        ShowEquipmentOf(OBJ_TYPE::PLAYER);
        FinishEquipping();
        ShowPowerChange(powerBefore);
        if (mythic) SaveCheckpoint::Commit("equip-mythS");
    });
}

void UIInventory::ToggleOnMercenary(const Tables::Item& row, std::int64_t powerBefore) {
    if (!MercenaryMayWear(row)) return;

    const SlotRange slots = InventoryRules::MercenarySlots(row.ItemType);
    std::shared_ptr<MercenaryInfo> target = Account().Mercenary;
    // An item that is worn may still go on again when the duplicate rule allows another copy.
    // Otherwise the tap means taking it off.
    if (!isMercenaryEquiped(SelectItem, false) || EquipDupRule::CanEquipMore(SelectItem)) {
        CountForGuide(GUIDE_MISSION_TYPE::EQUIPMENT, kMercenaryDressed);
        PutOn(target->EquipList, slots, row);
    } else {
        // The wearer may be a different mercenary from the one in the party, so the target changes
        // before the renewal.
        target = FirstWearer(Account().MercenaryList, row.key);
        if (const std::optional<int> slot = InventoryRules::FindSlot(target->EquipList, slots, row.key)) {
            if (slots.count > 1) {
                // Rings come off one at a time, so the panel stays open.
                UnEquipItem(OBJ_TYPE::MERCENARY, *slot, target->MercenaryKey);
                EquipInvenGrid->Refresh();
                return SelectEquipment(row.key);
            }
            target->EquipList[*slot] = 0;
        }
    }

    NetworkManager::Instance()->RenewalMercenary({target}, [&] {
        ShowEquipmentOf(OBJ_TYPE::MERCENARY);
        EquipBuffRebuilder::RebuildAll(false);
        // Changing a mercenary outside the party does not alter the team's power, so no difference
        // is shown for it.
        if (Account().IsEquipMer(target->MercenaryKey)) ShowPowerChange(powerBefore);
    });
    FinishEquipping();
}

void UIInventory::ToggleOnPet(const Tables::Item& row, std::int64_t powerBefore) {
    if (!HasPetToDress()) return;

    const SlotRange slots = InventoryRules::PetSlots(row.ItemType);
    std::shared_ptr<PetInfo> target = Account().Pet;
    // The same choice as for the mercenary, but a ring taken off a pet gets no path of its own:
    // the panel closes after every change.
    if (!isPetEquiped(SelectItem, false) || EquipDupRule::CanEquipMore(SelectItem)) {
        CountForGuide(GUIDE_MISSION_TYPE::EQUIPMENT, kPetDressed);
        PutOn(target->EquipList, slots, row);
    } else {
        target = FirstWearer(Account().PetList, row.key);
        // Clears one slot, so a second copy of the same item stays on.
        if (const auto slot = InventoryRules::FindSlot(target->EquipList, slots, row.key)) target->EquipList[*slot] = 0;
    }

    NetworkManager::Instance()->RenewalPet({target}, [&] {
        EquipBuffRebuilder::RebuildAll(false);
        if (Account().IsEquipPet(target->PetKey)) ShowPowerChange(powerBefore);
        ShowEquipmentOf(OBJ_TYPE::PET);
    });
    FinishEquipping();
}

void UIInventory::FinishEquipping() {
    OnClickCloseInfoPanel();
    // Sorting precedes the refill, because the grid would otherwise show the order from before the
    // change.
    SortItemList();
    SetInvenItem();
    Play(SOUND_EFFECT::NO_72);
}

// Takes off one slot, or all of them when slot is kAllSlots. The key names the companion, not the
// item, and has no meaning for the hero.
void UIInventory::UnEquipItem(OBJ_TYPE unit, int slot, int key) {
    Play(SOUND_EFFECT::NO_28);
    // Has to be read before anything is taken off, as the difference shown later is measured from
    // it.
    const std::int64_t powerBefore = GameManager::CalculateTeamPower();
    AccountManager& account = Account();
    const auto showIf = [unit, powerBefore](bool inParty) {
        // A companion outside the party has no model to redraw and no share in the team's power.
        if (!inParty) return;
        ShowEquipmentOf(unit);
        ShowPowerChange(powerBefore);
    };

    if (unit == OBJ_TYPE::PLAYER) {
        UndressHero(slot, powerBefore);
    } else if (unit == OBJ_TYPE::MERCENARY) {
        if (const auto target =
                Undress(account.Mercenary, account.MercenaryList, key, slot, InventoryRules::kCompanionSlots)) {
            NetworkManager::Instance()->RenewalMercenary({target}, [&] { showIf(account.IsEquipMer(key)); });
        }
    } else if (unit == OBJ_TYPE::PET) {
        // The pet's "all" covers a different constant from the mercenary's, which is why Undress
        // takes the number as a parameter.
        if (const auto target = Undress(account.Pet, account.PetList, key, slot, CompanionInfo::kEquipSlots)) {
            NetworkManager::Instance()->RenewalPet({target}, [&] { showIf(account.IsEquipPet(key)); });
        }
    }
}

// Puts an item into an exact slot, without the toggling and duplicate handling of the tap. The
// slot is an index into the unit's list, and at() throws if it lies outside.
void UIInventory::EquipItem(OBJ_TYPE unit, int slot, int itemKey) {
    AccountManager& account = Account();
    NetworkManager& actions = *NetworkManager::Instance();
    const Tables::Item* row = Tables::Item::Get(itemKey);
    const auto show = [unit] { ShowEquipmentOf(unit); };

    if (unit == OBJ_TYPE::PLAYER) {
        const bool mythic = SaveCheckpoint::IsMythS(itemKey);
        account.EquipList.at(slot) = GetItem(itemKey);
        if (mythic) CountMythicWorn(row->ItemType);
        EquipBuffRebuilder::RebuildAll(false);
        actions.RenewalEquipList(show);
        if (mythic) SaveCheckpoint::Commit("equip-mythS");
    } else if (unit == OBJ_TYPE::MERCENARY && row && MercenaryMayWear(*row)) {
        account.Mercenary->EquipList.at(slot) = itemKey;
        // The buffs are rebuilt before the renewal is requested, so its callback draws a unit that
        // already has them.
        EquipBuffRebuilder::RebuildAll(false);
        actions.RenewalMercenary({account.Mercenary}, show);
    } else if (unit == OBJ_TYPE::PET && HasPetToDress()) {
        account.Pet->EquipList.at(slot) = itemKey;
        EquipBuffRebuilder::RebuildAll(false);
        actions.RenewalPet({account.Pet}, show);
    }
}

// Wings and mounts toggle at once and can finish here. Any other costume hands the finish over as
// a callback, so the panel and the grid are refreshed once costumeControl calls it.
void UIInventory::SetEquipCostume() {
    const int key = SelectCostume->key;
    if (WingCostume::IsWing(key)) {
        WingCostume::Toggle();
        OnFinishEquipCostume();
    } else if (MountCostume::IsMount(key)) {
        MountCostume::Toggle(key);
        OnFinishEquipCostume();
    } else {
        PlayerControl::Instance->costumeControl->SetEquipCostume(key, Bind(&UIInventory::OnFinishEquipCostume));
    }
}

void UIInventory::OnFinishEquipCostume() {
    OnClickCloseInfoPanel();
    SetInvenItem();
}

// Removes what the item lists at this moment, so a caller that is about to change its options,
// runes, gems or sockets has to call this first. An item no longer in the bag is ignored.
void UIInventory::RemoveItemBuff(int itemKey, Ref<ObjectControl> actor) {
    const ItemPtr item = GetItem(itemKey);
    if (!item) return;

    UICharInfo::Instance->ItemBuffRemoveCheck(item);
    // Enchant buffs are identified by the item and the position of the option, whereas runes, gems
    // and jewels are removed by their own data or key.
    for (int i = 0; i < std::ssize(item->OptionList); ++i) actor->RemoveEnchantBuff(item, i);
    for (const OptionData& rune : item->RuneOptionList) actor->RemoveRuneBuff(rune);
    for (const OptionData& gem : item->GemOptionList) actor->RemoveGemBuff(gem);
    for (const int jewelKey : item->SocketList) actor->RemoveJewelBuff(jewelKey);
}

}  // namespace vorlane
