/*
 * Builds the skill popup from Theme pieces and fits it to the screen. BuildLayout makes the sets'
 * window, the list and three panels that start at alpha 0, and keeps the parts that change in
 * members of UISkill. ArrangeForScreen then moves and resizes what was built, finding many parts
 * by node name, so it has to run after BuildLayout, and a name changed in one has to change in the
 * other. It ends in PlaceSummary, which fits the description to whether a skill is shown.
 * Positions are measured from the parent's centre, with y rising.
 */
#include "base/Format.h"
#include "game/battle/actors/Elements.h"
#include "game/content/hero/SkillListSlot.h"
#include "game/content/hero/UISkill.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Grid.h"
#include "widgets/Panel.h"
#include "widgets/ScrollView.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr Vec2 kWindowSize{608, 688};
// Half a window is 304 wide, so centres at -312 and 312 leave 16 units between the two windows.
constexpr float kWindowX = 312;
constexpr float kInnerWidth = 568;
// A button 52 high here spans -274 to -326, which leaves 18 units to the window's bottom at -344.
// The info panel's bottom row uses it too, and StretchInfoPanel moves that row on from here.
constexpr float kBottomY = -300;
constexpr Color kInk = Color::Hex(0x442d15);
constexpr float kHeadingHeight = 112;
constexpr float kHoldingHeight = 28;
constexpr float kBottomRowHeight = 52;
/// Between the description's backing and its text.
constexpr float kDescriptionInset = 10;

/// Where the pieces of the sets' window lie, from its centre.
struct SetsLayout {
    // The width is kWindowSize.x in both layouts; only the height differs.
    float height;
    float tabsY;
    // The slots' centre lies above their backing's, because a slot's grade and mana hang below its
    // square. Lying, the mana line ends at 132 - 77 - 11 = 44 and the backing at 120 - 84 = 36. A
    // change to one of the three has to keep that room.
    float slotsBackY, slotsBackHeight, slotsY;
    float headingY;
    // The heading is kHeadingHeight tall, so lying it ends at -28 - 56 = -84, and descTop leaves 8
    // units below it. The upright numbers keep the same 8.
    float descTop, descBottom;  ///< Of the description's backing, under the heading.
    // This line stands inside the foot of the backing, over its bottom edge: lying, -238 - 14 =
    // -252 against -260.
    float holdingY;
    float bottomY;  ///< The total mana and the release button.
};

/// As designed, beside the list.
constexpr SetsLayout kLyingSets{kWindowSize.y, 240, 120, 168, 132, -28, -92, -260, -238, kBottomY};
/// Above the list, closer together, so that the list shows a row more.
constexpr SetsLayout kUprightSets{600, 196, 92, 144, 115, -44, -108, -230, -214, -264};

// Changes the height alone, so that a part keeps the x it was built with in both layouts.
void Move(Ref<Node> part, float y) {
    const Vec3 at = part->LocalPosition();
    part->SetLocalPosition({at.x, y, at.z});
}

/// One of the two windows that lie side by side, and in portrait one above the other.
Piece<WindowFrame> HalfWindow(Under parent, std::string name, const Wording& title, float x, Click onClose) {
    // The x is relative to the parent. The info window passes 0, since its page already stands at
    // kWindowX and is what ArrangeForScreen moves.
    const Piece<WindowFrame> window = Theme::Window(parent, std::move(name), title, kWindowSize, std::move(onClose));
    window->node->SetLocalPosition({x, 0, 0});
    return window;
}

/// A text on paper, whose markup gives it its colour.
Piece<Label> Print(Under paper, std::string name, const Wording& text, Place place, int font) {
    // The outline and shadow are taken off the body style, which is otherwise kept.
    const Piece<Label> label = Theme::Body(paper, std::move(name), text, place).Font(font);
    label->outlineWidth = 0;
    label->shadowOffset = {};
    return label;
}

}  // namespace

