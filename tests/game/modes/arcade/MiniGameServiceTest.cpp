/*
 * Plays whole mini-game runs from the device's side: first with no network, where the runs are
 * tests that save but pay nothing, then signed in against the embedded backend. A run goes through
 * Start, which spends a ticket in the ticketed games, and then Submit. The arcade games are played
 * in between on the seed Start gave, so that score, replay and ticks agree. The helpers turn both
 * callbacks into return values by running the game until they fire. What was really paid is read
 * from the account, apart from what a result claims.
 */
#include <gtest/gtest.h>

#include "arcade/MiniGameArcade.h"
#include "base/Clock.h"
#include "game/modes/arcade/MiniGameRemote.h"
#include "game/modes/arcade/MiniGameService.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/CloudWatch.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using GameRun = MiniGameService::Run;
using Result = MiniGameService::Result;
using Board = MiniGameService::Board;

/// The device's side of the mini-game runs, offline and against the embedded backend.
class MiniGameServiceTest : public GameTest {
protected:
    void SetUp() override {
        // The event opened an hour ago and ends in two days, so a test can let a day pass and
        // still find it on.
        const std::int64_t now = Clock::UnixMs();
        event = Json::Object({{"enabled", true},
                              {"eventId", "winter"},
                              {"start", now - 3'600'000},
                              {"end", now + 2 * 86'400'000},
                              {"currencyKey", 2505},
                              {"games", *Json::Parse(R"({"flappy": {"enabled": true},
                                            "treechop": {"enabled": true, "perRun": {"per": 1, "max": 100}},
                                            "giftstack": {"enabled": true, "dailyRank": [{"from": 1, "to": 0, "count": 3}]},
                                            "homerun": {"enabled": true}})")}});
        MiniGameRemote::OnChanged(event);
    }

    // The optional tells "no answer yet" from an answer of null, which is how a refused start
    // arrives. Both end in null here, but only a missing answer fails the check. It is an EXPECT
    // because an ASSERT returns without a value and does not compile in a function that returns
    // one.
    static std::shared_ptr<GameRun> Start(const std::string& game) {
        std::optional<std::shared_ptr<GameRun>> got;
        MiniGameService::Start(game, [&got](std::shared_ptr<GameRun> run) { got = std::move(run); });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }, 30));
        return got.value_or(nullptr);
    }
    // Waits like Start. Flappy needs the distance, the arcade games the replay and ticks, and the
    // derby only score and duration. If no answer comes the caller gets an empty Result, so the
    // failed check here is what tells that apart from a refusal.
    static Result Submit(const std::shared_ptr<GameRun>& run, int score, int duration, int distance = 0,
                         std::optional<std::string> replay = {}, int ticks = 0) {
        std::optional<Result> got;
        MiniGameService::Submit(
            run, score, duration, 10, [&got](const Result& result) { got = result; }, distance, std::move(replay),
            ticks);
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }, 30));
        return got.value_or(Result{});
    }
    // Plays the seed's tree without running into branches: a branch on side 1, at the index or the
    // piece after it, sends the chop to side 2, otherwise it goes to side 1. Every pass ticks,
    // chop or not, since a chop has to wait until it is allowed. A run that is over early returns
    // with fewer chops than asked.
    static MiniGameArcade::TreeChop Chops(std::int32_t seed, int chops) {
        MiniGameArcade::TreeChop run(seed);
        for (int made = 0; made < chops && !run.Over();) {
            if (run.CanChop()) {
                run.Chop(run.Branch(run.Index()) == 1 || run.Branch(run.Index() + 1) == 1 ? 2 : 1);
                ++made;
            }
            run.Tick();
        }
        return run;
    }
    // A key the account has no row for counts as 0, so a test can also ask for a currency that was
    // never paid.
    static int Candy(int key = 2505) {
        for (const auto& material : Account().MaterialList) {
            if (material->MaterialKey == key) return material->Count;
        }
        return 0;
    }

    // Kept so that a test can deliver it again or put the same event into the server's config.
    Json event;
    // Gives a prepared answer to a named server call and keeps the calls that were sent.
    CloudWatch cloud;
};

