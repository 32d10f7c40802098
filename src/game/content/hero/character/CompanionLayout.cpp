// The companions' side of the character popup: their pages, the list, the details and the awakening panel.
#include "base/Format.h"
#include "game/content/hero/ColleagueSlot.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/character/CharacterParts.h"
#include "game/content/hero/character/ColleagueUpgradeInfo.h"
#include "game/content/inventory/InventoryRules.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/TouchArea.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {

using namespace CharacterParts;

namespace {

// Builds the companions' widgets and keeps references to them in members, which the popup's other
// methods fill; names, amounts and most companion icons start empty. One builder makes the page of
// either kind, and others make the side list, the details and the awakening panel. Places count
// from the parent's centre with y upwards. The details must be built before their arrows, which
// look the window up by name. Two methods fit the result to the screen: one resizes the side
// windows, the other moves the arrows when the orientation changes.
constexpr Vec2 kDetailSize{720, 656};
// The row of the join button, used again for the arrows when the screen is upright. The window
// reaches down to -328 and the button, 56 high, to -308, which leaves 20 below it.
constexpr float kJoinY = -280;
/// Closer than this, two taps on the join button are one.
constexpr double kDoubleTapSeconds = 0.3;
/// Of the companion list's window: its list's centre, and what the tabs and margins take of its height.
constexpr float kListY = -56;
// Works together with kListY: at whatever height, a list this much shorter than its window and
// centred at -56 leaves 132 above it and 20 below. Changing one of the two alone shifts those
// margins.
constexpr float kListLessWindow = 152;

/// A companion's standing figure on its backdrop.
struct Portrait {
    Ref<Sprite> backdrop, figure, job;
    Ref<Label> awakening, power;
};

// Serves both the pages and the details. It sets no content of a particular companion; the caller
// keeps the returned parts and fills them.
Portrait AddPortrait(Under parent, Pair2 position) {
    const auto backdrop = Theme::Image(parent, "Portrait", "", {position, {224, 264}});
    Portrait portrait;
    portrait.backdrop = backdrop;
    portrait.figure = Theme::Icon(backdrop, "Figure", "", {0, 12}, 208);
    portrait.job = Theme::Icon(backdrop, "Job", "", {-84, 104}, 40);
    const auto stars = Theme::Plate(backdrop, "Stars", {72, 108, 64, 32});
    portrait.awakening = Theme::Amount(stars, "Awakening", "icon_star_001", "", {0, 0, 56, 24})->label;
    portrait.power = PowerAmount(Theme::Plate(backdrop, "PowerPlate", {0, -106, 208, 36}), {0, 0, 192, 28});
    return portrait;
}

// The labels come back in the order of kCompanionStats, so a value belongs to the label with the
// same index.
std::vector<Ref<Label>> AddStatRows(Under parent, float width, float rowHeight, int fontSize) {
    std::vector<Ref<Label>> values;
    // Centres the block of rows on the parent: five rows of 30 would start at 60 and go 60, 30, 0,
    // -30, -60.
    float y = rowHeight * (kCompanionStats.size() - 1) / 2;
    for (const StatLine& line : kCompanionStats) {
        values.push_back(StatRow(parent, line, {0, y, width, rowHeight}, fontSize));
        y -= rowHeight;
    }
    return values;
}

/// A text that scrolls when it is longer than its place.
Ref<Label> AddDescription(Under parent, Place place) {
    const auto view = Theme::ScrollArea(parent, "Description", place);
    // The text begins at the size of the view and grows downwards with its content; a fixed height
    // would leave nothing to scroll.
    return Theme::Paragraph(view, "Text", "", {Vec2::Zero, place.size})
        .Font(Theme::kCaptionFont)
        .Fit(Overflow::GrowHeight);
}

Ref<Node> AddVacancy(Under page, const char* name, std::string_view icon, const Wording& text) {
    const auto box = Theme::Inset(page, name, {0, -20, 632, 456});
    Theme::Icon(box, "Icon", icon, {0, 56}, 96).Alpha(0.6f);
    UiParts::EmptyNote(box, "Text", text, {0, -48, 520, 80});
    return box;
}

}  // namespace

