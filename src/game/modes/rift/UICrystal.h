#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalRemoteConfig.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class ArenaRewardSlot;
class Button;
class CrystalBossSlot;
class CrystalRankSlot;
class Grid;
class Label;
class PanesScroll;
class ProgressBar;
class RecyclingGrid;
class ScrollView;
class Sprite;
class TabStrip;
class TextureWidget;

/// The rift's hub: phase, gauge, bosses, tickets, rewards and rankings, and the start of every rift action.
class UICrystal : public UIPopup {
public:
    static inline Ref<UICrystal> Instance;

    static constexpr int REWARD_TAB = 6;
    static constexpr int TAB_COUNT = 7;
    static constexpr const char* PREF_HELP_SHOWN = "CrystalHelpShown";
    static constexpr int BOSS_CARDS = 10;

    void PopupOpen() override;
    void PopupClose() override;

    /// Redraws what the manager's state has changed.
    void Refresh();
    /// Button A (the phase's action) or B (practice).
    void OnAction(bool a);
    void OnClickActionA() { OnAction(true); }
    void OnClickActionB() { OnAction(false); }
    void SelectTab(int idx);
    void OnClickTab(int idx) { SelectTab(idx); }
    int ViewTab(int today) const { return _tab != REWARD_TAB ? _tab : today; }
    int Tab() const { return _tab; }

    static void Toast(const std::string& msg);
    /// The line of a boss card that tells whether, and when, its boss fell.
    static std::string KillText(bool killed, std::int64_t atMs, bool today);
    /// Button A's caption and enabled look in a phase.
    static std::string ActionAText(CrystalManager::Phase phase, bool finalPhase, int tickets);
    /// The seconds to the next full hour, when pending shards apply; 0 on the hour itself.
    static int SecondsToApply(int minute, int second);
    /// A reward list as one tier, for every place.
    static ArenaRewardTier TierOf(const CrystalRemoteConfig::Items& items);

    void ShowTitle();
    void RefreshBossHp(CrystalManager& cm);
    void RefreshGaugeText(CrystalManager& cm);
    void RefreshTabs(int today);
    void RefreshRewardPanel(CrystalManager& cm, int todayTab);
    void RefreshRanking(CrystalManager& cm, bool grow);
    void RefreshNextSnapshotLabel(CrystalManager& cm);
    static std::string RewardRowUsers(CrystalManager& cm, int kind, const ArenaRewardSlot& slot);
    std::shared_ptr<RankerInfo> FinisherRow(CrystalManager& cm, bool pastTab,
                                            const std::vector<std::shared_ptr<RankerInfo>>& list) const;
    static std::shared_ptr<RankerInfo> WithLiveScore(std::shared_ptr<RankerInfo> r, double tot);
    static void SetBtnEnabled(Ref<Button> btn, bool on);
    void ScrollBossListTo(int stage, int tab);
    /// The line under button A's caption, or none for an empty text.
    void SetInjectSub(const std::string& text);

    // The widgets, for the screen's tests and the drive.
    Ref<Label> titleTxt, statusTxt, gaugeTxt, feedTxt, ticketTxt, donateInfoTxt, actionATxt, actionBTxt, injectSubTxt;
    Ref<ProgressBar> gaugeFill;
    Ref<Node> gaugeObj;
    Ref<Button> actionABtn, actionBBtn;
    Ref<TabStrip> tabs;
    std::vector<Ref<Node>> killMarks;
    std::vector<Ref<CrystalBossSlot>> bossSlots;
    Ref<ScrollView> bossScroll;
    Ref<Node> rewardObj;
    Ref<Label> rewardTitleTxt;
    Ref<Grid> rewardGrid;
    std::vector<Ref<ArenaRewardSlot>> rewardSlots;
    std::vector<Ref<Node>> rewardHides;
    Ref<Label> rankTitleTxt;
    Ref<RecyclingGrid> rankGrid;
    Ref<Node> noRankObj;
    Ref<Node> myRankRow;
    Ref<Label> myRankTxt, myNickTxt, myScoreTxt, nextSnapTxt;
    /// Where the crystal of the current stage turns, beside the feed.
    Ref<TextureWidget> crystalStand;

private:
    void BuildLayout() override;  // UICrystalLayout.cpp
    void BuildTabs(Ref<Node> pane);
    void BuildBossList(Ref<Node> pane);
    void BuildBottom(Ref<Node> pane);
    void BuildRewards(Ref<Node> pane);
    void BuildRanking();
    void OnOpenLateFrame() override;
    void Arrange();
    void FitRanking(Vec2 size);
    void OnOpenFrame() override;
    bool BuildsWhenOpened() const override { return true; }
    Routine HelpOnce();

    int _tab = -1;
    float _tick = 0;
    CrystalManager::Phase _lastPhase = CrystalManager::Phase::Grow;
    int _bossScrollStage = -1, _bossScrollTab = -1;
    Vec2 _arrangedFor{};
    Vec2 _actionALabelSize;
    Vec3 _actionALabelPos;
    Ref<PanesScroll> _panesScroll;
};

}  // namespace vorlane
