/*
 * Lays out the confirm dialog once and reshapes it afterwards. BuildLayout makes the window, the
 * text, the two buttons and the extra rows, which start hidden inside the same window.
 * RestoreDescLayout puts the text back as it was laid out and MakeTall stretches the window; both
 * set the height through SetExtraHeight, which measures from the constants at the top.
 */
#include "game/ui/SetShown.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kWindowSize{672, 400};
constexpr Place kDescPlace{0, 12, 608, 216};
constexpr Vec2 kButtonSize{264, 64};
constexpr float kButtonX = 144;
constexpr float kButtonY = -144;
constexpr float kRowY = -60;
constexpr float kRowWidth = 460;
constexpr int kInputLimit = 24;

Piece<Label> AddColumn(Under window, std::string name, TextAlign align) {
    const Piece<Label> column = Theme::Body(window, std::move(name), "", kDescPlace).Fit(Overflow::GrowHeight).Hidden();
    column->align = align;
    return column;
}

}  // namespace

void UIChoicePopup::BuildLayout() {
    Theme::Dim(this);
    const auto window = Theme::Window(this, "Window", "", kWindowSize);
    CategoryTxt = window->label;
    DescTxt = Theme::Body(window, "Desc", "", kDescPlace);
    LeftBtnTxt =
        Theme::MainButton(window, "LeftBtn", "", {{-kButtonX, kButtonY}, kButtonSize}, CLICK(OnClickLeftBtn))->label;
    RightBtnTxt =
        Theme::SecondButton(window, "RightBtn", "", {{kButtonX, kButtonY}, kButtonSize}, CLICK(OnClickRightBtn))->label;
    _captionFont = LeftBtnTxt->FontSize();
    BuildExtraRows(window);
}

void UIChoicePopup::BuildExtraRows(Ref<Node> window) {
    _descRight = AddColumn(window, "DescRight", TextAlign::Left);
    _descHead = AddColumn(window, "DescHead", TextAlign::Center);
    _descFoot = AddColumn(window, "DescFoot", TextAlign::Center);

    _inputRow = Theme::InputBox(window, "PopupInputRow", "", {0, kRowY, kRowWidth, 52}, kInputLimit).Hidden();
    _checkRow =
        Theme::Checkbox(window, "PopupCheckRow", "", {0, kRowY, kRowWidth, 50}, CLICK(OnClickCheckRow)).Hidden();

    // The three buttons share one spot and size here, as SetQuantityRow is given the real ones.
    constexpr Place kUnplaced{0, kRowY, 84, 44};
    _qtyLabel = Theme::Heading(window, "QtyLabel", "", {0, kRowY, 200, 44}).Hidden();
    _qtyMinus = Theme::SecondButton(window, "QtyMinus", "-", kUnplaced, CLICK(OnClickQtyStep, -1)).Hidden();
    _qtyPlus = Theme::SecondButton(window, "QtyPlus", "+", kUnplaced, CLICK(OnClickQtyStep, 1)).Hidden();
    _qtyMax = Theme::SecondButton(window, "QtyMax", "MAX", kUnplaced, CLICK(OnClickQtyMax)).Hidden();
}

// The overflow and font go back before SetExtraHeight(0) sets the label's size, and the pivot
// before the position, since kDescPlace gives the label's centre.
void UIChoicePopup::RestoreDescLayout() {
    DescTxt->SetOverflow(Overflow::Shrink);
    DescTxt->SetFontSize(Theme::kBodyFont);
    DescTxt->SetPivot(Pivot::Center);
    SetExtraHeight(0);
    DescTxt->node->SetLocalPosition(kDescPlace.center);
    DescTxt->align = TextAlign::ByPivot;
    SetShown(DescTxt, true);
    ShowTitle(true);
}

/// The bar goes with the title, which leaves its room to the text.
void UIChoicePopup::ShowTitle(bool shown) {
    SetShown(CategoryTxt, shown);
    SetShown(CategoryTxt->node->Parent(), shown);
}

// Takes the height from the right button and not from kButtonY, so that a tall window keeps its
// buttons low.
void UIChoicePopup::PlaceButtons(bool single) {
    const float y = RightBtnTxt->node->Parent()->LocalPosition().y;
    LeftBtnTxt->node->Parent()->SetLocalPosition({single ? 0 : -kButtonX, y, 0});
}

void UIChoicePopup::MakeTall() {
    constexpr float kTallWindow = 680;
    SetExtraHeight(kTallWindow - kWindowSize.y);
}

// The extra is added to the laid-out sizes, not to the present ones, so repeated calls don't pile
// up and 0 restores the window. MakeTall passes 280: the window becomes 680 high, the text 496,
// and the buttons move from y -144 to -284, still 56 above the bottom edge.
void UIChoicePopup::SetExtraHeight(float extra) {
    UiElement::Of(DescTxt->node->Parent())->SetHeight(kWindowSize.y + extra);
    UiElement::Of(CategoryTxt->node->Parent())->UpdateAnchors();
    DescTxt->SetSize(kDescPlace.size + Vec2(0, extra));
    for (const Ref<Node>& button : {LeftBtnTxt->node->Parent(), RightBtnTxt->node->Parent()}) {
        button->SetLocalPosition({button->LocalPosition().x, kButtonY - extra / 2, 0});
    }
}

}  // namespace vorlane
