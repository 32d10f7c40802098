#include "base/Format.h"
#include "game/content/hero/SelectItemBoxSlot.h"
#include "game/content/inventory/ChoiceBoxEffectText.h"
#include "game/content/inventory/PopupChoiceItemBox.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kDetailsY = 88;
/// With the count controls the effect text goes to the right, and the rest makes room for it.
constexpr float kDetailsXWithCount = -136;

}  // namespace

Ref<PopupChoiceItemBox> PopupChoiceItemBox::Create(Under parent, Click onClose) {
    const Ref<PopupChoiceItemBox> panel =
        Theme::Overlay(parent, "ChoiceBox", onClose).Alpha(0).Object()->Add<PopupChoiceItemBox>();
    panel->BuildLayout(onClose);
    return panel;
}

void PopupChoiceItemBox::BuildLayout(const Click& onClose) {
    constexpr float kStep = 112;
    const auto window = Theme::Window(this, "Window", "UI_ITEM_ChoiceBOX_Title"_key, {992, 592}, onClose);
    ItemSlotGrid =
        Theme::Cells(Theme::Inset(window, "Rewards", {0, 100, 944, 240}), "Grid", {}, {kStep, kStep}, kCells / 2);
    for (int i = 0; i < kCells; ++i) SlotList.push_back(SelectItemBoxSlot::Create(ItemSlotGrid, Concat("Choice", i)));

    const auto details = Theme::Group(window, "Details", {0, kDetailsY});
    ItemNameTxt = Theme::Heading(details, "Name", "", {0, -140, 600, 40}).Tint(Color());
    Theme::Body(details, ChoiceBoxEffectText::LABEL_NAME, "", {0, 0, 0, 0})
        .Font(Theme::kCaptionFont)
        .Fit(Overflow::GrowHeight)
        .Hidden();

    const Ref<Node> count = OpenCountSliderRoot = Theme::Group(details, "Count", {0, -216});
    MinusBtn = Theme::IconButton(count, "Minus", "ui_minus", {-192, 0}, 48, CLICK(OnClickMinusBtn));
    ItemCountTxt = Theme::Body(Theme::Inset(count, "Value", {-56, 0, 200, 52}), "Label", "", {0, 0, 184, 40});
    PlusBtn = Theme::IconButton(count, "Plus", "ui_plus", {80, 0}, 48, CLICK(OnClickPlusBtn));
    MaxBtn = Theme::SecondButton(count, "Max", "UI_ITEM_ChoiceBOX_Max"_key, {168, 0, 96, 52}, CLICK(OnClickMaxBtn));
    MinusBtn->onHold.Set(CLICK(OnClickMinusBtn));
    PlusBtn->onHold.Set(CLICK(OnClickPlusBtn));

    Theme::MainButton(details, "Choose", "UI_ITEM_ChoiceBOX_Choose"_key, {0, -328, 264, 64}, CLICK(OnClickChoiceBtn));
}

void PopupChoiceItemBox::ShowCountControls(bool shown) {
    OpenCountSliderRoot->SetActive(shown);
    OpenCountSliderRoot->Parent()->SetLocalPosition({shown ? kDetailsXWithCount : 0, kDetailsY, 0});
}

}  // namespace vorlane
