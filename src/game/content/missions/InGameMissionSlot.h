#pragma once

#include <memory>
#include <vector>

#include "game/content/missions/InGameQuestSlot.h"

namespace vorlane {

class MissionSlot;
struct QuestInfo;

namespace Tables {
struct Quest;
}

/// The HUD widget under the guide's: one mission of the table with its progress and reward, claimed with a tap.
class InGameMissionSlot : public InGameQuestSlot {
public:
    /// Finished (claimed, not repeated), in progress, or claimable.
    enum Condition { FINISHED = 0, IN_PROGRESS = 1, CLAIMABLE = 2 };

    /// Makes the widget under `parent`.
    static Ref<InGameMissionSlot> Make(Ref<Node> parent);

    /// Chooses the mission to show, and shows it.
    void SortiongList();
    void SetInGameSceneMission();
    /// Also draws that mission's progress into the widget, but for the cases decided before any counting.
    int GetQuestCondition(const Tables::Quest* row);
    void OnClickReward();

    std::vector<const Tables::Quest*> missionList;
    const Tables::Quest* targetQuest = nullptr;
    const Tables::Quest* prevQuest = nullptr;
    std::shared_ptr<QuestInfo> TargetQuestInfo;
    Ref<MissionSlot> targetMissionSlot;

protected:
    void OnStart() override;
    void OnTapFullSlot() override { OnClickReward(); }
};

/// Holds the widget templates; nothing reads them.
class UIIngameViewMission : public Component {
public:
    static inline Ref<UIIngameViewMission> Instance;

private:
    void OnCreate() override {
        if (!Instance) Instance = this;
    }
};

}  // namespace vorlane