// Places both windows, the list's inner parts and the info panel for the current screen. Positions
// are worked out afresh from the constants, not from where the parts stand, so turning the screen
// back and forth does not add up errors. The parts inside the info panel are the exception:
// StretchInfoPanel shifts them by a difference.
void UISkill::ArrangeForScreen() {
    constexpr float kScreenMargin = 16;
    constexpr float kGap = 14;
    // Of the list window: from its top to the sort buttons, with and without its title bar, and from the buttons'
    // row to the top of the list's backing.
    constexpr float kButtonsBelowTitle = 104;
    constexpr float kButtonsBelowTop = 40;
    constexpr float kBackBelowButtons = 36;
    constexpr float kBackAboveBottom = 20;
    // Upright, a little closer, for a fifth whole row on a tall screen.
    constexpr float kUprightBackAboveBottom = 14;
    // A short upright screen, as squat as 3:4, still shows one whole row of skills, and scrolls through the rest.
    constexpr float kShortestList =
        kButtonsBelowTop + kBackBelowButtons + kUprightBackAboveBottom + 8 + SkillListSlot::kCellSize.y;

    const Vec2 screen = UiScreen::Size();
    // The same size returns at once, so repeated calls cost little. It also means that a change of
    // the selected slot alone does not get past this line; the summary then needs its own call of
    // PlaceSummary.
    if (screen == arrangedFor) return;
    arrangedFor = screen;

    const bool upright = UiScreen::IsPortrait();
    const SetsLayout& sets = upright ? kUprightSets : kLyingSets;
    const Ref<Node> setsWindow = node->Find("SkillSettingBG");
    const Ref<Node> list = node->Find("List");
    Theme::ResizeWindow(setsWindow, {kWindowSize.x, sets.height});
    for (const char* name : {"Sets", "Help"}) Move(setsWindow->Find(name), sets.tabsY);
    Move(setsWindow->Find("SlotsBack"), sets.slotsBackY);
    UiElement::Of(setsWindow->Find("SlotsBack"))->SetHeight(sets.slotsBackHeight);
    Move(setsWindow->Find("Slots"), sets.slotsY);
    Move(summary.paper->node, sets.headingY);
    // Release is a child of SkillInfoObj, whose group stands at the window's centre, so the same y
    // serves both parts.
    for (const char* name : {"TotalMana", "SkillInfoObj/Release"}) Move(setsWindow->Find(name), sets.bottomY);
    Move(SkillRetentionOptionTxt->node, sets.holdingY);

    // Upright the list lies under the sets and takes the rest of the screen's height. Its title bar goes, since
    // the sets' window closes the popup, and with it the room of one row.
    const float room = screen.y - 2 * kScreenMargin;
    // On an upright screen 1400 high the room is 1368, and the list gets 1368 - 600 - 14 = 754.
    // When the room is too small, the list stays at kShortestList and the pair takes the
    // difference out of the margins.
    const float listHeight = upright ? std::max(room - sets.height - kGap, kShortestList) : kWindowSize.y;
    // Upright, this is the top edge of the two windows taken as one block centred on the screen:
    // (600 + 14 + 754) / 2 = 684 at a height of 1400. The sets' window then has its centre at 384
    // and the list at -307.
    const float top = upright ? (sets.height + kGap + listHeight) / 2 : kWindowSize.y / 2;
    const float setsY = upright ? top - sets.height / 2 : 0;
    const float listY = upright ? top - sets.height - kGap - listHeight / 2 : 0;
    setsWindow->SetLocalPosition({upright ? 0 : -kWindowX, setsY, 0});
    list->SetLocalPosition({upright ? 0 : kWindowX, listY, 0});
    // The panel's bottom is the list's. Upright it rises over the sets' lower part and reaches at least over
    // their bottom row, which would otherwise peek out cut in half.
    const float listBottom = listY - listHeight / 2;
    const float bottomRowTop = setsY + sets.bottomY + kBottomRowHeight / 2 + kGap / 2;
    // At a height of 1400 the list's bottom is -684 and the sets' bottom row, with half a gap,
    // tops out at 384 - 264 + 26 + 7 = 153. The panel becomes 153 + 684 = 837 high, 149 more than
    // designed. The designed height is the least, since the panel's contents were laid out for it.
    const float panelHeight = upright ? std::max(kWindowSize.y, bottomRowTop - listBottom) : kWindowSize.y;
    Theme::ResizeWindow(InfoPanel->node->Find("SkillDescBG"), {kWindowSize.x, panelHeight});
    // Takes the height beyond the designed one, not the height itself; lying, that is 0 and brings
    // the contents back to where they were built.
    StretchInfoPanel(panelHeight - kWindowSize.y);
    InfoPanel->node->SetLocalPosition({upright ? 0 : kWindowX, upright ? listBottom + panelHeight / 2 : 0, 0});

    Theme::ResizeWindow(list, {kWindowSize.x, listHeight});
    list->Find("TitleBar")->SetActive(!upright);
    // Lying, this gives 344 - 104 = 240, the height the buttons were built at. The backing then
    // runs from 204 to -324, again the centre of -60 and the height of 528 from BuildList.
    const float buttonsY = listHeight / 2 - (upright ? kButtonsBelowTop : kButtonsBelowTitle);
    for (const char* button : {"Sort", "Properties"}) Move(list->Find(button), buttonsY);
    const float backTop = buttonsY - kBackBelowButtons;
    const float backBottom = (upright ? kUprightBackAboveBottom : kBackAboveBottom) - listHeight / 2;
    const Ref<Node> back = list->Find("Back");
    Move(back, (backTop + backBottom) / 2);
    UiElement::Of(back)->SetHeight(backTop - backBottom);
    // The list's own node is two levels above the grid that holds the cells. Moving the grid
    // itself would shift the cells within the list instead.
    SkillGrid->node->Parent()->Parent()->SetLocalPosition({0, (backTop + backBottom) / 2, 0});
    // The 8 units less than the backing match BuildList's 520 against 528, and are counted in
    // kShortestList as well.
    Theme::FitListHeight(SkillGrid, backTop - backBottom - 8);
    // The summary's numbers depend on the orientation too, so the description has to be placed
    // again here.
    PlaceSummary();
}

