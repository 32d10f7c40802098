// The combine button, and the show that follows it. The account service does the combining.

#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/InventoryRules.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/save/SaveCheckpoint.h"
#include "game/foundation/util/UiString.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "widgets/Button.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {
namespace {

// Applies between cells that are in view: ten visible results take about half a second.
constexpr float kSecondsBetweenFlashes = 0.05f;

/// Empty unless the item is listed and in view.
Ref<ItemSlot> CellShowing(const RecyclingGrid& grid, int itemKey) {
    // The records are searched from the start, so the cost grows with the length of the list for
    // every result shown. A record may carry no item and is then passed over.
    for (int index = 0; index < grid.Count(); ++index) {
        const UIInventory::ItemPtr item = grid.RecordAt<InvenCellData>(index)->item;
        if (item && item->ItemKey == itemKey) return grid.CellOf(index).As<ItemSlot>();
    }
    return nullptr;
}

}  // namespace

// The notice and the button change together, so a lit notice always has a button that responds.
void UIInventory::OfferCombining(bool offered) {
    SetShown(CombiningEnableNoticeObj, offered);
    CombiningBtn->SetInteractable(offered);
}

int UIInventory::GetSingleCombinableKey() const {
    // Combining a single item needs a selection in the visible equipment tab, on a side tab before
    // the costumes. The answer is the item's key, or -1, which tells CombiningEquipItem to combine
    // the whole type instead.
    const bool applies = SelectItem && EquipTopToggleObj->ActiveInHierarchy() && selectSideTab < kCostumeSide &&
                         BagFeedback::IsStandalone();
    return applies && InventoryRules::IsCombinable(GetItem(SelectItem->ItemKey)) ? SelectItem->ItemKey : -1;
}

void UIInventory::UpdateCombineBtnMode() {
    if (!CombiningBtn->node->ActiveSelf()) return;
    // The label is looked up once and kept. Without one there is nothing to switch, so the method
    // ends before the button is touched.
    if (!combineBtnLabel) combineBtnLabel = CombiningBtn->node->GetInChildren<UiString>();
    if (!combineBtnLabel) return;

    const bool single = GetSingleCombinableKey() >= 1;
    const std::string key = single ? "UI_COMBINE_SINGLE" : "Composition_Equipment";
    // The exchange stores the new key and returns the old one, so the text is set again just when
    // the mode has really changed.
    if (std::exchange(combineBtnLabel->KEY, key) != key) combineBtnLabel->SetText(key);
    // Enabled here for a single item even if OfferCombining switched it off. In the other mode its
    // state is left alone.
    if (single) CombiningBtn->SetInteractable(true);
}

void UIInventory::OnClickAllCombining() {
    // Ignores taps from the start of one combination until its results are shown and the inventory
    // has been set up again.
    if (!isCombining) CombiningEquipItem();
}

void UIInventory::CombiningEquipItem() {
    const auto onCombined = [this](const std::vector<ItemPtr>& results) {
        // Nothing was made, so no show follows and the flag has to be released here.
        if (results.empty()) {
            isCombining = false;
            return;
        }
        resultRoutine = Start(SetResultPopup(results));
        BagFeedback::CountForGuide(GUIDE_MISSION_TYPE::COMBINE, selectEquipTab + 1);
        SaveCheckpoint::Commit("combine");
    };

    // Raised before the request goes out, because the callback is what lowers it again, directly
    // or through SetResultPopup.
    isCombining = true;
    if (const int key = GetSingleCombinableKey(); key > 0) {
        NetworkManager::Instance()->CombiningEquipItemSingle(key, onCombined);
    } else {
        NetworkManager::Instance()->CombiningEquipItem(SideTabItemType(), selectEquipTab, onCombined);
    }
}

// The results are copied into the routine, as the callback's vector need not live beyond the first
// pause.
Routine UIInventory::SetResultPopup(std::vector<ItemPtr> results) {
    // Listed first, so that each flash is on the cell of what was made.
    SetInvenItem();
    for (const ItemPtr& made : results) {
        // A result that is scrolled out of view gets no flash and no pause, yet it is still
        // recorded and counted below.
        if (const Ref<ItemSlot> cell = CellShowing(*EquipInvenGrid, made->ItemKey)) {
            cell->SetCombiningEff(0);
            co_await Seconds(kSecondsBetweenFlashes);
        }
        InventoryRules::RecordInCollection(made->ItemKey);
        GameManager::AddQuestCount(QUEST_TYPE::COMBINE_ITEM, made->Count);
    }

    for (const ItemPtr& made : results) UIItemResultPopup::Instance->AddItem(made->ItemKey, made->Count);
    BagFeedback::ShowRewards(UiManager::GetText("UI_INVENTORY_COMPOSE"),
                             UiManager::GetText("UI_INVENTORY_COMPOSE_RESULT"),
                             UiManager::GetText("UI_INVENTORY_COMPOSE_MESSAGE"));

    NetworkManager::Instance()->InitInventory([this] {
        SetInvenItem();
        // The last step of the whole sequence: from here on the combine button answers again.
        isCombining = false;
    });
    if (SelectItem) {
        // The info panel shows a stack that has shrunk, or is gone.
        SelectItem = GetItem(SelectItem->ItemKey);
        SelectItem ? itemPopup->SetInfo(SelectItem, ITEM_POPUP_TYPE::INVENTORY) : OnClickCloseInfoPanel();
    }
    AccountManager::Instance()->CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::ITEM, true);
}

}  // namespace vorlane
