/*
 * Builds the shared parts of the crafting screens and refits the detail pane to the screen's
 * shape. BuildPanes gives the two frames, and the list and count row builders fill them.
 * ArrangeDetail later finds the parts by node name, moves the count steps beside the craft button
 * when the upright stack would run past the foot, and restores the design when there is room
 * again. The names given at building and those in the foot's table must therefore agree.
 */
#include <algorithm>
#include <iterator>
#include <string_view>

#include "game/content/crafting/ManufacturingSlot.h"
#include "game/content/crafting/UIManufacturingBase.h"
#include "game/content/crafting/UprightListPane.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// The foot's row of a closed-up detail pane, across the stack's width: the count steps at their sizes but a narrower
/// price, and the craft button beside them.
constexpr float kClosedUpWidth = PortraitStackLayout::PORTRAIT_W * PortraitStackLayout::WIDTH_MARGIN;
// One part of the joined row, matched by node name; x is its centre, measured from the middle of
// the pane.
struct FootPart {
    std::string_view name;
    float x, width;
};
// The parts must not overlap when a width changes. Min covers -330 to -246 and Minus starts at
// -240; at the other end Max stops at 118 and Craft covers 130 to 330.
constexpr FootPart kFootRow[] = {
    {"Min", -288, 84}, {"Minus", -212, 56}, {"Cost", -106, 140}, {"Plus", 0, 56}, {"Max", 76, 84}, {"Craft", 230, 200},
};

}  // namespace

UIManufacturingBase::Panes UIManufacturingBase::BuildPanes(Ref<Node> popup, std::string left, std::string right) {
    constexpr float kPaneX = 316;
    constexpr float kPaneY = -36;
    UiParts::FullScreenBackdrop(popup);
    // Centres at 316 either side with panes 608 wide leave a gap of 24 between them, from -12 to
    // 12.
    return {Theme::Frame(popup, std::move(left), {{-kPaneX, kPaneY}, kPaneSize}),
            Theme::Frame(popup, std::move(right), {{kPaneX, kPaneY}, kPaneSize})};
}

Ref<RecyclingGrid> UIManufacturingBase::BuildRecipeList(Ref<Node> pane, float width, float y, float height,
                                                        bool strips) {
    // The strip's sum comes to the pane's height less the list's, plus one cell. A list 500 high
    // leaves 608 - 500 = 108 around it, whatever its y.
    constexpr float cell = ManufacturingSlot::kCellSize.y;
    // The strip keeps what stands over the list, one row of it, and the design's margin under the list.
    const float strip = kPaneSize.y / 2 - (y + height / 2) + cell + (kPaneSize.y / 2 + y - height / 2);
    return BuildPaneList(pane, width, y, height, cell, ManufacturingSlot::Make, strips ? strip : 0);
}

Ref<RecyclingGrid> UIManufacturingBase::BuildPaneList(Ref<Node> pane, float width, float y, float height,
                                                      float cellHeight,
                                                      std::function<Ref<RecyclingCell>(Ref<Node>)> make,
                                                      float stripHeight) {
    const auto back = Theme::Inset(pane, "ListBack", {0, y, width - 32, height + 8});
    // The list is 8 smaller than its back both ways, which leaves a rim of 4 on every side.
    const Ref<RecyclingGrid> list =
        Theme::RecyclingList(pane, "List", {0, y, width - 40, height}, {width - 40, cellHeight});
    list->SetCellFactory(std::move(make));
    UprightListPane::Make(pane, back, list, kPaneSize.y, stripHeight);
    return list;
}

UIManufacturingBase::CountSteps UIManufacturingBase::BuildCountSteps(Ref<Node> detail, float y, Click onMin,
                                                                     Click onMinus, Click onPlus, Click onMax) {
    CountSteps steps;
    steps.min = Theme::PlainButton(detail, "Min", "UI_MANUFACTURING_MIN"_key, {-238, y, 84, 52}, std::move(onMin));
    steps.minus = UiParts::StepButton(detail, "Minus", -1, {-164, y, 56, 52}, std::move(onMinus));
    steps.cost = Theme::Amount(detail, "Cost", "goods_gold", "", {0, y, 232, 36});
    steps.plus = UiParts::StepButton(detail, "Plus", 1, {164, y, 56, 52}, std::move(onPlus));
    steps.max = Theme::PlainButton(detail, "Max", "UI_MANUFACTURING_MAX"_key, {238, y, 84, 52}, std::move(onMax));
    return steps;
}