// Fits the description's backing and text to the orientation and to whether SelectSkillObj is
// active. It reads that state and does not set it, so it has to run after the heading is shown or
// hidden.
void UISkill::PlaceSummary() {
    const SetsLayout& sets = UiScreen::IsPortrait() ? kUprightSets : kLyingSets;
    const Ref<Node> back = node->Find("SkillSettingBG/DescBack");
    // Without a skill in the slot the heading is gone, and the hint takes its room too rather than leave a gap.
    const bool shown = SelectSkillObj->ActiveSelf();
    // With a heading, lying, the backing spans -92 to -260. Without one it starts at the heading's
    // upper edge, -28 + 56 = 28, and grows from 168 to 288.
    const float backTop = shown ? sets.descTop : sets.headingY + kHeadingHeight / 2;
    Move(back, (backTop + sets.descBottom) / 2);
    UiElement::Of(back)->SetHeight(backTop - sets.descBottom);
    const float textTop = backTop - kDescriptionInset;
    // With a skill, the text stops 4 units above the holding line: -238 + 14 + 4 = -220, so its
    // height is -102 + 220 = 118. Without one that line is hidden along with the heading, and the
    // text runs down to the inset.
    const float textBottom = shown ? sets.holdingY + kHoldingHeight / 2 + 4 : sets.descBottom + kDescriptionInset;
    // A paragraph hangs from its top.
    Move(SelectSkillDescTxt->node, textTop);
    SelectSkillDescTxt->SetHeight(textTop - textBottom);
}

// The order of the calls is also the order of drawing: the info panel has to come after the list
// it lies over, and the property and awakening overlays after both.
void UISkill::BuildLayout() {
    // The popup lays itself out for an upright screen, instead of being shrunk to fit.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    Theme::Dim(this, CLICK(OnClickClose));
    BuildSetView();
    BuildList();
    BuildInfoPanel();
    BuildPropertyPanel();
    BuildAwakePanel();
}

