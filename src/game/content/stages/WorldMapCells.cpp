/*
 * Builds and fills the parts of the world map: chapter flags on the picture, rows of the stage
 * list, and the small cells for monsters and drops inside an unfolded row. A flag works out its
 * chapter from its place among its siblings, and a tap on it opens that chapter's stages. The
 * list's rows and cells are reused, so each carries the parts for all its uses, and UpdateData
 * shows the ones that fit the new data. Taps on rows and cells are handed to the WorldMapScreen
 * above them.
 */
#include <algorithm>

#include "game/content/stages/WorldMapCells.h"

#include "base/Format.h"

#include "game/battle/field/MapManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/UIWorldMapRenewal.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kGoblinStageType = 3;

bool GuidePointsAt(const Tables::Stage& stage) {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    // A finished guide counts as having no quest, so its last target stops drawing the arrow.
    const Tables::GuideQuest* quest = guide && !guide->isComplete ? guide->targetQuestTb : nullptr;
    return quest && quest->StageRestrictions == stage.key &&
           ValueAt(quest->GuideQuestIconlocation, 1) == ToInt(GUIDE_MISSION_ARROWPOS_INGAME::WORLDMAP);
}

/// Tells whether every row was there.
bool AddDropsOrLog(std::span<const int> dropKeys, std::vector<WorldAtlas::Drop>& drops) {
    // Drops found before the missing row stay in the list, even though the result is false.
    const std::optional<int> missing = WorldAtlas::AddDrops(dropKeys, drops);
    if (missing) Debug::LogError("DropsTable Null Key : {0}", *missing);
    return !missing;
}

int ThingKeyOf(const WorldStageRewardCellData& cell) {
    // The first one set decides. A cell with none of them gives 0.
    if (cell.jewel) return cell.jewel->key;
    if (cell.material) return cell.material->key;
    if (cell.item) return cell.item->key;
    return cell.useItem ? cell.useItem->key : 0;
}

}  // namespace

// ---- WorldMapFlag ----

namespace {

// Room for a long name at a size that still reads when an upright screen narrows the map; a longer one, as some
// Russian names are, widens its own plate, up to the widest that stays clear of the flags beside it.
constexpr float kPlateWidth = 216;
constexpr float kWidestPlate = 248;
// Taken off the plate's width in total, not on each side.
constexpr float kPlateInset = 8;
constexpr int kFont = 17;

}  // namespace

void WorldMapFlag::FitPlate() {
    // Measures the text just set, so the name must be in place first. A text 200 wide keeps the
    // plate at 216, one of 230 widens it to 238, and one of 300 stops at 248 with 240 left for the
    // text.
    const float needed = chapterName->Measure(chapterName->PlainText()).x + kPlateInset;
    const float width = std::clamp(needed, kPlateWidth, kWidestPlate);
    if (const Ref<UiElement> plate = UiElement::Of(chapterName->node->Parent())) plate->SetWidth(width);
    chapterName->SetWidth(width - kPlateInset);
    chapterNum->SetWidth(width - kPlateInset);
    // The edge is 4 wider than the plate, so that a rim of 2 shows on either side while the arrow
    // is up.
    if (const Ref<Node> edge = arrow ? arrow->Find("Edge") : Ref<Node>()) UiElement::Of(edge)->SetWidth(width + 4);
}

// Flags must be made in chapter order under a root that holds nothing else before them, because
// Rebind reads the chapter from the sibling index. The texts stay empty until then.
Ref<WorldMapFlag> WorldMapFlag::Make(Ref<Node> root, Vec2 position) {
    const auto area = Theme::Area(root, Format("Flag{0}", root->ChildCount() + 1), {position, Vec2(kPlateWidth, 112)});
    const Ref<WorldMapFlag> flag = area->node->Add<WorldMapFlag>();
    Theme::Clickable(area, CLICK_ON(flag, OnClickFlag));

    // Groups everything that marks the chosen flag, so that ActiveFlagArrow can switch glow, edge
    // and pointer with one node.
    flag->arrow = Theme::Group(area, "Arrow").Hidden();
    Theme::LoopingEffect(flag->arrow, "Pulse", "pulse", {0, 16, 112, 112});
    Theme::Image(flag->arrow, "Edge", "ui_round", {0, -32, kPlateWidth + 4, 56}).Tint(Theme::kGold);
    const auto pointer = Theme::Icon(flag->arrow, "Pointer", "ui_guide_arrow", {}, 40);
    TweenPosition::PingPong(pointer, 0.5f, {0, 58, 0}, {0, 68, 0})->ease = Ease::InOut;

    flag->pennant = Theme::Icon(area, "Pennant", "map_flag", {4, 16}, 48);
    const auto plate =
        Theme::Image(area, "Plate", "ui_round", {0, -32, kPlateWidth, 52}).Tint(Theme::kNavy.WithAlpha(0.88f));
    flag->chapterNum =
        Theme::Caption(plate, "Chapter", "", {0, 12, kPlateWidth - 8, 24}).Font(kFont).Tint(Theme::kGold);
    flag->chapterName = Theme::Body(plate, "Name", "", {0, -11, kPlateWidth - 8, 24}).Font(kFont).Lines(1);
    return flag;
}

