// Neutral bodies of classes that are declared but not built yet.

#include "game/content/inventory/ItemSourceUi.h"

namespace vorlane {

int ItemSourceUi::AppendTo(Ref<Label> label, const std::string& baseText, int itemKey,
                           const std::vector<std::string>& fallbackKeys, int maxLines, std::function<void()> beforeGo) {
    return 0;
}

}  // namespace vorlane

#include "game/content/inventory/EquipHelpTab.h"

namespace vorlane {

bool EquipHelpTab::TryHandle(Ref<Node> toggle) {
    return false;
}

void EquipHelpTab::Close() {}

}  // namespace vorlane

#include "game/content/inventory/UIItemPopup.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/ui/cells/ItemSlot.h"

namespace vorlane {

// The first step of each SetInfo overload: it clears what the popup showed before and sets the
// buttons anew. It has to run before the slot is filled, as SetEmpty comes after nothing else.
static void Reset(UIItemPopup& popup, ITEM_POPUP_TYPE type, int buttonSet, bool sells) {
    popup.openPopupType = type;
    popup.TargetItem->SetEmpty();
    popup.SellBtnObj->SetActive(sells);
    // At most one set of buttons stays active. An index of -1 matches none and hides them all.
    for (int i = 0; i < std::ssize(popup.BtnObjList); ++i) popup.BtnObjList[i]->SetActive(i == buttonSet);
}

// The first button set and the sell button appear only for the INVENTORY type. The item must not
// be null, since its count is read.
void UIItemPopup::SetInfo(const std::shared_ptr<InvenItem>& item, ITEM_POPUP_TYPE type) {
    Reset(*this, type, type == ITEM_POPUP_TYPE::INVENTORY ? 0 : -1, type == ITEM_POPUP_TYPE::INVENTORY);
    TargetItem->SetItemInfo(item, item->Count);
}

// Takes the same buttons as an item, but offers no sale and passes no count.
void UIItemPopup::SetInfo(const std::shared_ptr<InvenCostume>& costume, ITEM_POPUP_TYPE type) {
    Reset(*this, type, type == ITEM_POPUP_TYPE::INVENTORY ? 0 : -1, false);
    TargetItem->SetCostumeInfo(costume);
}

// Can be sold whatever the popup's type, and has no button set.
void UIItemPopup::SetInfo(const std::shared_ptr<InvenMaterial>& material, ITEM_POPUP_TYPE type) {
    Reset(*this, type, -1, true);
    TargetItem->SetMaterialInfo(material, material->Count);
}

void UIItemPopup::SetInfo(const std::shared_ptr<InvenJewel>& jewel, ITEM_POPUP_TYPE type) {
    Reset(*this, type, -1, false);
    TargetItem->SetJewelInfo(jewel, jewel->Count);
}

// Shows the fourth button set, index 3, whatever the popup's type.
void UIItemPopup::SetInfo(const std::shared_ptr<InvenUseItem>& useItem, ITEM_POPUP_TYPE type) {
    Reset(*this, type, 3, false);
    TargetItem->SetUseItemInfo(useItem, useItem->Count);
}

void UIItemPopup::SetInfo(const std::shared_ptr<InvenPiece>& piece, ITEM_POPUP_TYPE type) {
    Reset(*this, type, -1, false);
    TargetItem->SetPieceInfo(piece, piece->Count);
}

void UIItemPopup::JewelCheck(const std::shared_ptr<InvenJewel>& jewel, ITEM_POPUP_TYPE type) {}

}  // namespace vorlane
