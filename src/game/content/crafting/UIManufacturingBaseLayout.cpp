#include "game/content/crafting/ManufacturingSlot.h"
#include "game/content/crafting/UIManufacturingBase.h"
#include "game/content/crafting/UprightListPane.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

UIManufacturingBase::Panes UIManufacturingBase::BuildPanes(Ref<Node> popup, std::string left, std::string right) {
    constexpr float kPaneX = 316;
    constexpr float kPaneY = -36;
    UiParts::FullScreenBackdrop(popup);
    return {Theme::Frame(popup, std::move(left), {{-kPaneX, kPaneY}, kPaneSize}),
            Theme::Frame(popup, std::move(right), {{kPaneX, kPaneY}, kPaneSize})};
}

Ref<RecyclingGrid> UIManufacturingBase::BuildRecipeList(Ref<Node> pane, float width, float y, float height) {
    return BuildPaneList(pane, width, y, height, ManufacturingSlot::kCellSize.y, ManufacturingSlot::Make);
}

Ref<RecyclingGrid> UIManufacturingBase::BuildPaneList(Ref<Node> pane, float width, float y, float height,
                                                      float cellHeight,
                                                      std::function<Ref<RecyclingCell>(Ref<Node>)> make) {
    const auto back = Theme::Inset(pane, "ListBack", {0, y, width - 32, height + 8});
    const Ref<RecyclingGrid> list =
        Theme::RecyclingList(pane, "List", {0, y, width - 40, height}, {width - 40, cellHeight});
    list->SetCellFactory(std::move(make));
    UprightListPane::Make(pane, back, list, kPaneSize.y);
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

UIManufacturingBase::SuccessWindow UIManufacturingBase::BuildSuccessWindow(const Click& onClose) {
    SuccessWindow shown;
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
