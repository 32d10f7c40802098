#include "base/Format.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/dispatch/DispatchBulk.h"
#include "game/content/stages/dispatch/DispatchPartySlot.h"
#include "game/content/stages/dispatch/DispatchSlot.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/RewardRow.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/ScreenFit.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kGap{8, 8};
constexpr int kAreasInRow = 4;
constexpr Vec2 kWindowSize{1048, 688};

/// Where the parts of the main window go, lying and upright.
struct MainPlaces {
    Vec2 window;
    float scale;
    int areasInRow;
    Vec2 tabs, running, finished, map, bulk;
    float bulkScale;
};
constexpr MainPlaces kLying{kWindowSize, 1, kAreasInRow, {-252, 248}, {126, 248}, {378, 248}, {0, -16}, {0, -292}, 1};
/// A locked tab keeps its caption readable: the padlock stands at the tab's left end, which it follows as the tab
/// changes its width, not over the caption in its middle.
void PadlockAtLeftEnd(const Ref<LockBtn>& lock) {
    constexpr float kInset = 10;
    const Ref<Node> padlock = lock ? lock->node->Find("Icon") : nullptr;
    if (!padlock) return;
    UiElement::Of(padlock)->SetAnchor(Side::Left, {lock->node, 0, kInset});
}

constexpr MainPlaces kUpright{{552, 1232}, 1.2f, 2, {0, 512}, {-126, 458}, {126, 458}, {0, -44}, {0, -554}, 0.85f};
constexpr int kGrades = DispatchRules::kGrades;

/// The selection window has a column for the party at the left and one for the candidates at the right. Upright, the
/// party's column goes to the top and the candidates' under it, each moved by its offset.
constexpr Vec2 kSelectionSize{1120, 688};
constexpr float kLeftX = -280;
constexpr float kRightX = 264;
constexpr Vec2 kUprightSelectionSize{576, 1296};
constexpr float kUprightSelectionScale = 1.15f;
constexpr Vec2 kPartyColumnShift{-kLeftX, 304};
constexpr Vec2 kCandidateColumnShift{-kRightX, -296};
constexpr float kRewardSize = 80;
constexpr Place kPanelButton{0, 0, 240, 64};

/// The area panel: its two halves side by side, or upright one above the other in a window as narrow as the main
/// one, and as much enlarged.
constexpr Vec2 kAreaSize{864, 568};
constexpr float kAreaHalf = 400;
constexpr Vec2 kUprightAreaSize{552, 960};
constexpr float kUprightAreaScale = 1.2f;
constexpr float kUprightAreaInner = 504;
/// The caption at the left of an area's level bar.
constexpr float kProgressCaptionWidth = 160;
/// The most that the landscape gives up of its height on a short upright screen.
constexpr float kMostLandscapeCut = 132;
/// Below this the panels' texts would show under the theme's smallest size.
constexpr float kLeastUprightScale = 1;

constexpr float kScreenMargin = 16;
constexpr float kCandidatesHeight = 528;
/// The most that the candidates' list gives up, which leaves one row of them.
constexpr float kMostSelectionTrim = kCandidatesHeight - DispatchPartySlot::kSize.y - 12;
/// The rows of the upright selection window under its title bar, from the top, by their parts' names.
constexpr std::array<std::pair<std::string_view, int>, 12> kSelectionRows{{{"Head", 1},
                                                                           {"PartyBack", 2},
                                                                           {"Positions", 2},
                                                                           {"Value", 2},
                                                                           {"RewardsBack", 3},
                                                                           {"Bonus", 3},
                                                                           {"Rewards", 3},
                                                                           {"AutoSelect", 4},
                                                                           {"Start", 4},
                                                                           {"Condition", 5},
                                                                           {"CandidatesBack", 5},
                                                                           {"Candidates", 5}}};
/// Each of the five gaps above the rows gives up at most this much, and the one under the list the rest.
constexpr float kMostGapSqueeze = 8;
constexpr float kMostSqueeze = 64;

/// The shortest upright screen at which the main window still shrinks to fit. On a shorter one it keeps the size that
/// it has there, and its map of areas gives up the height and scrolls, since a smaller card would have smaller texts.
constexpr float kShortestFittedScreen = 1280;

/// The height that an upright window has within the screen's margins, in units of its own at that scale.
float Room(float scale) {
    return (UiScreen::Size().y - 2 * kScreenMargin) / scale;
}

