#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "game/foundation/records/ProgressEnums.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Grid;
class InGameMissionSlot;
class Label;
class MissionSlot;
class ScrollView;
class TabStrip;
struct MissionProgress;
class UIGuideMisstion;

namespace Tables {
struct Quest;
}

/// Lists the daily, weekly, main and special missions, and pays them one at a time or all at once. It stays in the
/// battle scene while closed too: it owns the two mission widgets of the HUD and keeps the missions' badges.
class UIMission : public UIPopup {
public:
    static inline Ref<UIMission> Instance;

    /// The categories in their order; the main tab shows `ACHIEVE`.
    static constexpr std::array kCategories = {MISSION_TYPE::DAILY, MISSION_TYPE::WEEKLY, MISSION_TYPE::ACHIEVE,
                                               MISSION_TYPE::SPECIAL};
    /// The content that opens the special missions, and their tab's place in the strip.
    static constexpr std::string_view kSpecialMissions = "OpenSpecialMission";
    static constexpr int kSpecialTab = 3;
    /// A repeatable mission is claimed at most this often in one press of claim-all.
    static constexpr int kMaxRepeatsPerPress = 2000;

    /// Where a category's tab and badge are: daily 0, weekly 1, main 2, special 3.
    static int TabPosition(MISSION_TYPE category);

    void PopupOpen() override;
    void PopupClose() override;

    /// Builds one row for each mission of the four categories.
    void CreateMissionSlot();
    void OnClickTab1();
    void OnClickTab2();
    void OnClickTab4();
    void OnClickTab5();
    void OnClickClose() { ManagerClosePopup(); }

    /// The counting service added to that mission's count.
    void RenewalQuestInfo(int questKey);
    /// Shows the HUD's mission widget: the missions are open.
    void ShowNormalMissionSlot();
    /// Enables claim-all when any row of any category is claimable.
    void RefreshAllRewardButton();
    /// The tabs' and the HUD's marks, from the rows as they were last read.
    void RefreshBadges();
    void SetAllRewardBtn() { RefreshAllRewardButton(); }
    /// Claims every claimable mission of every category, in one grant.
    void AllMissionReward();
    /// Fills and opens the small reward result popup, with the rows' own counts.
    void OpenMissionReward(const Tables::Quest& row);
    void OpenMissionReward(const OrderedMap<int, std::int64_t>& rewards);

    /// Runs the tab handler of that category, which also selects it.
    void ShowCategory(MISSION_TYPE category);
    /// A row's progress, for the HUD widget when it shows that mission.
    void ShowOnHud(const Tables::Quest& row, const MissionProgress& progress);
    /// What a single claim refreshes besides its row: its tab's badge and the HUD widget's choice.
    void AfterClaim(MISSION_TYPE category);
    /// Claim-all refreshes the rows once at its end, rather than after each of its claims.
    bool IsBatchingClaims() const { return batchingClaims; }

    OrderedMap<MISSION_TYPE, std::vector<const Tables::Quest*>> questDictionary;
    std::vector<Ref<MissionSlot>> Missions;  ///< In creation order.
    int currentTab = 0;                      ///< The selected category's number.
    bool isNetworking = false;               ///< A claim runs; shared by both roads.

    std::array<Ref<Node>, 4> TabOnObj;
    std::array<Ref<Node>, 4> TabNewObjList;
    Ref<Button> AllRewardBtn;
    Ref<Label> AllRewardTxt;
    Ref<Label> missionTypeText;
    Ref<Label> missionDeco;
    Ref<ScrollView> MissionScrollView;
    Ref<Grid> GridTrans;

    Ref<UIGuideMisstion> ingameGuideMissionSlot;
    Ref<InGameMissionSlot> ingameNomalMissionSlot;
    Ref<Node> InGameSceneMissionSlotGrid;

private:
    void BuildLayout() override;  // UIMissionLayout.cpp
    void OnCreate() override;
    void OnStart() override;

    /// The HUD's grid of quest widgets, beside the battle (UIMissionLayout.cpp).
    void BuildHudWidgets();
    void RepositionHud();
    void SelectTab(int category);
    void SelectTabStrip(int position);  // UIMissionLayout.cpp
    Routine Init();
    void ShowResult();
    Routine ClaimAllNextFrame();
    void ClaimAll();
    void ShowTabBadge(MISSION_TYPE category, bool shown);
    void SetClaimAllEnabled(bool enabled);

    Ref<Node> window;
    Ref<TabStrip> tabs;
    RoutineHandle initRoutine;
    bool _allRewardQueued = false;
    bool batchingClaims = false;
};

}  // namespace vorlane
