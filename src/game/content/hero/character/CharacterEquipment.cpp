// The equipment cells of the character popup, its item panel, and taking things off.
#include "base/Format.h"
#include "base/Numbers.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/CostumeControl.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/content/hero/character/Companion.h"
#include "game/content/inventory/InventoryRules.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

constexpr int kAllSlots = -1;

/// @param keys the companion's own list, or an empty one for the hero, whose cells have no badges.
void FillCells(const std::vector<Ref<ItemSlot>>& cells, const RecordList<InvenItem>& items,
               const std::vector<int>& keys, Ref<ObjectControl> wearer) {
    // Stops at the shorter list, so a missing item record or a missing cell is never indexed.
    for (int slot = 0; slot < std::min(std::ssize(cells), std::ssize(items)); ++slot) {
        // A cell is filled again and again, so it is emptied first; otherwise a slot whose item is
        // now null would go on showing the old one.
        cells[slot]->SetEmpty();
        if (items[slot]) cells[slot]->SetItemInfo(items[slot]);
        SetShown(cells[slot]->node->Find("Hint"), !items[slot]);
        EquipSlotMods::ShowCharInfoBadge(cells[slot], keys, slot, wearer, items[slot] && !keys.empty());
    }
}

void FillCompanionCells(const std::vector<Ref<ItemSlot>>& cells, const Companion& companion) {
    if (!companion) return;
    const std::vector<int>& keys = companion->EquipList;
    RecordList<InvenItem> items;
    for (int slot = 0; slot < std::ssize(keys); ++slot) {
        // Every key gets an entry, even if it is null, so that position n in the list stays slot
        // n. Skipping the empty ones would move later items into the wrong cells.
        items.push_back(EquipSlotMods::ItemForCalc(keys, slot, UIInventory::GetItem(keys[slot])));
    }
    FillCells(cells, items, keys, companion.Actor());
}

template <class Record>
struct WornAt {
    // Callers must test this before using the slot, because a failed search also leaves slot at 0,
    // which is a real slot.
    std::shared_ptr<Record> wearer;  ///< Null when nobody wears the item.
    int slot = 0;
};

/// The tapped slot of the companion in the party if it holds the item, else the first slot of anyone that does.
template <class Record>
WornAt<Record> FindWorn(int itemKey, const std::shared_ptr<Record>& joined, int tapped, const RecordList<Record>& all) {
    // The same item key can sit in more than one slot, so the tapped one is tried before any
    // search. With an EquipList of {7, 7} and slot 1 tapped, this gives slot 1, where the search
    // below would stop at slot 0.
    if (joined && tapped >= 0 && ValueAt(joined->EquipList, tapped) == itemKey) return {joined, tapped};
    for (const std::shared_ptr<Record>& companion : all) {
        const auto found = std::ranges::find(companion->EquipList, itemKey);
        if (found != companion->EquipList.end())
            return {companion, static_cast<int>(found - companion->EquipList.begin())};
    }
    return {};
}

}  // namespace

void UICharInfo::SetEquipList(OBJ_TYPE objectType) {
    // The cell lists are filled by BuildLayout, so there is nothing to fill before that.
    if (!IsBuilt()) return;
    const AccountManager& account = *AccountManager::Instance();
    switch (objectType) {
        case OBJ_TYPE::PLAYER: return FillCells(EquipList, account.EquipList, {}, nullptr);
        case OBJ_TYPE::MERCENARY: return FillCompanionCells(MerEquipList, account.Mercenary);
        case OBJ_TYPE::PET: return FillCompanionCells(PetEquipList, account.Pet);
        default: return;
    }
}

void UICharInfo::ItemClickAct(const Tables::Item* row, const std::string& transformName) {
    selectItem = row;
    // Gear and costume selections exclude each other: UnequipFromHero decides what to take off by
    // which of the two is set.
    selectCostumeItem = nullptr;
    MakeRoomForItemPanel();
    // The clicked object's name carries the item key as text. A name that is not a number is
    // looked up as key 0.
    selectInvenItem = UIInventory::GetItem(ParseInt(transformName).value_or(0));
    if (!selectInvenItem) return;

    EquipSlotMods::NoteCharInfoTap(MerEquipList, PetEquipList);
    itemPopup->SetInfo(EquipSlotMods::ResolveCharPopup(selectInvenItem), ITEM_POPUP_TYPE::CHAR_INFO);
    ShowItemPanel();
}

void UICharInfo::ItemClickAct(const Tables::CostumeItem* row, const std::string& transformName) {
    // UnequipFromHero looks at selectItem first, so gear left selected here would be taken off in
    // place of the costume.
    selectItem = nullptr;
    MakeRoomForItemPanel();
    // The row may be null, in which case the key comes from the clicked object's name.
    const int key = row ? row->key : ParseInt(transformName).value_or(0);
    const auto costume = FindRecord(AccountManager::Instance()->CostumeList, &InvenCostume::key, key);
    selectCostumeItem = Tables::CostumeItem::Get(key);
    // The panel needs both the account's own record of the costume and its table row; without
    // either one it stays as it was.
    if (!costume || !selectCostumeItem) return;

    itemPopup->SetInfo(costume, ITEM_POPUP_TYPE::CHAR_INFO);
    ShowItemPanel();
}

