/*
 * Builds the widgets of the relic crafting screen, stores them in the class's members and binds
 * their tap handlers. The recipe list goes in the left pane and the details of one relic in the
 * right, while the success and fail panels hang from the screen itself and start hidden. Texts
 * that depend on the relic start empty, because only places and styles are settled here.
 */
#include "base/Format.h"
#include "game/content/crafting/ManufacturingSlot.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/UiEffect.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// BuildLayout appends one entry per cell to each of the three material lists, so an index from 0
// to 2 means the same cell in all of them.
constexpr int kMaterialLines = 3;

}  // namespace

void UIRelicManufacturing::BuildLayout() {
    const Panes panes = BuildPanes(node, "Recipes", "Detail");
    const auto recipes = panes.left;
    BuildCraftTabs(recipes, {0, 264, 576, 48}, kRelicTab);
    // Both members refer to the same badge, so a change made through one shows in the other.
    NotiImage = RelicTabNotiImg;
    // With the list's middle at -28, the 104 taken off splits into 80 above, where the tabs lie,
    // and 24 below.
    const float listHeight = kPaneSize.y - 104;
    RelicGrid = BuildRecipeList(recipes, kPaneSize.x, -28, listHeight, true);
    RelicScollView = RelicGrid->View();

    const auto detail = panes.right;
    TargetItemSlot = ItemSlot::Create(detail, "Target", {-216, 222}, 112);
    // Name, kind and grade share x 60 and width 400, so their left edges line up at -140, 20 clear
    // of the 112 wide slot centred on -216.
    TargetNameTxt = Theme::Heading(detail, "Name", "", {60, 256, 400, 40}).Left();
    TargetTypeTxt = Theme::Body(detail, "Kind", "", {60, 218, 400, 30}).Left().Font(20);
    TargetGradeTxt = Theme::Body(detail, "Grade", "", {60, 184, 400, 30}).Left().Font(20);
    Theme::Inset(detail, "EffectBack", {0, 100, 560, 104});
    // Being 536 by 92 on a back of 560 by 104, the text keeps a margin of 12 at the sides and 6
    // above and below.
    TargetRetentionEffectTxt = Theme::Paragraph(detail, "Effect", "", {0, 100, 536, 92}).Font(20);
    Theme::Caption(detail, "RateTitle", "UI_MANUFACTURING_RATE"_key, {-150, 30, 240, 28}).Left();
    TargetMaunfacturingPercentageTxt = Theme::Body(detail, "Rate", "", {130, 30, 300, 32}).Right();

    const auto materials = Theme::Cells(detail, "Materials", {-100, -70}, {112, 132});
    MaterialGrid = materials;
    for (int line = 0; line < kMaterialLines; ++line) {
        const auto row = Theme::Group(materials, Concat("Material", line));
        // The lists are only appended to, so a second run on the same object would leave six
        // entries instead of three.
        MaterialObjList.push_back(row);
        MaterialItemSlotList.push_back(ItemSlot::Create(row, "Item", {0, 14}, 88));
        MaterialCountTxtList.push_back(Theme::Caption(row, "Count", "", {0, -50, 110, 24}));
    }
    Theme::Body(detail, "Arrow", "▶", {110, -56, 40, 40}).Tint(Theme::kGold);
    ResultItemSlot = ItemSlot::Create(detail, "Result", {200, -56}, 88);
    ResultItemCountTxt = Theme::Caption(detail, "ResultCount", "", {200, -120, 120, 24});

    const CountSteps steps =
        BuildCountSteps(detail, -186, CLICK(OnClickMin), CLICK(OnClickMinus), CLICK(OnClickPlus), CLICK(OnClickMax));
    MinBtn = steps.min;
    MinusBtn = steps.minus;
    CostImg = steps.cost;
    // The cost's text is the label of the cost part itself, so CostImg has to be set first.
    CostTxt = CostImg->label;
    PlusBtn = steps.plus;
    MaxBtn = steps.max;
    ManufacturingBtn = Theme::MainButton(detail, "Craft", "UI_MANUFACTURING_BUTTON"_key, {0, -258, 280, 56},
                                         CLICK(OnClickManufaturing));
    // Stands at the same height, y 30, as the success rate line, and stays hidden until something
    // shows it.
    NotEnoughObj = Theme::Plate(detail, "NotEnough", {0, 30, 520, 64}).Hidden();
    NotEnoughText = Theme::Body(NotEnoughObj, "Text", "", {0, 0, 496, 48});

    // The overlay and its window share one close handler, so either way of closing ends in
    // OnClickCloseSuccess.
    SuccessPanel = Theme::Overlay(this, "Success", CLICK(OnClickCloseSuccess)).Hidden();
    const auto success =
        Theme::Window(SuccessPanel, "Window", "UI_MANUFACTURING_SUCCESS"_key, {560, 460}, CLICK(OnClickCloseSuccess));
    // Shares its centre with the item slot, so the 260 wide rays reach 74 beyond the 112 wide slot
    // on each side.
    SuccessEffect = Theme::Effect(success, "Effect", "rays", {0, 118, 260, 260});
    SuccessItemSlot = ItemSlot::Create(success, "Item", {0, 118}, 112);
    SuccessCountTxt = Theme::Heading(success, "Count", "", {0, 42, 240, 36}).Tint(Theme::kGood);
    SuccessNameTxt = Theme::Body(success, "Name", "", {0, 4, 480, 32});
    // Kind and grade are each 240 wide at x -120 and 120, so they meet at the middle and together
    // span the name's 480.
    SuccessItemType = Theme::Caption(success, "Kind", "", {-120, -30, 240, 26});
    SuccessGradeTxt = Theme::Caption(success, "Grade", "", {120, -30, 240, 26});
    SuccessRetentionEffectTxt = Theme::Paragraph(success, "Effect", "", {0, -120, 496, 128}).Font(20);

    FailPanel = Theme::Overlay(this, "Fail", CLICK(OnClickCloseFail)).Hidden();
    const auto fail =
        Theme::Window(FailPanel, "Window", "UI_MANUFACTURING_FAIL"_key, {560, 300}, CLICK(OnClickCloseFail));
    FailPanelItemName = Theme::Heading(fail, "Name", "", {0, 40, 480, 40});
    Theme::Body(fail, "Lost", "UI_MANUFACTURING_FAIL_DESC"_key, {0, -20, 480, 32}).Tint(Theme::kMuted);

    BuildResultEffect(node);
}

}  // namespace vorlane
