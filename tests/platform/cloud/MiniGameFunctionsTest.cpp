/*
 * Runs the mini-game cloud functions end to end through simulated devices, checking accepted
 * scores, payouts, ticket counts, boards and reward mails. Setup places the clock inside a
 * three-day event and writes its configuration as operator. A test signs in players, starts a run,
 * and submits a score with the run id and seed that the start returned. Tree-chop runs are really
 * played locally, so their replay matches the claimed score. Settlement has no trigger of its own
 * here: tests advance the shared clock, make another call, then read the mailbox documents.
 */
#include "arcade/MiniGameArcade.h"
#include "arcade/MiniGameEvent.h"
#include "base/Clock.h"
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

using MiniGameArcade::TreeChop;

/// The mini-game runs, boards and payouts, judged and settled on the server.
class MiniGameFunctionsTest : public CloudTestbed {
protected:
    // Monday 15 December 2025, 03:00 UTC: noon of the 15th in UTC+9.
    static constexpr std::int64_t kStart = 1'765'767'600'000;
    static constexpr std::int64_t kDay = 86'400'000;

    void SetUp() override {
        // One hour into the event is 13:00 in UTC+9, so advancing 12 hours lands at 01:00 on the
        // next day while the event still runs.
        clock.SetUtcNow(DateTime::FromUnixMs(kStart + 3'600'000));
        service->OperatorSet("config/minigames", Event(kStart, kStart + 3 * kDay));
    }

    // The limits are small so that short runs reach them. In treechop, rankKey names what the
    // final ranks pay, while run payouts, daily ranks and goals use currencyKey. A "to" of 0 does
    // not cap the range at zero: rank 2 is still paid from such an entry. The other two games set
    // no payout, so their tests see what applies without one.
    static Json Event(std::int64_t start, std::int64_t end) {
        return Json::Object({
            {"enabled", true},
            {"eventId", "xmas25"},
            {"start", start},
            {"end", end},
            {"currencyKey", 2505},
            {"games", R"({
                "treechop": {"enabled": true, "perRun": {"per": 2, "max": 40}, "dailyCap": 50, "dailyPlays": 2,
                             "rankKey": 2, "rank": [{"from": 1, "to": 1, "count": 500}, {"from": 2, "to": 0, "count": 50}],
                             "dailyRank": [{"from": 1, "to": 1, "count": 30}, {"from": 2, "to": 0, "count": 5}],
                             "goals": [{"total": 10, "count": 7}, {"total": 100000, "count": 99}]},
                "flappy": {"enabled": true},
                "homerun": {"enabled": true}
            })"_json},
        });
    }

    // Pairs a signed-in device with its uid, which the tests need to find that player's mail. The
    // device is borrowed from the testbed through a plain pointer and is not owned here.
    struct Player {
        TestDevice* device;
        std::string uid;
    };
    Player NewPlayer(const std::string& nick) {
        TestDevice& device = NewDevice();
        const std::string uid = device.SignInAsGuest();
        // The board shows this nickname beside the score, so it must be in the profile before a
        // test compares the board's top list.
        service->OperatorSetDocument("user_profiles/" + uid, Json::Object({{"nickname", nick}}));
        return {&device, uid};
    }

    /// A tree-chop run that chops `chops` times on the safe side, as a device records it.
    static TreeChop Play(std::int32_t seed, int chops) {
        // The seed decides the branches, so the same seed and chop count replay to the same run. A
        // run that ends early stops the loop with fewer chops than asked for.
        TreeChop run(seed);
        for (int made = 0; made < chops && !run.Over();) {
            if (run.CanChop()) {
                // Side 1 is the default. A branch on side 1 at the current index or the one after
                // it makes the chop come from side 2 instead.
                run.Chop(run.Branch(run.Index()) == 1 || run.Branch(run.Index() + 1) == 1 ? 2 : 1);
                ++made;
            }
            // Time moves on every pass, whether or not a chop was possible; otherwise a wait for
            // CanChop would never end. The tick count is later submitted with the replay.
            run.Tick();
        }
        return run;
    }

    static CloudResult Submit(const Player& player, const Json& start, std::int64_t score, const Json& meta,
                              const std::string& game = "treechop") {
        // The duration is fixed at 60000 ms for every game, so cases differ only in score and
        // meta. The result is returned unchecked because many callers expect a refusal.
        return player.device->Call(
            "miniSubmitRun",
            Json::Object(
                {{"game", game}, {"runId", start["runId"]}, {"score", score}, {"durationMs", 60000}, {"meta", meta}}));
    }
    // Plays the run from the server's seed and submits it. A negative claim means the true score;
    // any other value is sent as it stands, so 30 chops with a claim of 31 makes a false score
    // with a genuine replay.
    static CloudResult SubmitChops(const Player& player, const Json& start, int chops, std::int64_t claimed = -1) {
        const TreeChop run = Play(static_cast<std::int32_t>(start["seed"].AsInt64()), chops);
        return Submit(player, start, claimed < 0 ? run.Score() : claimed,
                      Json::Object({{"seed", start["seed"]}, {"replay", run.Replay()}, {"ticks", run.Ticks()}}));
    }
    // Reads with operator access, past the player's device. A mail that was not sent comes back as
    // null, which the tests use to show that nothing was paid.
    Json Mail(const std::string& uid, const std::string& id) {
        return service->OperatorGetDocument("mailbox/" + uid + "/mails/" + id);
    }
};
VORLANE_TEST_BOTH_BACKENDS(MiniGameFunctionsTest);