void UIManufacturingBase::ArrangeDetail(Ref<Node> detail) {
    const bool closeUp =
        UprightListPane::ReachesPastFoot(UiScreen::Size(), UIOrientationAdapter::IsPortrait(), kPaneSize.y);
    // Work is done only when the shape's answer changes, so calling this at each opening costs
    // little and does not shift the parts twice.
    if (closeUp == detailClosedUp || !detail) return;
    detailClosedUp = closeUp;
    const Ref<Node> craft = detail->Find("Craft"), steps = detail->Find("Min");
    if (!craft || !steps) return;

    const Ref<PortraitStackLayout> stack = node->Get<PortraitStackLayout>();
    const bool restack = stack && stack->Enabled() && IsOpen();
    // The stack measures the panes as they stand: it takes them back to the design first.
    if (restack) stack->PutBack();
    // The flag starts false, so the first change is a closing up, and the parts are still as built
    // when they are recorded. The craft button's caption is kept too, because its width changes
    // below.
    if (detailDesign.Empty()) {
        detailDesign.KeepWithChildren(detail);
        detailDesign.Keep(craft->Find("Label"));
    }
    // Both directions start from the design, so the positions read below are never those of a
    // closed-up pane.
    detailDesign.PutBack();
    if (closeUp) {
        // The pane gives up the height between the two rows; what stands above them keeps its place under the top
        // edge, and the joined row takes the craft button's place over the foot.
        const float craftY = craft->LocalPosition().y;
        // With the steps at -190 and the button at -262, saved is 72 and the pane shrinks from 608
        // to 536. Its top edge drops by 36, so the parts above move down 36, and the joined row
        // moves up 36 to -226, still 42 above the foot.
        const float saved = steps->LocalPosition().y - craftY;
        UiElement::Of(detail)->SetSize({kClosedUpWidth, kPaneSize.y - saved});
        for (const Ref<Node>& part : detail->Children()) {
            const auto* foot = std::ranges::find(kFootRow, part->Name(), &FootPart::name);
            const Vec3 at = part->LocalPosition();
            if (foot == std::end(kFootRow)) {
                part->SetLocalPosition(at - Vec3(0, saved / 2, 0));
                continue;
            }
            part->SetLocalPosition({foot->x, craftY + saved / 2, at.z});
            const Ref<UiElement> element = UiElement::Of(part);
            if (element && element->Size().x != foot->width) element->SetWidth(foot->width);
        }
        // The caption is a child of the button, so the loop over the pane's children does not
        // reach it. It stays 16 narrower than the button: 184 for 200.
        if (const Ref<Node> caption = craft->Find("Label")) {
            UiElement::Of(caption)->SetWidth(UiElement::Of(craft)->Size().x - 16);
        }
    }
    // Runs after the new size is set, so that the stack measures the pane as it now is.
    if (restack) stack->Refresh();
}

UIManufacturingBase::SuccessWindow UIManufacturingBase::BuildSuccessWindow(const Click& onClose) {
    SuccessWindow shown;
    // The same close action is given to the overlay and to the window on it, so a tap on either
    // closes it. The texts start empty, and the returned handles serve to fill them for each
    // product.
    shown.panel = Theme::Overlay(this, "Success", onClose).Hidden();
    const auto window = Theme::Window(shown.panel, "Window", "UI_MANUFACTURING_SUCCESS"_key, {560, 440}, onClose);
    shown.slot = ItemSlot::Create(window, "Item", {0, 104}, 112);
    shown.count = Theme::Heading(window, "Count", "", {0, 28, 240, 36}).Tint(Theme::kGood);
    shown.name = Theme::Body(window, "Name", "", {0, -12, 480, 32});
    shown.grade = Theme::Body(window, "Grade", "", {0, -46, 480, 28}).Font(20);
    shown.desc = Theme::Paragraph(window, "Desc", "", {0, -130, 496, 120}).Font(20);
    return shown;
}

}  // namespace vorlane
