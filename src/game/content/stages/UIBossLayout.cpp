/*
 * Builds the boss screen as two panes side by side and later moves them to suit the screen's
 * shape. BuildLayout makes the frame of floors with its tabs, sweep row and entry row, then the
 * ranking frame, and keeps the widgets in members. OnOpenLateFrame calls Arrange when the screen's
 * size differs from the one last arranged for. Arrange sets the panes beside each other on a lying
 * screen or hands them to panesScroll on an upright one, and FitRanking resizes the ranking in
 * both cases. Those later steps find nodes by name, so the names given while building must stay as
 * they are.
 */
#include "game/content/stages/UIBoss.h"

#include "base/Format.h"

#include "game/content/hero/CharProfileSlot.h"
#include "game/content/stages/BossCells.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/controls/PanesScroll.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Sprite.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Rect kContent = UiParts::kFullScreenContent;
// The floors' pane, centred at -272, spans -624 to 80, and the ranking, 528 wide and centred at
// 360, spans 96 to 624. That leaves 16 between them; a change to one width means moving a centre
// too.
constexpr float kPaneWidth = 704;
constexpr float kRowWidth = 672;
constexpr Vec2 kFloorCell{kRowWidth, 112};
constexpr int kRewardCells = 4;
constexpr float kSweepRowY = -188;
constexpr float kEntryRowY = -260;
constexpr float kTabPadlock = 20;
constexpr float kTabPadlockInset = 6;
/// How far the padlock reaches into the tab from its top edge; the name of a locked boss keeps below it.
constexpr float kTabPadlockRise = 6;

constexpr float kRankingWidth = 528;
constexpr float kGap = 16;
/// What the frame's bar takes from the top of an upright screen.
constexpr float kUprightBar = UiParts::kUprightFullScreenBar;
/// Upright, the ranking keeps at least its title, its own entry and three rows.
constexpr float kRankTitleDrop = 40;
// The height the ranking spends outside its list: 76 above it and 100 below, as the list's centre
// lies 12 above the pane's (176 / 2 - 12 and 176 / 2 + 12).
constexpr float kRankListCut = 176;
constexpr float kRankListY = 12;
constexpr float kOwnRankRise = 50;
constexpr float kLeastRanking = kRankListCut + 3 * BossRankSlot::kCellSize.y;

}  // namespace

// Builds a floor's row with empty texts and icons, to be filled later. The slot sits on the card's
// own node, and the node is numbered by the children already in the list, so the first is Floor1.
Ref<BossInfoSlot> BossInfoSlot::Make(Ref<Node> list) {
    const Vec2 size = kFloorCell - Vec2(0, 6);
    const auto card = UiParts::ListRow(list, Format("Floor{0}", list->ChildCount() + 1), {{}, size});
    const Ref<BossInfoSlot> slot = card->node->Add<BossInfoSlot>();
    TouchArea::Of(card)->onClick.Set(CLICK_ON(slot, OnClickSlot));
    slot->SelectObj = UiParts::ListRow(card, "Selected", {{}, size}, true).Hidden();

    Theme::Image(card, "Glow", "ui_glow", {-280, 0, 120, 104}).Tint(Color::Hex(0xff7a4a, 0.55f));
    slot->BossIconImg = Theme::Icon(card, "Boss", "", {-280, 0}, 96);
    slot->BossStepTxt = Theme::Heading(card, "Tier", "", {-168, 28, 104, 32}).Left().Font(24);
    slot->BossTypeImg = Theme::Icon(card, "ElementIcon", "", {-96, 28}, 28);
    slot->BossTypeTxt = Theme::Caption(card, "Element", "", {-20, 28, 112, 24}).Left();
    slot->GoalTxt = Theme::Body(card, "Goal", "", {-64, -18, 312, 56}).Left().Font(18);

    slot->RewardItemGrid = Theme::Cells(card, "Rewards", {kRowWidth / 2 - 8, 0}, {74, 74});
    // With the pivot on the right, the grid's position is its right edge: x 328, which is 8 inside
    // the row's edge at 336.
    slot->RewardItemGrid->pivot = Pivot::Right;
    for (int i = 0; i < kRewardCells; ++i) {
        slot->RewardItemList.push_back(ItemSlot::Create(slot->RewardItemGrid, "Reward", {}, 68));
    }
    return slot;
}

Ref<BossRankSlot> BossRankSlot::Make(Ref<Node> list, float width) {
    const auto row = Theme::Card(list, "Ranker", {{}, kCellSize - Vec2(4, 4)});
    const Ref<BossRankSlot> slot = row->node->Add<BossRankSlot>();
    slot->Build(row, {.height = kCellSize.y}, width);
    return slot;
}

