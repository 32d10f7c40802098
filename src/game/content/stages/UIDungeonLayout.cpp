/*
 * Builds the dungeon lobby's widgets once and then fits them to the screen. BuildLayout makes the
 * page of dungeon cards, the info panel with its floor and detail panes, the sweep panel and the
 * description overlay, mostly at landscape sizes and with texts left blank for other methods to
 * fill. Arrange does the fitting: OnOpenLateFrame runs it when the screen's size differs from the
 * one last arranged for, and it resizes the floor pane through FitFloorPane. The builders and
 * FitFloorPane share the constants below and the nodes' names, so a change to either must be made
 * in both.
 */
#include "game/content/stages/UIDungeon.h"

#include "game/content/stages/DungeonCells.h"
#include "game/content/stages/DungeonSweepAll.h"
#include "game/modes/tower/TowerDungeonSlot.h"
#include "game/ui/UiParts.h"
#include "game/ui/controls/PanesScroll.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kPaneSize{616, 616};
constexpr float kListWidth = 584;
/// The floor pane's band at its top, and the list's margins below it.
constexpr float kBandDrop = 72;
// The cut is the 144 above the list plus the 12 below it, and the list's centre lies at (12 - 144)
// / 2 = -66. The picture, 128 high and centred 72 below the top, ends at 136, which leaves 8
// before the list. A change to one of these numbers moves the others.
constexpr float kFloorListCut = 156;
constexpr float kFloorListY = -66;
/// The floor's name keeps the theme's margin from the band's left end and stops short of the picture's figure.
constexpr float kNameLeft = -kPaneSize.x / 2 + Theme::kMargin;
constexpr float kNameRight = 124;
/// The least height of an upright floor pane: its band and three floors.
constexpr float kLeastFloorPane = kFloorListCut + 3 * StageSlot::kCellSize.y;
/// The panes grow up to this on a wide upright screen, and never shrink: their numbers are at the smallest size.
constexpr float kUprightGrowth = 1.1f;
constexpr float kGap = 16;
// The sweep-all button is 64 high, so 12 stays free above and below it.
constexpr float kFooterHeight = 88;
constexpr int kGrades = 5;
/// What the frame's bar takes from the top of an upright screen, with a margin.
constexpr float kPortraitBar = UiParts::kUprightFullScreenBar + 40;

}  // namespace

void UIDungeon::BuildLayout() {
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    UiParts::FullScreenBackdrop(this);
    BuildTypePage();

    infoPanel = Theme::Page(this, "Info").Alpha(0);
    UiParts::FullScreenBackdrop(infoPanel);
    // The group must exist before BuildFloorPane and BuildDetailPane, which hang their frames on
    // it. Arrange then moves and scales both panes as one through it.
    panes = Theme::Group(infoPanel, "Panes");
    panesScroll = infoPanel->node->Add<PanesScroll>();
    BuildFloorPane();
    BuildDetailPane();
    BuildSweepPanel();

    descPanel = Theme::Overlay(this, "Description", CLICK(CloseDesc)).Alpha(0);
    thingBox = ThingInfoBox::Create(descPanel, {}, CLICK(CloseDesc));
    monsterBox = MonsterInfoBox::Create(descPanel, {}, CLICK(CloseDesc));
}

void UIDungeon::BuildTypePage() {
    const Ref<Node> page = Theme::Group(this, "Dungeons");
    SideTabObjList = {page};

    typeView = Theme::ScrollArea(page, "Types", {{}, Vec2(1248, 1040)});
    typeGrid = Theme::Cells(typeView, "Cards", {}, DungeonSlot::kCellSize);
    // Types count from 1, so the card of a type is typeSlots[type - 1], and its guide arrow has
    // the same index in GuideMissionArrowList.
    for (int type = 1; type <= DungeonSweepAll::DUNGEON_TYPES; ++type) {
        typeSlots.push_back(DungeonSlot::Make(typeGrid->node, type));
        GuideMissionArrowList.push_back(UiParts::GuideArrow(typeSlots.back()->node->Find("Title")));
    }
    // Made after the dungeons' cards, and hidden until something else shows it.
    towerSlot = Theme::Group(typeGrid, "Tower").Hidden()->node->Add<TowerDungeonSlot>();

    typeFooter = Theme::Group(page, "Footer");
    Theme::SecondButton(typeFooter, "SweepAll", "Ui_Dungeon_Sweep_All"_key, {0, 0, 296, 64}, CLICK(OnClickSweepAll));
}

