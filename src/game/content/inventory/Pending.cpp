// Neutral bodies of classes that are declared but not built yet.

namespace vorlane {}  // namespace vorlane

#include "game/actions/NetworkManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/ItemTables.h"

namespace vorlane {}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

#include "game/content/inventory/ItemSourceUi.h"

namespace vorlane {

int ItemSourceUi::AppendTo(Ref<Label> label, const std::string& baseText, int itemKey,
                           const std::vector<std::string>& fallbackKeys, int maxLines, std::function<void()> beforeGo) {
    return 0;
}

}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

#include "game/content/inventory/UIInventory.h"

namespace vorlane {

void UIInventory::PopupOpen() {}

void UIInventory::PopupClose() {}

void UIInventory::ManagerClosePopup() {
    UIPopup::ManagerClosePopup();
}

void UIInventory::OnTouchBack() {
    UIPopup::OnTouchBack();
}

void UIInventory::BuildLayout() {}

void UIInventory::OnStart() {}

void UIInventory::OnFrame() {}

void UIInventory::SetInvenItem() {}

void UIInventory::SetConsumeItem() {}

void UIInventory::SetJewelItem() {}

void UIInventory::OnClickEquipInven() {}

void UIInventory::OnClickEtcInven() {}

void UIInventory::RefreshEtcIfOpen(int etcTab) {}

void UIInventory::SetClickItemInfo(const std::string& uid) {}

void UIInventory::ItemClickAct(const Tables::Item* row, const std::string& transformName) {}

bool UIInventory::SelectCheck(int key, INFOTYPE type) const {
    return false;
}

}  // namespace vorlane