TEST_F(MiniGameServiceTest, OfflineTheTicketedGamesPlayAsTestsThatPayNothing) {
    ASSERT_TRUE(MiniGameService::LocalMode("flappy"));
    EXPECT_FALSE(MiniGameService::LocalMode("homerun"));
    for (int play = 1; play <= 3; ++play) {
        const auto run = Start("flappy");
        ASSERT_TRUE(run) << play;
        EXPECT_TRUE(run->fake);
        // The ticket goes at the start, not at the submit: none of these runs is submitted, yet 2,
        // 1 and 0 are left.
        EXPECT_EQ(run->ticketsLeft, 3 - play);
    }
    EXPECT_FALSE(Start("flappy")) << "three plays a day";
    // The refused fourth start is not counted, so the stored number stays at 3.
    EXPECT_EQ(Preferences::GetInt(std::string(MiniGameService::TicketPrefix) + "offline"), 3);
    PassTime(TimeSpan::FromDays(1));
    MiniGameRemote::OnChanged(event);

    // Flappy's score is held to its distance, and the distance to its time.
    struct Case {
        int score, durationMs, distance;
        bool saved;
    };
    // For 60 s the distance may reach 2213, and with that distance the score may reach 259. The
    // second case is one over in score; the third is one over in distance, which fails even a
    // score of 0. The three cases use up the new day's three plays, so a fourth would need another
    // day.
    for (const Case& c : {Case{259, 60000, 2213, true}, Case{260, 60000, 2213, false}, Case{0, 60000, 2214, false}}) {
        const auto run = Start("flappy");
        ASSERT_TRUE(run) << "a new day in Korea";
        const Result result = Submit(run, c.score, c.durationMs, c.distance);
        EXPECT_EQ(result.saved, c.saved) << c.score;
        EXPECT_TRUE(result.fake);
        // The result still names 259, although the account is left at 0.
        if (c.saved) EXPECT_EQ(result.currency, 259);
    }
    EXPECT_EQ(Candy(), 0) << "a test pays nothing";

    // An arcade score must be what its replay gives.
    const auto chop = Start("treechop");
    ASSERT_TRUE(chop);
    const MiniGameArcade::TreeChop played = Chops(chop->seed, 20);
    // The replay and its ticks are genuine and the score is just one too high, so only playing the
    // replay again can tell.
    const Result forged = Submit(chop, played.Score() + 1, 0, 0, played.Replay(), played.Ticks());
    EXPECT_FALSE(forged.saved);
    EXPECT_TRUE(forged.fake);
    // The score is the true one this time, but the refused submit has already used up the run.
    EXPECT_FALSE(Submit(chop, played.Score(), 0, 0, played.Replay(), played.Ticks()).fake) << "a run is submitted once";
}

TEST_F(MiniGameServiceTest, TheLocalGiftStackBoardPlacesTheOwnBestAmongTheGeneratedRows) {
    const auto run = Start("giftstack");
    ASSERT_TRUE(run);
    MiniGameArcade::GiftStack stack(run->seed);
    // Dropping when the block crosses the top's centre stacks layer on layer.
    while (!stack.Over() && stack.Score() < 40) {
        // The block moves in steps and may never stand exactly on the centre, so anything within
        // Speed() of it on either side will do.
        if (stack.CanDrop() &&
            std::abs(stack.MovingCenter() - (stack.TopLeft() + stack.TopWidth() / 2)) <= stack.Speed()) {
            stack.Drop();
        }
        stack.Tick();
    }
    // Below 30 there would be no own row to look up: 29 gives 129 - 29 = 100 rows above, so rank
    // 101, and at(100) throws on a board of 100.
    ASSERT_GE(stack.Score(), 30);
    const Result result = Submit(run, stack.Score(), 0, 0, stack.Replay(), stack.Ticks());
    ASSERT_TRUE(result.saved);
    std::shared_ptr<Board> board;
    // Nothing runs the game between this call and the check, so the local board has to arrive
    // within the call itself.
    MiniGameService::GetBoard("giftstack", [&board](std::shared_ptr<Board> got) { board = std::move(got); });
    ASSERT_TRUE(board);
    ASSERT_EQ(board->top.size(), 100u);
    // The generated rows score 129 down to 30; those above the own best come first.
    EXPECT_EQ(board->rank, 1 + std::clamp(129 - static_cast<int>(stack.Score()), 0, 100));
    // With a score of 40 the rows from 129 down to 41 come first, 89 of them, so the own row has
    // rank 90 and index 89.
    EXPECT_EQ(board->top.at(board->rank - 1).score, stack.Score());
    EXPECT_EQ(board->top.at(board->rank - 1).nick, UIMiniGameHub::Text("LIVE_ME", "나"));
    EXPECT_EQ(board->today->rank, board->rank);
    // The game's one daily tier starts at rank 1 and is open-ended, so whatever rank the stack
    // reached earns its 3.
    EXPECT_EQ(result.dailyReward, 3);
}