// Makes the strip of paper with a skill's icon, level, name, traits and pieces. It is used twice,
// for the summary in the sets' window and for the info panel's detail. The node is named "Heading"
// in both, and StretchInfoPanel looks the second one up by that name.
UISkill::Heading UISkill::BuildHeading(Ref<Node> parent, float y) {
    const auto paper = Theme::Image(parent, "Heading", "skill_paper", {0, y, kInnerWidth, kHeadingHeight});
    Heading heading;
    heading.paper = paper;
    heading.icon = Theme::Icon(paper, "Icon", "", {-228, 0}, 84);
    heading.border = Theme::Image(paper, "Border", "", {-228, 0, 92, 92});
    heading.level = Theme::Body(paper, "Level", "", {-228, -30, 80, 24}).Font(18);
    heading.name = Print(paper, "Name", "", {0, 30, 336, 36}, 26).Left().Lines(1);

    // The table sets the traits side by side from its left edge. Their labels grow with their
    // text, so fixed positions would let a long kind run into the property.
    heading.traits = Theme::Group(paper, "Traits", {-168, -2}).Object()->Add<TableLayout>();
    heading.traits->columns = 0;
    heading.traits->gap = {};
    heading.traits->pivot = heading.traits->cellAlignment = Pivot::Left;
    const auto trait = [&](const char* name) {
        return Print(heading.traits, name, "", {0, 0, 80, 24}, 18).Fit(Overflow::GrowFreely);
    };
    heading.kind = trait("Kind");
    heading.property = trait("Property").Tint(kInk);
    heading.mana = trait("Mana");

    heading.series = Print(paper, "Series", "", {-28, -32, 280, 24}, 18).Left().Tint(Color::Hex(0x8a5a22));
    Print(paper, "SkillUpgradeTxt", "UI_SKILL_DETAIL_SKILL_MATARIAL"_key, {220, 38, 104, 22}, 16).Right().Tint(kInk);
    heading.pieces = Print(paper, "Pieces", "", {220, 18, 104, 24}, 20).Right().Lines(1);
    return heading;
}

// ---- The sets ----

void UISkill::BuildSetView() {
    const auto window = HalfWindow(this, "SkillSettingBG", "UI_SKILL_TITLE"_key, -kWindowX, CLICK(OnClickClose));
    setTabs = Theme::TopTabs(window, "Sets", {"UI_SKILL_SET_1"_key, "UI_SKILL_SET_2"_key, "UI_SKILL_SET_3"_key},
                             {-32, 240, 504, 48});
    // One handler for each set; at() throws should kSets outgrow this array.
    const std::array choose = {CLICK(OnClickSkillSet1), CLICK(OnClickSkillSet2), CLICK(OnClickSkillSet3)};
    for (int set = 0; set < kSets; ++set) {
        setTabs->Tab(set)->onClick.Set(choose.at(set));
        GuideMissionArrowList.push_back(UiParts::GuideArrow(setTabs->Tab(set)));
    }
    const auto help = Theme::IconButton(window, "Help", "ui_help", {260, 240}, Theme::kHelpSize);
    // The help component sits on the button's own node and takes the click itself, without going
    // through UISkill.
    help->onClick.Set(CLICK_ON(help->node->Add<SkillSetHelpButton>(), OnClick));

    Theme::Inset(window, "SlotsBack", {0, kLyingSets.slotsBackY, kInnerWidth, kLyingSets.slotsBackHeight});
    const auto row = Theme::Cells(window, "Slots", {0, kLyingSets.slotsY}, {92, 92});
    for (int slot = 0; slot < kSlots; ++slot) BuildSlot(row);
    TotalSkillCostTxt = Theme::Body(window, "TotalMana", "", {-124, kBottomY, 312, 32}).Left().Tint(Theme::kBlue);

    Theme::Inset(window, "DescBack", {0, -176, kInnerWidth, 168});
    // The description is a child of the window, not of SkillInfoObj, because it still has to show
    // the hint when that group is hidden.
    SelectSkillDescTxt = Theme::Paragraph(window, "Description", "", {0, -160, kInnerWidth - 32, 116}).Font(20);
    SelectSkillObj = Theme::Group(window, "SkillInfoObj").Object();
    summary = BuildHeading(SelectSkillObj, kLyingSets.headingY);
    summary.shortColor = "f94c4c";
    SkillRetentionOptionTxt =
        Theme::Body(SelectSkillObj, "Holding", "", {0, kLyingSets.holdingY, kInnerWidth - 32, kHoldingHeight})
            .Left()
            .Font(18);
    Theme::SecondButton(SelectSkillObj, "Release", "UI_SKILL_RELEASE"_key, {204, kBottomY, 160, kBottomRowHeight},
                        CLICK(OnClickReleaseSkill));
}

