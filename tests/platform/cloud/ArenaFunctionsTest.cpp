/*
 * Runs arena battles, boards and rewards through simulated devices and checks that the server, not
 * the caller, decides the outcome. A battle takes a token from startArenaMatch, lets the test
 * clock move on, and hands the token to submitArenaResult; the server then writes the board entry,
 * logs and reward mail. The operator calls on the service seed configuration, saves and rival
 * entries, and read back what was stored. Time comes from the test clock, so a test has to advance
 * it before a win counts or a day or week turns.
 */
#include "backend/functions/arena/Arena.h"
#include "base/Clock.h"
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

/// The arena's battles, boards and rewards, settled on the server.
class ArenaFunctionsTest : public CloudTestbed {
protected:
    // The tests count from this noon: three hours reach the 15:00 UTC turn of the challenge day,
    // twelve the next UTC day, and five days the Monday of the payout.
    void SetUp() override {
        // Wednesday 14 January 2026, noon UTC: week 2026W02.
        clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 12).value());
    }

    struct Player {
        TestDevice* device;
        std::string uid;
        std::string pid;
    };
    Player NewPlayer(const std::string& pid) {
        TestDevice& device = NewDevice();
        const std::string uid = device.SignInAsGuest();
        return {&device, uid, pid};
    }

    // Follows the clock: once the week turns it names another board, so a test that needs the
    // ended week must take its path or season beforehand.
    static std::string Board() {
        return "leaderboards/pvp_arena_2_" + backend::arena::WeekSeason(Clock::UnixMs()) + "/scores";
    }

    static Json Start(const Player& player, const std::string& enemyId, bool challenge = false) {
        Json data = Json::Object({{"enemyId", enemyId}});
        if (challenge) data.Set("challenge", true);
        return player.device->Call("startArenaMatch", data).value;
    }
    static Json Submit(const Player& player, const std::string& token, bool won, const Json& extra = Json::Object()) {
        Json data = Json::Object({{"isWin", won}, {"matchToken", token}, {"pid", player.pid}, {"nickname", "N"}});
        for (const auto& [key, value] : extra.Members()) data.Set(key, value);
        return player.device->Call("submitArenaResult", data).value;
    }
    /// One whole battle, as long as a quick one takes.
    Json Fight(const Player& player, const std::string& enemyId, bool won) {
        // The pause between the two calls matters: a win submitted straight after its start is
        // refused as too soon.
        const std::string token = Start(player, enemyId)["token"].ToText();
        clock.Advance(kBattle);
        return Submit(player, token, won);
    }
    /// The last accepted save of the player tells this power.
    void SetSavedPower(const Player& player, std::int64_t power) {
        // The summary is stored as JSON text, hence Dump; power claims and the check for unlikely
        // wins are measured against it.
        service->OperatorSet("saves/" + player.uid + "/summary", Json::Object({{"power", power}}).Dump());
    }
    const TimeSpan kBattle = TimeSpan::FromSeconds(20);
    Json Doc(const std::string& path) { return service->OperatorGetDocument(path); }
};
VORLANE_TEST_BOTH_BACKENDS(ArenaFunctionsTest);