void WorldMapFlag::Rebind(int world) {
    dfficulty = world;
    // The third flag has index 2, so in world 3, which starts at chapter 14, it stands for chapter
    // 16.
    chapter = node->SiblingIndex() + WorldAtlas::FirstChapter(world);
    Set();
}

void WorldMapFlag::Set() {
    chapterNum->SetText(Format(UiManager::GetText("Chapter"), chapter));
    chapterName->SetText(UiManager::GetText(Format("ZONE_NAME_{0}_{1}", dfficulty, chapter)));
    FitPlate();

    const Tables::Stage* frontier = Tables::Stage::Get(AccountManager::Instance()->GetNextStage());
    // Chapter numbers run on across the worlds, so they compare without the world. If the next
    // stage has no row, no pennant is greyed.
    pennant->SetGrayscale(frontier && chapter > frontier->Chapter);
}

void WorldMapFlag::SetHiddenByCount(bool hidden) {
    // Hiding skips a flag that is already off, and showing brings back just a flag that was hidden
    // here. One switched off for another reason therefore stays off.
    if (hidden ? !node->ActiveSelf() : !_hiddenByCount) return;
    _hiddenByCount = hidden;
    node->SetActive(!hidden);
}

void WorldMapFlag::OnClickFlag() {
    ActiveFlagArrow(dfficulty, chapter);
    UIWorldMapRenewal::Instance->OpenStageListPanel(dfficulty, chapter);
}

void WorldMapFlag::ActiveFlagArrow(int world, int chapter) {
    const std::vector<Ref<Node>>& arrows = UIWorldMapRenewal::Instance->GetArrowList(world);
    // Walks the whole list, so the former arrow goes as the new one comes. A chapter outside this
    // world matches no index and hides them all.
    for (int i = 0; i < std::ssize(arrows); ++i) SetShown(arrows[i], i == chapter - WorldAtlas::FirstChapter(world));
}

// ---- WorldStageSlot ----

Ref<WorldStageSlot> WorldStageSlot::Make(Ref<Node> list, float width) {
    const Ref<WorldStageSlot> slot = list->AddChild<WorldStageSlot>("Row");
    // Rectangles are given by centre and size, so this is the left edge and -left the right one.
    // At a width of 400 the icon ends at -142, the texts run from -132 to 156, and the lock begins
    // at 162.
    const float left = -width / 2;

    const auto card = UiParts::ListRow(slot, "Stage", {0, 0, width, kHeight - 4});
    slot->stagePart = card;
    TouchArea::Of(card)->onClick.Set(CLICK_ON(slot, OnClickSlot));
    slot->icon = Theme::Icon(card, "Icon", "", {left + 36, 0}, 44);
    slot->nameTxt = Theme::Body(card, "Name", "", {12, 13, width - 112, 28}).Left().Font(20).Lines(1);
    slot->stateTxt = Theme::Body(card, "State", "", {12, -14, width - 112, 24}).Left().Font(18);
    slot->lockObj = Theme::Icon(card, "Lock", "ui_lock", {-left - 24, 0}, 28);
    slot->guideArrow = UiParts::GuideArrow(slot->icon);

    // Lies in the same row as the stage card. UpdateData shows one of the two, so a single kind of
    // row serves stages, monsters and drops.
    slot->unfoldedPart = Theme::Group(slot, "Unfolded");
    slot->cells = Theme::RecyclingList(slot->unfoldedPart, "Cells", {8, 0, width - 24, WorldInfoSlot::kCellSize.y},
                                       WorldInfoSlot::kCellSize, Theme::Scroll::Horizontal);
    slot->cells->SetCellFactory(WorldInfoSlot::Make);
    Theme::Solid(slot->unfoldedPart, "Branch", Theme::kGold, {left + 10, 0, 3, kHeight});
    return slot;
}

void WorldStageSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    // Set before anything is drawn, since ShowStage reads the selection from it. Data of another
    // type leaves it null, and OnClickSlot then ignores taps.
    row = std::dynamic_pointer_cast<WorldStageCellData>(cellData);
    if (!row || !row->stage) return;

    SetShown(stagePart, row->isStageSlot);
    SetShown(unfoldedPart, !row->isStageSlot);
    if (row->isStageSlot) {
        ShowStage(*row->stage);
    } else if (row->isMonsterInfo) {
        SetSpawnMonsterData(*row->stage);
    } else {
        SetDropItem(*row->stage);
    }
}

