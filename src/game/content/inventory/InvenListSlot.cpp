/*
 * Fills a reusable list row from one equipment stack and answers taps on it. UpdateData unpacks
 * the stack, and SetItemInfo looks up its table row before it passes the stack on to the ability,
 * option and socket parts. Since rows are reused, parts without content are hidden rather than
 * skipped. A tap goes to the popup around the row, and its key is kept in SelectItemKey, shared by
 * all rows, from which a row filled later knows whether to show the selection mark.
 */
#include "game/content/inventory/InvenListSlot.h"

#include "base/Format.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/LockContentManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr const char* kEnchanting = "OpenEqEnchant";
constexpr const char* kSockets = "OpenEqSocket";

/// Empty for a position that is locked or missing.
std::string AbilityText(const InvenItem& item, std::size_t position) {
    const Tables::Ability* row = Tables::Ability::Get(ValueAt(item.AbilityList, position));
    return row ? Format("{0} +{1:0,#}", UiManager::GetText(row->AbilityName), item.GetAbility(row->key)) : "";
}

bool IsLocked(const char* content) {
    // Without a LockContentManager nothing counts as locked.
    return LockContentManager::Instance && !LockContentManager::Instance->isOpen(content);
}

void ExplainContentLock(const char* content) {
    if (const Tables::Manager* row = Tables::Manager::Get(content)) UISystem::Toast(row->LockText);
}

void ExplainAbilityLock(const char* levelName) {
    if (Tables::Define::Get(levelName)) UISystem::Toast("UI_Enchant_Alert_Message");
}

}  // namespace

void InvenListSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    const auto record = std::dynamic_pointer_cast<InvenCellData>(cellData);
    // Cell data of another kind, or without an item, leaves the row as it was.
    if (record && record->item) SetItemInfo(record->item);
}

void InvenListSlot::SetItemInfo(const std::shared_ptr<InvenItem>& item) {
    itemTb = UIInventory::ItemTbOf(item);
    // The row then keeps its former content, but itemTb is null, so OnClickItem ignores taps.
    if (!itemTb) return;

    // A stack may be listed without a single copy; the lock marks it as not owned.
    SetShown(ItemLockObj, item->Count < 1);
    TargetItem->SetItemInfo(item, item->Count);
    TargetItem->CheckEquiped();
    ItemNameTxt->SetText(UiManager::GetText(itemTb->ItemName));
    MainAbilityTxt->SetText(AbilityText(*item, 0));
    SetAbilityInfo(item);
    SetOptionInfo(item);
    SetSocketInfo(item);
    SetShown(SelectObj, item->ItemKey == SelectItemKey);
}

void InvenListSlot::SetAbilityInfo(const std::shared_ptr<InvenItem>& item) {
    if (!itemTb) return;
    targetInvenItem = item;
    for (std::size_t line = 0; line < SubAbilityTxtList.size(); ++line) {
        SetShown(SubAbilityLockObjList.at(line), ValueAt(item->AbilityList, line + 1) < 0);
        SubAbilityTxtList[line]->SetText(AbilityText(*item, line + 1));
    }
}

void InvenListSlot::SetOptionInfo(const std::shared_ptr<InvenItem>& item) {
    for (std::size_t i = 0; i < OptionBGList.size(); ++i) {
        // The sign of the key decides: positive shows the icon, zero leaves an empty slot,
        // negative shows the lock. Keys {5, 0, -1} give an icon, an empty slot and a lock, and the
        // fourth slot has no back.
        const int key = ValueAt(item->OptionList, i).OptionKey;
        SetShown(OptionBGList[i], i < item->OptionList.size());
        SetShown(OptionLockList.at(i), key < 0);
        SetShown(OptionIconList.at(i), key > 0);
    }
    SetShown(OptionTotalLockObj, IsLocked(kEnchanting) && !item->OptionList.empty());
}

void InvenListSlot::SetSocketInfo(const std::shared_ptr<InvenItem>& item) {
    for (std::size_t i = 0; i < SocketBGList.size(); ++i) {
        const bool exists = i < item->SocketList.size();
        const int key = ValueAt(item->SocketList, i);
        const Tables::Jewel* stone = Tables::Jewel::Get(key);
        SetShown(SocketBGList[i], exists);
        // Unlike an option slot, a socket beyond the end of the list shows a lock too, though
        // without a back.
        SetShown(SocketLockList.at(i), !exists || key < 0);
        SetShown(JewelIconList.at(i), stone != nullptr);
        if (!stone) continue;

        JewelIconList[i]->SetSprite(stone->JewelIcon);
        // Stones other than gems get the default colour, which also clears the tint that a gem
        // shown earlier in this row has left.
        JewelIconList[i]->SetColor(stone->JewelType == ToInt(JEWEL_TYPE::GEM) ? GemTint::Of(key) : Color());
    }
    SetShown(SocketTotalLockObj, IsLocked(kSockets) && !item->SocketList.empty());
}

void InvenListSlot::OnClickItem() {
    const Ref<UIPopup> popup = node->GetInParents<UIPopup>();
    if (!itemTb || !popup) return;

    // Copied first, so that the tapped key is the one remembered even if the popup's handler fills
    // this row with another item.
    const int key = itemTb->key;
    popup->ItemClickAct(itemTb, std::to_string(key));
    // Marks this row at once. A row marked before loses its mark when it is next filled, by the
    // comparison in SetItemInfo.
    SetShown(SelectObj, true);
    SelectItemKey = key;
}

void InvenListSlot::OnClickOptionLock() {
    ExplainContentLock(kEnchanting);
}

void InvenListSlot::OnClickSocketLock() {
    ExplainContentLock(kSockets);
}

void InvenListSlot::OnClickAbilityLcok1() {
    ExplainAbilityLock("Item_Component_Release_Need_Level_1");
}

void InvenListSlot::OnClickAbilityLcok2() {
    ExplainAbilityLock("Item_Component_Release_Need_Level_2");
}

}  // namespace vorlane