TEST_P(MiniGameFunctionsTest, ARunIsScoredByItsReplayAndPaysWithinItsLimitsOnce) {
    const Player player = NewPlayer("Holly");
    const CloudResult start = player.device->Call("miniStartRun", R"({"game": "treechop"})"_json);
    ASSERT_TRUE(start.Ok()) << start.message;
    EXPECT_EQ(start.value["eventId"], Json("xmas25"));
    // The ticket is spent at the start, not on submission: of 2 daily plays, 1 is left before any
    // score is sent.
    EXPECT_EQ(start.value["ticketsLeft"], Json(1));
    EXPECT_EQ(start.value["dailyPlays"], Json(2));
    // Twelve hours after noon is midnight in UTC+9, which is when the day's tickets renew.
    EXPECT_EQ(start.value["nextResetAt"], Json(kStart + 12 * 3'600'000));

    // A score that the replay does not give is refused, and so is a replay of another seed.
    EXPECT_EQ(SubmitChops(player, start.value, 30, 31).message, "score_refused");
    // Works on a copy, since the genuine start is still needed for the accepted submission below.
    Json otherSeed = start.value;
    otherSeed.Set("seed", start.value["seed"].AsInt64() ^ 1);
    const TreeChop foreign = Play(static_cast<std::int32_t>(otherSeed["seed"].AsInt64()), 40);
    if (foreign.Score() != Play(static_cast<std::int32_t>(start.value["seed"].AsInt64()), 40).Score()) {
        EXPECT_EQ(Submit(player, start.value, foreign.Score(), Json::Object({{"replay", foreign.Replay()}})).message,
                  "score_refused");
    }

    // The true score of 30 chops earns 30 / 2 = 15; whatever the call claims of currency counts for nothing.
    const CloudResult saved = SubmitChops(player, start.value, 30);
    // The refusal of the false score did not use the run up: the same run id is accepted here with
    // its true score.
    ASSERT_TRUE(saved.Ok()) << saved.message;
    EXPECT_EQ(saved.value["best"], Json(30));
    EXPECT_EQ(saved.value["currency"], Json(15));
    EXPECT_EQ(saved.value["currencyKey"], Json(2505));
    EXPECT_EQ(saved.value["rank"], Json(1));
    EXPECT_EQ(saved.value["dailyRank"], Json(1));
    // This is the prize the current daily rank would bring, not money already paid. It leaves the
    // daily cap alone: 50 - 15 = 35 remains, with the 30 not deducted.
    EXPECT_EQ(saved.value["dailyReward"], Json(30));
    EXPECT_EQ(saved.value["dailyLeft"], Json(35));
    EXPECT_EQ(SubmitChops(player, start.value, 30).message, "submitted") << "a run pays once";

    // The second run of 200 chops would earn 100: held to the run's 40, then to the day's 35.
    const CloudResult second = player.device->Call("miniStartRun", R"({"game": "treechop"})"_json);
    ASSERT_TRUE(second.Ok());
    const CloudResult capped = SubmitChops(player, second.value, 200);
    ASSERT_TRUE(capped.Ok()) << capped.message;
    EXPECT_EQ(capped.value["currency"], Json(35));
    EXPECT_EQ(capped.value["dailyLeft"], Json(0));
    // The total adds full scores, 30 + 200 = 230, even though the payout of the second run was
    // cut.
    EXPECT_EQ(capped.value["total"], Json(230));
    EXPECT_EQ(player.device->Call("miniStartRun", R"({"game": "treechop"})"_json).message, "no_ticket");

    // Another player cannot submit a run that is not his.
    const Player other = NewPlayer("Ivy");
    const CloudResult theirs = other.device->Call("miniStartRun", R"({"game": "treechop"})"_json);
    // Ivy's run exists and is still open, but looked up for Holly it is not found, so the answer
    // is "no_run" rather than a score refusal.
    EXPECT_EQ(SubmitChops(player, theirs.value, 5).message, "no_run");
}