void UICharInfo::MakeRoomForItemPanel() {
    if (AddAbilityPanel->ActiveSelf()) {
        // The ability panel is closed only when its fade has ended, while the two popups below are
        // told to close at once.
        TweenAlpha::Begin(AddAbilityPanel, kFadeSeconds, 0)->Then(CLICK(OnClickCloseAddAbility));
    }
    CloseIfOpen(UIUpgrade::Instance);
    CloseIfOpen(UIInventory::Instance);
}

ITEM_TYPE UICharInfo::SlotItemType(int tab, int slot) {
    if (tab == kHeroTab) {
        // The hero has one slot for each type, in the order of ITEM_TYPE but counted from 0: slot
        // 0 holds type 1, and the last slot holds the wing. UnequipFromHero makes the same step
        // backwards with ItemType - 1.
        return slot >= 0 && slot < ToInt(ITEM_TYPE::WING) ? static_cast<ITEM_TYPE>(slot + 1) : ITEM_TYPE::None;
    }
    for (const ITEM_TYPE type : {ITEM_TYPE::WEAPON, ITEM_TYPE::RING, ITEM_TYPE::NECKLACE}) {
        const InventoryRules::SlotRange range =
            tab == kPetTab ? InventoryRules::PetSlots(ToInt(type)) : InventoryRules::MercenarySlots(ToInt(type));
        // A companion can have several slots for one type. A range with first 1 and count 2, for
        // instance, takes slots 1 and 2, and slot 3 goes on to the next type.
        if (slot >= range.first && slot < range.first + range.count) return type;
    }
    return ITEM_TYPE::None;
}

bool UICharInfo::OwnsGearFor(int tab, ITEM_TYPE type) {
    const AccountManager& account = *AccountManager::Instance();
    // Key 0 stands for having no mercenary in the party.
    const int mercenary = account.Mercenary ? account.Mercenary->MercenaryKey : 0;
    // The search runs over the item table and not the bag, since type, wearer and suitability are
    // judged from the table row. The bag is asked last, and a stack with a count of 0 does not
    // count as owned.
    for (const Tables::Item& row : Tables::Item::data()) {
        if (row.ItemType != ToInt(type) || InventoryRules::WearerTab(row.Job) != tab) continue;
        if (tab == kMercenaryTab && !InventoryRules::SuitsMercenary(row, mercenary)) continue;
        if (const auto stack = UIInventory::GetItem(row.key); stack && stack->Count > 0) return true;
    }
    return false;
}

void UICharInfo::OnClickEmptyEquipSlot(int slot) {
    const int tab = currentTab;
    const std::vector<Ref<ItemSlot>>& cells =
        tab == kPetTab ? PetEquipList : (tab == kMercenaryTab ? MerEquipList : EquipList);
    const ITEM_TYPE type = SlotItemType(tab, slot);
    // This handler stays on the cell's button after the cell is filled, so it has to ignore a cell
    // that holds an item. The index is checked before the cell is read.
    if (slot < 0 || slot >= std::ssize(cells) || !cells[slot]->isEmpty() || type == ITEM_TYPE::None) return;

    if (!OwnsGearFor(tab, type)) {
        // A pet's rings are anklets, as the bag calls them.
        const std::string kind = UiManager::GetText(tab == kPetTab && type == ITEM_TYPE::RING
                                                        ? std::string("UI_INVENTORY_TAB_PET_RING")
                                                        : Format("UI_INVENTORY_ITEM_TYPE_{0}", ToInt(type)));
        UISystem::Instance->SetMsg(Format(UiManager::GetText("UI_CHARINFO_NO_GEAR_FOR_SLOT"), kind));
        return;
    }

    const Ref<UIInventory> bag = UIInventory::Instance;
    if (!bag) return;
    bag->OnClickEquipInven();
    UiManager::Instance->OpenPopup(bag);
    // Opening can fail, and the tabs are switched only in a bag that is really open.
    if (!bag->IsOpen()) return;
    if (tab == kMercenaryTab) bag->OnClickMercenaryEquipTab();
    if (tab == kPetTab) bag->OnClickPetEquipTab();
    if (tab == kHeroTab) bag->OnClickCharEquipTab();
    // Side tabs count from 0 and types from 1, so type 5 is side tab 4. The wing does not follow
    // that rule and has its own constant.
    const int side = type == ITEM_TYPE::WING ? UIInventory::kWingSide : ToInt(type) - 1;
    bag->OnClickSideTab(bag->SideTabList.at(side));
}

void UICharInfo::ShowItemPanel() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_26);
    TweenAlpha::Begin(itemInfoObj, kFadeSeconds, 1);
    IsdetailStatSlotOpen = false;
}

void UICharInfo::OnClickCloseInfoPanel() {
    if (IsBuilt()) TweenAlpha::Begin(itemInfoObj, kFadeSeconds, 0);
}

