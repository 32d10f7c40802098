/*
 * Builds the widgets of the lobby's cells and ties them to the fields that are filled later. Each
 * Make puts a framed node under the given list, adds the component to it, connects the tap where
 * the cell has one, and then creates the children. Changing texts and pictures start empty, since
 * SetDungeon, UpdateDungeon, UpdateData and Set supply them.
 */
#include "game/content/stages/DungeonCells.h"

#include "base/Format.h"

#include "game/content/missions/LockBtn.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/RewardRow.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

Ref<DungeonSlot> DungeonSlot::Make(Ref<Node> list, int type) {
    const auto card = Theme::Frame(list, Format("Dungeon{0}", type), {{}, kCellSize - Vec2(8, 12)});
    const Ref<DungeonSlot> slot = card->node->Add<DungeonSlot>();
    // Set here, ahead of OnStart, because SetDungeon uses the type to choose the floors and
    // pictures. The lock below takes its key from it in the same form as the check in OnClickSlot,
    // so the two go by the same gate.
    slot->Type = type;
    Theme::Clickable(card, CLICK_ON(slot, OnClickSlot))->pressedScale = 0.98f;

    slot->background = Theme::Image(card, "Picture", "", {0, 122, 288, 248});
    slot->titleTxt = Theme::Heading(card, "Title", "", {0, -34, 272, 60}).Font(24);
    slot->descTxt = Theme::Caption(card, "Description", "", {0, -90, 272, 52}).Font(16);
    slot->rewards = RewardRow::Create(card, "Rewards", {0, -156}, 64);

    const auto tickets = Theme::Inset(card, "Tickets", {0, -220, 160, 44});
    slot->ticketImg = Theme::Icon(tickets, "Icon", "", {-48, 0}, 40);
    slot->ticketTxt = Theme::Body(tickets, "Count", "", {24, 0, 96, 32}).Font(24);
    slot->badge = Theme::RedDot(tickets);
    // Each type opens at its own guide quest, after the lobby itself; until then its card lies under a lock that says
    // which quest opens it, and a tap reaches no floor.
    slot->lock = LockBtn::Make(card->node, Format("OpenDungeon_{0}", type));
    return slot;
}

Ref<RecyclingCell> StageSlot::Make(Ref<Node> list) {
    // The row is drawn 580 by 82 inside its 584 by 88 cell, and the difference is the gap between
    // neighbours.
    const auto row = UiParts::ListRow(list, "Floor", {{}, kCellSize - Vec2(4, 6)});
    const Ref<StageSlot> slot = row->node->Add<StageSlot>();
    TouchArea::Of(row)->onClick.Set(CLICK_ON(slot, OnClickSlot));

    slot->background = row;
    slot->icon = Theme::Icon(row, "Icon", "", {-248, 0}, 64);
    slot->titleTxt = Theme::Body(row, "Title", "", {-36, 16, 336, 32}).Left().Lines(1).Font(20);
    slot->powerTxt = Theme::Body(row, "Power", "", {-36, -16, 336, 28}).Left().Font(18);
    slot->gradeTxt = Theme::Body(row, "Grade", "", {156, 0, 48, 56}).Font(40);
    slot->stateTxt = Theme::Body(row, "State", "", {232, 0, 100, 32}).Font(20).Lines(1);
    // Shares its centre with the state text. ShowState shows one and hides the other, so they do
    // not overlap.
    slot->lockObj = Theme::Icon(row, "Lock", "ui_lock", {232, 0}, 36);
    // Attached to the icon and not to the row, so its place follows the icon's.
    slot->guideArrow = UiParts::GuideArrow(slot->icon);
    return slot;
}

Ref<RecyclingCell> MonsterSlot::Make(Ref<Node> list) {
    const auto card = Theme::Card(list, "Monster", {{}, kCellSize - Vec2(6, 6)});
    const Ref<MonsterSlot> slot = card->node->Add<MonsterSlot>();
    TouchArea::Of(card)->onClick.Set(CLICK_ON(slot, OnClickSlot));

    slot->portrait = MonsterPortrait::Create(card, {-94, 0}, 84);
    slot->nameTxt = Theme::Body(card, "Name", "", {46, 18, 180, 48}).Left().Font(20);
    slot->levelTxt = StripLabel(card, "Level", {46, -24, 180, 28});
    return slot;
}

Ref<Rank> Rank::Make(Ref<Node> list) {
    const auto row = Theme::Card(list, "Grade", {{}, kCellSize - Vec2(4, 4)});
    const Ref<Rank> rank = row->node->Add<Rank>();
    rank->gradeTxt = Theme::Body(row, "Name", "", {-252, 0, 56, 60}).Font(40);
    // The box starts at -112 - 104 = -216, the same left edge that FitGoal uses. Its width here is
    // a starting value, replaced once the rewards are known. The reward row below is anchored by
    // its right side at 284, which has to agree with kRewardsRight in FitGoal.
    rank->descTxt = Theme::Body(row, "Goal", "", {-112, 0, 208, 56}).Left().Font(20);
    // Cells this large keep their counts at the smallest type size.
    rank->rewards = RewardRow::Create(row, "Rewards", {284, 0}, kRewardCell, 0, Pivot::Right);
    return rank;
}

}  // namespace vorlane