TEST_F(MiniGameServiceTest, AServerRunCreditsWhatTheServerSaysOnceEvenWhenItsAnswerComesLate) {
    SignInAsGuest();
    // The server needs the event as well: the one from SetUp reached only the device.
    Cloud::Client().OperatorSet("config/minigames", event);
    ASSERT_FALSE(MiniGameService::LocalMode("treechop"));

    const auto run = Start("treechop");
    ASSERT_TRUE(run);
    EXPECT_FALSE(run->fake);
    EXPECT_EQ(run->ticketsLeft, 4);
    const MiniGameArcade::TreeChop played = Chops(run->seed, 25);
    // The caller's duration counts for nothing: an arcade run lasts its ticks.
    const Result result = Submit(run, played.Score(), 999999, 0, played.Replay(), played.Ticks());
    ASSERT_TRUE(result.saved);
    // The event's perRun gives 1 per point up to 100, so 25 stays under the cap.
    EXPECT_EQ(result.currency, 25);
    EXPECT_EQ(Candy(), 25);

    // A forged score is refused by the server: nothing saved, nothing credited.
    const auto forged = Start("treechop");
    ASSERT_TRUE(forged);
    const MiniGameArcade::TreeChop short_ = Chops(forged->seed, 5);
    EXPECT_FALSE(Submit(forged, 500, 0, 0, short_.Replay(), short_.Ticks()).saved);
    EXPECT_EQ(Candy(), 25);

    // An answer held back past the time-out: the result card hears of no save, but the currency still arrives, once.
    const auto late = Start("treechop");
    ASSERT_TRUE(late);
    const MiniGameArcade::TreeChop slow = Chops(late->seed, 10);
    // The 20 s outlast the device's wait for an answer but end within the 30 s allowed for the
    // currency below. Only the submit is held back, and the run has already been started.
    Cloud::Faults().Add(
        {.operation = "call", .target = "miniSubmitRun", .effect = CloudFault::Effect::Delay, .seconds = 20});
    EXPECT_FALSE(Submit(late, slow.Score(), 0, 0, slow.Replay(), slow.Ticks()).saved);
    EXPECT_TRUE(RunUntil([] { return Candy() == 35; }, 30));
    // The condition is never met on purpose: ten more seconds pass, in which a second credit would
    // show as 45 instead of 25 + 10 = 35.
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(Candy(), 35);

    // The derby pays through its ranks alone, whatever an answer says.
    const auto derby = Start("homerun");
    ASSERT_TRUE(derby);
    // The derby has no tickets, which reads as -1 rather than 0, the value for tickets all spent.
    EXPECT_EQ(derby->ticketsLeft, -1);
    EXPECT_EQ(Submit(derby, 1200, 60000).currency, 0);
    EXPECT_EQ(Candy(), 35);
}

