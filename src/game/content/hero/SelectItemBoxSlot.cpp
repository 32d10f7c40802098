/*
 * Builds a tappable reward cell, resets it, and passes a tap on to the choice panel by the cell's
 * Index. Whoever fills a cell after Init must set Index and show the node again.
 */
#include "game/content/hero/SelectItemBoxSlot.h"

#include "game/content/inventory/PopupChoiceItemBox.h"
#include "game/content/inventory/UIInventory.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

Ref<SelectItemBoxSlot> SelectItemBoxSlot::Create(Under parent, std::string name) {
    constexpr float kSize = 104;
    const Ref<SelectItemBoxSlot> slot =
        Theme::Area(parent, std::move(name), {0, 0, kSize, kSize}).Object()->Add<SelectItemBoxSlot>();
    Theme::Clickable(slot, CLICK_ON(slot, OnClickItemSlot));
    slot->ItemSlot = ItemSlot::Create(slot, "Cell", {}, kSize - 8);
    // The inner cell, 96 wide in an area of 104, gives up touches so that the tap reaches the
    // slot's own handler.
    slot->ItemSlot->SetTouchable(false);
    slot->ChoiceImg = Theme::Image(slot, "Chosen", "item_select", {0, 0, kSize, kSize});
    Theme::Icon(slot->ChoiceImg, "Check", "ui_check", {-32, -32}, 40);
    return slot;
}

void SelectItemBoxSlot::Init() {
    // Marks the cell as unused until it is given a position.
    Index = -1;
    IsChoice = false;
    RewardItemDic.clear();
    ItemSlot->SetEmpty();
    ChoiceImg->SetActive(false);
    node->SetActive(false);
}

void SelectItemBoxSlot::OnClickItemSlot() {
    UIInventory::Instance->PopupChoiceItemBox->SelectSlot(Index);
    IsChoice = true;
}

}  // namespace vorlane