void UICharInfo::OnClickUnEquiped() {
    // Measured before anything comes off, because UnequipFromPet needs the old value when its
    // reply arrives.
    const std::int64_t powerBefore = GameManager::CalculateTeamPower();
    // The hero's case comes before the test of selectInvenItem because choosing a costume does not
    // set that field.
    if (currentTab == kHeroTab) return UnequipFromHero();
    if (!selectInvenItem) return;
    if (currentTab == kMercenaryTab) return UnequipFromMercenary();
    UnequipFromPet(powerBefore);
}

void UICharInfo::UnequipFromHero() {
    if (selectItem) {
        UIInventory::Instance->UnEquipItem(OBJ_TYPE::PLAYER, selectItem->ItemType - 1, 0);
        OnClickCloseInfoPanel();
    } else if (selectCostumeItem) {
        // For a costume the panel is closed in OnFinishEquipCostume, once the change is reported
        // as done, and not right here as it is for gear.
        PlayerControl::Instance->costumeControl->SetEquipCostume(selectCostumeItem->key,
                                                                 Bind(&UICharInfo::OnFinishEquipCostume));
    }
}

void UICharInfo::OnFinishEquipCostume() {
    OnClickCloseInfoPanel();
    UIInventory::Instance->SetInvenItem();
    UiManager::Instance->SetPlayerHpUI();
    // Cleared last, so the finished costume cannot be acted on again from the closed panel.
    selectCostumeItem = nullptr;
}

void UICharInfo::UnequipFromMercenary() {
    const AccountManager& account = *AccountManager::Instance();
    // The wearer need not be in the party, so its own key goes with the slot in the call below.
    const auto [mercenary, slot] =
        FindWorn(selectInvenItem->ItemKey, account.Mercenary, tappedSlot, account.MercenaryList);
    if (!mercenary) return;

    UIInventory::Instance->UnEquipItem(OBJ_TYPE::MERCENARY, slot, mercenary->Key());
    OnClickCloseInfoPanel();
    SetMerStatInfo();
}

void UICharInfo::UnequipFromPet(std::int64_t powerBefore) {
    const Ref<AccountManager> account = AccountManager::Instance();
    const WornAt<PetInfo> worn = FindWorn(selectInvenItem->ItemKey, account->Pet, tappedSlot, account->PetList);
    if (!worn.wearer) return;

    // The slot is emptied first, since both the rebuilding of the buffs and the request that
    // follow work from the pet's current list.
    worn.wearer->EquipList.at(worn.slot) = 0;
    EquipBuffRebuilder::RebuildAll(false);
    // The reply comes after this method has returned, so the lambda holds copies; the shared
    // pointer in worn keeps the pet's record alive until then.
    NetworkManager::Instance()->RenewalPet({worn.wearer}, Bind([this, account, worn, powerBefore] {
                                               SetPetList(true);
                                               const bool isInParty = account->IsEquipPet(worn.wearer->Key());
                                               if (isInParty) {
                                                   // The wearer may have been found in PetList, so the
                                                   // slot is emptied through account->Pet as well
                                                   // before the cells are drawn from it.
                                                   account->Pet->EquipList.at(worn.slot) = 0;
                                                   SetEquipList(OBJ_TYPE::PET);
                                               }
                                               SetColleagueDetailInfo(worn.wearer, false);
                                               // A pet outside the party adds nothing to the team's
                                               // power, so no change is shown for it.
                                               if (isInParty) UiManager::Instance->TeamPowerUIRenewal(powerBefore);
                                           }));

    // From here on the screen is updated at once, without waiting for the reply.
    OnClickCloseInfoPanel();
    UIInventory::SortItemList();
    UIInventory::Instance->SetInvenItem();
    UiManager::Instance->SetPlayerHpUI();
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_28);
    SetPetStatInfo();
}

void UICharInfo::OnClickAllUnequip() {
    if (!GameManager::Instance || !PlayerControl::Instance || !UIInventory::Instance || currentTab == kHeroTab) return;
    const AccountManager& account = *AccountManager::Instance();
    // The hero's tab has been turned away above, so what is not the pet's tab is the mercenary's.
    const Companion wearer = currentTab == kPetTab ? Companion(account.Pet) : Companion(account.Mercenary);
    if (!wearer) return;

    GameManager::Instance->CalculateTeamPower();
    UIInventory::Instance->UnEquipItem(wearer.IsPet() ? OBJ_TYPE::PET : OBJ_TYPE::MERCENARY, kAllSlots, wearer.Key());
}

void UICharInfo::ItemBuffRemoveCheck(const std::shared_ptr<InvenItem>& item) {
    // The caller does not say who wore the item, so each of the three that is present is asked to
    // drop its buff.
    const Ref<ObjectControl> party[] = {PlayerControl::Instance, PetControl::Instance, MercenaryControl::Instance};
    for (const Ref<ObjectControl>& actor : party) {
        if (actor) actor->RemoveItemBuff(item);
    }
}

}  // namespace vorlane
