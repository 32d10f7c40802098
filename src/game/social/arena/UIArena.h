#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "game/social/arena/ArenaDailyReward.h"
#include "game/ui/UIPopup.h"
#include "widgets/AsBuilt.h"

namespace vorlane {

class Label;
class Sprite;
class Button;
class TabStrip;
class ProgressBar;
class CharProfileSlot;
class ArenaRewardSlot;
class Grid;
struct RankerInfo;
struct ArenaBattleRecord;
struct ArenaRewardTier;

/// The arena: tickets, the season, the board around the player, and the start of a battle by quick match or by a
/// challenge of a named ranker.
class UIArena : public UIPopup {
public:
    static inline Ref<UIArena> Instance;

    static constexpr int TAB_RANKING = 0, TAB_RECORD = 1, TAB_REWARD = 2;
    static constexpr int kTopRows = 3;
    static constexpr int kOtherRows = 5;
    /// How long an opponent search may stay unanswered before quick match and challenges are offered again.
    static constexpr float kSearchTimeoutSec = 10;
    static constexpr float kMatchingMinSec = 3, kMatchingMaxSec = 5;
    static constexpr float kMatchingFillSec = 10;
    static constexpr float kMatchingMaxStep = 0.1f;
    static constexpr int kArenaTicketItem = 3301;
    static constexpr const char* STR_TEXTKEY_REWARD_TITLE = "UI_Arena_Reward_Information1";
    static constexpr const char* STR_TEXTKEY_REWARD_DESC = "UI_Arena_Reward_Information3";
    static constexpr const char* STR_TEXTKEY_REWARD_RANKER = "UI_Arena_Reward_Information2";
    static constexpr const char* STR_TEXTKEY_REWARD = "UI_Arena_Reward_Information4";

    void PopupOpen() override;
    void PopupClose() override;
    void OnCreate() override;
    void OnFixedStep() override;
    /// Follows an upright screen's height across the one at which the player's pane stands in two columns.
    void OnOpenLateFrame() override;
    bool BuildsWhenOpened() const override { return true; }

    // Buttons.
    void OnClickRankingTab();
    void OnClickRewardTab();
    void OnClickRecordTab();  // UIArenaRecords.cpp
    void OnClickQuickMatch();
    void OnClickMatching();
    void OnClickCancelMatching();
    void OnClickCloseSysPopup();

    /// Challenges a named opponent: the entry of the row's dialog, of a ranker's profile and of revenge.
    void ChallengeOpponent(std::shared_ptr<RankerInfo> enemy);
    /// Opens the arena and challenges `enemy` once its board is shown; dropped if the arena closes first.
    static void OpenForChallenge(std::shared_ptr<RankerInfo> enemy);
    void StartChallenge(std::shared_ptr<RankerInfo> enemy, bool tokenReady);
    void SetMatching(bool tokenReady);
    void ShowNoArenaTicketPopup();
    void OnClickRankingChallenge(std::shared_ptr<RankerInfo> r);
    /// Opens the profile of a ranker who can be fought.
    void OnClickRewardRanker(std::shared_ptr<RankerInfo> r);
    void OnClickSideTab(int i);

    void SetTicketInfo();
    static std::string SeasonPeriodText();
    static std::string SeasonEndCountdownText();
    /// The same texts for a given instant, in UTC.
    static std::string SeasonPeriodTextAt(const class DateTime& utc);
    static std::string SeasonEndCountdownTextAt(const class DateTime& utc);
    /// "H:mm:ss" until the next local midnight.
    static std::string TicketRefillText(const class DateTime& local);
    /// The whole seconds that those texts count down.
    static std::int64_t SecondsToRefill(const class DateTime& local);
    static std::int64_t SecondsToSeasonEnd(const class DateTime& utc);
    /// The first entry of the window of other-ranker rows: the one after the top three, or one that puts a listed
    /// player further down in the window's middle.
    static int OtherRankerWindowStart(int playerIndex, int count, int rows);

    void SetTopRankerInfo(const std::vector<std::shared_ptr<RankerInfo>>& list);
    void FillOtherRankerSlot(int k, std::shared_ptr<RankerInfo> r);
    void SetMyRankingInfo();
    void SetArenaInfo();
    void SetSideTabActive(int i);
    static void SetSlotProfileImage(Ref<Sprite> picture, Ref<Sprite> side, const std::string& image,
                                    const std::string& sideImage);

    // Read by the battle's end, the profile popup and the automated play.
    int currentSeasonNum = 0;
    bool isSeasonOpen = false;
    bool isMatching = false;
    float matchingTime = 0;
    float matchingWaitTime = 0;
    bool isRequestingMatch = false;
    int matchRequestId = 0;
    int maxTicketValue = 0;
    /// What the clock's texts were last written for.
    struct ClockTexts {
        int tickets = 0;
        int most = 0;
        std::int64_t toRefill = 0;
        std::int64_t toSeasonEnd = 0;
        std::int64_t day = 0;
        bool operator==(const ClockTexts&) const = default;
    };
    std::optional<ClockTexts> clockTextsShown;
    std::vector<std::shared_ptr<RankerInfo>> OtherRankerData;
    static inline bool sysPopupShown = false;
    static inline const bool kKept = RunState::Keep(sysPopupShown);

