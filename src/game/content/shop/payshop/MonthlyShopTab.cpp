/*
 * Fills the shop's event page with one cell for each row of EventTableList. Init finds the tab's
 * button and page in the shop's own lists, labels and places the button, and keeps the grid and
 * scroll view. Show repeats Init while there is no grid, then builds the cells or refreshes those
 * already there. The cells live in the shop's EventBMSlotList, so the shop can refresh and destroy
 * them.
 */
#include "game/content/shop/MonthlyShopTab.h"

#include <algorithm>

#include "game/content/shop/UIPayShop.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"

namespace vorlane {

// Gives up quietly when a node is missing; _grid then stays null, which is how Show knows to try
// again.
void MonthlyShopTab::Init(Ref<UIPayShop> shop) {
    if (!shop || std::ssize(shop->SideTabOnList) <= SIDE_TAB_INDEX || std::ssize(shop->GoodsObjList) <= SIDE_TAB_INDEX)
        return;
    const Ref<Node> marker = shop->SideTabOnList[SIDE_TAB_INDEX];
    const Ref<Node> page = shop->GoodsObjList[SIDE_TAB_INDEX];
    if (!marker || !page) return;
    const Ref<Node> button = marker->Parent();
    if (!button) return;

    std::string text = UiManager::Instance ? UiManager::GetText(LABEL_KEY) : std::string();
    if (text.empty()) text = LABEL_FALLBACK;
    for (const Ref<Label>& label : button->GetAllInChildren<Label>(Search::All)) label->SetText(text);

    button->SetActive(true);
    marker->SetActive(false);
    if (const Ref<Node> strip = button->Parent()) {
        // Clamps the position to the strip's last child: with 4 children the index is at most 3,
        // however large SIDE_ORDER is. FitSideTabs follows, since the button has just been
        // switched on and moved.
        button->SetSiblingIndex(std::min(std::max(strip->ChildCount() - 1, 0), SIDE_ORDER));
        shop->FitSideTabs();
    }

    SetShown(page->Find("TopTab"), false);
    SetShown(page->Find("Line"), false);
    const Ref<Node> scrollArea = page->Find("ScrollView");
    if (!scrollArea) return;
    _scroll = scrollArea->GetInChildren<ScrollView>(Search::All);
    const Ref<Node> season = scrollArea->FindDeep("SeasonGrid");
    _grid = season ? season->Get<Grid>() : nullptr;
    if (_grid) _grid->node->SetActive(true);
    SetShown(scrollArea->FindDeep("PayGrid"), false);
}

void MonthlyShopTab::Show(Ref<UIPayShop> shop) {
    if (!shop) return;
    if (!_grid) Init(shop);
    if (!_grid) return;

    // Cells are made only for an empty grid, so a changed product list shows up here only after
    // the old cells have been destroyed.
    if (_grid->node->ChildCount() == 0) {
        shop->EventBMSlotList.clear();
        // Walks a copy, because filling a cell may lead back into the shop and rebuild the list.
        for (const Tables::BM* row : std::vector(shop->EventTableList)) {
            const Ref<BMSlotBase> cell =
                BMSlotBase::Create(_grid->node, BMSlotType::Length, "Slot" + std::to_string(row->key));
            if (!cell) {
                Debug::LogError("[MonthlyTab] BMSlot_LengthType 슬롯 없음");
                continue;
            }
            cell->SetBMSlotInfo(row->key);
            cell->node->SetActive(true);
            shop->EventBMSlotList.push_back(cell);
        }
    } else {
        for (const Ref<BMSlotBase>& cell : std::vector(shop->EventBMSlotList))
            if (cell && cell->BmTables) cell->SetBMSlotInfo(cell->BmTables->key);
    }
    _grid->Reposition();
    if (_scroll) _scroll->ResetPosition();
    const Ref<Node> page = shop->GoodsObjList[SIDE_TAB_INDEX];
    SetShown(page->Find("Empty"), shop->EventTableList.empty());
}

}  // namespace vorlane