void UISkill::BuildSlot(Ref<Node> row) {
    constexpr float kSize = 84;
    // Read before the slot's image is added to the row, so it counts the slots already made: 0 for
    // the first, which is then named "Slot1". Read after, it would pick the next slot's handler
    // and run past the array on the sixth.
    const int index = row->ChildCount();
    // slotViews, SelectObjList and the two guide lists get one entry per slot here, so a slot's
    // index is the same in each.
    SlotView& view = slotViews.emplace_back();
    view.back = Theme::Image(row, Concat("Slot", index + 1), "skill_a_bg001", {0, 0, kSize, kSize});
    const std::array taps = {CLICK(OnClickSetSkill1), CLICK(OnClickSetSkill2), CLICK(OnClickSetSkill3),
                             CLICK(OnClickSetSkill4), CLICK(OnClickSetSkill5), CLICK(OnClickSetSkill6)};
    Theme::Clickable(view.back, taps.at(index));
    view.plus = Theme::Icon(view.back, "Plus", "ui_plus", {}, 32).Alpha(0.6f);
    view.lock = Theme::Icon(view.back, "Lock", "ui_lock", {}, 36);

    view.icon = Theme::Icon(view.back, "Icon", "", {}, kSize - 12);
    // Property, level and grade are children of the icon and go with it when it is hidden. The
    // plus, the lock and the mana belong to the slot's back.
    view.property = Theme::Icon(view.icon, "Property", "", {-28, 28}, 26);
    view.level = Theme::Body(view.icon, "Level", "", {0, -26, kSize - 12, 22}).Font(16).Right();
    view.grade = Theme::Body(view.icon, "Grade", "", {0, -54, kSize + 4, 22}).Font(16).Lines(1);
    view.mana = Theme::Amount(view.back, "Mana", "hud_mana", "", {0, -77, kSize, 22}).Font(16)->label;

    const auto highlight = Theme::Image(view.back, "Highlight", "item_select", {0, 0, kSize + 8, kSize + 8}).Hidden();
    const auto pointer = Theme::Icon(highlight, "Pointer", "ui_down", {}, 24).Tint(Theme::kTitle);
    TweenPosition::PingPong(pointer, 0.4f, {0, 52, 0}, {0, 60, 0})->ease = Ease::InOut;
    SelectObjList.push_back(highlight);
    GuideMission3ndArrowList.push_back(UiParts::GuideArrow(view.back));
    // The guide's pointer to the slot that a skill being placed goes into.
    GuideMission4ndArrowList.push_back(UiParts::GuideArrow(view.back, "PlaceArrow"));
}

// ---- The list ----

void UISkill::BuildList() {
    const auto window = HalfWindow(this, "List", "UI_SKILL_OWNED_LIST"_key, kWindowX, CLICK(OnClickClose));
    // Tabs, so that the order in use shows as the chosen one; none is before the player chooses.
    sortTabs =
        Theme::TopTabs(window, "Sort", {"UI_SKILL_SORT_GRADE"_key, "UI_SKILL_SORT_PROPERTY"_key}, {-120, 240, 328, 48});
    sortTabs->Tab(0)->onClick.Set(CLICK(OnClickSortingByGrade));
    sortTabs->Tab(1)->onClick.Set(CLICK(OnClickSortingByProperty));
    sortTabs->Select(-1);
    Theme::SecondButton(window, "Properties", "UI_SKILL_PROPERTIES"_key, {204, 240, 160, 48},
                        CLICK(OnClickOpenPropertyPanel));
    Theme::Inset(window, "Back", {0, -60, kInnerWidth + 8, 528});
    SkillGrid = Theme::List(window, "Skills", {0, -60, kInnerWidth, 520}, SkillListSlot::kCellSize);
}

