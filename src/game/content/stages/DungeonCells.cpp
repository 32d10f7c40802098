/*
 * Fills the cells of the dungeon lobby: type cards, floors, monsters and grades. A card draws its
 * fixed parts once at its start and its tickets whenever UpdateDungeon is called. Floor and
 * monster cells are reused for changing data, so their updates keep the record and flags that a
 * later tap works from. Rewards are drawn through UIDungeon::Instance, which also receives the
 * taps, so it must exist before the cells are filled.
 */
#include "game/content/stages/DungeonCells.h"

#include "base/Format.h"
#include "base/Strings.h"

#include "game/battle/actors/PlayerControl.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/UIDungeon.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/power/PowerV2.h"
#include "game/ui/ContentGate.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/RewardRow.h"
#include "game/ui/cells/TicketTooltip.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// A dungeon's ticket is the item with this key plus its type.
constexpr int kTicketKeyBase = 3000;

}  // namespace

// Runs from OnStart, so Type must be set before that. The first floor speaks for the whole type:
// its name, description and first clear reward are shown. A type without floors leaves the card as
// it was built.
void DungeonSlot::SetDungeon() {
    const std::vector<Tables::Dungeon*> floors = UIDungeon::FloorsOf(Type);
    if (floors.empty()) return;
    const Tables::Dungeon& first = *floors.front();
    background->SetSprite(Format("dun_lobby_list00{0}", Type));
    ticketImg->SetSprite(Format("com_use_00{0}", Type));
    titleTxt->SetText(UiManager::GetText(first.DungeonName));
    descTxt->SetText(UiManager::GetText(first.DungeonDiscription));
    UIDungeon::Instance->SetItemSlot(*rewards, Tables::Reward::Get(ValueAt(first.ClearReward, 0)), true);
}

void DungeonSlot::UpdateDungeon() {
    const int tickets = UIDungeon::GetTicket(Type);
    TicketTooltip::Attach(ticketImg, kTicketKeyBase + Type);
    // No tickets gives a red 0 and no badge; one or more gives a green count with the badge.
    ticketTxt->SetText(Format(tickets < 1 ? "[ff6c4a]{0}" : "[71F33E]{0}", tickets));
    SetShown(badge, tickets >= 1);
}

void DungeonSlot::OnClickSlot() {
    // The lock takes a finger's taps; this stops a call by the handler's name too.
    if (!ContentGate::CheckOrToast(Format("OpenDungeon_{0}", Type))) return;
    UIDungeon::Instance->CreateInfo(Type);
}

void StageSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    // Kept for ShowState, ShowPower and the tap. Data of another kind makes it null, and a tap
    // then does nothing.
    cell = std::dynamic_pointer_cast<StageCellData>(cellData);
    if (!cell || !cell->Dungeon) return;
    const Tables::Dungeon& dungeon = *cell->Dungeon;

    icon->SetSprite(Format("dun_list_icon00{0}", dungeon.Type));
    UiParts::MarkRow(background, cell->isSelect);
    // Must come before the title, whose colour depends on the isEnterLock that this sets.
    ShowState();
    // On the theme's dark rows a floor that can be entered reads in white and a locked one in the muted grey. The
    // floor's text brings its own leading space for the titles that join it directly; here one space stands between.
    titleTxt->SetText(Format("[{0}]{1} {2}", isEnterLock ? Theme::kMuted.ToHex() : Color::White.ToHex(),
                             UIDungeon::NameOf(dungeon.Type), TrimStart(UIDungeon::FloorText(dungeon.Floor))));
    ShowPower();

    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    // Without a guide the arrow is hidden, which also clears one left by the cell's earlier floor.
    SetShown(guideArrow, guide && guide->SlotArrowActive(UIDungeon::Instance, dungeon.key));
}