void UIDungeon::BuildFloorPane() {
    floorPane = Theme::Frame(panes, "Floors", {{}, kPaneSize});
    const float bandY = kPaneSize.y / 2 - kBandDrop;
    infoImg = Theme::Image(floorPane, "Picture", "", {0, bandY, 600, 128});
    // The box is given by its centre and width, which are worked out from its two ends.
    infoNameTxt =
        Theme::Heading(floorPane, "Name", "", {(kNameLeft + kNameRight) / 2, bandY, kNameRight - kNameLeft, 96})
            .Left()
            .Font(30);
    infoNameTxt->outlineWidth = 3;

    const float listHeight = kPaneSize.y - kFloorListCut;
    Theme::Inset(floorPane, "ListBack", {0, kFloorListY, kListWidth + 8, listHeight + 8});
    floorList = Theme::RecyclingList(floorPane, "List", {0, kFloorListY, kListWidth, listHeight}, StageSlot::kCellSize);
    floorList->SetCellFactory(StageSlot::Make);
}

void UIDungeon::BuildDetailPane() {
    detailPane = Theme::Frame(panes, "Details", {{}, kPaneSize});
    detailTabs = Theme::TopTabs(detailPane, "Tabs", {"Ui_Dungeon_Rewards"_key, "UI_WORLD_MONSTERS"_key},
                                {0, 270, kListWidth + 8, 48}, CLICK(OnToggleChange));

    // Rewards and monsters take the same place under the two tabs. It is as high as exactly
    // kGrades rank rows, and its back stands out by 4 on each side.
    const Place list{0, 28, kListWidth, kGrades * Rank::kCellSize.y};
    Theme::Inset(detailPane, "ListBack", {list.center, list.size + Vec2(8, 8)});
    const Ref<Grid> grades = Theme::List(detailPane, "Rewards", list, Rank::kCellSize);
    // Theme::List hands back the grid, so the scroll view around it is looked up among its
    // parents.
    rewardView = grades->node->GetInParents<ScrollView>();
    for (int grade = 0; grade < kGrades; ++grade) rankRows.push_back(Rank::Make(grades->node));
    monsterList = Theme::RecyclingList(detailPane, "Monsters", list, MonsterSlot::kCellSize);
    monsterList->SetCellFactory(MonsterSlot::Make);

    autoNextDungoenToggle = Theme::Checkbox(detailPane, "AutoNext", "Ui_Dungeon_Auto_Next"_key, {116, -208, 352, 40},
                                            CLICK(OnClickAutoNextStageButton));
    sweepBtn =
        Theme::SecondButton(detailPane, "Sweep", "Ui_Dungeon_Sweep"_key, {-184, -264, 216, 64}, CLICK(OpenSweep));
    enterBtn = Theme::MainButton(detailPane, "Enter", "", {116, -264, 352, 64}, CLICK(OnClickEnter));
    // The order counts: OnOpenFrame keeps the last active arrow, so the sweep button's wins over
    // the enter button's.
    GuideMission2ndArrowList = {UiParts::GuideArrow(enterBtn), UiParts::GuideArrow(sweepBtn)};
}

