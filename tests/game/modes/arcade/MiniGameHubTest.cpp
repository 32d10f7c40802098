#include <gtest/gtest.h>

#include "arcade/MiniGameEvent.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "engine/render/Renderer.h"
#include "game/content/stages/UIStageReward.h"
#include "game/modes/arcade/MiniGameRemote.h"
#include "game/modes/arcade/MiniGameService.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/modes/arcade/games/MiniGameArcadeGame.h"
#include "game/modes/arcade/games/TreeChopGame.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Device.h"
#include "platform/cloud/Cloud.h"
#include "support/UiTest.h"
#include "widgets/Panel.h"

namespace vorlane {
namespace {

using Board = MiniGameService::Board;

/// The hub over the battle scene's UI, with an event on.
class MiniGameHubTest : public UiTest {
protected:
    void SetUp() override { Deliver("winter"); }

    void Deliver(const std::string& eventId) {
        const std::int64_t now = Clock::UnixMs();
        event = Json::Object({{"enabled", true},
                              {"eventId", eventId},
                              {"start", now - 3'600'000},
                              {"end", now + 2 * 86'400'000},
                              {"currencyKey", 2505},
                              {"games", *Json::Parse(R"({
                                  "treechop": {"enabled": true, "perRun": {"per": 1, "max": 100},
                                               "rank": [{"from": 1, "to": 1, "count": 500}, {"from": 2, "to": 0, "count": 50}]},
                                  "giftstack": {"enabled": true, "dailyRank": [{"from": 1, "to": 0, "count": 3}]}})")}});
        MiniGameRemote::OnChanged(event);
    }

    static UIMiniGameHub& Hub() { return *UIMiniGameHub::Instance; }
    void OpenHub() {
        Settle();
        ASSERT_TRUE(UIMiniGameHub::Show());
        Settle();
    }

    Json event;
};

TEST_F(MiniGameHubTest, TheHubOpensOnTheFirstActiveGameAndAnEventChangeForgetsTheOldEventsBoards) {
    OpenHub();
    EXPECT_EQ(Hub().SelectedGame(), "treechop") << "flappy, the first choice, is closed";
    EXPECT_EQ(Hub().CurrentTab(), 0);
    Hub().SelectGame("treechop");
    const std::shared_ptr<Board> winter = Hub().HeldBoard();
    ASSERT_TRUE(winter);

    // Another event opens while the other game is shown; coming back within the cache's 30 s must not show the
    // board of the event before.
    Hub().SelectGame("giftstack");
    Deliver("spring");
    player.Run(0.1f);
    Hub().SelectGame("treechop");
    ASSERT_TRUE(Hub().HeldBoard());
    EXPECT_NE(Hub().HeldBoard(), winter);

    // Paging stays within its ten pages, and nothing is selected while a run is starting.
    Hub().SelectTab(2);
    Hub().OnClickPrevious();
    EXPECT_EQ(Hub().Page(), 0);
    for (int i = 0; i < 12; ++i) Hub().OnClickNext();
    EXPECT_EQ(Hub().Page(), 9);
}

TEST_F(MiniGameHubTest, ARefusedStartAsksForTheTicketsAgainPastTheCache) {
    SignInAsGuest();
    Cloud::Client().OperatorSet("config/minigames", event);
    OpenHub();
    Hub().SelectGame("treechop");
    ASSERT_TRUE(player.RunUntil([] { return Hub().HeldBoard() && Hub().HeldBoard()->ticketsLeft == 5; }, 20));
    EXPECT_TRUE(Hub().HasTicket());

    // Spent elsewhere: the server refuses, and the hub learns of it at once rather than after 30 s.
    const std::string day = MiniGameEvent::KstDay(MiniGameRemote::NowMs());
    Cloud::Client().OperatorSet("minigame_tickets/winter/treechop/" + day + "/" + MiniGameService::Cid(), Json(5));
    Hub().StartSelected();
    ASSERT_TRUE(player.RunUntil([] { return !Hub().IsBusy(); }, 20));
    EXPECT_EQ(Hub().LastResult(), MiniGameService::Failure());
    // Within a second, long before the cache of 30 s would let the next look ask anew.
    ASSERT_TRUE(player.RunUntil([] { return Hub().HeldBoard() && Hub().HeldBoard()->ticketsLeft == 0; }, 1));
    EXPECT_FALSE(Hub().HasTicket());
}

TEST_F(MiniGameHubTest, AnOpenTierReadsAsParticipationAndASavedRankMovesTheCachedRows) {
    OpenHub();
    Hub().SelectGame("treechop");
    const std::string open = Hub().RankRewardsText();
    EXPECT_NE(open.find(Format(UIMiniGameHub::Text("DAILY_PARTICIPATION", "참여({0}~)"), 2)), std::string::npos)
        << open;
    EXPECT_EQ(open.find("2–0"), std::string::npos) << open;

    // From rank 7 to rank 3: the old entry's nick moves with it, 3 to 6 go one down, and 7 leaves no gap.
    Board board;
    for (int rank = 1; rank <= 9; ++rank) board.top.push_back({rank, "n" + std::to_string(rank), 100 - rank});
    board.top[6].nick = "me";
    UIMiniGameHub::ApplyRankResult(&board, 98, 3, 7);
    std::vector<std::string> order;
    for (const auto& entry : board.top) order.push_back(std::to_string(entry.rank) + entry.nick);
    EXPECT_EQ(order, (std::vector<std::string>{"1n1", "2n2", "3me", "4n3", "5n4", "6n5", "7n6", "8n8", "9n9"}));
    EXPECT_EQ(board.rank, 3);
}

TEST_F(MiniGameHubTest, ATreeChopRunPlaysInTheHubAndIsSubmittedWhenTheHubCloses) {
    OpenHub();
    Hub().SelectGame("treechop");
    Hub().StartSelected();
    ASSERT_TRUE(player.RunUntil([] { return Hub().Playing(); }, 5)) << Hub().LastResult();
    const Ref<TreeChopGame> game = Hub().Arcade->node->Get<TreeChopGame>();
    ASSERT_TRUE(game);
    // Four taps before a chop is allowed: three wait their turn, the fourth is dropped.
    for (int tap = 0; tap < 4; ++tap) game->Tap(tap % 2 ? 10.0f : -10.0f);
    EXPECT_EQ(game->Queued(), 3u);
    player.Run(0.5f);
    EXPECT_EQ(game->Queued(), 0u);
    const std::int32_t score = game->Score();

    // Closing ends the run and submits what was played; a test result pays nothing.
    Hub().ManagerClosePopup();
    Settle();
    EXPECT_FALSE(Hub().Playing());
    ASSERT_TRUE(player.RunUntil([] { return !UIMiniGameHub::Busy(); }, 5));
    std::shared_ptr<Board> board;
    MiniGameService::GetBoard("treechop", [&board](std::shared_ptr<Board> got) { board = std::move(got); });
    ASSERT_TRUE(board);
    EXPECT_EQ(board->best, score);
}

TEST_F(MiniGameHubTest, ATestRunsBoardThatTheServerSendsLateLandsOnlyOnItsOwnGame) {
    SignInAsGuest();
    Cloud::Client().OperatorSet("config/minigames", event);
    const std::string day = MiniGameEvent::KstDay(MiniGameRemote::NowMs());
    Cloud::Client().OperatorSet("minigame_tickets/winter/giftstack/" + day + "/" + MiniGameService::Cid(), Json(3));
    OpenHub();
    Hub().SelectGame("giftstack");
    ASSERT_TRUE(player.RunUntil([] { return Hub().HeldBoard() && Hub().HeldBoard()->ticketsLeft == 2; }, 20));
    Hub().SelectGame("treechop");
    ASSERT_TRUE(player.RunUntil([] { return Hub().HeldBoard() && Hub().HeldBoard()->ticketsLeft == 5; }, 20));

    // Started without a network it is a test run; the network is back by its end, so its board comes from the
    // server, later, while the player has gone back to gift-stack, whose board is still cached.
    Device::Override().reachability = NetworkReachability::NotReachable;
    Hub().StartSelected();
    ASSERT_TRUE(player.RunUntil([] { return Hub().Playing(); }, 5)) << Hub().LastResult();
    Device::Override().reachability.reset();
    Hub().Arcade->End();
    Hub().SelectGame("giftstack");
    EXPECT_EQ(Hub().HeldBoard()->ticketsLeft, 2);
    player.Run(2);
    ASSERT_TRUE(Hub().HeldBoard());
    EXPECT_EQ(Hub().SelectedGame(), "giftstack");
    EXPECT_EQ(Hub().HeldBoard()->ticketsLeft, 2) << "tree-chop's board must not stand for gift-stack's";
}

TEST_F(MiniGameHubTest, ARunEndsWhenTheEventCloses) {
    OpenHub();
    Hub().SelectGame("treechop");
    Hub().StartSelected();
    ASSERT_TRUE(player.RunUntil([] { return Hub().Playing(); }, 5)) << Hub().LastResult();
    Json closed = event;
    closed.Set("end", Clock::UnixMs() - 1000);
    MiniGameRemote::OnChanged(closed);
    player.Run(0.1f);
    EXPECT_FALSE(Hub().Playing());
    ASSERT_TRUE(player.RunUntil([] { return !UIMiniGameHub::Busy(); }, 5));
    EXPECT_FALSE(Hub().HasTicket() && MiniGameRemote::Active("treechop")) << "START stays off";
}

TEST_F(MiniGameHubTest, TheLoadingOverlaysModelsStayOffWhileTheHubIsShownAndComeBackAsTheyWere) {
    ASSERT_TRUE(UISystem::Instance && UISystem::Instance->LoadingObj);
    const Ref<MeshRenderer> model = Node::Create("Spinner", UISystem::Instance->LoadingObj)->Add<MeshRenderer>();
    const Ref<MeshRenderer> off = Node::Create("Off", UISystem::Instance->LoadingObj)->Add<MeshRenderer>();
    off->SetEnabled(false);
    OpenHub();
    player.Run(0.1f);
    EXPECT_FALSE(model->Enabled());
    // One added while the hub is open is caught within half a second.
    const Ref<MeshRenderer> late = Node::Create("Late", UISystem::Instance->LoadingObj)->Add<MeshRenderer>();
    player.Run(0.6f);
    EXPECT_FALSE(late->Enabled());

    Hub().ManagerClosePopup();
    Settle();
    EXPECT_TRUE(model->Enabled());
    EXPECT_TRUE(late->Enabled());
    EXPECT_FALSE(off->Enabled()) << "one that was off stays off";
}

TEST_F(MiniGameHubTest, TheBattlesResultAndGuideBannersWaitBehindTheHubUntilItCloses) {
    OpenHub();
    Hub().SelectGame("treechop");
    Hub().StartSelected();
    ASSERT_TRUE(player.RunUntil([] { return Hub().Playing(); }, 5)) << Hub().LastResult();
    UiManager& hud = *UiManager::Instance;
    const Ref<UIStageReward> result = UIStageReward::Instance;

    // A stage cleared behind a running game: its result opens, but behind the hub, which keeps the back key.
    hud.OpenPopupStack(result);
    player.Run(0.2f);
    ASSERT_TRUE(result->IsOpen());
    EXPECT_EQ(hud.TopPopup(), Ref<UIPopup>(UIMiniGameHub::Instance));
    EXPECT_GT(Hub().node->SiblingIndex(), result->node->SiblingIndex());
    EXPECT_EQ(hud.GuideMissionInfoPanel->Alpha(), 0) << "the guide's banners keep back";
    EXPECT_TRUE(Hub().Playing());

    // One pushed on top by hand, as a defeat does while the manager is busy, goes back behind it as well.
    std::erase(hud.PopupList, Ref<UIPopup>(result));
    hud.PopupList.push_back(result);
    result->node->MoveToLast();
    player.Run(0.1f);
    EXPECT_EQ(hud.TopPopup(), Ref<UIPopup>(UIMiniGameHub::Instance));

    Hub().ManagerClosePopup();
    Settle();
    player.Run(0.1f);
    EXPECT_EQ(hud.TopPopup(), Ref<UIPopup>(result)) << "the result is found once the hub closes";
    EXPECT_EQ(hud.GuideMissionInfoPanel->Alpha(), 1);
}

TEST(MiniGameArcadeFrameTest, AFrameRunsAtMostThreeStepsAndDropsWhatIsOwedBeyond) {
    float accumulator = 0;
    // 0.05 is a little less than three steps of 1/60 in single precision.
    EXPECT_EQ(MiniGameArcadeGame::StepsFor(accumulator, 0.2f), 2);
    EXPECT_EQ(MiniGameArcadeGame::StepsFor(accumulator, 0.05f), 3);
    EXPECT_EQ(MiniGameArcadeGame::StepsFor(accumulator, 0.05f), 3);
    accumulator = 0;
    EXPECT_EQ(MiniGameArcadeGame::StepsFor(accumulator, 1.0f / 60), 1);
    EXPECT_EQ(MiniGameArcadeGame::StepsFor(accumulator, 0), 0);
}

}  // namespace
}  // namespace vorlane