TEST_P(ArenaFunctionsTest, TheServerSettlesEachBattleOnceFromTheTokenItIssued) {
    const Player attacker = NewPlayer("pidA");
    const Player defender = NewPlayer("pidD");
    service->OperatorSetDocument(Board() + "/" + defender.uid, R"({"pid": "pidD", "score": 1200})"_json);

    // No battle started: the result is refused, without a score for the device to take.
    for (const std::string& token : {std::string(), std::string("made-up"), std::string("../x")}) {
        const Json refused = Submit(attacker, token, true);
        EXPECT_FALSE(refused["ok"].AsBool()) << token;
        EXPECT_FALSE(refused.Has("score")) << token;
    }

    const std::string token = Start(attacker, "pidD")["token"].ToText();
    ASSERT_FALSE(token.empty());
    clock.Advance(kBattle);
    // The refused attempt does not spend the token, as the owner's submission below still settles.
    EXPECT_FALSE(Submit(defender, token, true).Has("score")) << "a token is its owner's alone";

    // Whatever the call says of points, score or rank, the server counts from what it issued: 1000 beats 1200.
    const Json won = Submit(attacker, token, true, R"({"score": 99999, "gained": 500, "rank": 0})"_json);
    // An attacker without a board entry starts at 1000. The figures agree with an Elo step of 32:
    // against 1200 the expected result is about 0.24, so a win adds 32 * 0.76, about 24.
    EXPECT_EQ(won["score"], Json(1024));
    EXPECT_EQ(won["gained"], Json(24));
    // Zero-based here: one player above gives 1. The daily reward counts from one and calls the
    // same place 2.
    EXPECT_EQ(won["rank"], Json(1)) << "the defender stands above";
    EXPECT_EQ(won["rankPushTopic"], Json("arena_rank_" + attacker.uid));
    // The retry claims a loss yet gets the same answer, so the outcome is fixed by the first
    // accepted submission and the score does not move twice.
    EXPECT_EQ(Submit(attacker, token, false), won) << "a retry hears the settled answer";
    EXPECT_EQ(Doc(Board() + "/" + attacker.uid)["score"], Json(1024));
    EXPECT_EQ(service->OperatorGet("arena_push/" + attacker.uid)["topic"], Json("arena_rank_" + attacker.uid));

    // The defender finds the attack in his log; nobody else reads it.
    const std::string log = "arena_defense_log/" + defender.uid + "/records";
    const CloudResult records =
        defender.device->Await([&](auto done) { defender.device->documents.Find({log}, done); });
    ASSERT_EQ(records.value.Size(), 1u);
    EXPECT_EQ(records.value[0]["fields"]["attackerUid"], Json(attacker.uid));
    EXPECT_FALSE(records.value[0]["fields"]["defenderWin"].AsBool());
    EXPECT_TRUE(attacker.device->Await([&](auto done) { attacker.device->documents.Find({log}, done); }).Refused());

    // A token lives half an hour.
    const std::string late = Start(attacker, "pidD")["token"].ToText();
    clock.Advance(TimeSpan::FromMinutes(31));
    EXPECT_FALSE(Submit(attacker, late, true).Has("score"));
}

TEST_P(ArenaFunctionsTest, TheArenaBoardIsTheServersAndOtherBoardsTheOwners) {
    const Player player = NewPlayer("pidA");
    const Player other = NewPlayer("pidB");
    const auto merge = [&](const std::string& path, const Json& fields) {
        return player.device->Await([&](auto done) { player.device->documents.Merge(path, fields, done); });
    };
    // Even the player's own entry is closed to direct writes on this board; on the stage board
    // below the same player may write under his own uid, but not under another's.
    EXPECT_TRUE(merge(Board() + "/" + player.uid, R"({"score": 5000})"_json).Refused());
    const std::string stage = "leaderboards/world_STAGE_2026Q1/scores/";
    service->OperatorSet("saves/" + player.uid + "/summary", R"({"bestStage": 1010101, "power": 5000})");
    EXPECT_TRUE(merge(stage + player.uid, R"({"nickname": "모험가", "score": 1010101})"_json).Ok());
    EXPECT_TRUE(merge(stage + other.uid, R"({"nickname": "모험가", "score": 1})"_json).Refused());
    EXPECT_TRUE(merge("servers/s2/" + stage + player.uid + "_s2", R"({"nickname": "모험가", "score": 0})"_json).Ok());

    // A milestone is recorded once; the second record is refused.
    EXPECT_TRUE(merge("stage_milestones/" + player.uid, R"({"w1": {"stage": 1040101}})"_json).Ok());
    EXPECT_TRUE(merge("stage_milestones/" + player.uid, R"({"w2": {"stage": 2030101}})"_json).Ok());
    // Merging w2 beside w1 passes, but changing a recorded w1 is refused, even to a higher stage.
    EXPECT_TRUE(merge("stage_milestones/" + player.uid, R"({"w1": {"stage": 1040102}})"_json).Refused());
}