/// A window's upright scale: the design's, or less where the screen is too short for the window and its margins, but
/// not below `least`. The window then gives up height of its own.
float UprightScale(float design, float windowHeight, float least = kLeastUprightScale) {
    return std::clamp(Room(1) / windowHeight, least, design);
}

/// The main window's upright scale, which goes no lower than on the shortest screen that it is fitted to.
float UprightMainScale(float design, float windowHeight) {
    const float screen = std::max(UiScreen::Size().y, kShortestFittedScreen);
    return std::min(design, (screen - 2 * kScreenMargin) / windowHeight);
}

/// Sets a window's scale, smaller where even the height that it has kept is too much for the screen. The windows of
/// this popup are fitted here, and not by the window's own shrinking, which knows nothing of the scale set here.
void SetWindowScale(Ref<Node> window, float scale, float height) {
    const float fitted = std::min(scale, Room(1) / height);
    window->SetLocalScale({fitted, fitted, 1});
}

/// The size of the block of area cards, with that many in a row.
Vec2 MapSize(int areasInRow) {
    const int rows = (kGrades + areasInRow - 1) / areasInRow;
    return (DispatchSlot::kSize + kGap) * Vec2(static_cast<float>(areasInRow), static_cast<float>(rows)) - kGap;
}

Rect BoxAt(Vec2 center, Vec2 size) {
    return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

/// The box that a part's widget covers, in its parent's units; an empty one at a plain node.
Rect BoxOf(Ref<Node> part) {
    const Ref<UiElement> element = UiElement::Of(part);
    if (!element) return BoxAt(part->LocalPosition().XY(), Vec2::Zero);
    const Vec2 size = element->Size();
    const Vec2 offset = (Vec2(0.5f, 0.5f) - FractionOf(element->GetPivot())) * size * part->LocalScale().XY();
    return BoxAt(part->LocalPosition().XY() + offset, size);
}

/// Moves a part to that box, and sizes its widget to it unless the box is empty, keeping the side that its text is
/// aligned to.
void Put(Ref<Node> part, const Rect& box) {
    const Ref<UiElement> element = UiElement::Of(part);
    if (!element || box.Size().x <= 0) {
        part->SetLocalPosition({box.Center(), part->LocalPosition().z});
        return;
    }
    const Pivot pivot = element->GetPivot();
    element->SetPivot(Pivot::Center);
    part->SetLocalPosition({box.Center(), part->LocalPosition().z});
    element->SetSize(box.Size());
    element->SetPivot(pivot);
}

/// A caption at the left and a row of rewards at the right, both on one node of that width.
Ref<RewardRow> RewardLine(Under parent, std::string name, const Wording& caption, Vec2 position, float width) {
    const auto line = Theme::Group(parent, std::move(name), position);
    Theme::Body(line, "Caption", caption, {76 - width / 2, 0, 120, 64}).Left().Tint(Theme::kTitle);
    return RewardRow::Create(line, "Rewards", {width / 2 - 8, 0}, kRewardSize, 0, Pivot::Right);
}

}  // namespace

void UIDispatch::BuildLayout() {
    // The popup arranges itself on an upright screen, and its two panels shrink to fit as every window does.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    const auto window =
        Theme::ModalWindow(this, "Window", "Ui_Discover_Title"_key, kWindowSize, CLICK(ManagerClosePopup));
    mainWindow = window->node;
    window->node->Get<ShrinkToScreen>()->SetEnabled(false);

    TopTabs = Theme::TopTabs(window, "Tabs", {"UI_MERCENARY"_key, "UI_PET"_key}, {-252, 248, 496, 48});
    TopTabs->Tab(0)->onClick.Set(CLICK(OnClickToggle1));
    TopTabs->Tab(1)->onClick.Set(CLICK(OnClickToggle2));
    contantOpen = LockBtn::Make(TopTabs->Tab(0)->node, "OpenDiscovery_1");
    contantOpenPet = LockBtn::Make(TopTabs->Tab(1)->node, "OpenParty_Pet");
    PadlockAtLeftEnd(contantOpen);
    PadlockAtLeftEnd(contantOpenPet);
    GuideMissionArrowList = {UiParts::GuideArrow(TopTabs->Tab(0)), UiParts::GuideArrow(TopTabs->Tab(1))};

    runningTxt = Theme::Body(Theme::Inset(window, "Running", {126, 248, 244, 44}), "Count", "", {0, 0, 228, 32});
    finishedTxt = Theme::Body(Theme::Inset(window, "Finished", {378, 248, 244, 44}), "Count", "", {0, 0, 228, 32});
    BuildMaps(window);

    const Ref<DispatchBulk> bulk = Theme::Group(window, "Bulk", {0, -292}).Object()->Add<DispatchBulk>(this);
    bulkButtons = bulk->node;
    Theme::SecondButton(bulk, "DispatchAll", "Ui_Discover_Dispatch_All"_key, {-148, 0, 280, 60},
                        CLICK_ON(bulk, OnClickDispatchAll));
    Theme::MainButton(bulk, "CollectAll", "Ui_Discover_Collect_All"_key, {148, 0, 280, 60},
                      CLICK_ON(bulk, OnClickCollectAll));

    BuildAreaPanel();
    BuildSelectionPanel();
}