TEST_P(MiniGameFunctionsTest, FlappyAndTheDerbyAreHeldToWhatTheirRunsCanScore) {
    const Player player = NewPlayer("Holly");
    struct Case {
        const char* game;
        std::int64_t score;
        Json meta;  // the seed is filled in for flappy
        bool holds;
    };
    // The flappy rows probe two separate limits. At distance 2213 a score of 259 holds and 260
    // does not; at 2214 even a score of 10 fails. The homerun rows need ten numeric distances that
    // add up to the score, as in 120 + 93 + 79 = 292.
    const Case cases[] = {
        {"flappy", 259, R"({"distance": 2213})"_json, true},
        {"flappy", 260, R"({"distance": 2213})"_json, false},
        {"flappy", 10, R"({"distance": 2214})"_json, false},
        {"homerun", 4800, R"({"balls": 10, "distances": [480, 480, 480, 480, 480, 480, 480, 480, 480, 480]})"_json,
         true},
        {"homerun", 292, R"({"balls": 10, "distances": [0, 120, 0, 0, 93, 0, 0, 79, 0, 0]})"_json, true},
        // The sum must be the score, and no ball may fly further than a placard's triple of 160 m.
        {"homerun", 300, R"({"balls": 10, "distances": [0, 120, 0, 0, 93, 0, 0, 79, 0, 0]})"_json, false},
        {"homerun", 900, R"({"balls": 10, "distances": [900, 0, 0, 0, 0, 0, 0, 0, 0, 0]})"_json, false},
        {"homerun", 300, R"({"balls": 10})"_json, false},
        {"homerun", 300, R"({"balls": 9, "distances": [300, 0, 0, 0, 0, 0, 0, 0, 0]})"_json, false},
        {"homerun", 30, R"({"balls": 10, "distances": ["30", 0, 0, 0, 0, 0, 0, 0, 0, 0]})"_json, false},
    };
    for (const Case& c : cases) {
        // Every case starts a fresh run, so a refusal or an earlier success cannot affect the next
        // one.
        const CloudResult start = player.device->Call("miniStartRun", Json::Object({{"game", c.game}}));
        ASSERT_TRUE(start.Ok()) << c.game << " " << start.message;
        Json meta = c.meta;
        if (std::string(c.game) == "flappy") meta.Set("seed", start.value["seed"]);
        const CloudResult submitted = Submit(player, start.value, c.score, meta, c.game);
        EXPECT_EQ(submitted.Ok(), c.holds) << c.game << " " << c.score << " " << submitted.message;
        // With no perRun setting, homerun pays nothing while flappy pays one for each point, 259
        // for 259.
        if (submitted.Ok() && std::string(c.game) == "homerun") EXPECT_EQ(submitted.value["currency"], Json(0));
        if (submitted.Ok() && std::string(c.game) == "flappy") EXPECT_EQ(submitted.value["currency"], Json(259));
    }
    EXPECT_FALSE(player.device->Call("miniStartRun", R"({"game": "giftstack"})"_json).Ok()) << "a closed game";
    EXPECT_FALSE(player.device->Call("miniStartRun", R"({"game": "../x"})"_json).Ok());
}

