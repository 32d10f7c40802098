// Neutral bodies of classes that are declared but not built yet.

#include "game/content/inventory/UIInventory.h"

namespace vorlane {

void UIInventory::RefreshEtcIfOpen(int etcTab) {}

}  // namespace vorlane

#include "game/actions/NetworkManager.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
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
    LocalDataManager::Instance()->SaveEquipItems();
}

void UIInventory::AddCostume(const std::shared_ptr<InvenCostume>& costume) {
    NetworkManager::Instance()->AddCostume(costume->key);
}

}  // namespace vorlane

#include "game/content/inventory/CapNoteColor.h"

namespace vorlane {

std::string CapNoteColor::Red(const std::string& text) {
    return text;
}

}  // namespace vorlane

#include "game/content/inventory/ItemSourceUi.h"

namespace vorlane {

int ItemSourceUi::AppendTo(Ref<Label> label, const std::string& baseText, int itemKey,
                           const std::vector<std::string>& fallbackKeys, int maxLines, std::function<void()> beforeGo) {
    return 0;
}

}  // namespace vorlane

#include "game/content/inventory/UIInventory.h"

namespace vorlane {

bool UIInventory::isEquiped(const std::shared_ptr<InvenItem>& item) const {
    return false;
}

bool UIInventory::isMercenaryEquiped(const std::shared_ptr<InvenItem>& item, bool isWithoutJoin) const {
    return false;
}

bool UIInventory::isPetEquiped(const std::shared_ptr<InvenItem>& item, bool isWithoutJoin) const {
    return false;
}

bool UIInventory::SelectCheck(int key, INFOTYPE type) const {
    return false;
}

std::int64_t UIInventory::GetItemPower(const std::shared_ptr<InvenItem>& item) const {
    return 0;
}

}  // namespace vorlane
