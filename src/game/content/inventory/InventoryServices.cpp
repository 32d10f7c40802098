// Looking up, adding and spending owned things, for the whole game.

#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/inventory/InventoryRules.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {
namespace {

// Runs on the step from no copy held to at least one, whether the entry is new to ItemList or an
// empty stack was filled again. Further copies do not come through here.
void RecordFirstCopy(const std::shared_ptr<InvenItem>& entry) {
    AccountManager& account = *AccountManager::Instance();
    account.GotItemList.push_back(entry);
    // Highest ItemKey first. The sort is stable, so entries with equal keys stay in the order in
    // which they were added.
    std::ranges::stable_sort(account.GotItemList, std::greater{}, &InvenItem::ItemKey);
    InventoryRules::RecordInCollection(entry->ItemKey);
    // The first copy brings the item's holding effect, which counts at once and not only from the next start.
    account.CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::ITEM);
}

void MarkMenuNew() {
    if (UiManager::Instance) SetShown(UiManager::Instance->InvenNewObj, true);
}

}  // namespace

UIInventory::ItemPtr UIInventory::GetItem(int itemKey) {
    return FindRecord(AccountManager::Instance()->ItemList, &InvenItem::ItemKey, itemKey);
}

std::shared_ptr<InvenMaterial> UIInventory::GetMaterial(int key) {
    return FindRecord(AccountManager::Instance()->MaterialList, &InvenMaterial::MaterialKey, key);
}

// A material without a stack counts as 0, so callers need no null check of their own.
int UIInventory::MaterialHeld(int key) {
    const std::shared_ptr<InvenMaterial> stack = GetMaterial(key);
    return stack ? stack->Count : 0;
}

const Tables::Item* UIInventory::ItemTbOf(const ItemPtr& item) {
    return item ? Tables::Item::Get(item->ItemKey) : nullptr;
}

// This overload only passes the request on by the row's key. ItemList changes in the overload that
// takes an entry.
void UIInventory::AddItem(const Tables::Item* row, int count) {
    NetworkManager::Instance()->AddEquipItem(row->key, count);
}

// Abilities are ensured before the entry can reach ItemList. If no stack exists, the list shares
// this very object with the caller; otherwise only the count is carried over to the existing
// stack.
void UIInventory::AddItem(ItemPtr entry, int count) {
    AccountManager::EnsureEquipAbilities(entry);
    MarkMenuNew();
    GameManager::AddQuestCount(QUEST_TYPE::GET_ITEM, 1);
    if (const Tables::Item* row = ItemTbOf(entry)) MarkNewEquipment(row->Job);

    if (const ItemPtr stack = GetItem(entry->ItemKey); !stack) {
        // A new entry starts with at least one copy, so a count of 0 or less still stores 1.
        // Whatever Count the entry came with is overwritten.
        entry->Count = std::max(count, 1);
        AccountManager::Instance()->ItemList.push_back(entry);
        ImmortalStats::OnEquipAdded(entry->ItemKey, entry->Count);
        RecordFirstCopy(entry);
    } else if (count > 0) {
        // The old count is kept because a stack can be listed with 0 copies. Going from 0 to 3 is
        // a first copy and gets recorded; going from 2 to 5 is not.
        const int before = std::exchange(stack->Count, SaturatingAdd(stack->Count, count));
        ImmortalStats::OnEquipAdded(entry->ItemKey, count);
        if (before < 1 && stack->Count >= 1) RecordFirstCopy(entry);
    }

    LocalDataManager::Instance()->SaveEquipItems();
    if (ShowsEquipment() && selectEquipTab == kHeroTab) SetInvenItem();
}

void UIInventory::AddCostume(std::shared_ptr<InvenCostume> entry) {
    if (entry->isGet) return;

    // Nothing is marked as owned until this callback runs, and then by the key of the costume it
    // receives, not by the entry passed in.
    NetworkManager::Instance()->AddCostume(entry->key, [this](std::shared_ptr<InvenCostume> owned) {
        AccountManager& account = *AccountManager::Instance();
        // CostumeList also holds costumes that are not owned, so owning one means setting its
        // flag, while GotCostumeList gets an entry added, at most one for each key.
        for (const std::shared_ptr<InvenCostume>& costume : account.CostumeList) {
            if (costume->key == owned->key) costume->isGet = true;
        }
        if (!FindRecord(account.GotCostumeList, &InvenCostume::key, owned->key)) {
            account.GotCostumeList.push_back(owned);
        }
        account.CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::COSTUME, true);

        MarkMenuNew();
        MarkNewEquipment(ToInt(ITEM_JOB::CHAR));
        if (ShowsEquipment() && selectSideTab == kCostumeSide) SetInvenItem();
    });
}

void UIInventory::UseMaterial(const Tables::Material* row, int count, const std::string& reason) {
    const std::shared_ptr<InvenMaterial> stack = GetMaterial(row->key);
    if (!stack) return;

    // Must come before the subtraction, since it reads the count still held. It reports no more
    // than that: with 3 held and 5 asked for, 3 are reported, the count becomes -2 and the stack
    // is removed.
    if (count > 0) UsageCounter::SpendMaterial(row->key, Clamp(stack->Count, 0, count), reason);
    stack->Count = SaturatingSub(stack->Count, count);
    if (stack->Count < 1) std::erase(AccountManager::Instance()->MaterialList, stack);

    LocalDataManager::Instance()->SaveMaterials();
    if (ShowsEtcTab(kMaterialTab)) SetConsumeItem();
    UIManufacturingJewel::RequestNotiRecheck();
}

void UIInventory::UseJewel(const Tables::Jewel* row, const std::string& reason, int count,
                           std::function<void()> callback) {
    const auto afterSpending = [&] {
        RecordList<InvenJewel>& jewels = AccountManager::Instance()->JewelList;
        if (const std::shared_ptr<InvenJewel> stack = FindRecord(jewels, &InvenJewel::JewelKey, row->key)) {
            OrderedMap<int, LogInfo> log;
            // The stack's count is taken as what is left after spending, so the spent amount is
            // added back to log the earlier total: 7 left after spending 3 logs 10 and 3. The sum
            // is made in 64 bits so that it cannot overflow an int.
            log[row->key].LoginfoSet(std::int64_t{stack->Count} + count, count);
            GameManager::UseItemSaveLog(log, reason);
            if (stack->Count < 1) std::erase(jewels, stack);
        }

        if (ShowsEtcTab(kJewelTab)) SetJewelItem();
        UIManufacturingJewel::RequestNotiRecheck();
        // Comes last, so the caller's code sees the list without the used-up stack and the tab
        // already redrawn. It also runs when no stack was found.
        if (callback) callback();
    };
    NetworkManager::Instance()->UseJewel(row->key, count, afterSpending, reason);
}

bool UIInventory::ShowsEtcTab(int tab) const {
    return IsOpen() && selectEtcTab == tab && EtcInvenGrid && EtcInvenGrid->node->ActiveSelf();
}

// No badge is needed while the hero tab is open, as the player is already looking at that list.
void UIInventory::MarkNewEquipment(int job) {
    if (IsOpen() && selectEquipTab == kHeroTab) return;

    // The order must match the tab numbers from WearerTab, which index this array. A job without a
    // tab lights no badge, and a number past the third would make at() throw.
    const std::array badges = {CharEquipNewIcon, MerEquipNewIcon, PetEquipNewIcon};
    if (const std::optional<int> tab = InventoryRules::WearerTab(job)) SetShown(badges.at(*tab), true);
}

}  // namespace vorlane