// The empty note, the locked note and the joined group lie over one another on the page, so they
// are alternatives. The page itself starts hidden.
Ref<Node> UICharInfo::BuildCompanionPage(bool isPet) {
    const Ref<Node> root = Theme::Group(mainWindow, isPet ? "Pet" : "Mercenary").Hidden();
    // A reference, so that what is assigned below lands in the member for that kind.
    CompanionPage& page = isPet ? PetPage : MerPage;
    page.EmptyTxtObj = AddVacancy(root, "Empty", isPet ? "hud_no_pet" : "hud_no_mercenary",
                                  isPet ? "UI_CHARINFO_NO_PET"_key : "UI_CHARINFO_NO_MERCENARY"_key);
    page.OpenTxtObj = AddVacancy(root, "Locked", "ui_lock", "UI_CHARINFO_LOCKED"_key);
    page.InvenObj = Theme::Group(root, "Joined");

    const auto stage = Theme::Image(page.InvenObj, "Stage", "charinfo_stage", {0, 68, 632, 280});
    const Portrait portrait = AddPortrait(stage, {-196, 0});
    Theme::Clickable(portrait.backdrop, CLICK(OnClickDetailBtn));
    page.BG = portrait.backdrop;
    page.Img = portrait.figure;
    // A pet's page keeps no job icon, so code that fills a page must test this for null.
    page.Job = isPet ? nullptr : portrait.job;
    page.AwakeCount = portrait.awakening;
    page.PowerTxt = portrait.power;

    page.LevelNameTxt = Theme::Body(stage, "Name", "", {116, 100, 368, 56}).Font(24);
    Theme::Divider(stage, {116, 64}, 368);
    Theme::Icon(stage, "PieceIcon", "item_mark_piece", {-48, 32}, 32);
    Theme::Caption(stage, "PieceName", isPet ? "UI_CHARACTER_PET_PIECE"_key : "UI_CHARACTER_MERCENARY_PIECE"_key,
                   {76, 32, 200, 28})
        .Left()
        .Font(20);
    page.PieceTxt = Theme::Body(stage, "Pieces", "", {236, 32, 120, 28}).Right();
    page.StoneIcon = Theme::Icon(stage, "StoneIcon", "", {-48, -8}, 32);
    page.StoneTxt = Theme::Body(stage, "Stones", "", {136, -8, 320, 28}).Left().Font(20);
    for (int slot = 0; slot < InventoryRules::kCompanionSlots; ++slot) {
        // Cells of 84 every 92 leave a gap of 8: the first is centred at -22, the second at 70,
        // the third at 162.
        const auto cell = ItemSlot::Create(stage, Concat("Slot", slot), {-22 + 92 * slot, -84}, 84);
        GearHint(cell, SlotItemType(isPet ? kPetTab : kMercenaryTab, slot));
        // Added before the handler that acts on the tap, so that the slot is noted first. Both get
        // the slot's index, not the item in it.
        cell->button->onClick.Add(CLICK(NoteTappedSlot, slot));
        cell->button->onClick.Add(CLICK(OnClickEmptyEquipSlot, slot));
        (isPet ? PetEquipList : MerEquipList).push_back(cell);
    }

    page.StatValueTxts =
        AddStatRows(Theme::Inset(page.InvenObj, "Stats", {-180, -164, 272, 168}), 248, 30, Theme::kCaptionFont);
    const auto skill = Theme::Inset(page.InvenObj, "Skill", {140, -164, 352, 168});
    page.SkillIcon = Theme::Icon(skill, "Icon", "", {-140, 50}, 52);
    page.SkillTypeTxt = Theme::Caption(skill, "Type", "", {30, 64, 268, 22}).Left().Font(16);
    page.SkillNameTxt = Theme::Heading(skill, "Name", "", {30, 40, 268, 28}).Left().Font(20);
    page.SkillDescTxt = AddDescription(skill, {0, -30, 328, 96});
    return root;
}