void WorldStageSlot::ShowStage(const Tables::Stage& stage) {
    UiParts::MarkRow(stagePart, row->isSelect);
    nameTxt->SetText(Format("{0}. {1}", stage.Zone, UiManager::GetText(stage.StageName)));
    icon->SetSprite(stage.Stage_Type == kGoblinStageType || !stage.GoblinReward.empty() ? "com_box_029"
                                                                                        : "icon_zone001");
    SetShown(guideArrow, GuidePointsAt(stage));

    const bool isOpen = WorldAtlas::CanEnter(stage);
    SetShown(lockObj, !isOpen);
    // Tested before isOpen, because CanEnter is true for cleared stages as well. With a best stage
    // of key 100 and a next one of 101, key 90 reads as complete, 101 as in progress and 102 as
    // not open.
    if (stage.key <= AccountManager::Instance()->BestStage()) {
        ShowState("[eeab53]{0}", "UI_STAGE_ZONE_COMPLETE", 0x301f17);
    } else if (isOpen) {
        ShowState("[8adb54]{0}", "UI_STAGE_ZONE_PROGRESS", 0x081400);
    } else {
        ShowState("[fc6c39]{0}", "UI_STAGE_ZONE_UNOPEN", 0x221710);
    }
}

void WorldStageSlot::ShowState(std::string_view format, std::string_view textKey, std::uint32_t outline) {
    // The format carries the text's colour as a tag in brackets, with the translated text in place
    // of {0}.
    stateTxt->SetText(Format(format, UiManager::GetText(textKey)));
    stateTxt->outlineColor = Color::Hex(outline);
}

void WorldStageSlot::SetSpawnMonsterData(const Tables::Stage& stage) {
    WorldInfoSlot::Fill(*cells, WorldAtlas::MonstersOf(MapManager::GetStageSpawnGroups(&stage)));
}

void WorldStageSlot::SetDropItem(const Tables::Stage& stage) {
    std::vector<WorldAtlas::Drop> drops;
    // The lists build on each other: a missing row among the normal drops also leaves out the
    // elite and boss drops, and one among the elite drops leaves out the boss's. Whatever was
    // gathered before is still shown.
    if (AddDropsOrLog(stage.DropItem, drops) && AddDropsOrLog(stage.EliteMonsterDrop, drops)) {
        // One by one, since a missing row of the boss's is only skipped.
        for (const int dropKey : stage.BossDropItem) AddDropsOrLog({&dropKey, 1}, drops);
    }
    WorldInfoSlot::Fill(*cells, drops);
}

void WorldStageSlot::OnClickSlot() {
    // A copy, since the list may refill this cell meanwhile.
    if (const auto tapped = row) node->GetInParents<WorldMapScreen>()->OnClickStage(tapped);
}

// ---- WorldInfoSlot ----

Ref<RecyclingCell> WorldInfoSlot::Make(Ref<Node> list) {
    constexpr float kSize = 62;
    const auto area = Theme::Area(list, "Cell", {0, 0, kSize, kSize});
    const Ref<WorldInfoSlot> slot = area->node->Add<WorldInfoSlot>();
    Theme::Clickable(area, CLICK_ON(slot, OnClickSlot));
    // Portrait and item slot share the same spot and size, as a cell shows either a monster or a
    // thing.
    slot->portrait = MonsterPortrait::Create(area, {}, kSize);
    slot->itemSlot = ItemSlot::Create(area, "Thing", {}, kSize);
    // Leaves the tap to the cell's own area, so that monsters and things both arrive at
    // OnClickSlot.
    slot->itemSlot->SetTouchable(false);
    return slot;
}

void WorldInfoSlot::Fill(RecyclingGrid& list, std::span<const Tables::Monster* const> monsters) {
    list.Clear();
    for (const Tables::Monster* row : monsters) {
        const auto cell = std::make_shared<WorldStageRewardCellData>();
        cell->Set(row);
        list.Add(cell);
    }
    // Drawn once after all cells are added. The jump to the start matters because the row's list
    // is reused and may still be scrolled from its former stage.
    list.Refresh();
    list.ScrollToTop();
}

void WorldInfoSlot::Fill(RecyclingGrid& list, std::span<const WorldAtlas::Drop> drops) {
    list.Clear();
    for (const WorldAtlas::Drop& drop : drops) {
        const auto cell = std::make_shared<WorldStageRewardCellData>();
        // Only use items and materials are things here; another key leaves the cell empty.
        cell->Set(drop.key, drop.count);
        list.Add(cell);
    }
    list.Refresh();
    list.ScrollToTop();
}

void WorldInfoSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    const auto cell = std::dynamic_pointer_cast<WorldStageRewardCellData>(cellData);
    if (!cell) return;
    // Kept for the tap as well, and overwritten with null for a thing, or a reused cell would open
    // the monster it showed before.
    monster = cell->monster;
    SetShown(portrait.frame, monster != nullptr);
    SetShown(itemSlot, !monster);
    // A cell without any known thing passes 0 to the item slot.
    monster ? portrait.Show(*monster) : itemSlot->SetReward(ThingKeyOf(*cell));
}

void WorldInfoSlot::OnClickSlot() {
    const Ref<WorldMapScreen> map = node->GetInParents<WorldMapScreen>();
    if (monster) {
        map->OnClickInfo(*monster);
    } else {
        // Hands over the slot itself, which already holds the reward, so no key needs to be stored
        // beside it.
        map->OnClickInfo(itemSlot);
    }
}

}  // namespace vorlane
