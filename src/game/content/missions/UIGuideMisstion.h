#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "game/foundation/records/Enums.h"

namespace vorlane {

struct GuideQuestInfo;

class Label;

namespace Tables {
struct GuideQuest;
}

class UIPopup;

/// Tracks the current guide quest.
class UIGuideMisstion : public Component {
public:
    static inline Ref<UIGuideMisstion> Instance;

    void UpdateGuideMissionCount(GUIDE_MISSION_TYPE type, int subType, std::int64_t count);
    /// Counts only for a quest whose target is that key.
    void UpdateGuideMissionCount(GUIDE_MISSION_TYPE type, int subType, std::int64_t count, int targetKey);
    /// Raises the quest's count to `count`, where it is lower.
    void RaiseGuideMissionCountTo(GUIDE_MISSION_TYPE type, int subType, std::int64_t count);
    /// Whether the guide points at that key in that popup.
    bool SlotArrowActive(Ref<UIPopup> popup, int key) const;

    /// The stat key that an upgrade quest points at.
    static int UpgradeGuideTargetKey(const Tables::GuideQuest* quest);

    // A popup tells the guide what the player does in it, so that the arrow moves on.
    void StartGuideMissionStepChecker(Ref<UIPopup> popup);
    void OpenPopupChecker(Ref<UIPopup> popup);
    void TabClickArrow(Ref<UIPopup> popup, int locationIndex, int tab);
    void CilckSlotChecker(int key);

    int GuideMissionArrowPosStep = 0;
    const Tables::GuideQuest* targetQuestTb = nullptr;

    /// Shows the arrow once the stage that the quest asks for is reached.
    void RefreshArrowByStage();
    void OnMenuGridOpened();
    void OnMenuGridClosed();
    std::shared_ptr<GuideQuestInfo> targetQuestInfo;
    bool isComplete = false;
    Ref<Label> MissionTitleTxt;
};

}  // namespace vorlane
