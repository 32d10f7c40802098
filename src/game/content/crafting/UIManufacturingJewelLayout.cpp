/*
 * Lays out the jewel crafting panel: tabs and recipe list in the left pane, the chosen recipe in
 * the right one, and the success and fail windows over both. BuildLayout creates the widgets and
 * stores the handles in members, so the panel's other code can fill them without searching the
 * tree. The text labels that depend on a recipe start empty. Taps are bound here to the OnClick
 * handlers.
 */
#include "base/Format.h"
#include "game/content/crafting/ManufacturingSlot.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Upper edge of the recipe list, measured from the pane's centre with y pointing up.
constexpr float kListTop = 176;

}  // namespace

void UIManufacturingJewel::OnOpenLateFrame() {
    // The pane is found by name, so this must stay the name given to BuildPanes in BuildLayout.
    ArrangeDetail(node->Find("Detail"));
}

void UIManufacturingJewel::BuildLayout() {
    // The recipes: the crafting screen's tabs, this panel's tabs and the list.
    const Panes panes = BuildPanes(node, "Recipes", "Detail");
    const auto recipes = panes.left;
    BuildCraftTabs(recipes, {0, 268, 576, 48}, kJewelTab);
    topTabs = Theme::TopTabs(recipes, "TopTabs",
                             {"Matarial_2000_n"_key, "UI_INVENTORY_ITEM_JEWEL"_key, "UI_BlacksmithShop_Rune"_key,
                              "Production_List_Classification4"_key, "UI_Reforge_Tab"_key},
                             {0, 212, 576, 48}, CLICK(OnClickSlotListTopTab));
    // Marks are pushed in tab order, so an index into listTopTabOnObj is also the tab's number.
    for (int tab = 0; tab < topTabs->Count(); ++tab) listTopTabOnObj.push_back(topTabs->Mark(tab));
    // The dots go by the order of the captions above; moving a caption means moving its dot too.
    ManaStoneNotiImg = topTabs->Dot(0);
    JewelNotiImg = topTabs->Dot(1);
    RuneStoneNotiImg = topTabs->Dot(2);
    GemNotiImg = topTabs->Dot(3);
    reforgeNotiImg = topTabs->Dot(REFORGE_TAB);
    // The list runs from kListTop down to one margin above the pane's bottom edge, and listY is
    // its centre. With a half height of 400 and a margin of 20, the height is 556 and the centre
    // -102, so it spans 176 to -380.
    const float listHeight = kListTop + kPaneSize.y / 2 - Theme::kMargin;
    const float listY = kListTop - listHeight / 2;
    recipeList = BuildRecipeList(recipes, kPaneSize.x, listY, listHeight, true);

    // The selected recipe.
    const auto detail = panes.right;
    targetSlot = ItemSlot::Create(detail, "Target", {-216, 218}, 112);
    targetNameTxt = Theme::Heading(detail, "Name", "", {60, 252, 400, 40}).Left();
    targetKindTxt = Theme::Body(detail, "Kind", "", {60, 212, 400, 32}).Left().Font(20);
    targetGradeTxt = Theme::Body(detail, "Grade", "", {60, 176, 400, 32}).Left().Font(20);
    Theme::Inset(detail, "DescBack", {0, 80, 560, 120});
    targetDescTxt = Theme::Paragraph(detail, "Desc", "", {0, 80, 536, 108}).Font(20);
    Theme::Caption(detail, "RateTitle", "UI_MANUFACTURING_RATE"_key, {-150, 0, 240, 28}).Left();
    rateTxt = Theme::Body(detail, "Rate", "", {130, 0, 300, 32}).Right();

    materialSlot = ItemSlot::Create(detail, "Material", {-160, -96}, 96);
    materialCountTxt = Theme::Body(detail, "MaterialCount", "", {-160, -162, 200, 28}).Font(20);
    Theme::Body(detail, "Arrow", "▶", {0, -96, 48, 48}).Tint(Theme::kGold);
    resultSlot = ItemSlot::Create(detail, "Result", {160, -96}, 96);
    resultCountTxt = Theme::Body(detail, "ResultCount", "", {160, -162, 200, 28}).Font(20);

    const CountSteps steps =
        BuildCountSteps(detail, -212, CLICK(OnClickMin), CLICK(OnClickMinus), CLICK(OnClickPlus), CLICK(OnClickMax));
    minBtn = steps.min;
    minusBtn = steps.minus;
    costIcon = steps.cost;
    // The price text is the cost icon's own label, not a separate widget.
    costTxt = costIcon->label;
    plusBtn = steps.plus;
    maxBtn = steps.max;
    craftBtn = Theme::MainButton(detail, "Craft", "UI_MANUFACTURING_BUTTON"_key, {0, -268, 280, 56},
                                 CLICK(OnClickManufaturing));

    notEnoughObj = Theme::Plate(detail, "NotEnough", {0, 0, 520, 64}).Hidden();
    notEnoughTxt = Theme::Body(notEnoughObj, "Text", "", {0, 0, 496, 48}).Tint(Theme::kBad);

    // The outcome of a craft.
    const SuccessWindow success = BuildSuccessWindow(CLICK(OnClickCloseSuccessInfoPanel));
    successPanel = success.panel;
    successSlot = success.slot;
    successCountTxt = success.count;
    successNameTxt = success.name;
    successGradeTxt = success.grade;
    successDescTxt = success.desc;

    // The overlay and the window inside it share one close handler.
    failPanel = Theme::Overlay(this, "Fail", CLICK(OnClickCloseFailInfoPanel)).Hidden();
    const auto fail =
        Theme::Window(failPanel, "Window", "UI_MANUFACTURING_FAIL"_key, {560, 360}, CLICK(OnClickCloseFailInfoPanel));
    failNameTxt = Theme::Heading(fail, "Name", "", {0, 80, 480, 40});
    Theme::Body(fail, "Lost", "UI_MANUFACTURING_FAIL_DESC"_key, {0, 36, 480, 32}).Tint(Theme::kMuted);
    const auto lost = Theme::Cells(fail, "Materials", {0, -60}, {104, 104});
    // The slots get no position because the cells container places them; a 96 slot in a 104 cell
    // leaves a gap of 8.
    for (int cell = 0; cell < 4; ++cell) {
        failMaterialSlots.push_back(ItemSlot::Create(lost, Concat("Material", cell), {}, 96));
    }

    BuildResultEffect(node);
}

}  // namespace vorlane