void UIDispatch::OnOpenLateFrame() {
    if (UiScreen::IsPortrait() != arrangedUpright || UiScreen::Size() != arrangedSize) {
        Arrange(UiScreen::IsPortrait());
    }
}

void UIDispatch::Arrange(bool upright) {
    const bool turned = upright != arrangedUpright;
    arrangedUpright = upright;
    arrangedSize = UiScreen::Size();
    const MainPlaces& places = upright ? kUpright : kLying;
    const auto place = [](Ref<Node> part, Vec2 at) { part->SetLocalPosition({at, 0}); };

    // Upright on a short screen, the window is cut from its middle: its head keeps its distance from the top and the
    // buttons theirs from the bottom, and the map between them scrolls.
    const float scale = upright ? UprightMainScale(places.scale, places.window.y) : places.scale;
    const float mostCut = MapSize(places.areasInRow).y - DispatchSlot::kSize.y;
    const float cut = upright ? std::clamp(places.window.y - Room(scale), 0.0f, mostCut) : 0;
    const Vec2 down{0, -cut / 2};

    Theme::ResizeWindow(mainWindow, places.window - Vec2(0, cut));
    for (const Ref<UiElement>& element : mainWindow->GetAllInChildren<UiElement>()) element->UpdateAnchors();
    SetWindowScale(mainWindow, scale, places.window.y - cut);
    place(TopTabs->node, places.tabs + down);
    place(runningTxt->node->Parent(), places.running + down);
    place(finishedTxt->node->Parent(), places.finished + down);
    PlaceMap(places.map, MapSize(places.areasInRow) - Vec2(0, cut), places.areasInRow);
    place(bulkButtons, places.bulk - down);
    bulkButtons->SetLocalScale({places.bulkScale, places.bulkScale, 1});
    ArrangeSelection(upright, turned);
    ArrangeAreaPanel(upright);
}