// Sorts the floor by the highest one held at S rank. If that is 4, floors 1 to 4 are complete and
// can be swept, 5 is current and can be entered but not swept, and 6 onward are locked. Both flags
// are kept for the tap.
void StageSlot::ShowState() {
    const Tables::Dungeon& dungeon = *cell->Dungeon;
    const int mastered = UIDungeon::SRankFloor(dungeon.Type);
    isSweepLock = dungeon.Floor > mastered;
    isEnterLock = dungeon.Floor > mastered + 1;
    SetShown(lockObj, isEnterLock);
    SetShown(stateTxt, !isEnterLock);

    std::string grade;
    if (!isSweepLock) {
        // A floor up to the S-rank mark takes the best grade directly, with no look-up of a stored
        // one.
        grade = UIDungeon::GetGradeString(0);
        stateTxt->SetText(Format("[ffffff]{0}", UiManager::GetText("UI_Complete")));
    } else if (!isEnterLock) {
        // The current floor has a grade only if it is also the cleared floor; otherwise the grade
        // stays empty. Types count from 1 and TypeGrade from 0.
        if (UIDungeon::ClearedFloor(dungeon.Type) == dungeon.Floor) {
            grade = ValueAt(UIDungeon::Instance->TypeGrade, dungeon.Type - 1);
        }
        stateTxt->SetText(Format("[71f33e]{0}", UiManager::GetText("UI_Current")));
    }
    gradeTxt->SetText(UIDungeon::GetGradeColor(grade) + grade);
}

void StageSlot::ShowPower() {
    const std::int64_t needed = PowerV2::RecommendScaled(cell->Dungeon->RecommendPower);
    // Without a player in the scene the power counts as 0, so any floor that asks for more reads
    // red. Power equal to the need reads green.
    const std::int64_t power = PlayerControl::Instance ? PlayerControl::Instance->beforeTeamPower : 0;
    powerTxt->SetText(Format("[FFC869]{0} [{2}]({1})[-][-]", UiManager::GetText("Ui_Dungeon_Team_Power"),
                             Utility::PowerText(needed), power < needed ? "FF4768" : "71f33e"));
}

void StageSlot::OnClickSlot() {
    // Locked floors are passed on too, with both flags, so the response to them is left to
    // UIDungeon.
    if (cell && cell->Dungeon) UIDungeon::Instance->ChooseFloor(cell->Dungeon->key, isEnterLock, isSweepLock);
}

void MonsterSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    if (const auto cell = std::dynamic_pointer_cast<MonsterSlotCellData>(cellData)) {
        SetMonster(cell->key, cell->Lv, cell->isType3);
    }
}

void MonsterSlot::SetMonster(int key, std::int64_t Lv, bool asCompanion) {
    // Assigned before the check, so an unknown key clears the previous monster and a tap does
    // nothing, although the old portrait and texts stay.
    monster = Tables::Monster::Get(key);
    isType3 = asCompanion;
    if (!monster) return;
    portrait.Show(*monster, isType3);
    nameTxt->SetText(Format("[fcebc7]{0}", UiManager::GetText(monster->Monster_Name)));
    levelTxt->SetText(Format("[fcebc7]Lv{0} {1}", Lv, ElementText::Coloured(monster->MonsterProperties)));
}

void MonsterSlot::OnClickSlot() {
    if (monster) UIDungeon::Instance->MonsterDesc(*monster, node->Position(), isType3);
}

void Rank::Set(const std::string& rewardKey, int index, const std::string& desc) {
    descTxt->SetText(desc);
    // Indexes start at 0 and the text keys at 1, so the best grade reads Ui_Dungeon_Clear_Grade_1.
    gradeTxt->SetText(UiManager::GetText(Format("Ui_Dungeon_Clear_Grade_{0}", index + 1)));
    UIDungeon::Instance->SetItemSlot(*rewards, Tables::Reward::Get(rewardKey), false);
    // Comes after the rewards are set, because it measures by the number of cells they take.
    FitGoal();
}

void Rank::FitGoal() {
    // The goal takes what the cells leave of the row, from just past the grade's letter.
    constexpr float kGoalLeft = -216;
    constexpr float kRewardsRight = 284;
    constexpr float kGap = 8;
    const float cells = static_cast<float>(rewards->Cells().size());
    // A cell takes 84 with its gap. Three cells put the goal's right edge at 284 - 252 = 32, which
    // makes it 248 wide; five leave it 80, and a sixth would leave no width at all.
    const float right = kRewardsRight - cells * (kRewardCell + kGap);
    descTxt->SetSize({right - kGoalLeft, descTxt->Size().y});
    descTxt->node->SetLocalPosition({kGoalLeft, 0, 0});
}

}  // namespace vorlane