void UIDungeon::BuildSweepPanel() {
    sweepPanel = Theme::Overlay(this, "SweepPanel", CLICK(CloseSweep)).Alpha(0);
    const auto window = Theme::Window(sweepPanel, "Window", "Ui_Dungeon_Sweep"_key, {640, 416}, CLICK(CloseSweep));
    // This heading and the two ticket labels start blank. OpenSweep writes the floor, and
    // SetUseTicket writes the tickets used and left at each change.
    sweepFloorTxt = Theme::Heading(window, "Floor", "", {0, 104, 592, 40});
    Theme::Caption(window, "Hint", "Ui_Dungeon_Sweep_Hint"_key, {0, 64, 592, 28});

    const auto step = [window](std::string name, const Wording& text, float x, float width, Click onClick) {
        return Theme::PlainButton(window, std::move(name), text, {x, -4, width, 56}, std::move(onClick));
    };
    // The row is symmetrical with gaps of 8: Min covers -296 to -200, Minus -192 to -128 and the
    // count -120 to 120, with Plus and Max mirrored on the right. A wider count would run into its
    // neighbours.
    step("Min", "Ui_Dungeon_Min"_key, -248, 96, CLICK(OnClickMinUseTicket));
    UiParts::StepButton(window, "Minus", -1, {-160, -4, 64, 56}, CLICK(OnClickSubtractUseTicket));
    ticketsUsedTxt = Theme::Heading(Theme::Inset(window, "Used", {0, -4, 240, 56}), "Label", "", {0, 0, 224, 40});
    UiParts::StepButton(window, "Plus", 1, {160, -4, 64, 56}, CLICK(OnClickAddUseTicket));
    step("Max", "Ui_Dungeon_Max"_key, 248, 96, CLICK(OnClickMaxUseTicket));
    ticketsLeftTxt = Theme::Body(window, "Left", "", {0, -68, 592, 32}).Font(20);

    const auto confirm =
        Theme::MainButton(window, "Confirm", "Ui_Dungeon_Sweep"_key, {0, -148, 280, 64}, CLICK(OnClickSweep));
    GuideMission3ndArrowList = {UiParts::GuideArrow(confirm)};
}

void UIDungeon::OnOpenLateFrame() {
    // The whole size is compared, not just the orientation, so a resize that stays upright is
    // fitted too. Arrange stores the size first, which keeps this to one run for each change.
    if (arrangedFor != UiScreen::Size()) Arrange();
}

void UIDungeon::OnOpenFrame() {
    if (!IsPanelShown(infoPanel->node)) {
        // Forgetting the arrow while the panel is hidden lets the next opening scroll to it again.
        footArrowShown = nullptr;
        return;
    }
    Ref<Node> shown;
    for (const Ref<Node>& arrow : GuideMission2ndArrowList) {
        if (arrow && arrow->ActiveInHierarchy()) shown = arrow;
    }
    // The scroll happens only on the frame when a different arrow appears. Repeating it while the
    // same arrow stays would pull the panes back each time the player drags them.
    if (shown && shown != footArrowShown) panesScroll->ScrollTo(panesScroll->Overflow());
    footArrowShown = shown;
}

