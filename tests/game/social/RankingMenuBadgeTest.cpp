#include <gtest/gtest.h>

#include <algorithm>

#include "game/app/services/FirebaseManager.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIRanking.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

/// A guest hunting on the first stages, alone on the power and stage boards, so that each pays its first place.
class RankingMenuBadgeTest : public BareBattleTest {
protected:
    void SetUp() override {
        PassGuide();
        const std::string uid = SignInAsGuest();
        // The save that the server last accepted, which holds whatever the boards are sent: this test uploads none.
        Cloud::Client().OperatorSet("saves/" + uid + "/summary",
                                    R"({"power": 1000000000000, "level": 1000, "bestStage": 99999999})");
        EnterBattle();
        FinishSetUp();
        Settle();
        FirebaseManager::InitializeRanking();
        ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }, 60));
    }
    static bool Marked() { return Ui().RankingNewObj->ActiveSelf(); }
    static bool ScreenOpen() {
        const auto& open = Ui().PopupList;
        return std::ranges::find(open, Ref<UIPopup>(UIRanking::Instance)) != open.end();
    }
    // Claims the reward of the tab that the screen shows, as its button does, and closes what the claim showed.
    static void Claim() {
        UIRanking& ranking = *UIRanking::Instance;
        ASSERT_TRUE(RunUntil([&] { return ranking.RankingRewardNewObj->ActiveSelf() && !ranking.isNetworking; }, 60));
        ranking.OnClickReceiveRankingReward();
        ASSERT_TRUE(RunUntil([&] { return !ranking.isNetworking; }, 60));
        Ui().ClosePopup(UIItemResultPopup::Instance);
        RunFrames(2);
    }
};

// The menu's ranking entry is marked while a board that the screen claims on has a reward waiting, whether or not
// the screen was ever opened; it stays marked until every such board is claimed, stays clear through the screen's
// next ten-minute look while the claims hold, and comes back once the day's reset clears a claim.
TEST_F(RankingMenuBadgeTest, AWaitingRewardMarksTheMenuWithoutTheScreenUntilEveryBoardIsClaimed) {
    ASSERT_TRUE(RunUntil(Marked, 60)) << "asked once the boards can be read";
    EXPECT_FALSE(ScreenOpen());
    EXPECT_TRUE(Ui().MainMenuNewObj->ActiveSelf()) << "the main menu's button tells of it too";

    Open(UIRanking::Instance);
    Claim();
    EXPECT_TRUE(Marked()) << "the stage board still pays";
    UIRanking::Instance->OnClickTopBtn2();
    Claim();
    EXPECT_FALSE(Marked());
    Ui().ClosePopup(UIRanking::Instance);
    RunFrames(2);

    RunSeconds(UIRanking::kRefreshSec + 5);
    EXPECT_FALSE(Marked()) << "both claimed for the day";

    // What the day's reset writes for a board that pays once a day.
    Preferences::SetInt("Local_RankReward_POWER", 0);
    EXPECT_TRUE(RunUntil(Marked, UIRanking::kRefreshSec + 5)) << "the power board pays again";
    TakeLoggedErrors();
}

// The automated mode's ranking task claims every board that pays, though each board's check takes its time: it waits
// for the tab's own answer before it reads the tab's mark, so that it leaves no mark behind and does not back off.
TEST_F(RankingMenuBadgeTest, TheModeClaimsEachPayingBoardWhenItsCheckAnswersLate) {
    Cloud::Faults().Add(
        {.operation = "doc.count", .effect = CloudFault::Effect::Delay, .seconds = 1.5, .times = CloudFault::kAlways});
    ASSERT_TRUE(RunUntil(Marked, 60));
    AiDailyMode::Ensure();
    AiDailyMode::Run();
    const auto claims = [] { return std::ranges::count(AiDailyMode::_inst->_log, std::string("랭킹 보상")); };
    const auto log = [] {
        std::string lines;
        for (const std::string& line : AiDailyMode::_inst->_log) lines += line + "; ";
        return lines;
    };
    ASSERT_TRUE(RunUntil([&] { return claims() >= 2; }, 1800)) << log();
    RunSeconds(5);
    EXPECT_FALSE(Marked()) << "the power and stage boards both claimed";
    for (const AiDailyMode::Work& item : AiDailyMode::_inst->_work) {
        if (item.name == "랭킹 보상") EXPECT_EQ(item.failures, 0);
    }
    for (const std::string& line : AiDailyMode::_inst->_log) EXPECT_FALSE(line.starts_with("랭킹 보상:")) << line;
    AiDailyMode::Stop();
    Cloud::Faults().Clear();
    TakeLoggedErrors();
}

// A board whose tab the strip does not show (the fourth dungeon's) marks nothing: its reward could not be claimed,
// and the menu's mark would stand for good, with the automated mode's task failing on it all day.
TEST_F(RankingMenuBadgeTest, ABoardWithoutAShownTabMarksNothing) {
    ASSERT_TRUE(RunUntil(Marked, 60));
    Open(UIRanking::Instance);
    Claim();
    UIRanking::Instance->OnClickTopBtn2();
    Claim();
    Ui().ClosePopup(UIRanking::Instance);
    ASSERT_FALSE(UIRanking::Instance->TabShown(6));
    // The player alone on that board, first.
    RankingManager& rankings = *RankingManager::Instance;
    Cloud::Client().OperatorSetDocument(
        "leaderboards/" + rankings.SeasonedBoardId("world_DUNGEON_4") + "/scores/" + rankings.ScoreKey(),
        Json::Parse(R"({"score": 10, "tie": 1})").value());
    RunSeconds(UIRanking::kRefreshSec + 5);
    EXPECT_FALSE(Marked());
    TakeLoggedErrors();
}

}  // namespace
}  // namespace vorlane