void UICharInfo::BuildCompanionList() {
    ColleagueObj = SideWindow(sidePanels, "Companions", "UI_CHARINFO_COMPANIONS"_key);
    const auto tabs =
        Theme::TopTabs(ColleagueObj, "Kinds", {"UI_CHARINFO_MERCENARY"_key, "Pet"_key}, {0, 240, 488, 48});
    // Index 0 is the mercenaries and 1 the pets, for the tabs as for the marks and the dots of new
    // companions below; the order must change in all of them together.
    tabs->Tab(0)->onClick.Set(CLICK(OnClickMercenaryTab, true));
    tabs->Tab(1)->onClick.Set(CLICK(OnClickPetTab, true));
    COlleagueInfoTobTabList = {tabs->Mark(0), tabs->Mark(1)};
    ColleagueMerNewIcon = tabs->Dot(0);
    ColleaguePetNewIcon = tabs->Dot(1);

    const auto back = Theme::Inset(ColleagueObj, "ListBack", {0, kListY, 496, kSideSize.y - kListLessWindow});
    // The list is 8 smaller than its back both ways, a margin of 4 on every side. FitSidePanels
    // subtracts the same 8 when it resizes the list.
    ColleagueListGrid =
        Theme::List(back, "List", {0, 0, 488, kSideSize.y - kListLessWindow - 8}, ColleagueSlot::kCellSize);
    view = ColleagueListGrid->node->GetInParents<ScrollView>();
}

// Gives the companion list, the profile chooser and the titles one common height: the fixed one in
// landscape, and in portrait what is left under the main window. The three must have been built
// before.
void UICharInfo::FitSidePanels() {
    // Shorter than this, not one whole row of cards would show.
    constexpr float kShortest = 400;
    constexpr float kTabsBelowTop = 96;
    // The chooser's titles: the chosen one's card under the tabs, and their list under it.
    constexpr float kTitleBelowTop = 184;
    constexpr float kTitlesLessWindow = 264;
    // With the height above, this leaves 244 over the titles' list for the tabs and the chosen
    // card, and 20 under it, the same bottom margin as the companions' list.
    constexpr float kTitlesY = -112;

    // Upright the lists take what the screen has under the window, within the margins that every popup keeps: the
    // power banner shows in the one above. A list's last row in sight is cut, as in the other lists, which shows that
    // it scrolls.
    float height = kSideSize.y;
    if (UiScreen::IsPortrait()) {
        const float room = PortraitStackLayout::USABLE_HEIGHT_SHARE * UiScreen::Size().y - kMainSize.y -
                           PortraitStackLayout::COLUMN_GAP;
        // Rounded down to whole units and never under the shortest: a room of 512.7 gives 512, and
        // one of 350 gives 400.
        height = std::max(kShortest, std::floor(room));
    }
    // One window stands for all, since they are resized together. A first call in landscape also
    // ends here, so the builders have to lay everything out for kSideSize as it stands.
    if (UiElement::Of(ColleagueObj)->Size().y == height) return;

    // Each list keeps its distance from the tabs and the window's bottom, which leaves its centre where it was.
    for (const auto& [window, tabs] : {std::pair{ColleagueObj, "Kinds"}, {SetCharProfileObj, "Tabs"}}) {
        Theme::ResizeWindow(window, {kSideSize.x, height});
        // The window's top moves when its height changes, so the tabs are placed from it again: at
        // a height of 600 they stand at 300 - 96 = 204.
        window->Find(tabs)->SetLocalPosition({0, height / 2 - kTabsBelowTop, 0});
    }
    UiElement::Of(ColleagueObj->Find("ListBack"))->SetHeight(height - kListLessWindow);
    Theme::FitListHeight(ColleagueListGrid, height - kListLessWindow - 8);
    UiElement::Of(SetCharProfileScrollViewObj)->SetHeight(height - kListLessWindow);
    Theme::FitListHeight(SetCharProfileGridTrans->Get<Grid>(), height - kListLessWindow - 8);

    // The chosen title's card keeps its distance from the top like the tabs: at a height of 600 it
    // stands at 116.
    CharTitleObj->Find("Current")->SetLocalPosition({0, height / 2 - kTitleBelowTop, 0});
    const Ref<Node> titles = CharTitleObj->Find("ListBack");
    titles->SetLocalPosition({0, kTitlesY, 0});
    UiElement::Of(titles)->SetHeight(height - kTitlesLessWindow);
    Theme::FitListHeight(CharTitleGrid, height - kTitlesLessWindow - 8);
}

