/*
 * Builds the widget tree of the knowledge codex once, then places and sizes it for the current
 * screen shape. BuildLayout creates the nodes, mostly with provisional sizes, keeps them in
 * members and ends by calling Arrange, which works out the real positions from the box that
 * ArrangeCollectionFrame returns. OnOpenLateFrame runs Arrange again when the screen size differs
 * from the one last arranged for. Arrange uses the nodes without creating any, so BuildLayout has
 * to come first. When the number of entry columns changes on a ready grid, Arrange also has the
 * records dealt out again.
 */
#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "game/content/collections/CollectionBonusHeader.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/KnowledgeCells.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kGap = 8;
constexpr float kKindTabHeight = 48;
constexpr float kSideTabWidth = 128;
// 120 wide in a column of 128, so a centred tab keeps 4 clear on either side.
constexpr Vec2 kSideTab{kSideTabWidth - 8, 50};
constexpr float kWorldRowHeight = 104;
/// The foot of the popup: the gauge of the bonus and the claim-all button.
constexpr float kFootHeight = 56;
constexpr Vec2 kClaimAll{216, 52};
/// Upright, the foot of the popup.
constexpr float kUprightFoot = 136;

// Runs parallel to kKindNames: BuildLayout loops over the captions and reads the name at the same
// index, so a caption added here needs a name there too.
const std::vector<Wording> kKindCaptions = {"UI_Collection_Knowledge_Kind1"_key, "UI_Collection_Knowledge_Kind2"_key,
                                            "UI_Collection_Knowledge_Kind3"_key, "UI_Collection_Knowledge_Kind4"_key,
                                            "UI_Collection_Knowledge_Kind5"_key, "UI_Collection_Knowledge_Kind6"_key,
                                            "UI_Collection_Knowledge_Kind7"_key};
const char* const kKindNames[] = {"Equipment", "Mercenaries", "Pets", "Skills", "Monsters", "Relics", "Worlds"};
// One name per side tab; a missing one would leave a null pointer at the end of the array, which
// BuildLayout would pass on as a node name.
const char* const kSideNames[UICollection_Knewledge::SIDE_TABS] = {"Weapon", "Armor",    "Gloves",    "Boots",
                                                                   "Ring",   "Necklace", "Mercenary", "Pet"};

// Sizes a tab together with the parts found by name. The label stays 8 in from each side and 6
// from top and bottom, while the selection mark covers the whole tab; a tab without either part is
// still resized.
void Resize(const Ref<Node>& node, Vec2 size) {
    UiElement::Of(node)->SetSize(size);
    if (const Ref<Node> label = node->Find("Label")) UiElement::Of(label)->SetSize(size - Vec2(16, 12));
    if (const Ref<Node> mark = node->Find("Selected")) UiElement::Of(mark)->SetSize(size);
}

void PlaceBox(const Ref<Node>& node, Rect box) {
    node->SetLocalPosition({box.Center().x, box.Center().y, 0});
    UiElement::Of(node)->SetSize(box.Size());
}

}  // namespace

