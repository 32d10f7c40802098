// The character popup's main window, the hero's page and the profile.
#include "base/Format.h"
#include "game/content/hero/CharacterProfileImage.h"
#include "game/content/hero/CostumeViewer.h"
#include "game/content/hero/character/CharTitleSlot.h"
#include "game/content/hero/character/CharacterParts.h"
#include "game/content/hero/character/HeroStatLines.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Tween.h"
#include "widgets/UiScreen.h"

namespace vorlane {

using namespace CharacterParts;

namespace {

// The space between neighbouring windows: main window and side panel, or main window and bag.
constexpr float kPanelGap = 8;
/// By ITEM_TYPE less 1.
constexpr Pair2 kHeroCellPositions[] = {{-268, 88}, {-268, 0},  {-268, -88}, {268, 88},
                                        {268, 0},   {268, -88}, {180, -88}};
/// What an empty gear cell shows faintly, by kind of gear from the weapon on.
constexpr std::string_view kGearHints[] = {"bag_tab_weapon", "bag_tab_armor",    "bag_tab_gloves", "bag_tab_boots",
                                           "bag_tab_ring",   "bag_tab_necklace", "bag_tab_wings"};
constexpr float kHintAlpha = 0.3f;

/// Two columns of the hero's twelve stats. Gives the values' labels.
std::vector<Ref<Label>> HeroStatTable(Under parent, float centerY, float rowHeight) {
    // Twelve stats in two columns make 6 rows.
    constexpr int kRows = kHeroStats.size() / 2;
    // Two columns 16 apart, 8 from the table's sides.
    constexpr float kColumnWidth = 300;
    // Half of a column and the space between them, (300 + 16) / 2. The outer edge is then at 158 +
    // 150 = 308, which is 8 short of the table's half width of 316.
    constexpr float kColumnX = 158;
    // The extra 12 leaves 6 above the first row and 6 below the last: with rows of 26 the table is
    // 6 * 26 + 12 = 168 high.
    const auto table = Theme::Inset(parent, "Stats", {0, centerY, 632, kRows * rowHeight + 12});
    std::vector<Ref<Label>> values;
    for (int i = 0; i < std::ssize(kHeroStats); ++i) {
        // The whole-number division i / 2 puts stats 0 and 1 in row 0, 2 and 3 in row 1, and so
        // on. Rows are centred on the table: at a height of 26 row 0 lies at 2.5 * 26 = 65 and row
        // 5 at -65.
        const float y = ((kRows - 1) / 2.0f - static_cast<float>(i / 2)) * rowHeight;
        values.push_back(
            StatRow(table, kHeroStats[i], {i % 2 == 0 ? -kColumnX : kColumnX, y, kColumnWidth, rowHeight}));
    }
    // The labels keep the order of kHeroStats, which BuildHeroPage relies on when it pairs them by
    // index.
    return values;
}

}  // namespace

Ref<Label> CharacterParts::StatRow(Under parent, const StatLine& line, Place place, int fontSize) {
    // The longest names ("Critical Damage") need more than half of a narrow row to keep their size. A shorter name
    // leaves the rest of the row to its value, which a hero in the top gear takes to twelve digits.
    constexpr float kNameShare = 0.58f;
    constexpr float kGap = 8;
    const auto row = Theme::Area(parent, line.nameKey, place);
    const float width = place.size.x;
    const float height = place.size.y;
    const float share = width * kNameShare;
    const Ref<Label> name =
        Theme::Caption(row, "Name", Wording::Key(line.nameKey), {(share - width) / 2, 0, share, height})
            .Left()
            .Font(fontSize)
            .Lines(1);
    // The value gets what the name leaves, but the name can claim no more than its share. In a row
    // of 300 the share is 174: a name measuring 90 leaves 300 - 98 = 202, and one measuring 180
    // leaves 300 - 174 = 126. The measured text must be the same as the one shown, or the two
    // labels could overlap.
    const float value = width - std::min(share, name->Measure(UiManager::GetText(line.nameKey)).x + kGap);
    return Theme::Body(row, "Value", "", {(width - value) / 2, 0, value, height}).Right().Font(fontSize).Lines(1);
}

Ref<Label> CharacterParts::PowerAmount(Under parent, Place place) {
    const Ref<Label> label = Theme::Amount(parent, "Power", "power_icon_002", "", place)->label;
    label->SetColor(Theme::kTitle);
    return label;
}

void CharacterParts::GearHint(Under cell, ITEM_TYPE type) {
    const int kind = ToInt(type);
    // Types count from 1 and the table from 0. A type outside 1 to 7 gets no picture.
    if (kind < 1 || kind > static_cast<int>(std::size(kGearHints))) return;
    // FillCells finds this picture by the name "Hint" to hide it while the slot holds an item, so
    // the two names must agree.
    Theme::Image(cell, "Hint", kGearHints[kind - 1], {0, 0, 48, 48}).Alpha(kHintAlpha);
}

// The window starts hidden because ArrangePanels moves the main window aside for any active child
// of the side group.
Piece<WindowFrame> CharacterParts::SideWindow(Under parent, std::string name, const Wording& title, Click onClose) {
    return Theme::Window(parent, std::move(name), title, kSideSize, std::move(onClose)).Hidden();
}

// The order matters: the main window and the side group come first because the pages and side
// panels are built inside them, and the loop over the cells comes last because it needs the lists
// those pages fill.
void UICharInfo::BuildLayout() {
    node->GetOrAdd<PortraitStackLayout>();
    mainWindow = Theme::ModalWindow(this, "Window", "UI_CHARINFO_TITLE"_key, kMainSize, CLICK(ManagerClosePopup));
    // ArrangePanels moves the main window left by half a side window and half a gap. Together with
    // this offset the two centres are half of both widths plus one whole gap apart, so the pair is
    // centred on the screen.
    sidePanels = Theme::Group(this, "Side", {(kMainSize.x + kPanelGap) / 2, 0});

    const auto tabs = Theme::TopTabs(
        mainWindow, "Tabs", {"UI_CHARINFO_HERO"_key, "UI_CHARINFO_MERCENARY"_key, "Pet"_key}, {0, 240, 632, 48});
    MainTabObj = tabs;
    for (int tab = 0; tab < tabs->Count(); ++tab) {
        const Ref<Button> button = tabs->Tab(tab);
        // OnClickTopTab gets the button's name and compares it with the name of each mark's
        // parent, so the names of the tabs must differ from one another.
        button->onClick.Set(CLICK(OnClickTopTab, button->node->Name()));
        // The position in this list is the tab's number, which has to match kHeroTab,
        // kMercenaryTab and kPetTab.
        CharInfoTopTab.push_back(tabs->Mark(tab));
        GuideMissionArrowList.push_back(UiParts::GuideArrow(button));
    }
    MerNewIcon = tabs->Dot(kMercenaryTab);
    PetNewIcon = tabs->Dot(kPetTab);

    BuildHeroPage();
    MerObj = BuildCompanionPage(false);
    PetObj = BuildCompanionPage(true);
    const Place middle(0, kButtonRowY, 200, 56);
    DetailInfoBtn =
        Theme::SecondButton(mainWindow, "Details", "UI_CHARINFO_DETAILS"_key, middle, CLICK(OnClickDetailBtn));
    // A companion's tab has no profile: unequipping takes its place, beside the companion's details.
    AllUnequipBtn = Theme::SecondButton(mainWindow, "UnequipAll", "UI_CHARINFO_UNEQUIP_ALL"_key,
                                        {-216, kButtonRowY, 200, 56}, CLICK(OnClickAllUnequip))
                        .Hidden();
    AutoEquipBtn = Theme::MainButton(mainWindow, "AutoEquip", "UI_CHARINFO_AUTO_EQUIP"_key, {216, kButtonRowY, 200, 56},
                                     CLICK_ON(UIInventory::Instance, OnClickAutoEquiped));
    GuideMission2ndArrowList.push_back(UiParts::GuideArrow(AutoEquipBtn));

    BuildProfilePage();
    BuildProfileChooser();
    BuildCompanionList();
    BuildItemPanel();
    BuildCompanionDetail();
    BuildAwakePanel();
    BuildDetailStats();

    constexpr float kAwakenStarOffset = -24;
    // Runs after the pages are built; any earlier the lists would still be empty and no cell would
    // get the offset.
    for (const auto* cells : {&EquipList, &MerEquipList, &PetEquipList}) {
        for (const Ref<ItemSlot>& cell : *cells) cell->SetAwakenStarPosOverride(kAwakenStarOffset, kAwakenStarOffset);
    }
}

void UICharInfo::ArrangePanels() {
    const Ref<PortraitStackLayout> stack = node->Get<PortraitStackLayout>();
    // The portrait stacking is undone before the windows are placed and applied again after, so
    // that the positions below are worked out for the plain side-by-side arrangement.
    if (stack) stack->PutBack();
    // This size and the two bag flags set further down are what OnOpenLateFrame compares with, so
    // all three must be renewed here or it would arrange the panels again on every frame.
    arrangedFor = UiScreen::Size();
    FitSidePanels();
    arrangedBesideBag = IsBesideBag();
    // Only a side window that is showing counts; with none, the main window stays in the middle at
    // x = 0.
    const bool hasSide =
        std::ranges::any_of(sidePanels->Children(), [](const auto& side) { return side->ActiveSelf(); });
    float x = hasSide ? -(kSideSize.x + kPanelGap) / 2 : 0;
    if (arrangedBesideBag) {
        const float bagLeft = UIInventory::kWindowX - UIInventory::kWindowSize.x / 2;
        // The main window must clear both neighbours, so the position further left wins. If it
        // were 600 wide, a bag edge at 100 would ask for 100 - 8 - 300 = -208, and a side window
        // 400 wide for -204, so x would be -208.
        x = std::min(x, bagLeft - kPanelGap - kMainSize.x / 2);
    }
    mainWindow->SetLocalPosition({x, 0, 0});
    if (stack && IsOpen()) stack->Refresh();

    // Upright there is no room beside the bag: it takes the windows' place, and gives it back when it closes.
    arrangedUnderBag = IsUnderBag();
    for (const Ref<Node>& panel : {mainWindow, sidePanels}) {
        TweenAlpha::Begin(panel, kFadeSeconds, arrangedUnderBag ? 0 : 1);
    }
}

// This and IsUnderBag ask for opposite orientations, so at most one of them is true.
bool UICharInfo::IsBesideBag() const {
    const Ref<UIInventory> bag = UIInventory::Instance;
    return !UiScreen::IsPortrait() && bag && bag->IsOpen();
}

bool UICharInfo::IsUnderBag() const {
    const Ref<UIInventory> bag = UIInventory::Instance;
    return UiScreen::IsPortrait() && bag && bag->IsOpen();
}

void UICharInfo::OnOpenLateFrame() {
    if (!IsOpen()) return;
    // The bag can open or close and the screen can turn without this popup being told, so the
    // state is compared on each call and the panels are moved only when something differs.
    if (UiScreen::Size() != arrangedFor || IsBesideBag() != arrangedBesideBag || IsUnderBag() != arrangedUnderBag) {
        ArrangePanels();
    }
}

void UICharInfo::BuildHeroPage() {
    CharObj = Theme::Group(mainWindow, "Hero");
    const auto stage = Theme::Image(CharObj, "Stage", "charinfo_stage", {0, 68, 632, 280});
    Theme::Image(stage, "Glow", "ui_glow", {0, 0, 360, 272}).Tint(Theme::kBlue.WithAlpha(0.35f));
    costumeViewer = CostumeViewer::Create(stage, {0, 0});
    CharLevelNameTxt = Theme::Body(stage, "Name", "", {0, 116, 424, 32}).Font(24).Literal();
    AppearanceInfoTxt = Theme::Caption(stage, "Appearance", "", {0, 92, 424, 20}).Font(16);
    CharPowerTxt = PowerAmount(Theme::Plate(stage, "PowerPlate", {0, -112, 248, 40}), {0, 0, 232, 32});
    for (const Pair2 position : kHeroCellPositions) {
        // Read before the cell is added, so the number equals the cell's index in EquipList. The
        // order of kHeroCellPositions therefore decides which type of gear each place holds.
        const std::size_t slot = EquipList.size();
        const auto cell = ItemSlot::Create(stage, Concat("Slot", slot), position, 80);
        GearHint(cell, SlotItemType(kHeroTab, static_cast<int>(slot)));
        cell->button->onClick.Add(CLICK(OnClickEmptyEquipSlot, static_cast<int>(slot)));
        EquipList.push_back(cell);
    }

    const std::vector<Ref<Label>> values = HeroStatTable(CharObj, -164, 26);
    // Each entry of kHeroStats names the member that is to hold its label, so a stat added there
    // needs a label member of its own.
    for (std::size_t i = 0; i < values.size(); ++i) this->*kHeroStats.at(i).label = values[i];
    const auto profile = Theme::SecondButton(CharObj, "Profile", "UI_CHARINFO_PROFILE"_key,
                                             {-216, kButtonRowY, 200, 56}, CLICK(OnClickCharProfileSetting));
    GuideMission3ndArrowList.push_back(UiParts::GuideArrow(profile));
}

void UICharInfo::BuildItemPanel() {
    // The overlay starts transparent; ShowItemPanel and OnClickCloseInfoPanel bring it in and out
    // by its alpha alone.
    itemInfoObj = Theme::Overlay(this, "ItemInfo", CLICK(OnClickCloseInfoPanel)).Alpha(0);
    itemPopup = UIItemPopup::Create(itemInfoObj, "Item", {});
    itemPopup->CloseBtn->onClick.Set(CLICK(OnClickCloseInfoPanel));
    // What is opened from this screen is already worn, so whichever of the three buttons the popup
    // shows, a tap takes the item off.
    for (const Ref<Button>& button : {itemPopup->UnEquipBtn, itemPopup->EquipBtn, itemPopup->ReplaceBtn}) {
        button->onClick.Set(CLICK(OnClickUnEquiped));
    }
}

void UICharInfo::BuildProfilePage() {
    CharSettingObj = Theme::Group(mainWindow, "ProfilePage").Hidden();
    const auto card = Theme::Image(CharSettingObj, "Card", "charinfo_stage", {0, 144, 632, 224});
    const auto portrait = Theme::Card(card, "Portrait", {-204, 0, 176, 176});
    CharIconImg = Theme::Icon(portrait, "Picture", "", {}, 156);
    CharSideImg = Theme::Image(portrait, "Border", "", {0, 0, 176, 176});
    portrait->node->Add<CharacterProfileImage>(CharIconImg, CharSideImg);

    CharProfileLevelTxt = Theme::Heading(card, "Level", "", {-16, 64, 152, 40}).Left();
    CharProfilePowerTxt = PowerAmount(Theme::Plate(card, "PowerPlate", {180, 64, 224, 40}), {0, 0, 208, 32});
    Theme::Divider(card, {100, 28}, 384);
    CharProfileNickTxt = Theme::Body(card, "Nickname", "", {100, -8, 384, 36}).Left().Font(24).Literal();
    CharProfileTitleTxt = Theme::Body(card, "Title", "", {100, -56, 384, 36}).Left().Font(24);
    // The same table as on the hero's page with taller rows, 6 * 40 + 12 = 252 high. Its labels
    // are kept as a list and not bound to members, so the members go on pointing at the hero's
    // page.
    CharAbilityTxtList = HeroStatTable(CharSettingObj, -112, 40);

    const auto addButton = [this](const char* name, const Wording& caption, float x, Click onClick) {
        return Theme::SecondButton(CharSettingObj, name, caption, {x, kButtonRowY, 200, 56}, std::move(onClick));
    };
    SetCharProfileNewObj =
        Theme::RedDot(addButton("Picture", "UI_CHARINFO_PICTURE"_key, -216, CLICK(OnClickSetCharProfileImg)));
    SetCharTitleNewObj = Theme::RedDot(addButton("Title", "UI_CHARINFO_TITLES"_key, 0, CLICK(OnClickSetCharTitle)));
    const auto rename = addButton("Rename", "UI_CHARINFO_RENAME"_key, 216, CLICK(OnClickSetNickNameBtn));
    GuideMission4ndArrowList.push_back(UiParts::GuideArrow(rename));
}

void UICharInfo::BuildProfileChooser() {
    const auto window = SideWindow(sidePanels, "Chooser", "", CLICK(OnClickCloseProfileChooser));
    SetCharProfileObj = window;
    // The window is built without a title because its heading is written later through this label.
    CharProfileMainTitleTxt = window->label;

    // At most two of the three tabs show at a time.
    constexpr float kTabStep = 248;
    const auto tabs =
        Theme::TopTabs(window, "Tabs", {"UI_CHARINFO_PICTURE"_key, "UI_CHARINFO_BORDER"_key, "UI_CHARINFO_TITLES"_key},
                       {0, 240, 3 * kTabStep - 8, 48}, CLICK(OnClickCharProfileTopTab));
    // The strip is built wide enough for three tabs, 3 * 248 - 8 = 736, and then narrowed to the
    // two that can show, 488, the width of the panels below it.
    tabs->node->Get<Widget>()->SetWidth(2 * kTabStep - 8);
    // The grid centres the tabs, so that a pair stays in the middle whichever two are shown.
    TopTabGrid = tabs->node->Add<Grid>();
    TopTabGrid->pivot = Pivot::Center;
    TopTabGrid->cellSize = {kTabStep, 48};
    TopTabOffList = tabs->node->Children();
    SideTabNewImage = tabs->Dot(kBorderTab);

    SetCharProfileScrollViewObj = Theme::Inset(window, "Pictures", {0, -56, 488, 520});
    // Four pictures of 120 fill the width of 480.
    SetCharProfileGridTrans = Theme::List(SetCharProfileScrollViewObj, "List", {0, 0, 480, 512}, {120, 120});

    // The titles take the same space as the pictures above, from y = 204 down to -316, so only one
    // of the two should be visible at a time.
    CharTitleObj = Theme::Group(window, "Titles");
    const auto current = Theme::Card(CharTitleObj, "Current", {0, 152, 488, 104});
    CurrentTitleTxt = Theme::Heading(current, "Name", "", {0, 24, 456, 36}).Font(24);
    TitleConditionTxt = Theme::Caption(current, "Condition", "", {0, -4, 456, 20}).Font(16);
    TitleReteinEffectTxt = Theme::Caption(current, "Effect", "", {0, -24, 456, 32}).Tint(Theme::kGood);
    noTitleTxt = UiParts::EmptyNote(current, "Empty", "UI_CHARINFO_NO_TITLE"_key, {0, 0, 456, 64});
    const auto back = Theme::Inset(CharTitleObj, "ListBack", {0, -112, 488, 408});
    CharTitleGrid = Theme::RecyclingList(back, "List", {0, 0, 480, 400}, CharTitleSlot::kCellSize);
    // The list makes its own cells through this function and reuses them, which is why the size
    // given above must be the cell's own. At 64 each, six whole rows fit in the height of 400.
    CharTitleGrid->SetCellFactory(CharTitleSlot::Make);
    CharTitleScrollView = CharTitleGrid->View();
}

}  // namespace vorlane