void UIBoss::BuildLayout() {
    // Added switched off, because Arrange places the panes for an upright screen itself.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    panesScroll = node->Add<PanesScroll>();
    UiParts::FullScreenBackdrop(this);
    const auto pane = Theme::Frame(this, "Bosses", {-272, kContent.Center().y, kPaneWidth, kContent.Size().y});
    BuildTabs(pane);
    titleTxt = Theme::Heading(pane, "Title", "", {0, 206, kRowWidth, 40});

    const auto floors = Theme::Cells(pane, "Floors", {0, 16}, kFloorCell, 1);
    for (int i = 0; i < kFloorsPerBoss; ++i) floorSlots.push_back(BossInfoSlot::Make(floors->node));
    BuildSweepControls(pane);
    BuildEntryControls(pane);
    BuildRanking();
}

// Makes the tabs and a lock cover for each boss but the first. TopOnBtnList is indexed like the
// tabs, but tabLocks starts at the second one: the lock of tab i is tabLocks[i - 1].
void UIBoss::BuildTabs(Ref<Node> pane) {
    // The length comes from TabUnlockChapter, and the tabs are counted from this array. A sixth
    // chapter there needs a sixth handler here, since elements left out of the list are merely
    // default-made.
    const std::array<Click, TabUnlockChapter.size()> handlers = {CLICK(OnClickTopBtn1), CLICK(OnClickTopBtn2),
                                                                 CLICK(OnClickTopBtn3), CLICK(OnClickTopBtn4),
                                                                 CLICK(OnClickTopBtn5)};
    tabs = Theme::TopTabs(pane, "Tabs", std::vector<Wording>(handlers.size(), ""), {0, 262, kRowWidth, 60});
    for (int i = 0; i < tabs->Count(); ++i) {
        const Ref<Button> tab = tabs->Tab(i);
        tab->onClick.Set(handlers.at(i));
        TopOnBtnList.push_back(tabs->Mark(i));
        tab->label->SetFontSize(16);
        if (i == 0) continue;
        // The cover takes the tap, so that a locked tab tells why and does not light up.
        tabLocks.push_back(Theme::LockCover(tab));
        // The cover runs the same handler as the tab under it, so telling a locked boss from an
        // open one is left to the handler.
        TouchArea::Of(tabLocks.back())->onClick.Set(handlers.at(i));
        // A boss's name takes two lines and the tab's width: the padlock stands on the tab's top right corner, as a
        // badge does, reaching into the tab no further than the name leaves free.
        const Ref<Sprite> padlock = tabLocks.back()->Find("Icon")->Get<Sprite>();
        const Vec2 face = UiElement::Of(tab->node)->Size();
        padlock->SetSize(kTabPadlock, kTabPadlock);
        // For a face 60 high, the padlock's centre is (60 + 20) / 2 - 6 = 34 above the tab's
        // centre. Its lower edge is then at 24, which is 6 below the tab's top edge at 30, and its
        // right edge stands 4 outside the tab.
        padlock->node->SetLocalPosition(
            Vec2(face.x / 2 - kTabPadlockInset, (face.y + kTabPadlock) / 2 - kTabPadlockRise));
    }
}

void UIBoss::BuildSweepControls(Ref<Node> pane) {
    sweepControls = Theme::Group(pane, "SweepControls", {0, kSweepRowY});
    const auto step = [this](std::string name, const Wording& text, float x, float width, Click onClick) {
        return Theme::PlainButton(sweepControls, std::move(name), text, {x, 0, width, 52}, std::move(onClick));
    };
    // The row fills the width from -336 to 336: Min ends at -256, Minus covers -248 to -192, the
    // count -184 to -80, Plus -72 to -16, Max -8 to 72 and Sweep 88 to 336. Widening one piece
    // means moving its neighbours.
    step("Min", "Ui_Dungeon_Min"_key, -296, 80, CLICK(OnClickSweepMin)).Font(18);
    UiParts::StepButton(sweepControls, "Minus", -1, {-220, 0, 56, 52}, CLICK(OnClickSweepMinus));
    sweepCountTxt = Theme::Body(Theme::Inset(sweepControls, "Count", {-132, 0, 104, 52}), "Label", "", {0, 0, 88, 32});
    UiParts::StepButton(sweepControls, "Plus", 1, {-44, 0, 56, 52}, CLICK(OnClickSweepPlus));
    step("Max", "Ui_Dungeon_Max"_key, 32, 80, CLICK(OnClickSweepMax)).Font(18);
    sweepBtn = Theme::SecondButton(sweepControls, "Sweep", "UI_Boss_Sweep"_key, {212, 0, 248, 56}, CLICK(OnClickSweep));
}

