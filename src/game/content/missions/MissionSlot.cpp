/*
 * Shows one mission's progress, rewards and buttons, and carries a claim from the press to the
 * redrawn row. SetMission binds a table row and fills the slot, while RenewalMissionInfo refreshes
 * the numbers, leaving the arithmetic to MissionRules. A claim runs from OnClickReward through the
 * network call to Reward, which raises the claim count on the account's own record, and the quests
 * are saved after that. The popup's isNetworking flag is held from the request to the end of its
 * callback.
 */
#include "game/content/missions/MissionSlot.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/MissionRules.h"
#include "game/content/missions/UIMission.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"

namespace vorlane {
namespace {

// Null both when the account has no list for the row's quest type and when that list has no record
// of the row's key.
std::shared_ptr<QuestInfo> RecordOf(const Tables::Quest& row) {
    const auto* missions = AccountManager::Instance()->QuestDic.Find(static_cast<QUEST_TYPE>(row.QuestGroupType));
    return missions ? FindRecord(*missions, &QuestInfo::questKey, row.key) : nullptr;
}

}  // namespace

// A null row clears targetQuest, after which the claim checks answer false and a press does
// nothing.
void MissionSlot::SetMission(const Tables::Quest* row) {
    targetQuest = row;
    if (!row) return;
    const auto* missions = AccountManager::Instance()->QuestDic.Find(static_cast<QUEST_TYPE>(row->QuestGroupType));
    if (!missions) return;
    TargetQuestInfo = FindRecord(*missions, &QuestInfo::questKey, row->key);
    if (!TargetQuestInfo) {
        Log::Error(Format("QuestInfo is Null Key : {0}", row->key));
        return;
    }

    MissionTitleTxt->SetText(UiManager::GetText(row->QuestName));
    RenewalMissionInfo(row);

    // Cells are added only while the grid is empty, so a repeated call does not append a second
    // set.
    if (RewardItemGrid->node->ChildCount() == 0) {
        for (const std::string& rewardKey : row->QuestReward) {
            const auto cell = ItemSlot::Create(RewardItemGrid, "Reward", {}, 72);
            const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
            if (!reward) continue;
            for (std::size_t i = 0; i < reward->ItemKey.size(); ++i) {
                // Keys and quantities are matched by index, and a key of 0 or less is an unused
                // position.
                if (reward->ItemKey[i] > 0) cell->SetSlotInfo(reward->ItemKey[i], ValueAt(reward->ItemQty, i), "");
            }
        }
        RewardItemGrid->Reposition();
    }
    SetShown(MissionNewObj, false);
}

void MissionSlot::RenewalMissionInfo(const Tables::Quest* row) {
    if (!row) return;
    // The record is looked up again: a reload replaces the lists.
    TargetQuestInfo = RecordOf(*row);
    if (!TargetQuestInfo) return;

    const MissionProgress progress = MissionRules::Evaluate(*row, *TargetQuestInfo);
    currentQuestValue = progress.current;
    goalQuestValue = SaturatingCast<int>(progress.goal);
    isDone = progress.finished;
    // The badge is only raised here. SetMission hides it after its own renewal, so it can show
    // only from a later one.
    if (progress.over) SetShown(MissionNewObj, true);
    if (UIMission::Instance) UIMission::Instance->ShowOnHud(*row, progress);
    SetMissionProgress(progress.current, progress.goal, progress.finished);
}

// Shows one of three buttons: in progress below the goal, claim once it is reached, done once it
// is also finished. The percentage is cut, not rounded, so 199 of 200 reads 99% and 100% appears
// only at the goal. A goal of 0 or less gives ratio 0 and stays in progress.
void MissionSlot::SetMissionProgress(std::int64_t current, std::int64_t goal, bool finished) {
    const float ratio = goal > 0 ? static_cast<float>(current) / static_cast<float>(goal) : 0.0f;
    // Written again whenever the HUD's missions are renewed: joined, not formatted.
    MissionPercentTxt->SetText(std::to_string(TruncToInt64(static_cast<double>(ratio) * 100)) + '%');
    MissionProgressTxt->SetText(std::to_string(current) + '/' + std::to_string(goal));
    MissionProgressSlider->SetValueQuietly(ratio);
    isComplate = goal > 0 && current >= goal;
    SetShown(MissionIngBtnObj, !isComplate);
    SetShown(MissionRewardBtnObj, isComplate && !finished);
    SetShown(MissionDoneBtnObj, isComplate && finished);
}

// Judges the account's present record and not the fields of the last renewal, which may be behind
// it.
bool MissionSlot::isRewardGet() const {
    if (!targetQuest) return false;
    const std::shared_ptr<QuestInfo> record = RecordOf(*targetQuest);
    return record && MissionRules::Evaluate(*targetQuest, *record).Claimable();
}

bool MissionSlot::ClaimableAtCount(std::int64_t count) const {
    if (!targetQuest) return false;
    const std::shared_ptr<QuestInfo> record = RecordOf(*targetQuest);
    if (!record) return false;
    // A copy, so that lowering the count leaves the account's record alone. With 30 on the record
    // and 20 asked, 20 is judged; after a reset to 5, 5 is. The claim count is the present one.
    QuestInfo then = *record;
    then.count = std::min(then.count, count);
    return MissionRules::Evaluate(*targetQuest, then).Claimable();
}

std::shared_ptr<QuestInfo> MissionSlot::CurrentRecord() const {
    return targetQuest ? RecordOf(*targetQuest) : nullptr;
}

void MissionSlot::OnClickReward() {
    const Ref<UIMission> popup = UIMission::Instance;
    if (!popup || popup->isNetworking || !isRewardGet()) return;
    // Raised before the request, so that a reply that comes at once can still lower it.
    popup->isNetworking = true;

    const Tables::Quest* row = targetQuest;
    const Ref<MissionSlot> self = this;
    NetworkManager::Instance()->GetQuestReward({row->key}, 0, [self, popup, row] {
        if (!popup) return;
        popup->OpenMissionReward(*row);
        if (self) self->Reward(false);
        // The raised claim count lands with the reward it paid, before any upload can carry the one without the other.
        LocalDataManager::Instance()->SaveQuests();
        popup->ShowCategory(static_cast<MISSION_TYPE>(row->QuestType));
        popup->isNetworking = false;
    });
}

void MissionSlot::Reward(bool /*isOnClick*/) {
    if (!targetQuest) return;
    const std::shared_ptr<QuestInfo> record = RecordOf(*targetQuest);
    if (!record) return;
    record->clearCount = SaturatingAdd(record->clearCount, 1);
    // The claim is itself progress for the missions that count claims, so it is reported before
    // the redraw.
    GameManager::AddQuestCount(QUEST_TYPE::COMPLETE_DAILY_MISSION, 1);

    const Ref<UIMission> popup = UIMission::Instance;
    // During a batch only the two counts change here; the redraw and AfterClaim are skipped.
    if (popup && popup->IsBatchingClaims()) return;
    // A repeatable mission gets its next goal here: with Value 10 and NextValue 5, the third claim
    // moves it from 20 to 25.
    RenewalMissionInfo(targetQuest);
    if (popup) popup->AfterClaim(myType);
}

}  // namespace vorlane
