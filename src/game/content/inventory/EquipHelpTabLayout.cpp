#include "game/content/inventory/EquipHelpTab.h"

#include <algorithm>

#include "game/ui/UiParts.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Side by side on a wide screen; one above the other on an upright one, where two columns would shrink the text.
// The second column says more, and starts below the first one's text.
constexpr Vec2 kWideFrame{1120, 640};
constexpr Vec2 kWideColumn{512, 584};
constexpr float kWideColumnX = 272;
constexpr Vec2 kUprightFrame{672, 1184};
constexpr Vec2 kUprightFirstColumn{624, 440};
constexpr Vec2 kUprightSecondColumn{624, 660};
constexpr float kUprightPadding = 28;
constexpr float kUprightGap = 24;

/// How much shorter than its design the upright frame must be to end within the screen's height: the columns give
/// that up in proportion to their heights, and their text shrinks to fit them.
float UprightSpare() {
    constexpr float kScreenMargin = 16;
    return std::max(0.0f, kUprightFrame.y - (UiScreen::Size().y - 2 * kScreenMargin));
}

Vec2 Shortened(Vec2 column, float spare) {
    return {column.x, column.y - spare * column.y / (kUprightFirstColumn.y + kUprightSecondColumn.y)};
}

}  // namespace

void EquipHelpTab::BuildLayout() {
    page = Theme::Overlay(this, PANEL, CLICK(OnClickClose));
    const auto window = Theme::Frame(page, "Frame", {Vec2{0, 0}, kWideFrame});
    frame = window;
    TouchArea::Of(window)->onClick.Set(CLICK(OnClickClose));
    _l1 = Theme::Paragraph(window, "Text", "", {Vec2{-kWideColumnX, 0}, kWideColumn});
    _l2 = Theme::Paragraph(window, "Text2", "", {Vec2{kWideColumnX, 0}, kWideColumn});
    for (const Ref<Label>& column : {_l1, _l2}) {
        const Ref<EquipHelpLinkLabel> links = column->node->Add<EquipHelpLinkLabel>();
        TouchArea::Of(column->node)->onClick.Set(CLICK_ON(links, OnClick));
    }

    _sub = Theme::Overlay(page, SUB, CLICK(OnClickCloseSub));
    _subLabel = UiParts::HelpSheet(_sub, CLICK(OnClickCloseSub));
}

void EquipHelpTab::PlaceColumns() {
    const bool upright = UiScreen::IsPortrait();
    const float spare = upright ? UprightSpare() : 0;
    frame->SetSize(upright ? kUprightFrame - Vec2{0, spare} : kWideFrame);
    // A paragraph is placed by its top left corner.
    const auto put = [](Ref<Label> label, Vec2 size, Vec2 topLeft) {
        label->SetSize(size);
        label->node->SetLocalPosition({topLeft.x, topLeft.y, 0});
    };
    if (upright) {
        const float top = (kUprightFrame.y - spare) / 2 - kUprightPadding;
        const Vec2 first = Shortened(kUprightFirstColumn, spare);
        put(_l1, first, {-first.x / 2, top});
        put(_l2, Shortened(kUprightSecondColumn, spare), {-kUprightSecondColumn.x / 2, top - first.y - kUprightGap});
    } else {
        put(_l1, kWideColumn, {-kWideColumnX - kWideColumn.x / 2, kWideColumn.y / 2});
        put(_l2, kWideColumn, {kWideColumnX - kWideColumn.x / 2, kWideColumn.y / 2});
    }
}

void EquipHelpTab::FollowFirstColumn() {
    if (!UiScreen::IsPortrait()) return;
    // The first column's text leaves some of its box empty, in Korean nearly a quarter. The second column moves up to
    // it, one empty line below as between paragraphs, and takes the freed room, so that its font still fits.
    const float spare = UprightSpare();
    const float top = (kUprightFrame.y - spare) / 2 - kUprightPadding;
    const Vec2 column = Shortened(kUprightFirstColumn, spare);
    const float first = std::min(_l1->PrintedSize().y, column.y);
    // Never below where it stood before, so that it keeps at least its former room.
    const float room = column.y + kUprightGap;
    // Between two paragraphs of one column lies what separates the first and the third of three lines.
    const float paragraphGap = _l1->Measure("A\n\nA").y - 2 * _l1->Measure("A").y;
    const float taken = std::min(first + paragraphGap, room);
    _l2->SetSize(Shortened(kUprightSecondColumn, spare) + Vec2{0, room - taken});
    _l2->node->SetLocalPosition({-kUprightSecondColumn.x / 2, top - taken, 0});
}

}  // namespace vorlane