void UIBoss::BuildEntryControls(Ref<Node> pane) {
    const auto tickets = Theme::Inset(pane, "Tickets", {-264, kEntryRowY, 144, 56});
    ticketImg = Theme::Icon(tickets, "Icon", "", {-40, 0}, 44);
    ticketTxt = Theme::Body(tickets, "Count", "", {24, 0, 80, 32}).Font(24);

    const auto farmInfo = Theme::Inset(pane, "FarmInfo", {-56, kEntryRowY, 256, 56});
    farmInfoImg = Theme::Icon(farmInfo, "Icon", "", {-96, 0}, 40);
    farmInfoTxt = Theme::Body(farmInfo, "Label", "", {20, 0, 184, 32});

    // Enter and OpenWindow share this box, so they must not be shown together.
    const Place main{212, kEntryRowY, 248, 64};
    enterBtn = Theme::MainButton(pane, "Enter", "UI_Challengeboss_Enter"_key, main, CLICK(OnClickEnter));
    openWindowBtn =
        Theme::MainButton(pane, "OpenWindow", "UI_FarmWindow_Open"_key, main, CLICK(OnClickOpenBossFarmWindow));
    // Covers the same box as the Sweep button, whose group lies at the same height, so these two
    // are alternatives as well.
    stopWindowBtn = Theme::DangerButton(pane, "StopWindow", "UI_FarmWindow_Stop"_key, {212, kSweepRowY, 248, 56},
                                        CLICK(OnClickStopBossFarmWindow));
    GuideMissionArrowList = {UiParts::GuideArrow(enterBtn)};
}

// FitRanking works these sizes out again whenever Arrange runs. For a pane 616 high its formulas
// give the same heights as here: the title at 308 - 40 = 268, the list 616 - 176 = 440 high and
// the own row at 50 - 308 = -258.
void UIBoss::BuildRanking() {
    constexpr float kListWidth = BossRankSlot::kCellSize.x;
    const auto pane = Theme::Frame(this, "Ranking", {360, kContent.Center().y, kRankingWidth, kContent.Size().y});
    Theme::Heading(pane, "Title", "UI_Challengeboss_Ranking"_key, {0, 268, kListWidth, 40}).Font(24);

    Theme::Inset(pane, "ListBack", {0, 12, kListWidth + 8, 448});
    noRankingObj = UiParts::EmptyNote(pane, "Empty", "UI_Challengeboss_NoRanking"_key, {0, 12, kListWidth - 48, 64});
    rankList = Theme::RecyclingList(pane, "List", {0, 12, kListWidth, 440}, BossRankSlot::kCellSize);
    rankList->SetCellFactory([](Ref<Node> list) { return BossRankSlot::Make(list); });

    // The player's own row is the same kind of slot, but it stands outside the list and so does
    // not scroll with it.
    ownRankSlot = BossRankSlot::Make(Theme::Group(pane, "Own", {0, -258}));
    UiParts::MarkRow(ownRankSlot->SlotBg, true);
}

void UIBoss::OnOpenLateFrame() {
    if (arrangedFor != UiScreen::Size()) Arrange();
}

// The screen may turn either way, so the lying branch has to undo what the upright one changed:
// both panes' positions, the ranking's size and the scroll.
void UIBoss::Arrange() {
    arrangedFor = UiScreen::Size();
    const bool upright = UiScreen::IsPortrait();
    const Ref<Node> bosses = node->Find("Bosses");
    const Ref<Node> ranking = node->Find("Ranking");
    const float paneHeight = kContent.Size().y;
    if (!upright) {
        bosses->SetLocalPosition({-272, kContent.Center().y, 0});
        ranking->SetLocalPosition({360, kContent.Center().y, 0});
        FitRanking({kRankingWidth, paneHeight});
        panesScroll->Reset({}, 0);
        return;
    }
    // Upright: the bosses under the bar, and the ranking as wide as they are, taking the rest of the height. A screen
    // too short for the ranking's least height lets the two be dragged up until its foot shows.
    panesScroll->StackTwo(bosses, paneHeight, ranking, kLeastRanking, kUprightBar, kGap,
                          [this](float height) { FitRanking({kPaneWidth, height}); });
}

// Lays out the ranking's pieces from the pane's size alone, so it may run any number of times. At
// 704 by 900 the list becomes 672 by 724, the title goes to 450 - 40 = 410 and the own row to 50 -
// 450 = -400.
void UIBoss::FitRanking(Vec2 size) {
    const Ref<Node> pane = node->Find("Ranking");
    UiElement::Of(pane)->SetSize(size);
    const float listWidth = size.x - 32;
    const float listHeight = size.y - kRankListCut;
    // The list keeps its margins under the title and above the player's own row, and so its centre.
    pane->Find("Title")->SetLocalPosition({0, size.y / 2 - kRankTitleDrop, 0});
    UiElement::Of(pane->Find("Title"))->SetSize({listWidth, 40});
    UiElement::Of(pane->Find("ListBack"))->SetSize({listWidth + 8, listHeight + 8});
    pane->Find("ListBack")->SetLocalPosition({0, kRankListY, 0});
    noRankingObj->SetLocalPosition({0, kRankListY, 0});
    UiElement::Of(noRankingObj)->SetSize({listWidth - 48, 64});

    rankList->SetCellSize({listWidth, BossRankSlot::kCellSize.y});
    // The width is captured by value, as the list keeps the factory after this call has returned.
    rankList->SetCellFactory([listWidth](Ref<Node> list) { return BossRankSlot::Make(list, listWidth); });
    Theme::FitList(rankList, {0, kRankListY, listWidth, listHeight});

    pane->Find("Own")->SetLocalPosition({0, kOwnRankRise - size.y / 2, 0});
    ownRankSlot->FitWidth(listWidth);
}

}  // namespace vorlane
