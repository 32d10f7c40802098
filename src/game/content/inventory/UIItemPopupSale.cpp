// Selling the equipment or material that the detail panel shows.

#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {
namespace {

// Only asks the question. The sale itself is handed to the popup as `sell`, so SellItem and
// SellMaterial look up their stacks again when they run instead of using values from the click.
void AskToSell(std::string_view nameKey, int grade, UISystem::Action sell) {
    const std::string name = UiManager::GetGradeColor(grade, UiManager::GetText(nameKey));
    UISystem::Instance->OpenChoicePopup(UiManager::GetText("UI_INVENTORY_ALL_SELL"),
                                        name + " " + UiManager::GetText("Equipment_Sales_Description1"),
                                        std::move(sell));
}

void PayGold(std::int64_t gold, std::string_view messageKey) {
    AccountManager::Instance()->AddGoods(GOODS_TYPE::GOLD, gold);
    UISystem::Instance->SetMsg(Utility::FmtSafe(UiManager::GetText(messageKey), gold));
    NetworkManager::Instance()->RenewalGoods();
}

}  // namespace

// Equipment is tested before material, and with neither in the slot nothing happens. Top-grade
// equipment is turned down here, before the question is asked.
void UIItemPopup::OnClickSellBtn() {
    if (TargetItem->targetInvenItem) {
        const Tables::Item* row = UIInventory::ItemTbOf(TargetItem->targetInvenItem);
        if (ItemProtect::IsTopGrade(row)) {
            UISystem::Instance->SetMsg(UiText::Get("UiMsg_Item_TopGradeNoSell",
                                                   "최상위 등급 장비는 판매·분해할 수 없습니다.",
                                                   "Top-grade equipment cannot be sold or dismantled."));
        } else if (row) {
            AskToSell(row->ItemName, row->ItemGrade, Bind(&UIItemPopup::SellItem));
        }
    } else if (TargetItem->targetInvenMaterial) {
        const Tables::Material* row = Tables::Material::Get(TargetItem->targetInvenMaterial->MaterialKey);
        if (row) AskToSell(row->MaterialName, row->MaterialGrade, Bind(&UIItemPopup::SellMaterial));
    }
}

void UIItemPopup::SellItem() {
    const Tables::Item* row = UIInventory::ItemTbOf(TargetItem->targetInvenItem);
    if (!row) return;

    const std::shared_ptr<InvenItem> stack = UIInventory::GetItem(row->key);
    const int reserved = stack ? EquipDupRule::ReservedCount(stack) : 0;
    // Refuses a stack with nothing left beyond the reserved copies, and a last copy that someone
    // wears. An empty stack is refused too, as 0 <= 0.
    if (!stack || stack->Count <= reserved || (stack->Count == 1 && UIInventory::IsWornByAnyone(stack))) {
        return UISystem::Toast("UI_INVENTORY_SELL_ERROR_MESSAGE");
    }

    // A single copy is sold whole; a larger stack keeps its reserved copies, and at least one.
    // With 10 copies and 3 reserved, 7 are sold; with none reserved, 9 are sold. The check above
    // guarantees that at least one copy is sold.
    const int sold = stack->Count == 1 ? 1 : stack->Count - std::max(reserved, 1);
    OrderedMap<int, LogInfo> log;
    // Logged before the count is reduced below, so the entry holds the size of the stack before
    // the sale.
    log[row->key].LoginfoSet(stack->Count, sold);
    const auto onSold = [&] {
        // Widened before multiplying: 50,000 gold times 100,000 copies is 5,000,000,000, which a
        // 32-bit int can't hold.
        PayGold(std::int64_t{row->SellPrice} * sold, "Equipment_Sales_Results");
        BagFeedback::CountForGuide(GUIDE_MISSION_TYPE::SELL_ITEM, 1);
        UIInventory::Instance->SetInvenItem();
        if (openPopupType != ITEM_POPUP_TYPE::ETC) CloseHostPanel();
        GameManager::UseItemSaveLog(log, "장비 판매");
    };

    // The last copy goes through the sell request. Otherwise the stack stays and is sent on with
    // its reduced count.
    if (stack->Count == 1) {
        NetworkManager::Instance()->SellEquipItem({stack}, onSold);
    } else {
        stack->Count -= sold;
        NetworkManager::Instance()->RenewalEquipItem(stack, [&](std::int64_t) { onSold(); });
    }
}

// Sells the whole stack, unlike SellItem, which may leave copies behind. The count is read once,
// so the request and the payment use the same number.
void UIItemPopup::SellMaterial() {
    if (!TargetItem->targetInvenMaterial) return;
    const int key = TargetItem->targetInvenMaterial->MaterialKey;
    const std::shared_ptr<InvenMaterial> stack = UIInventory::GetMaterial(key);
    const Tables::Material* row = Tables::Material::Get(key);
    if (!stack || !row) return;

    const int count = stack->Count;
    NetworkManager::Instance()->SellMaterial(key, count, [&] {
        PayGold(std::int64_t{row->SellCost} * count, "Item_Sales_Results");
        UIInventory::Instance->SetConsumeItem();
        CloseHostPanel();
    });
}

// Only CHAR_INFO belongs to the character panel; every other type closes the inventory's panel.
void UIItemPopup::CloseHostPanel() const {
    if (openPopupType == ITEM_POPUP_TYPE::CHAR_INFO) {
        UICharInfo::Instance->OnClickCloseInfoPanel();
    } else {
        UIInventory::Instance->OnClickCloseInfoPanel();
    }
}

}  // namespace vorlane
