#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/RunState.h"
#include "game/foundation/records/ProgressEnums.h"
#include "game/ui/UIPopup.h"
#include "widgets/RecyclingCell.h"

namespace vorlane {

class Button;
class Label;
class Sprite;
class TabStrip;
class RecyclingGrid;
class ScrollView;
class CharProfileSlot;
struct RankerInfo;
struct RankingCellData;

/// The world leaderboards: power, best stage, the arena, level and the daily dungeons' total, of this server or of
/// both; the top three, every place to 200 in a list, the player's own place and the board's reward.
class UIRanking : public UIPopup {
public:
    static inline Ref<UIRanking> Instance;

    static constexpr int kTabs = 7;
    static constexpr int ARENA_TAB = 2;
    static constexpr int ALL_TAB = 5;
    static constexpr int kListCount = 200;
    static constexpr int kTopPlaces = 3;
    static constexpr double kRefreshSec = 600;
    static constexpr const char* STR_TEXTKEY_REWARD_TITLE = "UI_Ranking_Reward_Information1";
    static constexpr const char* STR_TEXTKEY_REWARD_DESC = "UI_Ranking_Reward_Information3";
    static constexpr const char* STR_TEXTKEY_REWARD_RANKER = "UI_Ranking_Reward_Information2";
    static constexpr const char* STR_TEXTKEY_REWARD = "UI_Ranking_Reward_Information4";

    using Rankers = std::vector<std::shared_ptr<RankerInfo>>;

    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;

    static RANKING_TYPE BoardOfTab(int tab);
    static std::string BoardName(RANKING_TYPE board);
    void SetRank(int tab);
    /// The player's own scores reached the boards late, after the save that holds them: the shown board is read again.
    void OnOwnScoresLanded();
    /// The board's mark beside a score.
    static void RankMark(RANKING_TYPE board, Ref<Sprite> sprite);
    /// The score in the form of its board, for the top places and the player's own.
    static void ScoreLabel(RANKING_TYPE board, Ref<Label> label, std::int64_t score);
    static std::string ScoreLabelText(RANKING_TYPE board, std::int64_t score, bool& changed);
    /// The form of a row's score.
    static std::string RowScoreText(RANKING_TYPE board, std::int64_t score);
    std::int64_t MyDisplayScore(std::int64_t score) const;
    static std::string SrvTag(const RankerInfo& entry);
    void SetTypeRanks(RANKING_TYPE board, Rankers list);
    void TopGuild(int place, const std::shared_ptr<RankerInfo>& entry);
    void SetExtraTab(int tab, const std::string& title);
    void ShowAllTabIfVisible();

    void OnClickTopBtn1() { OnClickTab(0); }
    void OnClickTopBtn2() { OnClickTab(1); }
    void OnClickTopBtn3() { OnClickTab(2); }
    void OnClickTopBtn4() { OnClickTab(3); }
    void OnClickTopBtn5() { OnClickTab(4); }
    void OnClickTopBtn6();
    void OnClickTopBtn7() { OnClickTab(6); }
    void OnClickRank();
    void OnClickGoArena();
    void OnClickTop1() { OpenTopRanker(0); }
    void OnClickTop2() { OpenTopRanker(1); }
    void OnClickTop3() { OpenTopRanker(2); }
    void OpenTopRanker(int place);

    // Rewards (UIRankingRewards.cpp).
    void ApplyRewardCheck(bool receivable, int percent);
    void RefreshWeeklyRewardUi();
    int MyRankNow() const;
    static int ParsePlace(const std::string& text);
    void SetRankingRewardInfo(int tab);
    void OnClickRankingReward();
    void OnClickCloseRankingReward();
    void OnClickReceiveRankingReward();
    /// Rolls each line of the reward once, shows the lines that came and grants exactly those.
    void ReceiveRankingReward(const std::string& key);
    std::string GetStrRewardResult() const;
    static std::string PercentText(int percent);
    /// Asks every board that a tab claims on whether a reward waits, so that the menu's ranking entry is marked
    /// without the screen open.
    void CheckMenuRewards();
    /// Whether the tab stands in the strip for a player to choose.
    bool TabShown(int tab) const;
    /// Keeps a board's last answer and marks the menu's entry while any board has a reward waiting.
    void SetMenuReward(RANKING_TYPE board, bool waiting);