// Nothing here depends on the screen's shape. The closing Arrange needs the tab bar, the groups,
// both lists, the claim button and the details, so it has to stay last.
void UICollection_Knewledge::BuildLayout() {
    // The codex arranges itself for the screen's shape.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    UiParts::FullScreenBackdrop(this);
    BuildCollectionTabs(node, 0);

    codexRoot = Theme::Group(this, "Codex");
    kindTabRow = Theme::Group(codexRoot, "Kinds");
    for (int i = 0; i < static_cast<int>(kKindCaptions.size()); ++i) {
        const auto tab = Theme::PlainButton(kindTabRow, kKindNames[i], kKindCaptions[i], {0, 0, 140, kKindTabHeight},
                                            CLICK(OnClickKnewledgeKindTab));
        // The name "Selected" is what Resize looks up; under another name the mark would stay 140
        // wide while its tab changes width. The marks and the red dots are pushed in kind order,
        // so one index reaches both.
        KnewledgeObjList.push_back(
            Theme::Image(tab, "Selected", "ui_round_edge", {0, 0, 140, kKindTabHeight}).Tint(Theme::kGold).Hidden());
        topTabNotiList.push_back(Theme::RedDot(tab));
        // Recorded before the first Arrange, so each pass hands OneFontSize the size as built and
        // not one left by an earlier pass.
        kindTabFont = tab->label->FontSize();
    }

    subInfoObj = Theme::Group(codexRoot, "SideTabs");
    sideBack = Theme::Inset(subInfoObj, "SideBack", {0, 0, kSideTabWidth, 400});
    const auto sides = Theme::Cells(subInfoObj, "Groups", {}, {kSideTab.x, kSideTab.y + 6}, 1);
    // With the pivot at the top, Arrange only has to give the upper edge of the column, and the
    // tabs hang down from there.
    sides->pivot = Pivot::Top;
    equipTypeGrid = sides;
    for (int i = 0; i < SIDE_TABS; ++i) {
        const auto side =
            Theme::PlainButton(sides, kSideNames[i], Wording::Key(Format("UI_Collection_Knowledge_Side{0}", i + 1)),
                               {0, 0, kSideTab.x, kSideTab.y}, CLICK(OnClickSideTab));
        const auto mark =
            Theme::Image(side, "Selected", "ui_round_edge", {0, 0, kSideTab.x, kSideTab.y}).Tint(Theme::kGold).Hidden();
        // The tab, its mark and its red dot go into three lists at the same index, which is also
        // the tab's place in the column.
        EquipTypeOffObjList.push_back(side);
        EquipTypeTabOnObjList.push_back(mark);
        sideTabNotiList.push_back(Theme::RedDot(side));
    }
    sideTabFont = EquipTypeOffObjList.front()->Get<Button>()->label->FontSize();

    targetGridObj = Theme::Group(codexRoot, "Entries");
    entriesBack = Theme::Inset(targetGridObj, "EntriesBack", {0, 0, 800, 400});
    grid = Theme::RecyclingList(targetGridObj, "Grid", {0, 0, 792, 392}, {CELL_SIZE, CELL_SIZE});
    grid->SetCellFactory([](Ref<Node> parent) { return Collection_KnowledgeSlot::Make(parent); });
    scrollView = grid->View();
    // The panel is taken from the view, so it stays null when the grid has no view.
    scrollViewPanel = scrollView ? scrollView->GetPanel() : nullptr;

    // Starts hidden. Arrange gives this list the full width of the box, including the side tab
    // column, so it would overlap the side tabs and the entries if shown along with them.
    worldGridObj = Theme::Group(codexRoot, "Worlds").Hidden();
    worldsBack = Theme::Inset(worldGridObj, "WorldsBack", {0, 0, 800, 400});
    worldGrid = Theme::RecyclingList(worldGridObj, "WorldGrid", {0, 0, 792, 392}, {784, kWorldRowHeight});
    worldGrid->SetCellFactory([](Ref<Node> parent) { return Collection_Know_World::Make(parent); });

    allRewardBtn = Theme::MainButton(codexRoot, "ClaimAll", "UI_Collection_Knowledge_AllReward"_key,
                                     {0, 0, kClaimAll.x, kClaimAll.y}, CLICK(OnClickAllRewardBtn));

    BuildDetails(node);
    Arrange();
}

// A popup opened again on an unchanged screen keeps its layout; only a size other than the stored
// one costs a new pass.
void UICollection_Knewledge::OnOpenLateFrame() {
    if (arrangedFor != UiScreen::Size()) Arrange();
}