void UICharInfo::BuildCompanionDetail() {
    // Made transparent, and faded out again by the close. A tap beside the window and the window's
    // own button run the same close, so both ways out commit the growth.
    ColleagueInfoPanel = Theme::Overlay(this, "CompanionDetail", CLICK(OnClickCloseColleagueInfo)).Alpha(0);
    const auto window = Theme::Window(ColleagueInfoPanel, "Detail", "", kDetailSize, CLICK(OnClickCloseColleagueInfo));
    // The window's title label shows the companion's name, which is why the window is made with an
    // empty title.
    ColleagueNameTxt = window->label;
    ColleagueNameTxt->SetColor(Color::White);

    const Portrait portrait = AddPortrait(window, {-216, 120});
    ColleagueJobBg = portrait.backdrop;
    ColleagueImg = portrait.figure;
    ColleagueJobIcon = portrait.job;
    ColleagueAwakenCountTxt = portrait.awakening;
    ColleaguePowerValueTxt = portrait.power;
    ColleagueJoinObj = Theme::Icon(portrait.backdrop, "Joined", "item_mark_equipped", {84, -64}, 36);
    EffectAni = Theme::Effect(portrait.backdrop, "LevelUpFx", "burst", {0, 0, 256, 256}).Hidden();

    BuildDetailPages(window);
    const auto bonus = Theme::Inset(window, "Bonus", {0, -46, 656, 52});
    ColleagueRetentionOptionTxt = Theme::Body(bonus, "Text", "", {0, 0, 632, 48}).Font(20);
    levelUpGains = ColleagueUpgradeInfoSlot::Create(bonus, Vec2::Zero, 656);
    BuildDetailControls(window);
}

void UICharInfo::BuildDetailPages(Ref<Node> window) {
    // Both pages take the same place and cover each other, so one of them has to be hidden at a
    // time.
    const Place place(120, 92, 416, 208);
    const Ref<Node> stats = Theme::Inset(window, "Stats", place);
    ColleagueStatValue = AddStatRows(stats, 376, 38, Theme::kBodyFont);

    const Ref<Node> skill = Theme::Inset(window, "Skill", place);
    ColleagueSkillImg = Theme::Icon(skill, "Icon", "", {-168, 66}, 56);
    ColleagueSkillNameTxt = Theme::Heading(skill, "Name", "", {32, 66, 320, 36}).Left().Font(24);
    ColleagueSkillDescTxt = AddDescription(skill, {0, -34, 392, 124});

    // In the order of the tabs below, because the loop pairs tab and page by index; a new tab
    // needs its page here.
    ColleagueSkillInfoObjList = {stats, skill};
    detailTabs =
        Theme::TopTabs(window, "Pages", {"UI_CHARINFO_STATS"_key, "UI_CHARINFO_SKILL"_key}, {120, 228, 416, 48});
    for (int tab = 0; tab < detailTabs->Count(); ++tab) {
        // The handler is given the page's node name and not its index, so the names Stats and
        // Skill matter beyond the layout.
        detailTabs->Tab(tab)->onClick.Set(CLICK(OnClickColleagueSkillInfoTab, ColleagueSkillInfoObjList[tab]->Name()));
    }
}

