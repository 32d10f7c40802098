#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/content/missions/InGameQuestSlot.h"
#include "game/foundation/records/Enums.h"

namespace vorlane {

struct GuideQuestInfo;
struct InvenItem;

class Label;

namespace Tables {
struct GuideQuest;
struct Reward;
}  // namespace Tables

class UIPopup;

/// Leads a new player through the game one guide quest at a time: shows the current quest in the HUD's quest slot,
/// counts what the player does towards it, pays it when the completed slot is tapped, and starts the next one. Inside
/// the popup that the quest leads to, it shows one arrow a step (GuideArrowSteps.cpp).
class UIGuideMisstion : public InGameQuestSlot {
public:
    static inline Ref<UIGuideMisstion> Instance;

    // Preference keys. The first two travel with the cloud save; the others stay on the device.
    static constexpr const char* kLastKeyPref = "Local_GuideLastKey";
    static constexpr const char* kFinishedPref = "Local_GuideFinished";
    static constexpr const char* kSummonBasePref = "GuideSummonBase_";
    static constexpr const char* kDungeonBasePref = "GuideDungeonBase_";
    static constexpr const char* kDungeonTicketPref = "GuideDungeonTicketGranted_{0}";
    static constexpr const char* kEnchantMatPref = "GuideEnchantMatGranted_{0}";
    /// The step reached within a quest of several steps, so that a restart neither loses nor repays a step.
    static constexpr const char* kStepPref = "GuideStep_";

    /// From this quest on, dungeon clears count only from the quest's start.
    static constexpr int kDungeonBaseFromKey = 314;
    static constexpr int kNextStageQuestKey = 4;
    static constexpr int kNicknameQuestKey = 7;
    static constexpr float kPopupWaitSeconds = 2;

    /// Makes the HUD's guide slot under `parent`, once a scene; later calls give the one made.
    static Ref<UIGuideMisstion> Make(Ref<Node> parent);

    /// The largest of the current record's key and every record's key in the guide list; 0 without any.
    static int CurrentGuideKey();

    void UpdateGuideMissionCount(GUIDE_MISSION_TYPE type, int subType, std::int64_t count);
    /// Counts only for a quest whose target is that key (or, for crafting, a result of at least the target grade).
    void UpdateGuideMissionCount(GUIDE_MISSION_TYPE type, int subType, std::int64_t count, int targetKey);
    /// Raises the count to `absolute`; never lowers it.
    void RaiseGuideMissionCountTo(GUIDE_MISSION_TYPE type, int subType, std::int64_t absolute);

    /// Starts the current quest, or its current step.
    void SetQuest();
    /// The slot's tap: grows a small slot, claims a completed quest, or goes to the quest's content.
    void OnClickSlot();
    void GetReward();
    void OpenPopUP();
    /// Measures what a starting quest asks for, since what happened before its start was not counted.
    void CheckAccumulateQuest(const Tables::GuideQuest* row);
    static void EnsureOneDungeonTicket(int dungeonSubType);
    static void EnsureMinGradeEnchantMaterial(int guideKey);
    /// The largest value of `selector` over the hero's equipment in the bag; 0 without any.
    static int MaxCharEquipValue(const std::function<int(const InvenItem&)>& selector);
    /// Whether the hero wears a myth-S item in that 1-based slot, or anywhere when `slot` < 1.
    static bool HasMythSEquipped(int slot);
    /// The goal of the current step; 0 without a quest.
    int CurrentGoal() const;
    /// Whether arrows may show: the quest has no stage restriction, or the best stage has reached it.
    bool StageRestrictionMet() const;

    // ---- Arrow steps inside the popup the quest leads to (GuideArrowSteps.cpp) ----

    /// Whether the guide points at that key in that popup.
    bool SlotArrowActive(Ref<UIPopup> popup, int key) const;
    /// The stat key that an upgrade quest points at.
    static int UpgradeGuideTargetKey(const Tables::GuideQuest* quest);
    /// The bag's item that a selling quest points at.
    int GetSellGuideTargetItemKey() const;

    // A popup tells the guide what the player does in it, so that the arrow moves on.
    void StartGuideMissionStepChecker(Ref<UIPopup> popup);
    void OpenPopupChecker(Ref<UIPopup> popup);
    void TabClickArrow(Ref<UIPopup> popup, int locationIndex, int tab);
    void CilckSlotChecker(int key);
    void BackStep(Ref<UIPopup> popup);
    void ResetGuideStep(Ref<UIPopup> popup);
    bool PrevClickSlotChecker(int key);

    /// Shows the arrow once the stage that the quest asks for is reached.
    void RefreshArrowByStage();
    void OnMenuGridOpened();
    void OnMenuGridClosed();

    const Tables::GuideQuest* targetQuestTb = nullptr;
    std::shared_ptr<GuideQuestInfo> targetQuestInfo;
    const Tables::Reward* rewardTb = nullptr;
    int index = 0;
    bool isNetwarking = false;
    int GuideMissionArrowPosStep = 0;
    int PrevCilckSlotIndex = 0;
    RoutineHandle currentCorountine;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnTapFullSlot() override { OnClickSlot(); }

private:
    void HideGuideSlot();
    void PlaceArrow();
    void HideAllArrows();
    void FinishClaim();
    void GrantQuestGifts(int clearedKey);
    void RestoreStep();
    static std::string StepPrefKey(int questKey);
    Routine StepRoutine(Ref<UIPopup> popup);
    Routine PressNicknameWhenReady();
    Routine OpenCraftingTabWhenReady(int tab);
    Routine WaitForPopups();
};

}  // namespace vorlane
