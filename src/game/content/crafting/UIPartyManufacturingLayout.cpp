/*
 * Builds the crafting panel's widgets in one pass: the recipe list in the left pane, the chosen
 * recipe's detail in the right one, and the success and failure windows. Each part that changes
 * later is stored in a member. Changing labels are created with empty text, so nothing meaningful
 * shows until other methods of the panel fill them. Helpers such as BuildPanes and BuildCountSteps
 * return groups of parts, which are copied out into members here.
 */
#include "base/Format.h"
#include "game/content/crafting/ManufacturingSlot.h"
#include "game/content/crafting/UIPartyManufacturing.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Sets the length of materialRows, materialSlots and materialCountTxts alike.
constexpr int kMaterialLines = 2;

}  // namespace

void UIPartyManufacturing::BuildLayout() {
    const Panes panes = BuildPanes(node, "Recipes", "Detail");
    const auto recipes = panes.left;
    // Must come before the lines below that reach through craftTabs for the skill tab's dot and
    // padlock.
    BuildCraftTabs(recipes, {0, 264, 576, 48}, kColleagueTab);
    NotiImage = Theme::Group(recipes, "Noti").Hidden();
    SkillTabNoti = craftTabs->Dot(kSkillTab);
    SkillLockIcon = Theme::Icon(craftTabs->Tab(kSkillTab)->node, "SkillLockIcon", "ui_lock", {}, 20).Hidden();
    Theme::CornerPadlock(craftTabs->Tab(kSkillTab)->node, SkillLockIcon);
    const float listHeight = kPaneSize.y - 104;
    recipeGrid = BuildRecipeList(recipes, kPaneSize.x, -28, listHeight);

    const auto detail = panes.right;
    resultSlot = ItemSlot::Create(detail, "Target", {-216, 222}, 112);
    nameTxt = Theme::Heading(detail, "Name", "", {60, 256, 400, 40}).Left();
    typeTxt = Theme::Body(detail, "Kind", "", {60, 218, 400, 30}).Left().Font(20);
    gradeTxt = Theme::Body(detail, "Grade", "", {60, 184, 400, 30}).Left().Font(20);
    Theme::Inset(detail, "DescBack", {0, 90, 560, 124});
    descTxt = Theme::Paragraph(detail, "Desc", "", {0, 90, 536, 112}).Font(18);
    rateTxt = Theme::Body(detail, "Rate", "", {0, 10, 536, 32}).Left();

    const auto materials = Theme::Cells(detail, "Materials", {-60, -70}, {132, 132});
    // The three vectors grow together, so one index addresses the row, slot and count of the same
    // material.
    for (int line = 0; line < kMaterialLines; ++line) {
        const auto row = Theme::Group(materials, Concat("Material", line));
        materialRows.push_back(row);
        materialSlots.push_back(ItemSlot::Create(row, "Item", {0, 14}, 88));
        materialCountTxts.push_back(Theme::Caption(row, "Count", "", {0, -50, 128, 24}));
    }
    Theme::Body(detail, "Arrow", "▶", {110, -56, 40, 40}).Tint(Theme::kGold);
    // The result appears twice, in resultSlot at the head and here after the arrow, so both need
    // filling when the recipe changes.
    resultMirrorSlots.push_back(ItemSlot::Create(detail, "ResultMirror", {200, -56}, 88));
    resultCountTxt = Theme::Caption(detail, "ResultCount", "", {200, -120, 120, 24});

    const CountSteps steps =
        BuildCountSteps(detail, -186, CLICK(OnClickMin), CLICK(OnClickMinus), CLICK(OnClickPlus), CLICK(OnClickMax));
    minBtn = steps.min;
    minusBtn = steps.minus;
    costIcon = steps.cost;
    // Not a label of its own: writing costTxt changes the text that belongs to costIcon.
    costTxt = costIcon->label;
    plusBtn = steps.plus;
    maxBtn = steps.max;
    guideTxt = Theme::Caption(detail, "Guide", "", {0, -140, 536, 24}).Tint(Theme::kMuted);
    craftBtn = Theme::MainButton(detail, "Craft", "UI_MANUFACTURING_BUTTON"_key, {0, -258, 280, 56},
                                 CLICK(OnClickManufaturing));

    const SuccessWindow success = BuildSuccessWindow(CLICK(OnClickCloseSuccessPanel));
    successPanel = success.panel;
    successSlot = success.slot;
    successCountTxt = success.count;
    successNameTxt = success.name;
    successGradeTxt = success.grade;
    successDescTxt = success.desc;

    // The overlay and the window inside it take the same close handler, so either way of closing
    // ends in OnClickCloseFailPanel.
    failPanel = Theme::Overlay(this, "Fail", CLICK(OnClickCloseFailPanel)).Hidden();
    const auto fail =
        Theme::Window(failPanel, "Window", "UI_MANUFACTURING_FAIL"_key, {560, 300}, CLICK(OnClickCloseFailPanel));
    failNameTxt = Theme::Heading(fail, "Name", "", {0, 40, 480, 40});
    Theme::Body(fail, "Lost", "UI_MANUFACTURING_FAIL_DESC"_key, {0, -20, 480, 32}).Tint(Theme::kMuted);

    BuildResultEffect(node);
}

}  // namespace vorlane