void UIDungeon::Arrange() {
    arrangedFor = UiScreen::Size();
    const bool upright = UiScreen::IsPortrait();
    // Upright, this is the middle of what the bar leaves free: from -height / 2 to height / 2 -
    // kPortraitBar, whose centre is -kPortraitBar / 2.
    const float centerY = upright ? -kPortraitBar / 2 : UiParts::kFullScreenContent.Center().y;
    const float room = arrangedFor.y - kPortraitBar;

    const Vec2 cards = DungeonSlot::kCellSize;
    // Upright the window shows two by two cards, or less height if the footer would not fit below;
    // the rest is reached by scrolling. Landscape shows four cards side by side and scrolls
    // sideways.
    const Vec2 window =
        upright ? Vec2(2 * cards.x, std::min(2 * cards.y, room - kFooterHeight)) : Vec2(4 * cards.x, cards.y);
    // The page is raised by half the footer so that cards and footer together are centred on
    // centerY. With a window 400 high the page sits 44 above it, the cards span +244 to -156, and
    // the footer, centred at -200, ends at -244.
    SideTabObjList.front()->SetLocalPosition({0, centerY + kFooterHeight / 2, 0});
    typeFooter->SetLocalPosition({0, -(window.y + kFooterHeight) / 2, 0});
    // The old scroll offset belongs to the former arrangement, so it is dropped before the clip
    // region changes. The view returns to its start only after the grid has laid its cells out
    // anew.
    typeView->SetOffset({});
    typeView->GetPanel()->SetClipRegion({}, window);
    typeView->vertical = upright;
    typeView->horizontal = !upright;
    typeGrid->perLine = upright ? 2 : 0;
    typeGrid->Reposition();
    typeView->ResetPosition();

    // Upright, the floor pane gives up height before anything shrinks; landscape, both panes are whole.
    // The panes keep a margin from the bottom edge too.
    const float paneRoom = room - kGap;
    // Both panes at full height need 2 * 616 + 16 = 1248. A paneRoom of 1310.4 gives a scale of
    // 1.05, 1500 stops at 1.1, and 1100 stays at 1.
    const float scale = upright ? std::clamp(paneRoom / (2 * kPaneSize.y + kGap), 1.0f, kUprightGrowth) : 1;
    // The floor pane gets what the details and the gap leave, in unscaled units: a paneRoom of
    // 1100 at scale 1 gives 1100 - 616 - 16 = 468, if the least height allows it. std::clamp needs
    // its lower bound not to exceed the upper, so three StageSlot cells may take at most 460.
    const float floorHeight =
        upright ? std::clamp(paneRoom / scale - kPaneSize.y - kGap, kLeastFloorPane, kPaneSize.y) : kPaneSize.y;
    FitFloorPane(floorHeight);

    const float height = floorHeight + kGap + kPaneSize.y;
    if (upright) {
        // Positions count from the middle of the stack. With a floor pane of 468 the stack is 1100
        // high: the floor pane is centred at 316 and the details at -242, with 16 between their
        // edges.
        floorPane->SetLocalPosition({0, height / 2 - floorHeight / 2, 0});
        detailPane->SetLocalPosition({0, height / 2 - floorHeight - kGap - kPaneSize.y / 2, 0});
    } else {
        const float apart = (kPaneSize.x + kGap) / 2;
        floorPane->SetLocalPosition({-apart, 0, 0});
        detailPane->SetLocalPosition({apart, 0, 0});
    }
    // A screen too short for the floor pane's least height above the details starts them under the bar, and lets
    // them be dragged up until the details' foot shows.
    const float overflow = upright ? height * scale - paneRoom : 0;
    // Both formulas give the same y when the overflow is 0, so the panes do not jump as the screen
    // shrinks past that point. The half gap in the second raises them by 8, which leaves the full
    // 16 under panes that fill paneRoom.
    const float y = overflow > 0 ? arrangedFor.y / 2 - kPortraitBar - height * scale / 2 : centerY + kGap / 2;
    panes->SetLocalPosition({0, upright ? y : centerY, 0});
    panes->SetLocalScale(scale);
    panesScroll->Reset({panes}, overflow);
}

void UIDungeon::FitFloorPane(float height) {
    UiElement::Of(floorPane)->SetSize({kPaneSize.x, height});
    const float bandY = height / 2 - kBandDrop;
    // The parts are found by the names BuildFloorPane gave them and used without a check, so
    // renaming one there must be followed here. Each keeps its own x; only the band's height
    // moves.
    for (const char* name : {"Picture", "Name"}) {
        const Ref<Node> part = floorPane->Find(name);
        part->SetLocalPosition({part->LocalPosition().x, bandY, 0});
    }
    // The list keeps its centre: its margins above and below are the same at every height.
    const float listHeight = height - kFloorListCut;
    UiElement::Of(floorPane->Find("ListBack"))->SetSize({kListWidth + 8, listHeight + 8});
    Theme::FitListHeight(floorList, listHeight);
}

void UIDungeon::ShowDesc(Ref<Node> box, Vec2 size, Vec3 position) {
    constexpr float kAboveCell = 40;
    // Both boxes share the one overlay, so showing one must hide the other.
    thingBox->node->SetActive(box == thingBox->node);
    monsterBox->node->SetActive(box == monsterBox->node);

    // The farthest the box's centre may go from the screen's middle with kGap left at the edge. On
    // a 1280 by 720 screen a 400 by 300 box gets 424 and 194, so a cell at x = 600 has its box
    // held at 424.
    const Vec2 reach = (UiScreen::Size() - size) / 2 - Vec2(kGap, kGap);
    const float topBar = UiScreen::IsPortrait() ? kPortraitBar : kPortraitBar / 2;
    // The box's lower edge is put kAboveCell over the given position, hence the half height added
    // to y. The upper limit also leaves room for the bar.
    box->SetPosition({Clamp(position.x, -reach.x, reach.x),
                      Clamp(position.y + kAboveCell + size.y / 2, -reach.y, reach.y - topBar), 0});
    Fade(descPanel, true);
}

}  // namespace vorlane