TEST_P(ArenaFunctionsTest, ABoardEntryBearsTheClaimedNameAndNoScoreAboveTheLastSave) {
    const Player player = NewPlayer("pidA");
    const auto merge = [&](const std::string& path, const Json& fields) {
        return player.device->Await([&](auto done) { player.device->documents.Merge(path, fields, done); });
    };
    const std::string power = "leaderboards/world_POWER_2026Q1/scores/" + player.uid;
    service->OperatorSet("saves/" + player.uid + "/summary", R"({"power": 48000, "level": 30, "bestStage": 1020304})");

    // Limits are inclusive: with a saved power of 48000, 48000 lands and 48001 does not. The
    // refused rows come first, so on the power board the final row, a name without a score, merges
    // into an entry that already holds 48000.
    const struct {
        const char* what;
        const char* board;
        Json fields;
        bool lands;
    } cases[] = {
        {"another's name", "POWER", R"({"nickname": "admin", "score": 100})"_json, false},
        {"a score no save holds", "POWER", R"({"nickname": "모험가", "score": 1000000000000000000})"_json, false},
        {"a score above the save's", "POWER", R"({"nickname": "모험가", "score": 48001})"_json, false},
        {"a level above the save's", "LEVEL", R"({"nickname": "모험가", "score": 31})"_json, false},
        {"the save's power", "POWER", R"({"nickname": "모험가", "score": 48000})"_json, true},
        {"the save's level", "LEVEL", R"({"nickname": "모험가", "score": 30})"_json, true},
        {"a name and no score", "POWER", R"({"nickname": "모험가"})"_json, true},
    };
    for (const auto& c : cases) {
        const std::string path = std::string("leaderboards/world_") + c.board + "_2026Q1/scores/" + player.uid;
        EXPECT_EQ(merge(path, c.fields).Ok(), c.lands) << c.what;
    }

    // Once the player claims a name, the board bears it and no other.
    ASSERT_EQ(player.device->Call("claimNickname", R"({"nick": "Quillon"})"_json).value["result"], Json("ok"));
    EXPECT_TRUE(merge(power, R"({"nickname": "모험가", "score": 100})"_json).Refused());
    EXPECT_TRUE(merge(power, R"({"nickname": "Quillon", "score": 100})"_json).Ok());
    // The limit is a ceiling, not a floor: a score below the earlier 48000 replaces it.
    EXPECT_EQ(Doc(power)["score"], Json(100));
}

TEST_P(ArenaFunctionsTest, ChallengesOfOneOpponentStopAtTheDailyLimit) {
    const Player attacker = NewPlayer("pidA");
    // The entry's key belongs to no device of this test; Start finds the opponent by the pid
    // inside the entry.
    service->OperatorSetDocument(Board() + "/defender", R"({"pid": "pidD", "score": 1000})"_json);
    for (int challenge = 1; challenge <= 3; ++challenge) {
        const Json accepted = Start(attacker, "pidD", true);
        EXPECT_FALSE(accepted["token"].ToText().empty());
        EXPECT_EQ(accepted["challengeCount"], Json(challenge));
        EXPECT_EQ(accepted["challengeLimit"], Json(3));
    }
    const Json refused = Start(attacker, "pidD", true);
    EXPECT_TRUE(refused["limited"].AsBool());
    EXPECT_EQ(refused["challengeCount"], Json(3));
    EXPECT_FALSE(refused.Has("token"));
    EXPECT_FALSE(Start(attacker, "nobody", true).Has("token")) << "only a player on the board can be challenged";
    EXPECT_FALSE(Start(attacker, "pidD")["token"].ToText().empty()) << "a plain match is not limited";

    // The day turns at 15:00 UTC.
    clock.Advance(TimeSpan::FromHours(3));
    // Noon plus three hours is exactly 15:00, so the turning instant already belongs to the new
    // day and the count starts afresh.
    EXPECT_FALSE(Start(attacker, "pidD", true)["token"].ToText().empty());
}