    // Scene elements (UIArenaLayout.cpp).
    Ref<TabStrip> sideTabs;
    std::vector<Ref<Node>> SideTabOnObjList;
    Ref<Node> RankingObj, RecordObj, RewardObj;
    Ref<Label> TicketCountTxt, TicketTimeTxt;
    Ref<Label> RankingArenaServerTxt, RecordArenaServerTxt, RewardArenaServerTxt, SystemMsgTxt;
    // The rows' cells, each list by row; a row may hold a "ChallengeBtn" and, among the others, a
    // "TopRankerRankTxt", which `RowChild` finds.
    std::vector<Ref<Node>> Top3ObjList;
    std::vector<Ref<Sprite>> Top3CharImgList, Top3CharSideImgList;
    std::vector<Ref<Label>> Top3NicknameTxt, Top3PowerTxtList, Top3PvpPointTxt;
    std::vector<Ref<Node>> OtherRankerObjList;
    std::vector<Ref<Sprite>> OtherRankerCharImgList, OtherRankerCharSideImgList;
    std::vector<Ref<Label>> OtherRankerNicknameTxt, OtherRankerPowerTxtList, OtherRankerPvpPointTxt;
    std::vector<Ref<Node>> MyRankImgList;
    Ref<Label> MyRankTxt, MyNicknameTxt, MyPowerTxt, MyPvpPointTxt;
    Ref<Sprite> MyCharImg, MyCharSideImg;

    /// The row's child at the path `name`, else its first descendant of that name, inactive ones included.
    static Ref<Node> RowChild(Ref<Node> row, std::string_view name);
    Ref<Node> quickMatchBtn;
    Ref<Node> SysPopupPanel, ArenaInfoObj, MatchingObj, QuickMatchObj;
    Ref<Label> ArenaSeasonNumTxt, ArenaPeriodTxt, ArenaInfoMyNicknameTxt, ArenaInfoSeasonRankTxt,
        ArenaInfoSeasonScoreTxt;
    Ref<ProgressBar> MatchingSlideImg;
    Ref<Label> MathingTimeValueTxt;

    // ---- Rewards (UIArenaRewards.cpp) ----

    /// What the daily box shows for a state.
    struct DailyView {
        bool shown = false;
        std::string text;
        std::string button;
        bool enabled = false;
    };
    static DailyView DailyViewOf(const ArenaDailyReward::State* s);
    /// Seconds until the box asks again, or -1 for no refresh.
    static double DailyRefreshDelay(std::int64_t deadlineMs, std::int64_t nowMs);
    void RefreshDailyReward();
    void ApplyDailyState(const ArenaDailyReward::State& s);
    void DailyDeadlineRefresh();
    void OnClickDailyReward();
    void ReceiveReward(const std::string& key, int percent);
    std::string GetStrRewardResult(int percent) const;
    void ProcessArenaSeasonReward(int place);
    void PopulateRewardSlots(const std::vector<ArenaRewardTier>* tiers, int place);
    void ShowNextRewardPopup();

    Ref<Node> DailyRewardObj;
    Ref<Button> DailyRewardBtn;
    Ref<Label> DailyRewardBtnTxt, DailyRewardInfoTxt;
    std::optional<ArenaDailyReward::State> dailyState;
    bool dailyBusy = false;
    int dailyReq = 0;
    Ref<Label> RewardArenaNumTxt, RewardSeasonRankTxt, RewardSeasonScoreTxt, RewardSeasonRecordTxt;
    std::vector<Ref<ArenaRewardSlot>> ArenaRewardSlotList;
    bool isNetworking = false;
    std::vector<std::pair<std::string, std::string>> _rewardPopupQueue;
    static inline float _firstWinShownAt = -1;
    static inline const bool kKeptFirstWin = RunState::Keep(_firstWinShownAt);

    // ---- Records (UIArenaRecords.cpp) ----

    static std::string RecordResultText(const ArenaBattleRecord& r);
    static std::string PointChangeText(std::int64_t before, std::int64_t after);
    void SetRecordInfo();
    /// Writes the row's label of `list` when the list, the row and the label exist.
    static void SetRowText(const std::vector<Ref<Label>>& list, int row, const std::string& text);
    void SetRowProfile(int row, const std::shared_ptr<RankerInfo>& ranker);
    void SetRecordSlotInfoClick(Ref<Node> background, std::shared_ptr<ArenaBattleRecord> r);
    void SetRecordChallengeBtn(Ref<Node> button, bool show, std::shared_ptr<ArenaBattleRecord> r);
    /// Keeps a ranker's profile drawn above the record list when both share one panel.
    void RaiseRankerInfoAboveArena();
    void OnClickRecordSlot(std::shared_ptr<ArenaBattleRecord> r);
    void OnClickRecordChallenge(std::shared_ptr<ArenaBattleRecord> r);
    void ChallengeFromRecord(std::shared_ptr<ArenaBattleRecord> r);
    void ShowRecordEnemy(std::shared_ptr<RankerInfo> ranker);
    static std::string RevengeFailMsg(const ArenaBattleRecord* r);
    bool RecordEnemyBusy() const;
    int RecordEnemyBegin();
    bool RecordEnemyOk(int request, int generation, const std::string& account);
    static std::string CurAcct();

