#include "base/Format.h"
#include "game/content/shop/UIExchangeShop.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// The board lies under the market's tabs: its list fills the rest of the board, three cells to a line.
constexpr Place kList{0, -6, 660, 524};
constexpr Vec2 kCellStep{216, 264};
constexpr Vec2 kCard = kCellStep - Vec2(8, 8);
// In the pane beside the board, under its title.
constexpr Pair2 kHaveCell{-208, 184};
constexpr float kHaveCellSize = 72;
constexpr Place kHaveText{52, 184, 400, 72};

}  // namespace

void UIExchangeShop::BuildLayout() {
    const Ref<Node> board = node;
    grid = Theme::List(board, "ExchangeList", kList, kCellStep);
    grid->perLine = LIST_ROWS;
    scroll = grid->node->GetInParents<ScrollView>();
    infoTxt = Theme::Body(board, "InfoTxt", "", {0, 0, 560, 48}).Tint(Theme::kMuted);

    // The held amounts go to the pane beside the board where there is one, as in the market.
    Ref<Node> pane = board;
    if (const Ref<Node> back = board->Parent(); back && back->Parent()) {
        if (const Ref<Node> info = back->Parent()->Find("Info/ExchangeInfo")) pane = info;
    }
    infoPane = pane;
    const auto haveBack = Theme::Inset(pane, "HaveBack", {0, kHaveCell.y, 500, 96});
    haveSlot = ItemSlot::Create(haveBack, "HaveSlot", {kHaveCell.x, 0}, kHaveCellSize);
    haveSlot->SetTouchable(false);
    haveTxt = Theme::Body(haveBack, "HaveTxt", "", {kHaveText.center.x, 0, kHaveText.size.x, kHaveText.size.y})
                  .Left()
                  .Lines(2)
                  .Font(20);
}

Ref<ExchangeSlot> UIExchangeShop::MakeSlot(int index) {
    if (!grid) return nullptr;
    const auto card = Theme::Card(grid, Format("ExchangeSlot{0}", index), {{}, kCard});
    const Ref<ExchangeSlot> cell = card->node->Add<ExchangeSlot>();
    cell->BuyCountTxt = Theme::Caption(card, "BuyCountTxt", "", {0, 110, 188, 24}).Font(16).Tint(Theme::kMuted);
    cell->ItemIcon = ItemSlot::Create(card, "ItemIcon", {0, 44}, 96);
    cell->TitleTxt = Theme::Body(card, "TitleTxt", "", {0, -22, 192, 28}).Lines(1).Font(18).Tint(Theme::kTitle);
    cell->ValueTxt = Theme::Caption(card, "ValueTxt", "", {0, -48, 192, 24}).Font(18);
    cell->BuyBtn = Theme::MainButton(card, "BuyBtn", "", {0, -96, 176, 52}, CLICK_ON(cell, OnClickBuy));
    if (cell->BuyBtn->label) cell->BuyBtn->label->node->SetActive(false);
    cell->CostIcon = Theme::Icon(cell->BuyBtn, "CostIcon", "goods_diamond", {-40, 0}, 40);
    cell->CostTxt = Theme::Body(cell->BuyBtn, "CostTxt", "", {20, 0, 120, 32}).Font(22).Lines(1);

    // Over the cell, the buy button too: what cannot be bought says why.
    const auto cover = Theme::Solid(card, "SoldOutObj", Theme::kShade.WithAlpha(0.62f), {{}, kCard});
    cell->SoldOutTxt = Theme::Heading(cover, "SoldOutTxt", "", {0, 44, 184, 64}).Lines(2).Font(24);
    cell->SoldOutObj = cover;
    cover->node->SetActive(false);
    return cell;
}

}  // namespace vorlane
