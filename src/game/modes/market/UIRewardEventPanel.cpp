/*
 * Collects a title and as many rewards as the grid has cells, then shows them as one popup.
 * Callers go in a fixed order: SetText empties the list, AddItem fills the cell at count and moves
 * on, OpenPanel brings the popup up, and PopupOpen shows the filled cells.
 */
#include "game/modes/market/UIRewardEventPanel.h"

#include <limits>

#include "game/modes/market/HellMarketRewards.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Tween.h"

namespace vorlane {

void UIRewardEventPanel::SetText(std::string_view rewardText) {
    if (rewardPopupText) rewardPopupText->SetText(rewardText);
    count = 0;
}

void UIRewardEventPanel::AddItem(int key, int amount) {
    // A list longer than the grid keeps its first rewards on show; every one of them was granted all the same.
    if (count >= std::ssize(itemSlotList)) return;
    itemSlotList[count]->SetSlotInfo(key, amount, "");
    ++count;
}

void UIRewardEventPanel::AddItem(int key, std::int64_t amount) {
    if (count >= std::ssize(itemSlotList)) return;
    // Taken before the int overload below moves count on, so that the short text lands on the same
    // cell.
    const Ref<ItemSlot> slot = itemSlotList[count];
    AddItem(key, HellMarketRewards::ClampInt(amount));
    if (amount >= HellMarketRewards::UNIT_TEXT_FROM && slot->CountTxt) {
        slot->CountTxt->node->SetActive(true);
        slot->CountTxt->SetText(HellMarketRewards::QtyText(amount));
    }
}

void UIRewardEventPanel::OpenPanel() {
    node->SetActive(true);
    TweenAlpha::Begin(node, 0, 1);
    if (UiManager::Instance) UiManager::Instance->OpenPopup(this);
}

void UIRewardEventPanel::PopupOpen() {
    SetActiveChildObj(true);
    for (const Ref<Node>& slot : slotList) slot->SetActive(false);
    // The grid is laid out after this, so that the hidden cells leave no gaps.
    for (int i = 0; i < count && i < std::ssize(slotList); ++i) slotList[i]->SetActive(true);
    if (slotGrid) slotGrid->Reposition();
}

void UIRewardEventPanel::PopupClose() {
    SetActiveChildObj(false);
    count = 0;
}

}  // namespace vorlane
