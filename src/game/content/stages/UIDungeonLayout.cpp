#include "game/content/stages/UIDungeon.h"

#include "game/content/stages/DungeonCells.h"
#include "game/content/stages/DungeonSweepAll.h"
#include "game/modes/tower/TowerDungeonSlot.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kPaneSize{616, 616};
constexpr float kListWidth = 584;
constexpr float kGap = 16;
constexpr float kFooterHeight = 88;
constexpr int kGrades = 5;
/// What the frame's bar takes from the top of an upright screen, with a margin.
constexpr float kPortraitBar = 160;

}  // namespace

void UIDungeon::BuildLayout() {
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    UiParts::FullScreenBackdrop(this);
    BuildTypePage();

    infoPanel = Theme::Page(this, "Info").Alpha(0);
    UiParts::FullScreenBackdrop(infoPanel);
    panes = Theme::Group(infoPanel, "Panes");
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
    for (int type = 1; type <= DungeonSweepAll::DUNGEON_TYPES; ++type) {
        typeSlots.push_back(DungeonSlot::Make(typeGrid->node, type));
        GuideMissionArrowList.push_back(UiParts::GuideArrow(typeSlots.back()->node->Find("Title")));
    }
    towerSlot = Theme::Group(typeGrid, "Tower").Hidden()->node->Add<TowerDungeonSlot>();

    typeFooter = Theme::Group(page, "Footer");
    Theme::SecondButton(typeFooter, "SweepAll", "Ui_Dungeon_Sweep_All"_key, {0, 0, 296, 64}, CLICK(OnClickSweepAll));
}

void UIDungeon::BuildFloorPane() {
    floorPane = Theme::Frame(panes, "Floors", {{}, kPaneSize});
    infoImg = Theme::Image(floorPane, "Picture", "", {0, 236, 600, 128});
    Theme::FaceButton(floorPane, "Back", "ui_btn_navy", "", {-252, 236, 64, 64}, CLICK(CloseInfo));
    Theme::Icon(floorPane->Find("Back"), "Arrow", "ui_arrow_left", {}, 32);
    infoNameTxt = Theme::Heading(floorPane, "Name", "", {-40, 236, 328, 96}).Left().Font(30);
    infoNameTxt->outlineWidth = 3;

    Theme::Inset(floorPane, "ListBack", {0, -66, kListWidth + 8, 460});
    floorList = Theme::RecyclingList(floorPane, "List", {0, -66, kListWidth, 452}, StageSlot::kCellSize);
    floorList->SetCellFactory(StageSlot::Make);
}

void UIDungeon::BuildDetailPane() {
    detailPane = Theme::Frame(panes, "Details", {{}, kPaneSize});
    detailTabs = Theme::TopTabs(detailPane, "Tabs", {"Ui_Dungeon_Rewards"_key, "UI_WORLD_MONSTERS"_key},
                                {0, 268, kListWidth + 8, 52}, CLICK(OnToggleChange));

    const Place list{0, 30, kListWidth, 400};
    Theme::Inset(detailPane, "ListBack", {list.center, list.size + Vec2(8, 8)});
    const Ref<Grid> grades = Theme::List(detailPane, "Rewards", list, Rank::kCellSize);
    rewardView = grades->node->GetInParents<ScrollView>();
    for (int grade = 0; grade < kGrades; ++grade) rankRows.push_back(Rank::Make(grades->node));
    monsterList = Theme::RecyclingList(detailPane, "Monsters", list, MonsterSlot::kCellSize);
    monsterList->SetCellFactory(MonsterSlot::Make);

    autoNextDungoenToggle = Theme::Checkbox(detailPane, "AutoNext", "Ui_Dungeon_Auto_Next"_key, {116, -200, 352, 40},
                                            CLICK(OnClickAutoNextStageButton));
    sweepBtn = Theme::FaceButton(detailPane, "Sweep", "ui_btn_navy", "Ui_Dungeon_Sweep"_key, {-184, -260, 216, 64},
                                 CLICK(OpenSweep));
    enterBtn = Theme::SecondButton(detailPane, "Enter", "", {116, -260, 352, 64}, CLICK(OnClickEnter));
    GuideMission2ndArrowList = {UiParts::GuideArrow(enterBtn), UiParts::GuideArrow(sweepBtn)};
}

