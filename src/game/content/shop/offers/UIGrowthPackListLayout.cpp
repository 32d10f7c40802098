// The growth packs' window: one row for each pack, under the time left of the longest.

#include "base/Format.h"
#include "game/content/shop/UIGrowthPackList.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

constexpr Vec2 kWindow{688, 600};
constexpr Vec2 kRow{640, 136};
// Height of the first row in the window. Each further row lies rowGap lower, so the third stands
// at 116 - 2 * rowGap.
constexpr float kFirstRowY = 116;

}  // namespace

void UIGrowthPackList::BuildLayout() {
    const auto window = Theme::ModalWindow(this, "Window", "", kWindow, CLICK(ManagerClosePopup));
    titleTxt = window->label;
    remainTxt = Theme::Caption(window, "Remain", "", {0, kWindow.y / 2 - 88, kRow.x, 28});

    // Counts only the offers that get a row, so it is also the row's place in _rows, and the click
    // handlers are given that place. With growthDays of 0, 7, 0 and 14 the two rows are 0 and 1.
    int index = 0;
    for (const TimedOffers::Offer& offer : TimedOffers::All()) {
        if (offer.growthDays <= 0) continue;
        const float y = kFirstRowY - rowGap * static_cast<float>(index);
        const auto card = Theme::Card(window, Concat("Row_", offer.id), {0, y, kRow.x, kRow.y});
        Theme::Clickable(card, CLICK(OnDetail, index));
        Row row;
        row.go = card;
        // The row keeps the offer's address, so the list behind All() must stay in place for as
        // long as _rows is used.
        row.offer = &offer;
        row.icon = Theme::Icon(card, "Icon", offer.tex, {-kRow.x / 2 + 64, 0}, 96);
        row.name = Theme::Heading(card, "NameTxt", "", {-36, 36, 296, 36}).Left().Lines(1).Font(24);
        row.desc = Theme::Caption(card, "DescTxt", "", {-36, -20, 296, 64}).Left();
        const auto buy = Theme::MainButton(card, "BuyBtn", "", {kRow.x / 2 - 104, 0, 184, 60}, CLICK(OnBuy, index));
        row.buyUi = buy;
        row.price = buy->label;
        _rows.push_back(row);
        ++index;
    }
}

}  // namespace vorlane