    // Widgets (UIRankingLayout.cpp).
    Ref<TabStrip> tabs;
    std::vector<Ref<Node>> TopBtnList;
    std::vector<Ref<Label>> TxtsOfTab;
    std::vector<Ref<Node>> TopRankObjList;
    std::vector<Ref<CharProfileSlot>> TopRankCharacterIconList;
    std::vector<Ref<Sprite>> TopRankMarkIconList;
    std::vector<Ref<Label>> TopRankScoreList, TopRankNameList, TopRankGuildList;
    Ref<RecyclingGrid> RankReuseGrid;
    Ref<ScrollView> RankReuseScrollView;
    /// Refills the list's rows and puts it back at its top, at rest.
    void ResetRankList();
    Ref<Label> CurrentWorldTxt, MyRankNumber, MyRankName, MyRankAttackScore, MyRankTitleTxt, MyRankPercentTxt;
    Ref<Sprite> MyRankMark;
    Ref<Node> MyRankAttackObj, MyRankPVPLabelObj, MyRankNoDataObj;
    Ref<CharProfileSlot> MyRankProfile;
    Ref<Node> RankingRewardPanel, RankingRewardNewObj;
    Ref<Button> RankingRewardBtn;
    Ref<Label> RewardSystemMsgTxt, RankingRewardNicknameTxt;
    std::vector<Ref<Label>> RankRewardRatingTxtList, RankRewardAmountTxtList;
    Ref<Node> goArenaBtn;
    Ref<Node> listEmptyTxt;

    // State.
    RANKING_TYPE CurrentRankingType = RANKING_TYPE::POWER;
    int currentTab = 0;
    int rankingPercent = 0;
    std::map<RANKING_TYPE, Rankers> TypeRanks;
    std::map<RANKING_TYPE, std::shared_ptr<RankerInfo>> TypeMyRanks;
    std::vector<bool> RankUpdate;
    DateTime tenMinTime;
    bool isNetworking = false;
    bool _weeklyUiOn = false;
    std::string _worldTxtDefault, _updateRateTxt;
    int _qGen = 0;
    /// The `_qGen` of the shown tab's last answered reward check: the tab's reward mark is settled only once it
    /// equals `_qGen`, several of the server's answers after the tab is chosen.
    int _rewardCheckedGen = 0;
    bool RewardCheckAnswered() const { return _rewardCheckedGen == _qGen; }
    bool _cacheAllMode = false;
    std::map<RANKING_TYPE, bool> _menuRewards;
    /// Drops the answers of menu checks asked before a claim or a change of player.
    int _menuGen = 0;
    /// The player whose boards the menu's mark was last checked for.
    std::string _menuUid;

private:
    void BuildLayout() override;  // UIRankingLayout.cpp
    void OnCreate() override;
    void OnClickTab(int tab);
    void ApplyTexts();
    void ShowOwnEntry(const std::shared_ptr<RankerInfo>& entry, int tab);
    void ShowList(const Rankers& list, int tab, bool fresh);
    void FillTop(int place, const std::shared_ptr<RankerInfo>& entry, bool fresh);
    void MyRankQuery(std::function<void(std::shared_ptr<RankerInfo>)> callback);
    void ListQuery(int count, std::function<void(const Rankers&)> callback);
    void FetchRankerFromServer(int place, std::shared_ptr<RankerInfo> entry, RANKING_TYPE board, int generation);
    void ShowRanker(std::shared_ptr<RankerInfo> entry);
    void RefreshMyPowerRank();
    Routine RetryPowerScoreWhenReady();
    Routine Timer();
    bool IsOpenInManager() const;
    void DropCaches();
};

/// A row of the leaderboard list.
class RankingSlot : public RecyclingCell {
public:
    static constexpr Vec2 kSize{600, 72};
    static Ref<RecyclingCell> Make(Ref<Node> parent);
    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void OnClickSlot();
    static std::string GuildText(const RankerInfo* entry);

    int Index = -1;
    std::shared_ptr<RankingCellData> data;
    std::shared_ptr<RankerInfo> entry;
    Ref<Label> RankTxt, RankName, RankScore, GuildName;
    Ref<Sprite> RankMarkImg;
    Ref<Node> PVPObj;
    Ref<CharProfileSlot> rankerProfile;
};

}  // namespace vorlane