TEST_P(MiniGameFunctionsTest, DaysPayTheirRanksAtMidnightAndTheEventItsRanksAndGoalsAfterTheEnd) {
    const Player first = NewPlayer("Holly");
    const Player second = NewPlayer("Ivy");
    // Holly's 40 and Ivy's 8 fix the ranks, and also fall on either side of the first goal at 10.
    ASSERT_TRUE(SubmitChops(first, first.device->Call("miniStartRun", R"({"game": "treechop"})"_json).value, 40).Ok());
    ASSERT_TRUE(SubmitChops(second, second.device->Call("miniStartRun", R"({"game": "treechop"})"_json).value, 8).Ok());

    const Json board = first.device->Call("miniGetBoard", R"({"game": "treechop"})"_json).value;
    EXPECT_EQ(board["me"], R"({"score": 40, "rank": 1})"_json);
    EXPECT_EQ(board["top"],
              R"([{"rank": 1, "nick": "Holly", "score": 40}, {"rank": 2, "nick": "Ivy", "score": 8}])"_json);
    EXPECT_EQ(board["ticketsLeft"], Json(1));
    EXPECT_EQ(board["dailyDate"], Json("20251215"));
    EXPECT_EQ(board["dailyMe"], R"({"score": 40, "rank": 1})"_json);
    // No earlier day of the event has been played, so there is no result to show.
    EXPECT_FALSE(board.Has("yesterday"));

    // Past midnight in UTC+9 the day is settled on the next call.
    clock.Advance(TimeSpan::FromHours(12));
    const Json next = second.device->Call("miniGetBoard", R"({"game": "treechop"})"_json).value;
    EXPECT_EQ(next["yesterday"], R"({"rank": 2, "score": 8, "count": 5, "awarded": true})"_json);
    EXPECT_EQ(next["ticketsLeft"], Json(2)) << "a new day's tickets";
    // Ivy's call settled the day for Holly as well. The mail id is built from the event, game and
    // day, so each day has its own document.
    const Json daily = Mail(first.uid, "mg_day_xmas25_treechop_20251215");
    EXPECT_EQ(daily["items"]["list"], R"([{"key": "2505", "count": 30}])"_json);
    EXPECT_TRUE(Mail(first.uid, "mg_rank_xmas25_treechop").IsNull()) << "the event runs on";

    // After the end and its few minutes for late runs: the final ranks in diamonds, the goals in candy, once.
    clock.Advance(TimeSpan::FromDays(3));
    // The clock is now 13 hours past the event's end. The reply is ignored: the call is made only
    // to set off the final settlement, which pays Ivy too.
    first.device->Call("miniGetBoard", R"({"game": "treechop"})"_json);
    EXPECT_EQ(Mail(first.uid, "mg_rank_xmas25_treechop")["items"]["list"], R"([{"key": "2", "count": 500}])"_json);
    EXPECT_EQ(Mail(second.uid, "mg_rank_xmas25_treechop")["items"]["list"], R"([{"key": "2", "count": 50}])"_json);
    // Holly's 40 passes the goal at 10 but not the one at 100000, so the mail holds a single item.
    EXPECT_EQ(Mail(first.uid, "mg_goal_xmas25_treechop")["items"]["list"], R"([{"key": "2505", "count": 7}])"_json);
    EXPECT_TRUE(Mail(second.uid, "mg_goal_xmas25_treechop").IsNull()) << "8 is short of the first goal";
    EXPECT_EQ(first.device->Call("miniStartRun", R"({"game": "treechop"})"_json).message, "closed");
}

}  // namespace
}  // namespace vorlane