Ref<SkillListSlot> SkillListSlot::Make(Under grid) {
    // The card is 8 units smaller than its cell each way, which makes the gap between neighbours.
    const auto card = Theme::Card(grid, "Skill", {{}, kCellSize - Vec2(8, 8)});
    // The component is added before the tap is bound, since the handler is called on the cell.
    const Ref<SkillListSlot> cell = card->node->Add<SkillListSlot>();
    Theme::Clickable(card, CLICK_ON(cell, OnClickSlot));
    cell->SkillSlotButton = card;
    cell->SkillIconImg = Theme::Icon(card, "Icon", "", {0, 36}, 72);
    cell->SkillBG = Theme::Image(card, "Border", "", {0, 36, 80, 80});
    cell->SkillAtt = Theme::Icon(card, "Property", "", {-44, 62}, 28);
    cell->SkillLevelTxt = Theme::Body(card, "Level", "", {0, 10, 72, 22}).Font(16);
    cell->SkillStar = Theme::Icon(card, "Star", "icon_star_001", {46, 14}, 32);
    cell->SkillStarTxt = Theme::Body(cell->SkillStar, "Count", "", {0, -1, 24, 22}).Font(16);
    cell->SkillEquipObj = Theme::Icon(card, "Equipped", "item_mark_equipped", {-44, 14}, 28).Hidden();
    cell->SkillNameTxt = Theme::Body(card, "Name", "", {0, -18, 124, 24}).Font(16).Lines(1);
    cell->SkillGradeTxt = Theme::Body(card, "Grade", "", {0, -38, 124, 22}).Font(16).Lines(1);
    cell->SkillPieceSlider = Theme::Gauge(card, "Pieces", Theme::kBlue, {8, -63, 100, 22}).Font(16);
    cell->SkillPieceTxt = cell->SkillPieceSlider->label;
    cell->SkillPieceSprite = Theme::Icon(card, "Piece", "item_mark_piece", {-46, -63}, 26);
    cell->SkillNotiObj = Theme::RedDot(card);
    cell->GuideMissionArrowImg = UiParts::GuideArrow(cell->SkillLevelTxt);
    return cell;
}

// Spreads the info window's contents over its extra height. The window grows evenly about its
// centre, so the upper parts go up by half of the change, the lower ones go down by half, and the
// two description columns take up the whole of it.
void UISkill::StretchInfoPanel(float extra) {
    // Only the difference to the last call is applied, since the parts are shifted from where they
    // stand. After 149, a call with 0 gives -149 and undoes it; a second call with 149 gives 0 and
    // returns.
    const float by = extra - std::exchange(infoStretch, extra);
    if (by == 0) return;
    const Ref<Node> window = InfoPanel->node->Find("SkillDescBG");
    const auto shift = [](const Ref<Node>& part, float dy) {
        const Vec3 at = part->LocalPosition();
        part->SetLocalPosition({at.x, at.y + dy, at.z});
    };
    for (const char* name : {"Heading", "Growth"}) shift(window->Find(name), by / 2);
    for (const char* name :
         {"Holding", "LevelRow", "AwakenRow", "NotOwned", "Reset", "ResetAll", "BottomCloseBtn", "Equip"}) {
        shift(window->Find(name), -by / 2);
    }
    // Each description keeps its text under its caption, and its awakening line at its foot.
    for (const char* name : {"Now", "Next"}) {
        const Ref<Node> column = window->Find(name);
        UiElement::Of(column)->SetHeight(UiElement::Of(column)->Height() + by);
        for (const char* top : {"Caption", "Text"}) shift(column->Find(top), by / 2);
        shift(column->Find("Awakening"), -by / 2);
    }
}

// ---- One skill. It lies over the list and leaves the slots free, into which the skill may go. ----

