#include "base/Format.h"
#include "game/content/hero/SelectItemBoxSlot.h"
#include "game/content/inventory/ChoiceBoxEffectText.h"
#include "game/content/inventory/PopupChoiceItemBox.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kStep = 112;

/// Where the panel's parts go, lying and upright. Upright the panel is narrow enough to keep its full size.
struct ChoicePlaces {
    Pair2 window;
    Place rewards;
    float step;
    int perLine;
    Vec2 details;
    /// With the count controls the effect text goes to the right, and the rest makes room for it.
    float detailsXWithCount;
    float countY;
    float chooseY;
};

constexpr ChoicePlaces kLying = {
    {992, 592}, {0, 100, 944, 240}, kStep, PopupChoiceItemBox::kCells / 2, {0, 88}, -136, -216, -328};
// Upright the effect text goes under the name, and the count and the button below it.
// The panel of the popups' stack stays within 684 units upright.
constexpr float kUprightStep = 106;
constexpr ChoicePlaces kUpright = {
    {672, 720}, {0, 120, 6 * kUprightStep + 12, 3 * kUprightStep + 10}, kUprightStep, 6, {0, 60}, 0, -260, -360};

const ChoicePlaces& PlacesFor(bool upright) {
    return upright ? kUpright : kLying;
}

}  // namespace

Ref<PopupChoiceItemBox> PopupChoiceItemBox::Create(Under parent, Click onClose) {
    const Ref<PopupChoiceItemBox> panel =
        Theme::Overlay(parent, "ChoiceBox", onClose).Alpha(0).Object()->Add<PopupChoiceItemBox>();
    panel->BuildLayout(onClose);
    return panel;
}

void PopupChoiceItemBox::BuildLayout(const Click& onClose) {
    const ChoicePlaces& lying = PlacesFor(false);
    const auto window = Theme::Window(this, "Window", "UI_ITEM_ChoiceBOX_Title"_key, lying.window, onClose);
    windowNode = window->node;
    const auto rewards = Theme::Inset(window, "Rewards", lying.rewards);
    rewardsNode = rewards->node;
    ItemSlotGrid = Theme::Cells(rewards, "Grid", {}, {lying.step, lying.step}, lying.perLine);
    for (int i = 0; i < kCells; ++i) SlotList.push_back(SelectItemBoxSlot::Create(ItemSlotGrid, Concat("Choice", i)));

    const auto details = Theme::Group(window, "Details", lying.details);
    ItemNameTxt = Theme::Heading(details, "Name", "", {0, -140, 600, 40}).Tint(Color());
    Theme::Body(details, ChoiceBoxEffectText::LABEL_NAME, "", {0, 0, 0, 0})
        .Font(Theme::kCaptionFont)
        .Fit(Overflow::GrowHeight)
        .Hidden();

    const Ref<Node> count = OpenCountSliderRoot = Theme::Group(details, "Count", {0, lying.countY});
    MinusBtn = UiParts::StepButton(count, "Minus", -1, {-192, 0, 56, 52}, CLICK(OnClickMinusBtn));
    ItemCountTxt = Theme::Body(Theme::Inset(count, "Value", {-56, 0, 200, 52}), "Label", "", {0, 0, 184, 40});
    PlusBtn = UiParts::StepButton(count, "Plus", 1, {80, 0, 56, 52}, CLICK(OnClickPlusBtn));
    MaxBtn = Theme::PlainButton(count, "Max", "UI_ITEM_ChoiceBOX_Max"_key, {168, 0, 96, 52}, CLICK(OnClickMaxBtn));
    MinusBtn->onHold.Set(CLICK(OnClickMinusBtn));
    PlusBtn->onHold.Set(CLICK(OnClickPlusBtn));

    chooseNode = Theme::MainButton(details, "Choose", "UI_ITEM_ChoiceBOX_Choose"_key, {0, lying.chooseY, 264, 64},
                                   CLICK(OnClickChoiceBtn))
                     ->node;
}

void PopupChoiceItemBox::ShowCountControls(bool shown) {
    const ChoicePlaces& places = PlacesFor(arrangedUpright);
    OpenCountSliderRoot->SetActive(shown);
    OpenCountSliderRoot->Parent()->SetLocalPosition(
        {shown ? places.detailsXWithCount : places.details.x, places.details.y, 0});
}

void PopupChoiceItemBox::OnLateFrame() {
    FitToScreen();
}

void PopupChoiceItemBox::FitToScreen() {
    if (UiScreen::IsPortrait() != arrangedUpright) Arrange(!arrangedUpright);
}

void PopupChoiceItemBox::Arrange(bool upright) {
    arrangedUpright = upright;
    const ChoicePlaces& places = PlacesFor(upright);
    Theme::ResizeWindow(windowNode, places.window);
    UiElement::Of(rewardsNode)->SetSize(places.rewards.size);
    rewardsNode->SetLocalPosition({places.rewards.center, 0});
    for (const Ref<UiElement>& element : windowNode->GetAllInChildren<UiElement>()) element->UpdateAnchors();

    ItemSlotGrid->cellSize = {places.step, places.step};
    ItemSlotGrid->perLine = places.perLine;
    ItemSlotGrid->Reposition();
    OpenCountSliderRoot->SetLocalPosition({0, places.countY, 0});
    chooseNode->SetLocalPosition({0, places.chooseY, 0});
    ShowCountControls(OpenCountSliderRoot->ActiveSelf());
    ChoiceBoxEffectText::Apply(this, ChoiceSlot ? ChoiceSlot->ItemSlot : nullptr);

    // The bag's stack fitted the panel to the screen as it turned, in the shape that it had then: a panel that was
    // lying would stay shrunk to the width of the wide one.
    const Ref<PortraitStackLayout> stack = node->GetInParents<PortraitStackLayout>();
    if (stack && stack->IsActiveAndEnabled() && node->ActiveInHierarchy()) stack->Refresh();
}

}  // namespace vorlane
