/*
 * Builds the upgrade window and its rows, and stretches the window on upright screens. BuildLayout
 * creates everything at the design's size and fills the lists that the rest of UIUpgrade indexes
 * by tab or by step. ArrangeForScreen then moves and resizes those same nodes, finding some by
 * name, so it can only run after BuildLayout. LvUpSlot::Make adds one empty row to a grid, and
 * SetInfo gives it its stat later.
 */
#include "game/content/hero/LvUpSlot.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/stats/talents/GrowthPointPanel.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Grid.h"
#include "widgets/Panel.h"
#include "widgets/ScrollView.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {

namespace {

// Positions below are measured from the window's middle, so its top edge lies at 336 and its
// bottom edge at -336.
constexpr Vec2 kWindowSize{696, 672};
constexpr float kTabsY = 232;
constexpr float kListY = -32;
constexpr Vec2 kListSize{648, 448};
constexpr float kFooterY = -296;
/// Upright, the window keeps this much of the screen's height free above and below it.
constexpr float kUprightMargin = 88;

}  // namespace

float UIUpgrade::WindowHeight() {
    if (!UiScreen::IsPortrait()) return kWindowSize.y;
    // A screen 1400 high gives 1400 - 176 = 1224. One 800 high would give 624, so the design's 672
    // is kept.
    return std::max(kWindowSize.y, UiScreen::Size().y - 2 * kUprightMargin);
}

void UIUpgrade::ArrangeForScreen() {
    const float height = WindowHeight();
    // Runs every frame while the window is open, so an unchanged height must cost nothing. The
    // stored height starts at 0, which no window has, so the first call always arranges.
    if (height == arrangedHeight) return;
    arrangedHeight = height;

    // Upright, the window takes the screen's height, and the lists all of what it gains.
    const float gain = height - kWindowSize.y;
    const Ref<Node> window = tabs->node->Parent();
    UiElement::Of(window)->SetHeight(height);
    // The window grows equally up and down from its middle, so its top edge moves by half the
    // gain. With a height of 1224 the gain is 552, and the tabs go from 232 to 508.
    tabs->node->SetLocalPosition({0, kTabsY + gain / 2, 0});
    // The 8 is the same border that BuildLayout gives the inset around the lists.
    UiElement::Of(window->Find("ListBack"))->SetHeight(kListSize.y + 8 + gain);
    Theme::FitListHeight(StatUpGrid, kListSize.y + gain);
    Theme::FitListHeight(SkillUpGrid, kListSize.y + gain);
    GrowthPanel->FitHeight(kListSize.y + gain);
    for (const char* footer : {"Balance", "Steps"}) {
        const Ref<Node> part = window->Find(footer);
        const Vec3 at = part->LocalPosition();
        // Only the height changes, as the two footers stand side by side at different x. With a
        // gain of 552 they move from -296 to -572.
        part->SetLocalPosition({at.x, kFooterY - gain / 2, at.z});
    }
}