TEST_P(ArenaFunctionsTest, AnEndedWeekPaysEachPlayerOneMailByRank) {
    const Player first = NewPlayer("p1");
    const Player second = NewPlayer("p2");
    // Taken while the week is still running: the mail is named after the ended season, and the
    // clock would give the next one after it moves.
    const std::string season = backend::arena::WeekSeason(Clock::UnixMs());
    service->OperatorSetDocument(Board() + "/" + first.uid, R"({"pid": "p1", "score": 1500})"_json);
    service->OperatorSetDocument(Board() + "/" + second.uid, R"({"pid": "p2", "score": 1400})"_json);
    // Bands are inclusive and count from one: rank 1 gets 900, and rank 2 falls in 2 to 5 and gets
    // 400.
    service->OperatorSet("config/arenaRewards",
                         R"({"mode": "weekly", "ranks": [{"from": 1, "to": 1, "items": [{"key": 2, "count": 900}]},
                             {"from": 2, "to": 5, "items": [{"key": 2, "count": 400}]}]})"_json);
    const std::string mail = "/mails/arena_week_" + season;

    // Monday 00:05 is too early; at 00:10 any request brings the payout.
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 19, 0, 5).value());
    first.device->Call("getArenaRewards");
    EXPECT_TRUE(Doc("mailbox/" + first.uid + mail).IsNull());
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 19, 0, 11).value());
    // One plain read by the first player pays the whole board, the second player's mail included.
    first.device->Read("config/arena");
    EXPECT_EQ(Doc("mailbox/" + first.uid + mail)["items"]["list"][0]["count"], Json(900));
    EXPECT_EQ(Doc("mailbox/" + second.uid + mail)["items"]["list"][0]["count"], Json(400));

    // Claimed, and never paid again.
    first.device->Await([&](auto done) {
        // A payout that wrote the mail afresh would replace this status, so finding it still at 1
        // after another request shows that nothing was paid twice.
        first.device->documents.Merge("mailbox/" + first.uid + mail,
                                      Json::Object({{"status", 1}, {"claimedAt", ServerTimestamp()}}), done);
    });
    clock.Advance(TimeSpan::FromMinutes(5));
    first.device->Call("getArenaRewards");
    EXPECT_EQ(Doc("mailbox/" + first.uid + mail)["status"], Json(1));
}

TEST_P(ArenaFunctionsTest, NpcsAreSeededOnceAndTheRewardTableHasAStandingForm) {
    const Player player = NewPlayer("pidA");
    player.device->Call("seedArenaNpcs");
    player.device->Call("seedArenaNpcs");
    const CloudResult npcs =
        player.device->Await([&](auto done) { player.device->documents.Find({"arena_npcs"}, done); });
    ASSERT_EQ(npcs.value.Size(), 10u);
    EXPECT_EQ(npcs.value[0]["fields"]["pid"], Json("NPC_01"));
    EXPECT_TRUE(Json::Parse(npcs.value[0]["fields"]["profile"].AsText()).has_value());

    // An NPC's score is the server's, as a player's is.
    const Json won = Fight(player, "NPC_01", true);
    // By the same arithmetic 1000 against 850 expects about 0.70, so the win is worth 32 * 0.297,
    // or 9.5, of which 9 whole points are added.
    EXPECT_EQ(won["score"], Json(1009)) << "1000 beats an NPC of 850";

    // This test sets no reward configuration, so the table returned is the server's default.
    const Json table = player.device->Call("getArenaRewards").value;
    EXPECT_EQ(table["mode"], Json("weekly"));
    EXPECT_EQ(table["ranks"][0]["from"], Json(1));
}