TEST_F(MiniGameServiceTest, ASubmitAnswerIsReadLenientlyAndCreditsOnlyTheEventsCurrencies) {
    SignInAsGuest();
    Cloud::Client().OperatorSet("config/minigames", event);
    // Starts a real run on the server and replaces only the answer to its submit, so the tickets
    // are truly spent. The tree-chop run is played properly; the duration of 5 it passes is there
    // to be ignored.
    const auto play = [this](const std::string& game, const Json& answer) {
        const auto run = Start(game);
        EXPECT_TRUE(run);
        if (!run) return Result{};
        const MiniGameArcade::TreeChop played = Chops(run->seed, 3);
        cloud.Answer("miniSubmitRun", answer);
        return game == "treechop" ? Submit(run, played.Score(), 5, 0, played.Replay(), played.Ticks())
                                  : Submit(run, 700, 60000);
    };

    // A fraction is rounded half to even, a numeric text is read, a boolean counts as 1 or 0.
    const Result odd = play("treechop", R"({"currency": 2.5, "best": "41", "rank": true, "total": false,
        "dailyRank": "x", "dailyDate": 20260304, "nextSettlementAt": "1767225600000.4"})"_json);
    EXPECT_TRUE(odd.saved);
    EXPECT_FALSE(odd.fake);
    // 2.5 lies midway between 2 and 3 and goes to the even 2, where rounding half up would credit
    // 3.
    EXPECT_EQ(odd.currency, 2);
    EXPECT_EQ(odd.best, 41);
    EXPECT_EQ(odd.rank, 1);
    EXPECT_EQ(odd.total, 0);
    EXPECT_EQ(odd.dailyRank, 0) << "what does not convert reads 0";
    EXPECT_EQ(odd.dailyDate, "20260304");
    EXPECT_EQ(odd.nextSettlementAt, 1767225600000);
    EXPECT_EQ(Candy(), 2);

    // What was sent: an arcade run lasts its ticks, and carries its seed and replay.
    const std::vector<Json> sent = cloud.CallsOf("miniSubmitRun");
    // Checked before the plays below, since each of them sends a submit of its own.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["game"], "treechop");
    EXPECT_FALSE(sent[0]["runId"].AsText().empty());
    // Whole numbers, multiplied before dividing: 100 ticks would be sent as 1666 ms.
    EXPECT_EQ(sent[0]["durationMs"], sent[0]["meta"]["ticks"].AsInt64() * 1000 / 60);
    EXPECT_TRUE(sent[0]["meta"]["replay"].IsText());
    EXPECT_TRUE(sent[0]["meta"].Has("seed"));

    // The answer names the currency only among the event's own; another key credits the event's.
    EXPECT_TRUE(play("treechop", R"({"currency": 3, "currencyKey": "2508"})"_json).saved);
    // The key arrives as text and differs from the event's currencyKey, yet it is one the event
    // may pay.
    EXPECT_EQ(Candy(2508), 3);
    EXPECT_TRUE(play("treechop", R"({"currency": 4, "currencyKey": 9999})"_json).saved);
    // The 4 went to the event's own currency, on top of the 2 from the first play.
    EXPECT_EQ(Candy(), 6);
    EXPECT_EQ(Candy(9999), 0);

    const Result nothing = play("treechop", R"({"currency": -5, "best": 10})"_json);
    EXPECT_TRUE(nothing.saved) << "nothing to credit is no failure";
    EXPECT_EQ(Candy(), 6);
    // This is the fifth tree-chop start and takes the day's last ticket, so a further case needs
    // another game or another day.
    EXPECT_FALSE(play("treechop", R"(["currency", 50])"_json).saved) << "no dictionary, no answer";
    EXPECT_EQ(Candy(), 6);

    const Result derby = play("homerun", R"({"currency": 50, "best": 700})"_json);
    EXPECT_TRUE(derby.saved);
    EXPECT_EQ(derby.currency, 0) << "the derby pays through its ranks";
    EXPECT_EQ(derby.best, 700);
    EXPECT_EQ(Candy(), 6);
}

}  // namespace
}  // namespace vorlane
