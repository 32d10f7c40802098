/*
 * Builds the overlay's widgets and sizes the two that follow their text. The item box goes under
 * the overlay's own node, while the information box, the covers and the strips are added to that
 * node's parent, so fading the overlay leaves them alone. The texts start empty and are filled by
 * the methods that show them. The item box and the toast are then measured from the printed text,
 * so the text has to be set before they are sized.
 */
#include <algorithm>
#include <cmath>

#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/Lanes.h"
#include "game/ui/popups/ToastPlace.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Tween.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kItemBoxSize{400, 232};
constexpr float kItemBoxMargin = 20;
/// From the top of the item box to the top of its description.
constexpr float kItemHeadHeight = 112;
// 400 - 2 * 20 = 360 wide and 232 - 112 - 14 = 106 high.
constexpr Vec2 kItemDescSize{kItemBoxSize.x - 2 * kItemBoxMargin,
                             kItemBoxSize.y - kItemHeadHeight - UISystem::SOURCE_BG_BOTTOM_PAD};

constexpr float kWidestToast = 900;
// Both sides together: it is taken once from the width for the words and added once around them.
constexpr Vec2 kToastPadding{64, 24};

}  // namespace

void UISystem::BuildLayout() {
    const Ref<Node> layer = node->Parent();
    BuildItemBox();
    BuildInformationBox(layer);
    BuildCovers(layer);
    BuildStrips(layer);
}

void UISystem::BuildItemBox() {
    ItemInfoDescObj = Theme::Page(this, "ItemInfoDesc").Alpha(0);
    const auto outside = Theme::Area(ItemInfoDescObj, "Outside", {0, 0, 0, 0});
    outside->AnchorTo(nullptr);
    // Closes the box alone; the overlay's own alpha stays as it is.
    TouchArea::Of(outside)->onClick.Add(CLICK(OnClickCloseItemSlotInfo));

    ItemInfoDescImg = Theme::Image(ItemInfoDescObj, "Box", "ui_window", {Vec2::Zero, kItemBoxSize});
    const auto head = Theme::Group(ItemInfoDescImg, "Head");
    // Hung from the top edge, so the slot, the name and the description keep their distance from
    // it when SizeItemBox changes the height.
    head->SetAnchor(Side::Top, {ItemInfoDescImg->node, 1, 0});

    ItemSlot = vorlane::ItemSlot::Create(head, "ItemSlot", {-144, -56}, 72);
    ItemSlot->SetTouchable(false);
    ItemName = Theme::Heading(head, "Name", "", {44, -42, 272, 44}).Left().Font(Theme::kBodyFont);
    ItemGrade = Theme::Body(head, "Grade", "", {44, -78, 272, 28}).Left().Font(Theme::kCaptionFont);
    Theme::Divider(head, {0, 8 - kItemHeadHeight}, kItemDescSize.x);
    // Placed by its middle: -112 - 106 / 2 = -165, so it reaches from -112 down to -218 and leaves
    // the 14 of bottom padding in a box of 232.
    ItemDesc = Theme::Paragraph(head, "Desc", "", {{0, -kItemHeadHeight - kItemDescSize.y / 2}, kItemDescSize})
                   .Font(Theme::kCaptionFont);
}

void UISystem::SizeItemBox(bool growsWithText) {
    ItemDesc->SetOverflow(growsWithText ? Overflow::GrowHeight : Overflow::Shrink);
    // An earlier item with sources may have left the label at another height.
    if (!growsWithText) ItemDesc->SetSize(kItemDescSize);

    // The box ends under its text: a short description keeps no empty band where sources would stand, and with
    // sources the box is never smaller than designed.
    const float needed = kItemHeadHeight + std::ceil(ItemDesc->PrintedSize().y) + SOURCE_BG_BOTTOM_PAD;
    // Text printed 40 high needs 112 + 40 + 14 = 166: the box takes 166 without sources and stays
    // at 232 with them. At 150 high with sources it grows to 276.
    ItemInfoDescImg->SetHeight(growsWithText ? std::max(kItemBoxSize.y, needed) : std::min(kItemBoxSize.y, needed));
    // The top edge has just moved, and the head has to follow it.
    UiElement::Of(ItemDesc->node->Parent())->UpdateAnchors();
}

void UISystem::BuildInformationBox(Ref<Node> layer) {
    InformationPopupObj = Theme::Page(layer, "InformationPopup").Hidden();
    Theme::Dim(InformationPopupObj);
    const auto window = Theme::Window(InformationPopupObj, "Window", "", {640, 400});
    InformationPopupTitleTxt = window->label;
    InformationPopupCategoryTxt = Theme::Heading(window, "Category", "", {0, 112, 576, 36}).Font(24);
    InformationPopupDescTxt = Theme::Body(window, "Desc", "", {0, 0, 576, 184});
    // The handler is fixed; it looks up the action stored by the latest opening.
    Theme::MainButton(window, "Confirm", "UI_System_Confirm"_key, {{0, -144}, Theme::kConfirmSize},
                      CLICK(OnClickInfomationBtn));
}

void UISystem::BuildCovers(Ref<Node> layer) {
    LoadingObj = Theme::Page(layer, "Loading").Hidden();
    Theme::Dim(LoadingObj)->SetOpacity(0.35f);
    Theme::LoopingEffect(LoadingObj, "Spinner", "spinner", {0, 0, 96, 96});

    // A page apart from the loading cover, so that SetLoading can block touches without the darker
    // veil and its text.
    procOverlay = Theme::Page(layer, "IAPProcessingOverlay").Hidden();
    Theme::Dim(procOverlay).Tint(Theme::kShade.WithAlpha(0.8f));
    Theme::LoopingEffect(procOverlay, "Spinner", "spinner", {0, 0, 96, 96});
    procLabel = Theme::Body(procOverlay, "Msg", "", {0, -96, 680, 96}).Font(34);
}

void UISystem::BuildStrips(Ref<Node> layer) {
    TutorialObj = Theme::Plate(layer, "Tutorial", {0, -176, 688, 80}).Hidden();
    TutorialTxt = Theme::Body(TutorialObj, "Label", "", {0, 0, 656, 72});

    // Made without a size: FitToast gives it one for each message.
    SysmsgBGObj = Theme::Image(layer, "Toast", "ui_toast", {Lanes::Of(Lane::Toast).offset, {0, 0}}).Hidden();
    SysmsgBGObj->Add<ToastPlace>()->wrapTo = [self = Ref(this)](float widest) {
        if (self) self->FitToast(widest);
    };
    MsgTxt = Theme::Body(SysmsgBGObj, "Label", "", {0, 0, kWidestToast, 0}).Fit(Overflow::GrowHeight);
}

void UISystem::FitToast(float widest) {
    // The narrowest limit wins: a `widest` of 500 leaves 500 - 64 = 436 for the words if the
    // screen allows it. The width is set before measuring, because the line breaks and so the
    // printed height depend on it.
    MsgTxt->SetWidth(
        std::min({kWidestToast, UiScreen::Size().x - kToastPadding.x - Theme::kMargin, widest - kToastPadding.x}));
    SysmsgBGObj->Get<Widget>()->SetSize(MsgTxt->PrintedSize() + kToastPadding);
}

}  // namespace vorlane