TEST_P(ArenaFunctionsTest, TheFirstWinOfADayPaysOnceByMail) {
    const Player player = NewPlayer("pidA");
    // Of the three entries only key 2 yields an item; the keys 0 and x are dropped, so the mail
    // holds a single line of 500.
    service->OperatorSet("config/arenaFirstWin", R"({"items": {"2": 500, "0": 9, "x": 1}})"_json);
    // The loss must not use up the day's payment, or the win after it would carry none.
    EXPECT_FALSE(Fight(player, "nobody", false).Has("firstWin")) << "a loss is no win";
    const Json first = Fight(player, "nobody", true);
    ASSERT_TRUE(first["firstWin"].IsObject()) << first.Dump();
    EXPECT_EQ(first["firstWin"]["items"], R"([{"key": "2", "count": 500}])"_json);
    EXPECT_FALSE(Fight(player, "nobody", true).Has("firstWin")) << "the second win of the day";
    const std::string day = DateTime::FromUnixMs(Clock::UnixMs()).ToString("yyyyMMdd");
    EXPECT_EQ(Doc("mailbox/" + player.uid + "/mails/arena_firstwin_" + day)["items"]["list"][0]["count"], Json(500));
    EXPECT_EQ(service->OperatorGet("arena_firstwin_log/" + day + "/" + player.uid)["items"]["2"], Json(500));

    clock.Advance(TimeSpan::FromHours(13));
    EXPECT_TRUE(Fight(player, "nobody", true).Has("firstWin")) << "the next day pays again";
    service->OperatorSet("config/arenaFirstWin/enabled", false);
    // Moves to a fresh day first, so the missing payment is due to the switch and not to the
    // once-a-day rule.
    clock.Advance(TimeSpan::FromDays(1));
    EXPECT_FALSE(Fight(player, "nobody", true).Has("firstWin"));
}

TEST_P(ArenaFunctionsTest, ANewWeeklyBestRankPaysItsBandOnce) {
    const Player player = NewPlayer("pidA");
    // With the board empty, one win puts the player at the top, which pays 300; the mail's name
    // ends in that amount, which keeps the mails of different amounts apart.
    const Json first = Fight(player, "nobody", true);
    ASSERT_TRUE(first["bestRankReward"].IsObject()) << first.Dump();
    EXPECT_EQ(first["bestRankReward"]["dia"], Json(300));
    EXPECT_FALSE(Fight(player, "nobody", true).Has("bestRankReward")) << "the same place pays nothing more";
    const std::string season = backend::arena::WeekSeason(Clock::UnixMs());
    EXPECT_EQ(Doc("mailbox/" + player.uid + "/mails/arena_best_" + season + "_300")["items"]["list"][0]["count"],
              Json(300));
}

TEST_P(ArenaFunctionsTest, TheDailyRewardIsTheServersOneMailADayForTheRankItFinds) {
    const Player player = NewPlayer("pidA");
    const auto daily = [&](bool peek) {
        return player.device->Call("claimArenaDaily", peek ? R"({"peek": true})"_json : Json::Object());
    };
    EXPECT_NE(daily(true).message.find("disabled"), std::string::npos);
    service->OperatorSet("config/arenaDaily", R"({"enabled": true, "minRanked": 2})"_json);
    // The missing entry is reported ahead of the board being too small, though both are true here.
    EXPECT_EQ(daily(true).value["reason"], Json("not_ranked"));
    Fight(player, "nobody", true);
    // One entry is below the minRanked of 2; the rival added next both opens the reward and pushes
    // the player to rank 2.
    EXPECT_EQ(daily(true).value["reason"], Json("board_warming"));
    service->OperatorSetDocument(Board() + "/other", R"({"pid": "pidB", "score": 2000})"_json);

    // Peeking reports the claim without using it up, so the real claim after it still succeeds.
    const Json peeked = daily(true).value;
    EXPECT_TRUE(peeked["claimable"].AsBool());
    EXPECT_EQ(peeked["rank"], Json(2));
    // Whatever the call says of rank or items, the reward is that of the rank the server finds.
    const Json claimed =
        player.device->Call("claimArenaDaily", R"({"rank": 1, "items": [{"key": 2, "count": 99999}]})"_json).value;
    EXPECT_TRUE(claimed["ok"].AsBool());
    EXPECT_EQ(claimed["claimedItems"][0]["count"], Json(70));
    EXPECT_FALSE(daily(false).value["ok"].AsBool()) << "one a day";
    const std::string day = DateTime::FromUnixMs(Clock::UnixMs()).ToString("yyyyMMdd");
    EXPECT_EQ(Doc("mailbox/" + player.uid + "/mails/arena_dailyclaim_" + day)["items"]["list"][0]["count"], Json(70));

    clock.Advance(TimeSpan::FromHours(12));
    EXPECT_TRUE(daily(true).value["claimable"].AsBool()) << "the next UTC day";
}

