#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "game/foundation/records/ProgressEnums.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class BossInfoSlot;
class BossRankSlot;
class Button;
class Label;
class PanesScroll;
class RecyclingGrid;
class Sprite;
class TabStrip;
struct RankerInfo;

namespace Tables {
struct Dungeon;
}

/// The boss challenges: damage races against five bosses of three floors each, with a leaderboard for every floor.
/// A ticket pays for a fight or a sweep; without one, diamonds buy a farm window of free fights.
class UIBoss : public UIPopup {
public:
    using Rankers = std::vector<std::shared_ptr<RankerInfo>>;

    // A floor's key is the start, plus the grade times its tab, plus its floor.
    static constexpr int bossDungeonStartIndex = 5000;
    static constexpr int bossDungeonGradeIndex = 100;
    static constexpr int kFloorsPerBoss = 3;
    /// The chapter that opens each tab.
    static constexpr std::array TabUnlockChapter = {1, 4, 5, 6, 6};
    /// The last tab that the chapter of the best stage opens. The tab is the only lock of a boss inside the window:
    /// whatever leads to a boss goes through its tab.
    static int HighestUnlockedTab();
    /// The locks' key of each boss begins so and ends in its tab's number, from 1.
    static constexpr std::string_view kBossLockPrefix = "OpenChallengeBoss_";
    /// Whether a key of the locks' table is a boss's whose tab the best stage's chapter has not opened yet.
    static bool TabStillShut(std::string_view lockKey);

    static inline Ref<UIBoss> Instance;
    static inline bool PendingBossTicket = false;  ///< A ticket is taken, and its battle has not begun.
    static inline const bool kKept = RunState::Keep(PendingBossTicket);

    void PopupOpen() override;
    void PopupClose() override;
    void OnClickClose() { ManagerClosePopup(); }

    // ---- Choosing a floor. Tabs and floors count from 0. ----

    void OnClickTopBtn1() { SetTopBtnActive(0); }
    void OnClickTopBtn2() { SetTopBtnActive(1); }
    void OnClickTopBtn3() { SetTopBtnActive(2); }
    void OnClickTopBtn4() { SetTopBtnActive(3); }
    void OnClickTopBtn5() { SetTopBtnActive(4); }
    void SetTopBtnActive(int index);
    void SetBossDungeonTable(int index);

    // ---- Fighting and farm windows (UIBossEntry.cpp) ----

    void OnClickEnter();
    /// Points the battle session at the selected floor.
    void ChallengeBoos();
    void OnClickOpenBossFarmWindow();
    void OnClickStopBossFarmWindow();
    void RefreshTicketUI();
    void SetFarmWindowUI();

    // ---- Sweeping, and the record of cleared floors that allows it (UIBossSweep.cpp) ----

    void OnClickSweep();
    void OnClickSweepPlus() { SetSweepCount(_sweepCount + 1); }
    void OnClickSweepMinus() { SetSweepCount(_sweepCount - 1); }
    void OnClickSweepMax() { SetSweepCount(MaxSweepCount()); }
    void OnClickSweepMin() { SetSweepCount(1); }
    static int MaxSweepCount();
    void RefreshSweepCountUI() { SetSweepCount(_sweepCount); }

    /// By the record, or by the player's score on the selected board.
    bool IsBossCleared(const Tables::Dungeon* row) const;
    static void MarkBossCleared(int dungeonKey);
    /// Each key once, in the order in which they were cleared.
    static std::vector<int> ClearedBossSet();
    /// Some floor of some boss may be swept: cleared by the record, or by the player's score on its board.
    bool AnyFloorCleared() const;
    /// A sweep is being paid and shown.
    bool Sweeping() const { return _sweeping; }
    /// The boards' tabs, and the floor cells of the shown one.
    int TabCount() const { return static_cast<int>(TabUnlockChapter.size()); }
    const std::vector<Ref<BossInfoSlot>>& BossInfoList() const { return floorSlots; }
    /// Each tab's highlight, shown on the selected tab only.
    std::vector<Ref<Node>> TopOnBtnList;

    int currentActiveTabNum = 0;
    Tables::Dungeon* CurrentDungeonTb = nullptr;              ///< The floor selected.
    RANKING_TYPE BossChallengeType = RANKING_TYPE::BOSS_1_1;  ///< Its board.
    // What has been fetched of each board: the top list and the player's own entry.
    OrderedMap<RANKING_TYPE, Rankers> BossChallengeDic;
    OrderedMap<RANKING_TYPE, std::shared_ptr<RankerInfo>> BossChallengeMyInfoDic;

private:
    // UIBossLayout.cpp
    void BuildLayout() override;
    void BuildTabs(Ref<Node> pane);
    void BuildSweepControls(Ref<Node> pane);
    void BuildEntryControls(Ref<Node> pane);
    void BuildRanking();
    void OnOpenLateFrame() override;
    /// Places the panes for the screen's shape: side by side, or the ranking under the bosses.
    void Arrange();
    void FitRanking(Vec2 size);

    static Tables::Dungeon* FloorRow(int tab, int index);
    /// A locked tab's name keeps clear of its padlock.
    static void KeepClearOfPadlock(Ref<Button> tab, bool locked);
    void SelectOpeningTab();
    void SelectTab(int index, int floorIndex);
    void ShowOwnEntry();
    /// Greys the sweep while the chosen floor has not been cleared; it still answers with the reason.
    void RefreshSweepButton();
    void ShowTopList();
    void FillRankList(const Rankers& rankers);

    void OnOpenFrame() override;
    static std::string NoTicketMsg();
    /// Resumes an open window, or tells that today's are used up. Gives whether it did either.
    bool HandleUnbuyableWindow();
    void DoOpenBossFarmWindow(int cost, int seconds, float multiplier);

    void SetSweepCount(int count);
    Routine Sweep(const Tables::Dungeon* row, int count);
    static void PaySweeps(const Tables::Dungeon& row, const OrderedMap<int, int>& total, int sweeps);

    bool _entering = false;  ///< A ticket has been taken since the popup opened.
    int _sweepCount = 1;
    bool _sweeping = false;
    bool wasFarmWindowActive = false;
    Vec2 arrangedFor;  ///< The screen's size at the last Arrange.
    Ref<PanesScroll> panesScroll;

    Ref<TabStrip> tabs;
    std::vector<Ref<Node>> tabLocks;  ///< Of every tab but the first.
    Ref<Label> titleTxt;
    std::vector<Ref<BossInfoSlot>> floorSlots;
    Ref<RecyclingGrid> rankList;
    Ref<Node> noRankingObj;
    Ref<BossRankSlot> ownRankSlot;
    Ref<Sprite> ticketImg;
    Ref<Label> ticketTxt;
    Ref<Button> enterBtn;
    Ref<Node> openWindowBtn;
    Ref<Node> stopWindowBtn;
    Ref<Label> farmInfoTxt;
    Ref<Sprite> farmInfoImg;
    Ref<Node> sweepControls;
    Ref<Button> sweepBtn;
    Ref<Label> sweepCountTxt;
};

}  // namespace vorlane