    // The record rows' cells, each list by row. A row is its result label's parent and holds a clickable
    // "BattleOpponentSlotBG" and a "ChallengeBtn" for revenge.
    std::vector<Ref<Label>> BattleResultTxtList, BattleOpponentNicknameTxtList, BattleOpponentPowerTxtList,
        BattleOpponentPvpPointTxtList, BattleTimeTxtList;
    std::vector<Ref<Sprite>> BattleOpponentCharImgList, BattleOpponentCharSideImgList;
    /// Kept hidden: the revenge button of each row is its own "ChallengeBtn".
    std::vector<Ref<Node>> BattleChallengeBtnList;
    /// The grid of the record rows, found again at every filling.
    Ref<Grid> recordGridCached;
    Ref<Node> recordEmptyTxt;
    Ref<Label> RecordArenaNumTxt, RecordSeasonScoreTxt, RecordSeasonRankTxt, RecordSeasonRecordTxt;
    Ref<Label> MyBeforeRankTxt, MyAfterRankTxt, MyBeforePvpPointTxt, MyAfterPvpPointTxt, RankChangeValueTxt,
        PvpPointChangeValueTxt;
    bool defenseFetched = false;
    int recordEnemyReq = 0;
    int recordEnemySeq = 0;
    double recordEnemyAt = 0;

    /// The battle HUD's names with their levels, at the match and again when the battle begins.
    void SetBattleLabels();

private:
    void BuildLayout() override;  // UIArenaLayout.cpp
    void BuildLobby(Ref<Node> left, Ref<Node> right);
    /// Whether an upright screen of that height is too short for the player's pane over the board at the least size
    /// that their texts read at.
    static bool MineInColumns(bool upright, float screenHeight);  // UIArenaLayout.cpp
    /// Lays the player's pane out for the screen: as designed, or, where `MineInColumns`, in two columns as wide as
    /// the board and less than half as tall, so that the board's rows stay on the screen.
    void ArrangeMine();  // UIArenaLayout.cpp
    /// The parts of the player's pane that the columns move, as built, to put back.
    AsBuilt mineDesign;
    Ref<Node> minePane;
    bool mineInColumns = false;
    void BuildSystemLayer();
    void BuildRecords(Ref<Node> tab);
    void BuildRewards(Ref<Node> left, Ref<Node> tab);

    void AfterProfileRefresh();
    /// Takes the week of the clock as the one shown, and starts its points afresh where the week is new.
    void StartShownSeason();
    void AfterLeaderBoard(const std::vector<std::shared_ptr<RankerInfo>>& list);
    void ShowBoard(const std::vector<std::shared_ptr<RankerInfo>>& list);
    /// The cells of one row of the top three or of the other rankers.
    struct RankerCells {
        Ref<Node> row;
        Ref<Sprite> picture, side;
        Ref<Label> nickname, power, points;
    };
    RankerCells Top3Cells(int i) const;
    RankerCells OtherRankerCells(int k) const;
    void FillRankerRow(const RankerCells& cells, const std::shared_ptr<RankerInfo>& r, bool showPowerWithoutBase);
    void WireRankerClick(Ref<Node> object, const std::shared_ptr<RankerInfo>& r);
    void SetRankingChallengeBtn(Ref<Node> row, const std::shared_ptr<RankerInfo>& r);
    void OnSearchAnswer(int requestId, std::shared_ptr<RankerInfo> enemy);
    void OnChallengeAnswer(int requestId, std::shared_ptr<RankerInfo> enemy, bool ok, int count, int limit);
    void DropSearch();
    void StopMatching();
    void AdvanceMatching();
    void AdvanceMatchingLabels();
    /// Dresses the chosen opponent in what his profile wears now.
    void RefreshEnemyCostume();  // ArenaEnemyCostume.cpp

    // Rewards and records (UIArenaRewards.cpp, UIArenaRecords.cpp).
    void OpenRecordsAndRewards();
    void CloseRecordsAndRewards();
    void ClaimSeasonReward(int percent);
    void SetArenaReward();
    void CancelDailyRefresh();
    Routine CoShowRewardPopups();
    Routine CoNextRewardPopup();
    void FetchDefenseRecordsOnce();
    void HideRecordListWhileInfoOpen();
    Routine RestoreRecordListWhenInfoClosed();
    bool IsOpenInManager() const;
    static std::string RankScoreLine(std::string_view labelKey, const std::string& value);

    bool isOpen = false;
    bool searchOutstanding = false;
    int lastTicketShown = -1;
    std::shared_ptr<RankerInfo> pendingChallenge;
    int openNumber = 0;
    /// The arena's week that the window shows: once the clock has passed into another, it shows that one.
    std::string shownSeason;
    RoutineHandle dailyRefresh;
    Ref<Node> _hiddenRecordSV;
};

}  // namespace vorlane