void UIDispatch::ArrangeAreaPanel(bool upright) {
    if (areaPlaces.empty()) {
        // From the top: the title bar, the landscape as wide as the window, the name, the time and the progress
        // under it at its left, then the party, the rewards and the buttons.
        constexpr float kWidth = kUprightAreaInner;
        constexpr float kLeft = -kWidth / 2;
        constexpr float kShift = (kWidth - kAreaHalf) / 2;
        const Ref<Node> head = areaWindow->Find("Head");
        const Ref<Node> lines = areaWindow->Find("RewardLines");
        const auto add = [&](Ref<Node> part, Place upright) {
            areaPlaces.push_back({part, BoxOf(part), BoxAt(upright.center, upright.size)});
        };
        const auto shift = [&](Ref<Node> part, float x) {
            const Rect lying = BoxOf(part);
            areaPlaces.push_back({part, lying, BoxAt(lying.Center() + Vec2(x, 0), lying.Size())});
        };
        add(head, {0, 0, 0, 0});
        add(head->Find("Landscape"), {0, 274, kWidth, kWidth / 2});
        add(head->Find("Name"), {0, 122, kWidth, 36});
        add(head->Find("Clock"), {kLeft + 14, 86, 28, 28});
        add(head->Find("Time"), {18, 86, kWidth - 36, 36});
        add(head->Find("ProgressCaption"), {kLeft + kProgressCaptionWidth / 2, 50, kProgressCaptionWidth, 28});
        add(head->Find("Progress"), {(kProgressCaptionWidth + 8) / 2, 50, kWidth - kProgressCaptionWidth - 8, 28});
        add(areaWindow->Find("MembersBack"), {0, -76, kWidth, 192});
        add(areaWindow->Find("Members"), {0, -76, 0, 0});
        add(areaWindow->Find("RewardsBack"), {0, -284, kWidth, 192});
        add(lines, {0, -284, 0, 0});
        for (const Ref<Node>& line : lines->Children()) {
            shift(line->Find("Caption"), -kShift);
            shift(line->Find("Rewards"), kShift);
        }
        add(areaWindow->Find("Buttons"), {0, -428, 0, 0});
    }
    // On a short screen the window keeps its texts at their design size, and the landscape gives up the height that
    // is missing, keeping its shape; what lies under it moves up by as much.
    const float scale = upright ? UprightScale(kUprightAreaScale, kUprightAreaSize.y) : 1;
    const float cut = upright ? std::clamp(kUprightAreaSize.y - Room(scale), 0.0f, kMostLandscapeCut) : 0;
    const Ref<Node> head = areaWindow->Find("Head");
    const Ref<Node> landscape = head->Find("Landscape");
    for (const PartPlaces& placed : areaPlaces) {
        Rect box = upright ? placed.upright : placed.lying;
        if (placed.part == landscape) {
            const float height = box.height - cut;
            box = BoxAt(box.Center(), {height * box.width / box.height, height});
        } else if (placed.part != head && (placed.part->Parent() == head || placed.part->Parent() == areaWindow)) {
            box.y += cut / 2;
        }
        Put(placed.part, box);
    }
    const Vec2 size = upright ? kUprightAreaSize - Vec2(0, cut) : kAreaSize;
    Theme::ResizeWindow(areaWindow, size);
    for (const Ref<UiElement>& element : areaWindow->GetAllInChildren<UiElement>()) element->UpdateAnchors();
    SetWindowScale(areaWindow, scale, size.y);
}

void UIDispatch::ArrangeSelection(bool upright, bool turned) {
    // Told apart by where the design put them; the title bar spans the window and stays.
    if (selectionShifts.empty()) {
        for (const Ref<Node>& part : selectionWindow->Children()) {
            const float x = part->LocalPosition().x;
            if (std::abs(x) >= 1) selectionShifts.emplace_back(part, x < 0 ? kPartyColumnShift : kCandidateColumnShift);
        }
        // Aligned at its left, this one's node stands at the middle.
        selectionShifts.emplace_back(PartySelectDispatchCondition->node, kCandidateColumnShift);
    }
    const float direction = !turned ? 0 : upright ? 1 : -1;
    for (const auto& [part, shift] : selectionShifts) {
        const Vec3 at = part->LocalPosition();
        part->SetLocalPosition({at.XY() + shift * direction, at.z});
    }

    // Where the screen is too short for the window at full size, its list of candidates gives up the height instead of
    // the whole window shrinking below the smallest type size. The rest keeps its distance from the top and bottom.
    const float trim = upright ? std::clamp(kUprightSelectionSize.y - Room(1), 0.0f, kMostSelectionTrim) : 0;
    const float change = trim - std::exchange(selectionTrim, trim);
    const Ref<Node> list = candidateList->node->GetInParents<ScrollView>()->node->Parent();
    const Ref<Node> back = selectionWindow->Find("CandidatesBack");
    for (const auto& [part, shift] : selectionShifts) {
        if (part == list || part == back) continue;
        const Vec3 at = part->LocalPosition();
        part->SetLocalPosition({at.x, at.y - change / 2, at.z});
    }
    UiElement::Of(back)->SetHeight(kCandidatesHeight + 16 - trim);
    Theme::FitListHeight(candidateList, kCandidatesHeight - trim);

    // Shorter still, the gaps between the rows of the window narrow, and the one under the list the most.
    const float squeeze = upright ? std::clamp(kUprightSelectionSize.y - trim - Room(1), 0.0f, kMostSqueeze) : 0;
    const auto squeezed = [](float amount, int row) {
        return -amount / 2 + static_cast<float>(row) * kMostGapSqueeze * amount / kMostSqueeze;
    };
    const float before = std::exchange(selectionSqueeze, squeeze);
    for (const Ref<Node>& part : selectionWindow->Children()) {
        const auto row = std::ranges::find(kSelectionRows, part->Name(), &std::pair<std::string_view, int>::first);
        if (row == kSelectionRows.end()) continue;
        const Vec3 at = part->LocalPosition();
        const float move = squeezed(squeeze, row->second) - squeezed(before, row->second);
        part->SetLocalPosition({at.x, at.y + move, at.z});
    }

    const Vec2 size = upright ? kUprightSelectionSize - Vec2(0, trim + squeeze) : kSelectionSize;
    Theme::ResizeWindow(selectionWindow, size);
    for (const Ref<UiElement>& element : selectionWindow->GetAllInChildren<UiElement>()) element->UpdateAnchors();
    const float scale = upright ? UprightScale(kUprightSelectionScale, size.y) : 1;
    SetWindowScale(selectionWindow, scale, size.y);
}