void UICharInfo::BuildDetailControls(Ref<Node> window) {
    const Place buttonPlace(0, -38, 296, 64);
    const auto level = Theme::Card(window, "Level", {-166, -160, 324, 160});
    ColleagueCurrentLevelTxt = Theme::Body(level, "Current", "", {-74, 56, 148, 28}).Left();
    ColleagueMaxLevelTxt = Theme::Caption(level, "Max", "", {74, 56, 148, 28}).Right();
    ColleagueLevelImg = Theme::Icon(level, "MaterialIcon", "", {-132, 20}, 32);
    ColleagueAwakePowerStoneTitleTxt = Theme::Caption(level, "Material", "", {-32, 20, 156, 28}).Left();
    ColleagueAwakePowerStoneValueTxt = Theme::Body(level, "Materials", "", {98, 20, 100, 28}).Right().Font(20);
    const auto levelUp = Theme::CostButton(level, "LevelUp", "UI_CHARINFO_LEVEL_UP"_key, "goods_gold", buttonPlace);
    // The level-up hangs on press and release, not on a click: the press takes the first level at
    // once, and the release refills the list and renews the power.
    levelUp->onPress.Set(CLICK(PressLevelUpBtnPress));
    levelUp->onRelease.Set(CLICK(ReleaseLevelUpBtnPress));
    ColleagueLevelUpBtn = levelUp;
    ColleagueLevelUpTxt = levelUp->label;
    ColleagueLvUpNeedCostImg = levelUp->cost->icon;
    ColleagueLvUpNeedCostTxt = levelUp->cost->label;

    const auto awakening = Theme::Card(window, "Awakening", {166, -160, 324, 160});
    ColleagueAwakePieceTitleTxt = Theme::Body(awakening, "Title", "", {0, 56, 296, 28});
    ColleagueAwakePieceValueTxt = Theme::Body(awakening, "Pieces", "", {0, 20, 296, 30});
    ColleagueAwakeStoneIcon = Theme::Icon(awakening, "StoneIcon", "", {24, 20}, 32).Hidden();
    ColleagueAwakeStoneTxt = Theme::Body(awakening, "Stones", "", {96, 20, 104, 30}).Left().Hidden();
    // Unlike the level-up, the step hangs on the click. Press and release only track the hold and
    // open the awakening panel.
    const auto awaken =
        Theme::MainButton(awakening, "Awaken", "UI_CHARINFO_AWAKEN"_key, buttonPlace, CLICK(OnClickColleagueAwaken));
    awaken->onPress.Set(CLICK(PressAwakeBtnPress));
    awaken->onRelease.Set(CLICK(ReleaseAwakeBtnPress));
    ColleagueAwakeBtn = awaken;
    // A twin in the same place that cannot be pressed and has no handler, to stand in for the live
    // button.
    const auto awakenOff = Theme::MainButton(awakening, "AwakenOff", "UI_CHARINFO_AWAKEN"_key, buttonPlace);
    awakenOff->SetInteractable(false);
    ColleagueAwakeBtnOff = awakenOff;

    const Place joinPlace(0, kJoinY, 296, 56);
    const auto join = Theme::SecondButton(window, "Join", "", joinPlace, CLICK(OnClickEquipColleague));
    // Its label turns at once from joining to leaving, where a double tap would find it.
    TouchArea::Of(join->node)->doubleTapSeconds = kDoubleTapSeconds;
    ColleagueEqupTxt = join->label;
    // Both lock areas lie exactly on the join button, so they have to follow joinPlace if it
    // moves.
    mercenaryLockBtnObj = Theme::Area(window, "MercenaryLock", joinPlace);
    petLockBtnObj = Theme::Area(window, "PetLock", joinPlace);
    // The arrows are appended in the order join, level-up, awaken. Whoever picks an arrow by index
    // depends on it, and a second build would append them again.
    for (const Ref<Button>& button : std::initializer_list<Ref<Button>>{join, levelUp, awaken}) {
        GuideMission5ndArrowList.push_back(UiParts::GuideArrow(button));
    }

    // Added last because it has to lie over the controls of a companion that is not owned: it
    // spans -312 to -76 in height and 332 to either side, which takes in both cards and the join
    // button.
    GetBG = Theme::Image(window, "NotOwned", "ui_round", {0, -194, 664, 236}).Tint(Theme::kNavy).Cover();
    Theme::Icon(GetBG, "Padlock", "ui_lock", {0, 32}, 56);
    Theme::Body(GetBG, "Text", "UI_CHARINFO_NOT_OWNED"_key, {0, -36, 600, 56});
}

