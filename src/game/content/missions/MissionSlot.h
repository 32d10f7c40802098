#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "game/foundation/records/ProgressEnums.h"

namespace vorlane {

class Grid;
class Label;
class ProgressBar;
struct QuestInfo;

namespace Tables {
struct Quest;
}

/// One row of the missions popup: a mission's progress, its rewards and its claim button. The HUD's mission widget
/// claims through it too.
class MissionSlot : public Component {
public:
    static Ref<MissionSlot> Make(Ref<Node> list);  // UIMissionLayout.cpp

    void SetMission(const Tables::Quest* row);
    void RenewalMissionInfo(const Tables::Quest* row);
    void SetMissionProgress(std::int64_t current, std::int64_t goal, bool finished);
    /// Has a record, has reached its goal and is not finished.
    bool isRewardGet() const;
    /// Whether it would still show Claim had its count stayed at `count` (or below, for a count that a reset
    /// lowered since): what a claim press that went out with that count left behind.
    bool ClaimableAtCount(std::int64_t count) const;
    /// The mission's record as the account holds it now, or null.
    std::shared_ptr<QuestInfo> CurrentRecord() const;
    void OnClickReward();
    /// The bookkeeping of one claim. The argument is not read.
    void Reward(bool isOnClick);

    MISSION_TYPE myType = MISSION_TYPE::DAILY;
    const Tables::Quest* targetQuest = nullptr;
    std::shared_ptr<QuestInfo> TargetQuestInfo;
    std::int64_t currentQuestValue = 0;
    int goalQuestValue = 0;
    bool isComplate = false;
    bool isDone = false;

    Ref<Label> MissionTitleTxt;
    Ref<Label> MissionPercentTxt;
    Ref<Label> MissionProgressTxt;
    Ref<ProgressBar> MissionProgressSlider;
    Ref<Grid> RewardItemGrid;
    Ref<Node> MissionNewObj;
    Ref<Node> MissionIngBtnObj;
    Ref<Node> MissionRewardBtnObj;
    Ref<Node> MissionDoneBtnObj;
};

}  // namespace vorlane