void UIDispatch::PlaceMap(Vec2 center, Vec2 size, int areasInRow) {
    // The cards hang from the view's top; a view as tall as they are does not scroll.
    mapView->SetOffset({});
    Theme::FitScrollArea(mapView, {center, size});
    const float top = (size.y - MapSize(areasInRow).y) / 2;
    for (const Ref<Grid>& map : maps) {
        map->node->SetLocalPosition({0, top, 0});
        map->perLine = areasInRow;
        map->Reposition();
    }
    mapView->ResetPosition();
}

void UIDispatch::BuildMaps(Ref<Node> window) {
    mapView = Theme::ScrollArea(window, "Areas", {kLying.map, MapSize(kAreasInRow)});
    for (int tab = 0; tab < std::ssize(maps); ++tab) {
        maps[tab] = Theme::Cells(mapView, Concat("Map", tab), {}, DispatchSlot::kSize + kGap, kAreasInRow);
        for (int grade = 1; grade <= DispatchRules::kGrades; ++grade) {
            DispatchSlots.push_back(DispatchSlot::Make(maps[tab], tab + 1, grade));
            if (tab == 0) GuideMission2ndArrowList.push_back(UiParts::GuideArrow(DispatchSlots.back()));
        }
    }
}

/// The landscape at the left of the box; the name, the time and the progress beside it.
UIDispatch::AreaView UIDispatch::BuildAreaView(Ref<WindowFrame> window, Vec2 center, Vec2 size) {
    const auto head = Theme::Group(window, "Head", center);
    const float pictureWidth = size.y * 2;
    const float textWidth = size.x - pictureWidth - 16;
    const float textX = (size.x - textWidth) / 2;
    const float row = size.y / 3;

    AreaView view{.subtitle = window->label};
    view.background = Theme::Image(head, "Landscape", "", {(pictureWidth - size.x) / 2, 0, pictureWidth, size.y});
    view.name = Theme::Heading(head, "Name", "", {textX, row, textWidth, 36}).Left().Lines(1);
    Theme::Icon(head, "Clock", "dis_clock", {textX - textWidth / 2 + 14, 0}, 28);
    view.time =
        Theme::Heading(head, "Time", "", {textX + 18, 0, textWidth - 36, 36}).Left().Font(24).Tint(Color::White);
    // The bar fills towards the area's next level, not along the trip: its caption says so.
    Theme::Body(head, "ProgressCaption", "Ui_Discover_Area_Progress"_key,
                {textX - (textWidth - kProgressCaptionWidth) / 2, -row, kProgressCaptionWidth, 28})
        .Left()
        .Lines(1);
    view.progress =
        Theme::Gauge(head, "Progress", Theme::kGood,
                     {textX + (kProgressCaptionWidth + 8) / 2, -row, textWidth - kProgressCaptionWidth - 8, 28});
    return view;
}