void UICharInfo::EnsureColleagueNavButtons() {
    // Makes repeated calls harmless: the buttons are made once, and the orientation listener below
    // is added once with them.
    if (_colPrevBtn && _colNextBtn) return;
    constexpr float kSize = 52;
    constexpr float kAlpha = 0.85f;
    // Looks for the name that BuildCompanionDetail gives its window, so that must have run, and
    // the two names must stay the same.
    const Ref<Node> window = ColleagueInfoPanel->node->Find("Detail");
    const auto add = [&](const char* name, const char* caption, Click onClick) {
        return Theme::SecondButton(window, name, caption, {0, 0, kSize, kSize}, std::move(onClick))
            .Alpha(kAlpha)
            .Object();
    };
    _colPrevBtn = add("ColleaguePrevBtn", "◀", CLICK(OnClickPrevColleagueDetail));
    _colNextBtn = add("ColleagueNextBtn", "▶", CLICK(OnClickNextColleagueDetail));
    PlaceColleagueNavButtons();
    UIOrientationAdapter::OnOrientationChanged().Add(Ref(this), [this] { PlaceColleagueNavButtons(); });
}

void UICharInfo::PlaceColleagueNavButtons() {
    // Landscape, the arrows straddle the window's sides, where the screen has room. Upright the window fills the
    // width, so they come inside, into the corners of the row of the join button.
    constexpr float kUprightInset = 24 + 26;
    constexpr float kLyingInset = 10;
    const bool upright = UIOrientationAdapter::IsPortrait();
    // Half the window is 360. Upright the arrows are centred at 310 and end at 336, 24 inside the
    // edge and clear of the join button, which ends at 148. Lying they are centred at 350 and
    // reach from 324 to 376, across the edge.
    const float x = kDetailSize.x / 2 - (upright ? kUprightInset : kLyingInset);
    const float y = upright ? kJoinY : 0;
    _colPrevBtn->SetLocalPosition({-x, y, 0});
    _colNextBtn->SetLocalPosition({x, y, 0});
}

// Builds the panel that SetAwakePanel fills. Like the details it starts transparent, and both the
// backdrop and the window's button close it.
void UICharInfo::BuildAwakePanel() {
    const Click close = CLICK(OnClickCloseColleagueAwakePanel);
    ColleagueAwakePanel = Theme::Overlay(this, "CompanionAwakening", close).Alpha(0);
    const auto window = Theme::Window(ColleagueAwakePanel, "Awakened", "", {560, 440}, close);
    AwakePanelColleagueTypeTxt = window->label;
    Theme::LoopingEffect(window, "Rays", "rays", {0, 64, 240, 240}).Tint(Theme::kGold);
    // Made between the rays and the burst, all three centred at 64, so that the rays lie behind
    // the portrait and the burst in front of it.
    AwakePanelColleagueSlot = ItemSlot::Create(window, "Cell", {0, 64}, 120);
    AwakePanelColleagueSlot->SetTouchable(false);
    AwakeEffect = Theme::Effect(window, "Fx", "burst", {0, 64, 320, 320}).Hidden();
    AwakePanelColleagueName = Theme::Heading(window, "Name", "", {0, -32, 480, 40});
    AwakePanelColleagueCurrentLevel = Theme::Caption(window, "Level", "", {0, -68, 480, 28}).Font(20);

    const auto ranges = UiParts::ChangeBox(window, "Ranges", "UI_CHARINFO_LEVEL_RANGE"_key, {0, -144, 512, 96});
    AwakePanelColleagueBeforeLevelRange = ranges.before;
    AwakePanelColleagueAfterLevelRange = ranges.after;
}

}  // namespace vorlane
