// Equipment and costumes.

#include "engine/Errors.h"
#include "game/actions/ActionSupport.h"
#include "game/actions/ActionViews.h"
#include "game/content/cosmetics/WingHoldBonus.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"

namespace vorlane {

using namespace actions;

namespace {

/// A stack without copies that is not in the inventory yet.
std::shared_ptr<InvenItem> NewStack(int itemKey) {
    auto stack = std::make_shared<InvenItem>();
    stack->ItemKey = itemKey;
    // A key without a table row still gives a stack, only without abilities.
    if (const Tables::Item* row = Tables::Item::Get(itemKey)) stack->AbilityList = row->Ability;
    return stack;
}

}  // namespace

// Adds copies to the stack of that key, or to a new one. While an inventory instance exists it is
// handed the stack and the count; otherwise the steps are done here. Either way the reply carries
// the stack that was used.
void NetworkManager::AddEquipItem(int itemKey, int count, const Answer<std::shared_ptr<InvenItem>>& success) {
    const std::shared_ptr<InvenItem> held = FindRecord(Account().ItemList, &InvenItem::ItemKey, itemKey);
    const std::shared_ptr<InvenItem> stack = held ? held : NewStack(itemKey);

    if (UIInventory::Instance) {
        UIInventory::Instance->AddItem(stack, count);
    } else {
        // A sum beyond the range stays at the limit instead of wrapping round to a negative count.
        stack->Count = SaturatingAdd(stack->Count, count);
        // A held stack is in the list already; appending it again would list it twice.
        if (!held) Account().ItemList.push_back(stack);
        ImmortalStats::OnEquipAdded(itemKey, count);
        Store().SaveEquipItems();
    }
    Reply(success, stack);
}

void NetworkManager::SellEquipItem(List<InvenItem> itemList, const Callback& success) {
    // The caller pays for the stacks in the callback: the stacks must not go without the price, nor the price come
    // twice.
    const auto whole = SaveTransaction::Scope();
    // Removes the very objects passed in, compared by pointer, and whole stacks whatever their
    // count. A different object with the same key would leave the account's stack in place;
    // DeleteEquipItem is the one that goes by key.
    for (const std::shared_ptr<InvenItem>& stack : itemList) {
        std::erase(Account().ItemList, stack);
        std::erase(Account().GotItemList, stack);
    }
    Store().SaveEquipItems();
    // Comes after the removal, so that the stacks just taken out no longer count.
    Account().CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::ITEM, true);
    Reply(success);
}

void NetworkManager::DisassemblyEquipItem(List<InvenItem> itemList, const Callback& success) {
    // Shares the sale's save scope, so what the caller grants in the callback belongs together
    // with the removal.
    SellEquipItem(std::move(itemList), success);
}

void NetworkManager::DeleteEquipItem(List<InvenItem> itemList, const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    // Matches by key, so the caller's objects need not be the account's own: one listed stack with
    // key 101 removes every stack with key 101 from both lists. Null entries in those lists are
    // passed over.
    const auto isListed = [&itemList](const std::shared_ptr<InvenItem>& stack) {
        return stack && FindRecord(itemList, &InvenItem::ItemKey, stack->ItemKey) != nullptr;
    };
    std::erase_if(Account().ItemList, isListed);
    std::erase_if(Account().GotItemList, isListed);
    Store().SaveEquipItems();
    Account().CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::ITEM, true);
    Reply(success);
}

void NetworkManager::RenewalEquipItem(const std::shared_ptr<InvenItem>& item, const Answer<std::int64_t>& success) {
    // With the companions that wear the stack, and with what the caller pays for copies sold off it.
    const auto whole = SaveTransaction::Scope();
    const int itemKey = item ? item->ItemKey : 0;
    const bool rebuildScheduled = EquipSlotMods::OnRenewal(item);
    // Asks for a rebuild only if OnRenewal has not scheduled one already, and only if the stack
    // has at least one active copy under the duplicate rule.
    if (!rebuildScheduled && EquipSlotMods::Enabled && EquipDupRule::ActiveCount(item) >= 1) {
        EquipDupRule::RebuildDeferred();
    }

    Store().SaveEquipItems();
    Account().CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::ITEM);
    WingHoldBonus::OnWingChanged(itemKey);
    // The team power is worked out last, so that the answer reflects the renewed item and the
    // bonuses recalculated above.
    Reply(success, ActionViews::RecalculateTeamPower());
}

// The variant for changes to many stacks: one save and one refresh for the whole list, and no team
// power in the reply.
void NetworkManager::RenewalEquipList(const Callback& success) {
    const auto whole = SaveTransaction::Scope();
    Store().SaveEquipItems();
    WingHoldBonus::OnEquipListChanged();
    ActionViews::RefreshDetailStats();
    Reply(success);
}

void NetworkManager::CombiningEquipItem(int itemType, int jobType, const Answer<const List<InvenItem>&>& success) {
    // The callback is passed on, so the answer comes from the store and not from here.
    Store().CombiningEquipItem(itemType, jobType, success);
}

void NetworkManager::CombiningEquipItemSingle(int itemKey, const Answer<const List<InvenItem>&>& success) {
    Store().CombiningEquipItemSingle(itemKey, success);
}

void NetworkManager::AddCostume(int value, const Answer<std::shared_ptr<InvenCostume>>& success) {
    AccountManager& account = Account();
    // A costume already on record is reused, so adding it twice keeps one record. The second list
    // below shares that same object.
    const std::shared_ptr<InvenCostume> costume = FindOrAppendRecord(account.CostumeList, &InvenCostume::key, value);
    costume->isGet = true;
    if (!FindRecord(account.GotCostumeList, &InvenCostume::key, value)) account.GotCostumeList.push_back(costume);

    // Saved before the bonuses are worked out, so an error in that step comes after the costume
    // has been stored.
    Store().SaveCostumes();
    Errors::Guard("costume bonuses",
                  [&account] { account.CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::COSTUME); });
    Reply(success, costume);
}

void NetworkManager::RenewalEquipCostume(int key, const std::string& /*profileImg*/, const Callback& success) {
    AccountManager& account = Account();
    account.equippedCostume = key;
    // The picture comes from the costume's table row, not from the argument. For a key without a
    // row the costume is still set, while the former picture stays.
    if (const Tables::CostumeItem* row = Tables::CostumeItem::Get(key)) {
        account.CharacterProfileCostumeImage = row->ProfileImg;
        account.m_ProfileData->profileCostumeImg = row->ProfileImg;
    }
    Store().SaveCharacterProfile();
    Reply(success);
}

void NetworkManager::RenewalCostume(const std::shared_ptr<InvenCostume>& /*invenCostume*/, const Callback& success) {
    Reply(success);
}

}  // namespace vorlane