void UIDispatch::BuildAreaPanel() {
    areaPanel = Theme::Overlay(this, "AreaPanel", CLICK(ClosePartySlot)).Alpha(0);
    const auto window = Theme::Window(areaPanel, "AreaWindow", "", kAreaSize, CLICK(ClosePartySlot));
    areaWindow = window->node;
    window->node->Get<ShrinkToScreen>()->SetEnabled(false);
    areaView = BuildAreaView(window, {0, 124}, {816, 160});

    Theme::Card(window, "MembersBack", {-208, -68, kAreaHalf, 192});
    const auto members = Theme::Cells(window, "Members", {-208, -68}, DispatchPartySlot::kSize + kGap);
    for (std::size_t i = 0; i < PartyBackColleagueSlots.size(); ++i) {
        PartyBackColleagueSlots[i] = DispatchPartySlot::Make(members, Concat("Member", i));
        TouchArea::Of(PartyBackColleagueSlots[i]->node)->onClick.Set(CLICK(OnClickMember));
    }

    Theme::Inset(window, "RewardsBack", {208, -68, kAreaHalf, 192});
    const auto lines = Theme::Cells(window, "RewardLines", {208, -68}, {kAreaHalf, 90}, 1);
    PartyBackRewardItemSlots = RewardLine(lines, "Received", "Ui_Discover_Received"_key, {}, kAreaHalf);
    PartyItemSlotList = RewardLine(lines, "Expected", "Ui_Discover_Expected"_key, {}, kAreaHalf);
    resultEffect = Theme::Effect(window, "ResultEffect", "confetti", {0, 0, 640, 640});

    const auto buttons = Theme::Cells(window, "Buttons", {0, -224}, kPanelButton.size + kGap * 2);
    Theme::SecondButton(buttons, "Leave", "UI_CLOSE"_key, kPanelButton, CLICK(ClosePartySlot));
    selectBtn =
        Theme::MainButton(buttons, "SelectParty", "Ui_Discover_Choose"_key, kPanelButton, CLICK(OpenPartySelect));
    cancelBtn =
        Theme::DangerButton(buttons, "Recall", "Ui_Discover_Recall"_key, kPanelButton, CLICK(OnClickDispatchCancel));
    retryBtn = Theme::MainButton(buttons, "Retry", "Ui_Discover_Retry"_key, kPanelButton, CLICK(OnClickRetry));
    GuideMission3ndArrowList = {UiParts::GuideArrow(selectBtn)};
}

void UIDispatch::BuildSelectionPanel() {
    constexpr float kLeftWidth = 512;
    selectionPanel = Theme::Overlay(this, "SelectionPanel", CLICK(ClosePartySelect)).Alpha(0);
    const auto window = Theme::Window(selectionPanel, "SelectionWindow", "", kSelectionSize, CLICK(ClosePartySelect));
    selectionWindow = window->node;
    window->node->Get<ShrinkToScreen>()->SetEnabled(false);
    selectionView = BuildAreaView(window, {kLeftX, 208}, {kLeftWidth, 112});

    Theme::Card(window, "PartyBack", {kLeftX, 28, kLeftWidth, 216});
    BuildPositions(window, {kLeftX, 46});
    PartySelectValueTxt = Theme::Body(window, "Value", "", {kLeftX, -54, 480, 32}).Lines(1);

    Theme::Inset(window, "RewardsBack", {kLeftX, -168, kLeftWidth, 144});
    PartySelectCurrentBuff = Theme::Body(window, "Bonus", "", {kLeftX, -120, 480, 32}).Lines(1);
    PartySelectItemSlot = RewardRow::Create(window, "Rewards", {kLeftX, -184}, 88);

    const auto autoBtn = Theme::SecondButton(window, "AutoSelect", "Ui_Discover_Auto"_key,
                                             {kLeftX - 132, -288, 248, 64}, CLICK(OnClickAutoSearch));
    const auto startBtn = Theme::MainButton(window, "Start", "Ui_Discover_Start"_key, {kLeftX + 132, -288, 248, 64},
                                            CLICK(OnClickDispatch));
    GuideMission4ndArrowList = {UiParts::GuideArrow(autoBtn)};
    GuideMission5ndArrowList = {UiParts::GuideArrow(startBtn)};

    PartySelectDispatchCondition = Theme::Body(window, "Condition", "", {kRightX, 248, 528, 32}).Left().Lines(1);
    Theme::Inset(window, "CandidatesBack", {kRightX, -48, 544, kCandidatesHeight + 16});
    candidateList = Theme::List(window, "Candidates", {kRightX, -48, 528, kCandidatesHeight},
                                DispatchPartySlot::kSize + Vec2(12, 12));
}

void UIDispatch::BuildPositions(Ref<Node> window, Vec2 position) {
    const auto positions = Theme::Cells(window, "Positions", position, DispatchPartySlot::kSize + Vec2(32, 0));
    for (int i = 0; i < DispatchRules::kPartySize; ++i) {
        SelectedPartySlots[i] = DispatchPartySlot::Make(positions, Concat("Position", i));
        Theme::Clickable(SelectedPartySlots[i], CLICK(OnClickUnSelectedParty, i));
        PartySelectBtnMinus[i] = Theme::IconButton(SelectedPartySlots[i], "Remove", "dis_remove", {54, 66}, 36,
                                                   CLICK(OnClickSelectCancel, i));
    }
}

}  // namespace vorlane