void UIUpgrade::BuildLayout() {
    // In the order of the Tab enum, because a mark's place in TopTabObj is taken as its tab
    // number.
    constexpr std::array kTabNames = {"StatTab", "SkillTab", "GrowthTab"};

    // The window lays itself out for an upright screen, instead of being shrunk to fit.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    // Light, so that the player sees the hero grow stronger behind it.
    Theme::Dim(this, CLICK(ManagerClosePopup))->SetOpacity(0.35f);
    const auto window = Theme::Window(this, "Window", "UI_UPGRADE_TITLE"_key, kWindowSize, CLICK(ManagerClosePopup));

    tabs = Theme::TopTabs(window, "Tabs", {"UI_UPGRADE_TAB_STAT"_key, "UI_UPGRADE_TAB_FEVER"_key, "UI_GP_TAB"_key},
                          {0, kTabsY, 496, 48});
    for (int tab = 0; tab < tabs->Count(); ++tab) {
        TopTabObj.push_back(tabs->Mark(tab));
        // Has to precede the click below, which carries this name to OnClickTopTab for the lookup.
        TopTabObj.back()->SetName(kTabNames.at(tab));
        tabs->Tab(tab)->onClick.Set(CLICK(OnClickTopTab, TopTabObj.back()->Name()));
        // Added for each tab in turn, so GuideFingerSync can use the tab number as the index.
        GuideMissionArrowList.push_back(UiParts::GuideArrow(tabs->Tab(tab)));
    }
    StatUpNewObj = tabs->Dot(kStatTab);
    SkillUpNewObj = tabs->Dot(kSkillTab);
    GrowthNewObj = tabs->Dot(kGrowthTab);

    Theme::Inset(window, "ListBack", {0, kListY, kListSize.x + 8, kListSize.y + 8});
    // The two lists and the growth panel share this one area; OnClickTopTab shows one of them at a
    // time.
    StatUpGrid = Theme::List(window, "StatList", {{0, kListY}, kListSize}, LvUpSlot::kCellSize);
    SkillUpGrid = Theme::List(window, "SkillList", {{0, kListY}, kListSize}, LvUpSlot::kCellSize);
    StatUpScroll = StatUpGrid->node->GetInParents<ScrollView>();
    SkillUpScroll = SkillUpGrid->node->GetInParents<ScrollView>();
    GrowthPanel = GrowthPointPanel::Make(window, {{0, kListY}, kListSize});

    // ArrangeForScreen finds this node and the steps by their names, so a new name must be changed
    // there too.
    balance = Theme::Amount(window, "Balance", "goods_gold", "", {-168, kFooterY, 312, 36}).Left();
    const auto steps = Theme::Cells(window, "Steps", {172, kFooterY}, {104, 48});
    const auto addStep = [&](const char* caption, Click choose) {
        UpgradeCountBtnList.push_back(
            Theme::FaceButton(steps, caption, "com_btn_037", caption, {0, 0, 96, 48}, choose));
    };
    // The order of these calls fixes each button's index, which must match kStepCounts and the
    // OnClick handlers: 0 for one level, 1 for ten, 2 for a hundred.
    addStep("x1", CLICK(OnClickOne));
    addStep("x10", CLICK(OnClickTen));
    addStep("x100", CLICK(OnClickHundred));
}

Ref<LvUpSlot> LvUpSlot::Make(Under grid) {
    // Smaller than its cell by 8 each way, which leaves a gap between neighbouring cards.
    constexpr Vec2 kCardSize{kCellSize.x - 8, kCellSize.y - 8};
    constexpr Vec2 kIconAt{-268, 0};
    constexpr Vec2 kButtonAt{208, 0};

    const auto card = Theme::Card(grid, "Stat", {{}, kCardSize});
    const Ref<LvUpSlot> row = card->node->Add<LvUpSlot>();
    row->LvUpImg = Theme::Icon(card, "Icon", "", kIconAt, 68);
    row->LvUpEff = Theme::Icon(card, "Flash", "ui_glow", kIconAt, 48).Tint(Theme::kTitle).Hidden();
    row->LvUpEff->additive = true;
    // Title, value and icon stay blank until SetInfo binds the row to a stat.
    row->LvUpTitleText = Theme::Body(card, "Title", "", {-60, 18, 324, 32}).Left().Lines(1);
    row->LvUpNextText = Theme::Body(card, "Value", "", {-60, -18, 324, 28}).Left().Font(20).Tint(Theme::kGood);

    const auto button =
        Theme::CostButton(card, "LevelUp", "UI_UPGRADE_BUTTON"_key, "goods_gold", {kButtonAt, {192, 68}});
    button->onPress.Set(CLICK_ON(row, LevelUpPressed));
    button->onRelease.Set(CLICK_ON(row, LevelUpReleased));
    row->LvUpBtn = button;
    row->LvUpCost = button->cost;
    row->LvUpNewObj = Theme::RedDot(button);
    row->LvUpBtnEffect = Theme::Effect(card, "Burst", "cell_burst", {kIconAt, {88, 88}});
    row->LvUpTxt =
        Theme::Body(Theme::Group(card, "Float", {40, -12}), "Text", "UI_UPGRADE_LEVEL_UP"_key, {0, 0, 136, 28})
            .Tint(Theme::kTitle)
            .Hidden();

    // Beside the button, since above it the list's edge would cut it off in the first row.
    row->GuideMissionArrowObj = UiParts::GuideArrow(Theme::Group(card, "Guide", {kButtonAt.x - 96, 0}).Turned(90));
    // PointAtGuideSlot looks for this name under the arrow and makes the effect follow the row's
    // button.
    Theme::LoopingEffect(row->GuideMissionArrowObj, "GuideTapFx", "pulse", {0, 0, 80, 80});

    // UpgradeSlotOrder::Rank reads this lock to place the row among the locked ones.
    row->UnlockTxt = UiParts::RowLock(card, kCardSize, row->Lock);
    return row;
}

}  // namespace vorlane