void UICollection_Knewledge::Arrange() {
    arrangedFor = UiScreen::Size();
    const bool upright = UiScreen::IsPortrait();

    // The box that the codex fills, below the collection tabs when upright and beside them when wide.
    const Rect box = ArrangeCollectionFrame(upright, arrangedFor);
    codexRoot->SetLocalPosition({});

    // Upright, seven kinds in one row leave each tab too narrow for its name at full size: they take two rows.
    const int kindsPerRow = upright ? 4 : 7;
    // Division rounded up: upright, 7 kinds at 4 per row give (7 + 3) / 4 = 2 rows; wide, (7 + 6)
    // / 7 = 1.
    const int kindRows = (static_cast<int>(kindTabRow->Children().size()) + kindsPerRow - 1) / kindsPerRow;
    const float footHeight = upright ? kUprightFoot : kFootHeight;
    // Heights grow upwards, so the list's top lies below the tab rows by 56 for each row: 112
    // upright, 56 wide.
    const float listTop = box.y + box.height - static_cast<float>(kindRows) * (kKindTabHeight + kGap);
    const float listBottom = box.y + footHeight;
    const float left = box.x;
    const float right = box.x + box.width;

    // The gaps come off before the width is shared: the upright box of 688 gives (688 - 3 * 8) / 4
    // = 166 per tab.
    const float tabWidth = (box.width - kGap * static_cast<float>(kindsPerRow - 1)) / static_cast<float>(kindsPerRow);
    const std::vector<Ref<Node>> kinds = kindTabRow->Children();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Remainder and quotient turn the index into a cell: upright, index 5 lands in column 1 of
        // row 1, one row below the top.
        const auto column = static_cast<float>(static_cast<int>(i) % kindsPerRow);
        const auto row = static_cast<float>(static_cast<int>(i) / kindsPerRow);
        const float x = left + tabWidth / 2 + column * (tabWidth + kGap);
        const float y = box.y + box.height - kKindTabHeight / 2 - row * (kKindTabHeight + kGap);
        kinds[i]->SetLocalPosition({x, y, 0});
        Resize(kinds[i], {tabWidth, kKindTabHeight});
    }
    UiParts::OneFontSize(kinds, kindTabFont);
    UiParts::OneFontSize(EquipTypeOffObjList, sideTabFont);

    const Rect sideBox = Rect::FromCorners({left, listBottom}, {left + kSideTabWidth, listTop});
    PlaceBox(sideBack, sideBox);
    equipTypeGrid->SetLocalPosition({sideBox.Center().x, listTop - kGap, 0});

    const Rect entries = Rect::FromCorners({left + kSideTabWidth + kGap, listBottom}, {right, listTop});
    PlaceBox(entriesBack, entries);
    Theme::FitList(grid, {entries.Center(), entries.Size() - Vec2(8, 8)});
    // The 8 taken off matches the inset given to FitList above, and only whole cells count. The
    // floor of one column keeps a very narrow box from yielding zero.
    const int columns = std::max(1, static_cast<int>(std::floor(entries.width - 8)) / static_cast<int>(CELL_SIZE));
    grid->SetColumns(columns);

    const Rect worlds = Rect::FromCorners({left, listBottom}, {right, listTop});
    PlaceBox(worldsBack, worlds);
    // Rebuilding the pool is left out when the row width has moved by no more than half a unit.
    // The new cell size has to be set before RebuildPool, so that the pool is built with it.
    if (std::abs(worldGrid->CellSize().x - (worlds.width - 16)) > 0.5f) {
        worldGrid->SetCellSize({worlds.width - 16, kWorldRowHeight});
        worldGrid->RebuildPool();
    }
    Theme::FitList(worldGrid, {worlds.Center(), worlds.Size() - Vec2(8, 8)});

    // Upright, the button stands on the bottom edge of the box and the gauge sits above it,
    // centred 74 over that edge; both fit in the foot of 136.
    const float footY = upright ? box.y + kClaimAll.y / 2 : box.y + kFootHeight / 2 - 4;
    allRewardBtn->node->SetLocalPosition({right - kClaimAll.x / 2, footY, 0});
    const Ref<CollectionBonusHeader> gauge = node->GetInChildren<CollectionBonusHeader>(Search::All);
    const Vec2 gaugeAt = upright ? Vec2(-40, box.y + kClaimAll.y + 22)
                                 : Vec2(CollectionBonusHeader::GAUGE_X, CollectionBonusHeader::GAUGE_Y);
    if (gauge) gauge->Arrange(upright, gaugeAt);

    // Upright the details stand their two halves one above the other.
    if (detailWindow) {
        Theme::ResizeWindow(detailWindow, upright ? Vec2(680, 1080) : Vec2(880, 600));
        const Vec3 subject = upright ? Vec3(0, 230, 0) : Vec3(-212, 0, 0);
        for (const Ref<Node>& pane : {ItemInfoObj, SkillInfoObj, ColleaguieInfoObj, relicInfoObj, stageInfoObj}) {
            pane->SetLocalPosition(subject);
        }
        retainedBlock->SetLocalPosition(upright ? Vec3(0, -250, 0) : Vec3(212, 0, 0));
        // 540 and 300 are half the window heights given to ResizeWindow, so the title sits 32
        // below the top edge, at 508 or 268. A changed window height has to be carried over here
        // and to the next line.
        titleNameTxt->node->SetLocalPosition({0, (upright ? 540.f : 300.f) - 32, 0});
        targetNameBg->node->SetLocalPosition({0, (upright ? 540.f : 300.f) - 32, 0});
    }

    // Both counts are stored before the refill, and a pass that finds the same number of columns
    // leaves the filled grid alone. The row count is at least one, even for a box lower than a
    // cell.
    if (gridReady && columns != columnWidthCount) {
        columnWidthCount = columns;
        columnHeightCount = std::max(1, static_cast<int>(entries.height - 8) / static_cast<int>(CELL_SIZE));
        RefillFromRecords();
    }
}

}  // namespace vorlane