void UISkill::BuildInfoPanel() {
    constexpr float kColumnWidth = 280;
    InfoPanel = Theme::Page(this, "Panel-SkillInfo", {kWindowX, 0}).Alpha(0);
    const auto window =
        HalfWindow(InfoPanel, "SkillDescBG", "UI_SKILL_DETAIL_TITLE"_key, 0, CLICK(OnClickCloseSkillInfoPanel));
    detail = BuildHeading(window, 212);

    const std::array captions = {"UI_SKILL_DETAIL_NOW"_key, "UI_SKILL_DETAIL_NEXT"_key};
    // The value serves as index and as side: 0 is the current level on the left, 1 the next on the
    // right. Centres at 144 either way with a width of 280 leave 8 units between the columns and
    // end at 284, half of kInnerWidth.
    for (const int ahead : {0, 1}) {
        const auto column = Theme::Inset(window, ahead ? "Next" : "Now", {ahead ? 144 : -144, 48, kColumnWidth, 200});
        const Color accent = ahead ? Theme::kGood : Theme::kTitle;
        Theme::Caption(column, "Caption", captions.at(ahead), {0, 82, kColumnWidth - 24, 24}).Left().Tint(accent);
        InfoPanelSkillDescTxts.at(ahead) =
            Theme::Paragraph(column, "Text", "", {0, 0, kColumnWidth - 24, 136}).Font(16);
        InfoPanelSkillAwakeCountTxts.at(ahead) =
            Theme::Caption(column, "Awakening", "", {0, -84, kColumnWidth - 16, 24}).Font(16).Lines(1).Tint(accent);
    }
    InfoPanelRetentionOptionTxt = Theme::Body(window, "Holding", "", {0, -72, kInnerWidth - 16, 28}).Left().Font(18);
    // Has to come before the guide arrows below, which attach to the level-up and awaken buttons
    // made in it.
    BuildGrowthRows(window);

    InfoPanelResetButton =
        Theme::DangerButton(window, "Reset", " ", {-224, kBottomY, 120, 52}, CLICK(OnClickResetSkill));
    const auto equip = Theme::MainButton(window, "Equip", " ", {200, kBottomY, 168, 52}, CLICK(OnClickEquipedSkill));
    InfoPanelEquipedButtonTxt = equip->label;
    GuideMission2ndArrowList = {UiParts::GuideArrow(equip), UiParts::GuideArrow(InfoPanelLevelUpButton),
                                UiParts::GuideArrow(InfoPanelAwakeButton)};
    ResetAllButtonTxt =
        Theme::DangerButton(window, "ResetAll", " ", {-88, kBottomY, 136, 52}, CLICK(OnClickResetAllSkills))->label;

    // Spans -90 to -330, over both growth rows and the bottom buttons made so far. The close
    // button is made after it and so stays on top, in the space from -12 to 108 between "ResetAll"
    // and "Equip".
    InfoGetBG =
        Theme::Image(window, "NotOwned", "ui_round", {0, -210, kInnerWidth + 8, 240}).Tint(Theme::kNavy).Cover();
    Theme::Icon(InfoGetBG, "Lock", "ui_lock", {0, 68}, 48);
    Theme::Body(InfoGetBG, "Reason", "UI_SKILL_NOT_OWNED"_key, {0, 0, 440, 72}).Tint(Theme::kMuted);
    Theme::SecondButton(window, "BottomCloseBtn", "UI_CLOSE"_key, {48, kBottomY, 120, 52},
                        CLICK(OnClickCloseSkillInfoPanel));
    // Centred on the heading's icon, at x -228 of a heading at y 212. StretchInfoPanel moves the
    // two by the same amount for that reason.
    EffectAni = Theme::Effect(window, "Growth", "burst", {-228, 212, 240, 240});
}

void UISkill::BuildGrowthRows(Ref<Node> window) {
    const Place buttonPlace(192, 0, 168, 68);

    const auto level = Theme::Card(window, "LevelRow", {0, -132, kInnerWidth, 80});
    InfoPanelSkillCurrentLevelTxt = Theme::Body(level, "Level", "", {-196, 14, 144, 30}).Left();
    InfoPanelSkillMaxLevelTxt = Theme::Caption(level, "Cap", "", {-196, -16, 144, 24}).Left();
    InfoPanelMaterialIcon = Theme::Icon(level, "Material", "", {-88, 0}, 52);
    InfoPanelMaterialTxt = Theme::Caption(level, "MaterialName", "", {24, 14, 152, 24}).Left();
    InfoPanelSkillUpgradePieceTxt = Theme::Body(level, "MaterialCount", "", {24, -14, 152, 28}).Left();
    InfoPanelLevelUpButton = Theme::CostButton(level, "LevelUp", "UI_UPGRADE_BUTTON"_key, "goods_gold", buttonPlace);
    // The level-up button is given press and release handlers and no click, so a single tap
    // reaches both, one after the other. The awaken button below takes a plain click.
    InfoPanelLevelUpButton->onPress.Set(CLICK(PressLevelUpBtnPress));
    InfoPanelLevelUpButton->onRelease.Set(CLICK(ReleaseLevelUpBtnPress));
    InfoLevelupNoti = Theme::RedDot(InfoPanelLevelUpButton);

    const auto awaken = Theme::Card(window, "AwakenRow", {0, -220, kInnerWidth, 80});
    Theme::Caption(awaken, "About", "UI_SKILL_AWAKEN_ABOUT"_key, {-196, 0, 144, 60}).Left();
    Theme::Icon(awaken, "Piece", "item_mark_piece", {-88, 0}, 44);
    Theme::Caption(awaken, "PieceName", "UI_SKILL_DETAIL_SKILL_MATARIAL"_key, {24, 14, 152, 24}).Left();
    InfoPanelSkillBottomSkillPieceTxt = Theme::Body(awaken, "PieceCount", "", {24, -14, 152, 28}).Left();
    InfoPanelAwakeButton = Theme::CostButton(awaken, "Awaken", "UI_SKILL_DETAIL_AWAKEN"_key, "goods_gold", buttonPlace,
                                             CLICK(OnClickSkillAwake));
    InfoNoti = Theme::RedDot(InfoPanelAwakeButton);
}

