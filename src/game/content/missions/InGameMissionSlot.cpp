/*
 * Chooses one mission from the quest table and shows it in the HUD slot whose drawing the base
 * class does. SortiongList collects the candidates, ranks them by type and condition, and draws
 * the first. GetQuestCondition is more than a query: it also replaces `TargetQuestInfo` and may
 * redraw the progress, so the last row asked about is the one left on the widget. A claim is
 * passed to the matching row of the mission screen.
 */
#include "game/content/missions/InGameMissionSlot.h"

#include <algorithm>

#include "base/Numbers.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/MissionRules.h"
#include "game/content/missions/MissionSlot.h"
#include "game/content/missions/UIMission.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

/// A category that no mission has; the widget leaves it out as it leaves out the special missions.
constexpr int kUnlistedCategory = 4;

// Without a lock manager all content counts as open.
bool IsOpen(std::string_view content) {
    return !LockContentManager::Instance || LockContentManager::Instance->isOpen(content);
}

// Null when the mission's group has no records or none of them carries its key; GetQuestCondition
// then reports it as in progress.
std::shared_ptr<QuestInfo> RecordOf(const Tables::Quest& row) {
    const auto* missions = AccountManager::Instance()->QuestDic.Find(static_cast<QUEST_TYPE>(row.QuestGroupType));
    return missions ? FindRecord(*missions, &QuestInfo::questKey, row.key) : nullptr;
}

}  // namespace

Ref<InGameMissionSlot> InGameMissionSlot::Make(Ref<Node> parent) {
    const Ref<InGameMissionSlot> slot = parent->AddChild("MissionSlot")->Add<InGameMissionSlot>();
    slot->BuildSlot();
    return slot;
}

void InGameMissionSlot::OnStart() {
    // Hidden until the missions open; the content locks show it then.
    if (!IsOpen("OpenMission")) node->SetActive(false);
}

void InGameMissionSlot::SortiongList() {
    if (missionList.empty()) {
        for (const Tables::Quest& row : Tables::Quest::data()) {
            if (row.QuestType != kUnlistedCategory && row.QuestType != ToInt(MISSION_TYPE::SPECIAL)) {
                missionList.push_back(&row);
            }
        }
    }
    // Once special missions are open they replace the others altogether, and the list is rebuilt
    // from the table on each call.
    if (IsOpen("OpenSpecialMission")) {
        missionList.clear();
        for (const Tables::Quest& row : Tables::Quest::data()) {
            if (row.QuestType == ToInt(MISSION_TYPE::SPECIAL)) missionList.push_back(&row);
        }
    }
    if (missionList.empty()) return;

    // Taken before sorting: the previous call's choice if the list was carried over, or the
    // table's first fitting row if it was just built.
    prevQuest = missionList.front();
    std::vector<std::pair<const Tables::Quest*, int>> ranked;
    ranked.reserve(missionList.size());
    // Conditions are worked out once per row up front, because GetQuestCondition draws and changes
    // members and so has no place in a comparison.
    for (const Tables::Quest* row : missionList) ranked.emplace_back(row, GetQuestCondition(row));
    std::ranges::stable_sort(ranked, [](const auto& a, const auto& b) {
        // Type decides first, then the higher condition. A finished and a claimable mission of
        // type 1 and a claimable one of type 2 come out as claimable 1, finished 1, claimable 2.
        // Ties keep their order.
        if (a.first->QuestType != b.first->QuestType) return a.first->QuestType < b.first->QuestType;
        return a.second > b.second;
    });
    for (std::size_t i = 0; i < ranked.size(); ++i) missionList[i] = ranked[i].first;

    targetQuest = missionList.front();
    SetInGameSceneMission();
    // Asked again for the chosen row, since the ranking left `TargetQuestInfo` and the progress at
    // the last row it looked at.
    const int condition = GetQuestCondition(targetQuest);
    isComplete = condition == FINISHED || condition == CLAIMABLE;
}

void InGameMissionSlot::SetInGameSceneMission() {
    if (!targetQuest) return;
    // Must be cleared before the next progress arrives: SetMissionProgress skips the completion
    // step while it is set, and ranking may have set it for another row.
    isComplete = false;
    isFullSlot = false;
    // Each reward overwrites both cells, so the last one stays visible.
    for (const std::string& rewardKey : targetQuest->QuestReward) SetRewardItemSlot(Tables::Reward::Get(rewardKey));
    OnClickSmallSizeToFullSize();
    targetMissionSlot = nullptr;
    if (UIMission::Instance) {
        for (const Ref<MissionSlot>& row : UIMission::Instance->Missions) {
            if (row->targetQuest == targetQuest) targetMissionSlot = row;
        }
    }
    SetShown(notiImage, false);
    SetShown(smallSlotnotiImage, false);
    MissionTitleTxt->SetText(UiManager::GetText(targetQuest->QuestName));
    ChangeSlotColor();
}

int InGameMissionSlot::GetQuestCondition(const Tables::Quest* row) {
    if (!row) return IN_PROGRESS;
    TargetQuestInfo = RecordOf(*row);
    if (!TargetQuestInfo) return IN_PROGRESS;
    const MissionProgress progress = MissionRules::Evaluate(*row, *TargetQuestInfo);
    if (progress.finished) return FINISHED;
    // A goal beyond the range of int is capped at its limit instead of wrapping round.
    SetMissionProgress(progress.current, SaturatingCast<int>(progress.goal));
    return progress.Claimable() ? CLAIMABLE : IN_PROGRESS;
}

void InGameMissionSlot::OnClickReward() {
    // On a shrunk widget the call just opens it. On an upright screen OnClickSmallSlot has opened
    // it beforehand, so the same tap goes on to claim.
    if (!isOpenFullSlot) return OnClickSmallSizeToFullSize();
    if (GetQuestCondition(targetQuest) != CLAIMABLE) return;
    // The mission screen may not have existed when the slot was filled, so its row is looked for
    // again.
    if (!targetMissionSlot && UIMission::Instance) {
        for (const Ref<MissionSlot>& row : UIMission::Instance->Missions) {
            if (row->targetQuest == targetQuest) targetMissionSlot = row;
        }
    }
    if (targetMissionSlot) targetMissionSlot->OnClickReward();
    if (tweenPos) tweenPos->Restart();
}

}  // namespace vorlane
