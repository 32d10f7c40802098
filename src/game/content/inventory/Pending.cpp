// Neutral bodies of classes that are declared but not built yet.

#include "game/actions/NetworkManager.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/ItemTables.h"

namespace vorlane {

std::shared_ptr<InvenItem> UIInventory::GetItem(int key) const {
    return FindRecord(AccountManager::Instance()->ItemList, &InvenItem::ItemKey, key);
}

void UIInventory::AddItem(const Tables::Item* row, int count) {
    AddItem(FindOrAppendRecord(AccountManager::Instance()->ItemList, &InvenItem::ItemKey, row->key), count);
}

void UIInventory::AddItem(const std::shared_ptr<InvenItem>& stack, int count) {
    stack->Count += count;
}

void UIInventory::AddCostume(const std::shared_ptr<InvenCostume>& costume) {
    NetworkManager::Instance()->AddCostume(costume->key);
}

}  // namespace vorlane