void UIDungeon::BuildSweepPanel() {
    sweepPanel = Theme::Overlay(this, "SweepPanel", CLICK(CloseSweep)).Alpha(0);
    const auto window = Theme::Window(sweepPanel, "Window", "Ui_Dungeon_Sweep"_key, {640, 416}, CLICK(CloseSweep));
    sweepFloorTxt = Theme::Heading(window, "Floor", "", {0, 104, 592, 40});
    Theme::Caption(window, "Hint", "Ui_Dungeon_Sweep_Hint"_key, {0, 64, 592, 28});

    const auto step = [window](std::string name, const Wording& text, float x, float width, Click onClick) {
        return Theme::FaceButton(window, std::move(name), "ui_btn_navy", text, {x, -4, width, 56}, std::move(onClick));
    };
    step("Min", "Ui_Dungeon_Min"_key, -248, 96, CLICK(OnClickMinUseTicket));
    Theme::Icon(step("Minus", "", -160, 64, CLICK(OnClickSubtractUseTicket)), "Icon", "ui_minus", {}, 28);
    ticketsUsedTxt = Theme::Heading(Theme::Inset(window, "Used", {0, -4, 240, 56}), "Label", "", {0, 0, 224, 40});
    Theme::Icon(step("Plus", "", 160, 64, CLICK(OnClickAddUseTicket)), "Icon", "ui_plus", {}, 28);
    step("Max", "Ui_Dungeon_Max"_key, 248, 96, CLICK(OnClickMaxUseTicket));
    ticketsLeftTxt = Theme::Body(window, "Left", "", {0, -68, 592, 32}).Font(20);

    const auto confirm =
        Theme::MainButton(window, "Confirm", "Ui_Dungeon_Sweep"_key, {0, -148, 280, 64}, CLICK(OnClickSweep));
    GuideMission3ndArrowList = {UiParts::GuideArrow(confirm)};
}

void UIDungeon::OnLateFrame() {
    if (arrangedFor != UiScreen::Size()) Arrange();
}

void UIDungeon::Arrange() {
    arrangedFor = UiScreen::Size();
    const bool upright = UiScreen::IsPortrait();
    const float centerY = upright ? -kPortraitBar / 2 : UiParts::kFullScreenContent.Center().y;
    const float room = arrangedFor.y - kPortraitBar;

    const Vec2 cards = DungeonSlot::kCellSize;
    const Vec2 window =
        upright ? Vec2(2 * cards.x, std::min(2 * cards.y, room - kFooterHeight)) : Vec2(4 * cards.x, cards.y);
    SideTabObjList.front()->SetLocalPosition({0, centerY + kFooterHeight / 2, 0});
    typeFooter->SetLocalPosition({0, -(window.y + kFooterHeight) / 2, 0});
    typeView->SetOffset({});
    typeView->GetPanel()->SetClipRegion({}, window);
    typeView->vertical = upright;
    typeView->horizontal = !upright;
    typeGrid->perLine = upright ? 2 : 0;
    typeGrid->Reposition();
    typeView->ResetPosition();

    const Vec2 half = (kPaneSize + Vec2(kGap, kGap)) / 2;
    const Vec3 apart = upright ? Vec3(0, -half.y, 0) : Vec3(half.x, 0, 0);
    floorPane->SetLocalPosition(-apart);
    detailPane->SetLocalPosition(apart);
    panes->SetLocalPosition({0, centerY, 0});
    panes->SetLocalScale(upright ? std::min(room / (4 * half.y), 1.1f) : 1);
}

void UIDungeon::ShowDesc(Ref<Node> box, Vec2 size, Vec3 position) {
    constexpr float kAboveCell = 40;
    thingBox->node->SetActive(box == thingBox->node);
    monsterBox->node->SetActive(box == monsterBox->node);

    const Vec2 reach = (UiScreen::Size() - size) / 2 - Vec2(kGap, kGap);
    const float topBar = UiScreen::IsPortrait() ? kPortraitBar : kPortraitBar / 2;
    box->SetPosition({Clamp(position.x, -reach.x, reach.x),
                      Clamp(position.y + kAboveCell + size.y / 2, -reach.y, reach.y - topBar), 0});
    Fade(descPanel, true);
}

}  // namespace vorlane
