#include "base/Format.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/KnowledgeCells.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Rect kContent = UiParts::kFullScreenContent;
/// The codex takes what the bar of collections leaves on the right.
constexpr float kCodexLeft = kContent.x + UICollection::TAB_BAR_WIDTH + 16;
constexpr float kCodexWidth = kContent.x + kContent.width - kCodexLeft;
constexpr float kCodexX = kCodexLeft + kCodexWidth / 2;
constexpr float kTop = kContent.y + kContent.height;
constexpr float kKindTabsY = kTop - 28;
constexpr float kListTop = kKindTabsY - 40;
/// Above the gauge of the bonus, which lies along the popup's foot.
constexpr float kListBottom = kContent.y + 56;
constexpr float kListHeight = kListTop - kListBottom;
constexpr float kListY = (kListTop + kListBottom) / 2;
constexpr float kSideTabWidth = 128;
constexpr Vec2 kSideTab{kSideTabWidth - 8, 50};
constexpr float kEntriesLeft = -kCodexWidth / 2 + kSideTabWidth + 8;
constexpr float kEntriesWidth = kCodexWidth / 2 - kEntriesLeft;

const std::vector<Wording> kKindCaptions = {"UI_Collection_Knowledge_Kind1"_key, "UI_Collection_Knowledge_Kind2"_key,
                                            "UI_Collection_Knowledge_Kind3"_key, "UI_Collection_Knowledge_Kind4"_key,
                                            "UI_Collection_Knowledge_Kind5"_key, "UI_Collection_Knowledge_Kind6"_key,
                                            "UI_Collection_Knowledge_Kind7"_key};
const char* const kSideNames[UICollection_Knewledge::SIDE_TABS] = {"Weapon", "Armor",    "Gloves",    "Boots",
                                                                   "Ring",   "Necklace", "Mercenary", "Pet"};

}  // namespace

void UICollection_Knewledge::BuildLayout() {
    UiParts::FullScreenBackdrop(this);
    BuildCollectionTabs(node, 0);

    const auto codex = Theme::Group(this, "Codex", {kCodexX, 0});
    kindTabs =
        Theme::TopTabs(codex, "Kinds", kKindCaptions, {0, kKindTabsY, kCodexWidth, 48}, CLICK(OnClickKnewledgeKindTab));
    for (int i = 0; i < kindTabs->Count(); ++i) {
        KnewledgeObjList.push_back(kindTabs->Mark(i));
        topTabNotiList.push_back(kindTabs->Dot(i));
    }

    subInfoObj = Theme::Group(codex, "SideTabs");
    Theme::Inset(subInfoObj, "SideBack", {-kCodexWidth / 2 + kSideTabWidth / 2, kListY, kSideTabWidth, kListHeight});
    const auto sides = Theme::Cells(subInfoObj, "Groups", {-kCodexWidth / 2 + kSideTabWidth / 2, kListTop - 8},
                                    {kSideTab.x, kSideTab.y + 6}, 1);
    sides->pivot = Pivot::Top;
    equipTypeGrid = sides;
    for (int i = 0; i < SIDE_TABS; ++i) {
        const auto side =
            Theme::PlainButton(sides, kSideNames[i], Wording::Key(Format("UI_Collection_Knowledge_Side{0}", i + 1)),
                               {0, 0, kSideTab.x, kSideTab.y}, CLICK(OnClickSideTab));
        const auto mark =
            Theme::Image(side, "Selected", "ui_round_edge", {0, 0, kSideTab.x, kSideTab.y}).Tint(Theme::kGold).Hidden();
        EquipTypeOffObjList.push_back(side);
        EquipTypeTabOnObjList.push_back(mark);
        sideTabNotiList.push_back(Theme::RedDot(side));
    }

    targetGridObj = Theme::Group(codex, "Entries");
    const Place entries{kEntriesLeft + kEntriesWidth / 2, kListY, kEntriesWidth, kListHeight};
    Theme::Inset(targetGridObj, "EntriesBack", entries);
    grid = Theme::RecyclingList(targetGridObj, "Grid", {entries.center, entries.size - Vec2(8, 8)},
                                {CELL_SIZE, CELL_SIZE});
    grid->SetCellFactory([](Ref<Node> parent) { return Collection_KnowledgeSlot::Make(parent); });
    scrollView = grid->View();
    scrollViewPanel = scrollView ? scrollView->GetPanel() : nullptr;

    worldGridObj = Theme::Group(codex, "Worlds").Hidden();
    const Place worlds{0, kListY, kCodexWidth, kListHeight};
    Theme::Inset(worldGridObj, "WorldsBack", worlds);
    worldGrid = Theme::RecyclingList(worldGridObj, "WorldGrid", {worlds.center, worlds.size - Vec2(8, 8)},
                                     {kCodexWidth - 16, 104});
    worldGrid->SetCellFactory([](Ref<Node> parent) { return Collection_Know_World::Make(parent); });

    allRewardBtn = Theme::MainButton(codex, "ClaimAll", "UI_Collection_Knowledge_AllReward"_key,
                                     {kCodexWidth / 2 - 112, kContent.y + 24, 216, 52}, CLICK(OnClickAllRewardBtn));

    BuildDetails(node);
}

}  // namespace vorlane