void UISkill::BuildAwakePanel() {
    // A tap beside the window, its close button and the confirm button all end in the same
    // handler.
    AwakeInfoPanelObj = Theme::Overlay(this, "Awakened", CLICK(CloseAwakeInfoPanel)).Alpha(0);
    const auto window =
        Theme::Window(AwakeInfoPanelObj, "Window", "UI_SKILL_AWAKENED"_key, {560, 496}, CLICK(CloseAwakeInfoPanel));
    Theme::LoopingEffect(window, "Rays", "rays", {0, 92, 260, 260});
    AwakePanelSkillSlot = ItemSlot::Create(window, "Skill", {0, 92}, 112);
    AwakePanelskillName = Theme::Heading(window, "Name", "", {0, 4, 480, 40});
    AwakePanelskillCurrentLevel = Theme::Caption(window, "Level", "", {0, -32, 480, 28}).Font(20);

    const auto ranges = UiParts::ChangeBox(window, "Ranges", "UI_SKILL_LEVEL_RANGE"_key, {0, -98, 512, 96});
    AwakePanelskillBeforeLevelRange = ranges.before;
    AwakePanelskillAfterLevelRange = ranges.after;
    Theme::MainButton(window, "Confirm", "UI_System_Confirm"_key, {{0, -192}, Theme::kConfirmSize},
                      CLICK(CloseAwakeInfoPanel));
    AwakeEffect = Theme::Effect(window, "Confetti", "confetti", {0, 92, 560, 560});
}

void UISkill::BuildPropertyPanel() {
    // Counts on DARK being the last element and on the values running from 0 without gaps, since
    // the loops below turn plain numbers into elements.
    constexpr int kElements = ToInt(PROPERTY_TYPE::DARK) + 1;
    constexpr Vec2 kCell{76, 52};

    PropertyInfoPanelObj = Theme::Overlay(this, "PropertyPanel", CLICK(OnClickClosePropertyPanel)).Alpha(0);
    const auto window = Theme::Window(PropertyInfoPanelObj, "Window", "UI_SKILL_PROPERTIES"_key, {672, 584},
                                      CLICK(OnClickClosePropertyPanel));
    Theme::Caption(window, "About", "UI_SKILL_PROPERTIES_ABOUT"_key, {0, 196, 624, 40});
    Theme::Inset(window, "Back", {0, -52, 624, 432});

    // One more column than elements, for the skills' icons. The cells fill row by row, so the
    // order in which they are made is the layout. The backing of 624 by 432 has room for eight
    // columns and rows of this size, 608 by 416.
    const auto table = Theme::Cells(window, "Table", {0, -52}, kCell, kElements + 1);
    // An empty cell that takes the corner; without it the icons and factors would each slip one
    // place to the left.
    Theme::Group(table, "Corner");
    for (int monster = 0; monster < kElements; ++monster) Theme::Icon(table, "Monster", PropertyIcon(monster), {}, 40);
    for (int skill = 0; skill < kElements; ++skill) {
        Theme::Icon(table, "Skill", PropertyIcon(skill), {}, 40);
        for (int monster = 0; monster < kElements; ++monster) {
            // The row is the attacking skill's element and the column the monster's; swapping the
            // arguments would turn the table on its side. A factor of 1.5 is printed as 150
            // percent in kGood, 0.5 as 50 in kBad, and exactly 1 is muted.
            const float factor = Elements::DamageFactor(PROPERTY_TYPE{skill}, PROPERTY_TYPE{monster});
            const Color color = factor > 1 ? Theme::kGood : (factor < 1 ? Theme::kBad : Theme::kMuted);
            Theme::Body(table, "Factor", Utility::PercentText(factor * 100, "0"), {{}, kCell}).Font(20).Tint(color);
        }
    }
}

}  // namespace vorlane
