/*
 * Builds the message window once and derives its height from the body's. The ordinary body gives
 * 112 + 184 + 112 = 408 and the enlarged one 112 + 300 + 112 = 524. The category hangs from the
 * top edge and the button from the bottom one, so both keep their margins at either height.
 */
#include "game/ui/popups/UISystemPopup.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kWidth = 672;
constexpr float kTextWidth = 608;
constexpr float kBodyHeight = 184;
/// The room that the title and category take above the body, and the button under it.
constexpr float kAboveBody = 112;
constexpr float kBelowBody = 112;

}  // namespace

void UISystemPopup::BuildLayout() {
    isAlwaysPop = true;

    Theme::Dim(this);
    const auto window = Theme::Window(this, "Window", "UI_System_Title"_key, {kWidth, 0});
    TitleTxt = window->label;
    CategoryTxt = Theme::Heading(window, "Category", "", {0, 0, kTextWidth, 36}).Font(24);
    CategoryTxt->SetAnchor(Side::Top, {window, 1, -Theme::kTitleBarHeight - 8});
    DescriptionTxt = Theme::Body(window, "Description", "", {0, 0, kTextWidth, kBodyHeight});
    const auto confirm = Theme::MainButton(window, "Confirm", "UI_System_Confirm"_key, {{0, 0}, Theme::kConfirmSize},
                                           CLICK(OnClickConfirm));
    confirm->face->SetAnchor(Side::Bottom, {window, 0, Theme::kMargin});
    // Comes last because it needs the label, and gives the window, made with no height, its real
    // one.
    SetBodyEnlarged(false);
}

void UISystemPopup::SetBodyEnlarged(bool enlarged) {
    DescriptionTxt->SetFontSize(enlarged ? EVENT_BODY_FONT : Theme::kBodyFont);
    // The large body keeps its font size and cuts what does not fit; the ordinary one shrinks its
    // text instead.
    DescriptionTxt->SetOverflow(enlarged ? Overflow::Clamp : Overflow::Shrink);
    DescriptionTxt->SetHeight(enlarged ? BODY_LARGE_HEIGHT : kBodyHeight);
    UiElement::Of(DescriptionTxt->node->Parent())->SetHeight(kAboveBody + DescriptionTxt->Height() + kBelowBody);
}

}  // namespace vorlane