TEST_P(ArenaFunctionsTest, AWinCountsOnlyAsSoonAsOftenAndAsStrongAsABattleCanBeWon) {
    const Player attacker = NewPlayer("pidA");
    const Player weak = NewPlayer("pidW");
    service->OperatorSetDocument(Board() + "/strong", R"({"pid": "pidS", "score": 1000, "power": 900000})"_json);
    SetSavedPower(attacker, 1'000'000);
    SetSavedPower(weak, 100'000);
    const auto refusedWithout = [](const Json& answer, const std::string& reason) {
        EXPECT_FALSE(answer["ok"].AsBool()) << answer.Dump();
        EXPECT_FALSE(answer.Has("score")) << answer.Dump();
        EXPECT_EQ(answer["reason"], Json(reason)) << answer.Dump();
    };

    // A win reported at once was no battle's: the token is spent, and a retry hears the refusal again.
    const std::string quick = Start(attacker, "nobody")["token"].ToText();
    refusedWithout(Submit(attacker, quick, true), "too_soon");
    clock.Advance(kBattle);
    // The refusal is stored with the token: a full battle's time has passed by now, yet the answer
    // stays the same.
    refusedWithout(Submit(attacker, quick, true), "too_soon");

    // Tokens taken ahead give no more than one win for each battle's length.
    std::vector<std::string> ahead;
    // Three tokens issued at one instant share the same 20 seconds, enough for one win; the loss
    // on the third is accepted without a wait of its own.
    for (int i = 0; i < 3; ++i) ahead.push_back(Start(attacker, "nobody")["token"].ToText());
    clock.Advance(kBattle);
    EXPECT_TRUE(Submit(attacker, ahead[0], true).Has("score"));
    refusedWithout(Submit(attacker, ahead[1], true), "too_soon");
    EXPECT_TRUE(Submit(attacker, ahead[2], false).Has("score")) << "a loss is always believed";

    // A player whose last save is far weaker than the opponent wins nothing; the stronger one does.
    refusedWithout(Fight(weak, "pidS", true), "unlikely");
    // Power 100000 against 900000 makes the win unlikely, but not the loss; the attacker's saved
    // 1000000 is enough to win.
    EXPECT_TRUE(Fight(weak, "pidS", false).Has("score"));
    EXPECT_TRUE(Fight(attacker, "pidS", true).Has("score"));
    EXPECT_EQ(Doc(Board() + "/" + attacker.uid)["power"], Json(1'000'000)) << "the board shows the save's power";

    // Fighting without a pause, an hour holds a bounded number of wins.
    int won = 0;
    // Eighty battles of 20 seconds take under 27 minutes, so they fall within one hour; without a
    // cap all 80 would score. Two wins came before the loop, so the loop itself may see fewer than
    // the allowance.
    for (int i = 0; i < 80; ++i) won += Fight(attacker, "nobody", true).Has("score") ? 1 : 0;
    EXPECT_LE(won, 60);
    EXPECT_GE(won, 50);
}

}  // namespace
}  // namespace vorlane
