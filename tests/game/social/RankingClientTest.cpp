/*
 * Runs the arena and leaderboard client against a backend held in the process and checks what ends
 * up in the account, the preferences and the stored documents. SetUp signs in a guest and waits
 * for the ranking manager, so the tests start from a ready client. Requests are answered through
 * callbacks: a test starts one, turns the game loop until the callback has filled a local
 * variable, and then compares. Board entries are planted and read back directly on the backend,
 * while outages and odd replies come from injected faults or from canned answers for a named call.
 */
#include "base/Clock.h"
#include "base/Format.h"
#include "game/app/services/FirebaseManager.h"
#include "game/foundation/records/MailInfo.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/ArenaChallengeLimit.h"
#include "game/social/arena/ArenaDailyReward.h"
#include "game/social/arena/ArenaFirstWinManager.h"
#include "game/social/arena/ArenaProfileRefresh.h"
#include "game/social/arena/ArenaRankPush.h"
#include "game/social/arena/RankingManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "platform/notifications/PushMessaging.h"
#include "support/CloudWatch.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using Rankers = RankingManager::Rankers;

/// The ranking client against the embedded backend.
class RankingClientTest : public GameTest {
protected:
    // The order matters: the uid has to exist before ranking starts, and the wait ends only when
    // the manager exists and reports itself ready. A failed assertion here keeps the test body
    // from running, so the tests may dereference the instance freely.
    void SetUp() override {
        uid = SignInAsGuest();
        FirebaseManager::InitializeRanking();
        ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }));
    }

    // Dereferences the instance without a check, which holds because SetUp has waited for it.
    static RankingManager& Rankings() { return *RankingManager::Instance; }

    // Asks the manager for the season's board id instead of spelling it out, so planted entries
    // land on the board the client reads now, whatever the date of the run.
    static std::string Board(const std::string& base) {
        return "leaderboards/" + Rankings().SeasonedBoardId(base) + "/scores";
    }
    // Writes as the operator, past the client and its score rules, which lets a test plant entries
    // that no submission would produce. The fields must be valid JSON, since the parse result is
    // unwrapped unchecked.
    static void Put(const std::string& base, const std::string& id, const std::string& fields) {
        Cloud::Client().OperatorSetDocument(Board(base) + "/" + id, Json::Parse(fields).value());
    }
    // Reads the backend's own copy, so a check on it shows what was really stored and not what the
    // client remembers.
    static Json Stored(const std::string& base, const std::string& id) {
        return Cloud::Client().OperatorGetDocument(Board(base) + "/" + id);
    }

    // Turns the callback into a plain return value. A wait that runs out is recorded as a failure
    // and gives an empty list, so the calling test goes on to its own checks.
    static Rankers Top(const std::string& base, int count) {
        std::optional<Rankers> rows;
        Rankings().GetTopRankers(base, count, [&rows](const Rankers& found) { rows = found; }, true);
        EXPECT_TRUE(RunUntil([&rows] { return rows.has_value(); }));
        return rows.value_or(Rankers());
    }
    // Writes each row as uid, colon, rank and a space. Expected strings therefore end in a space
    // too, as in "b:0 a:1 d:2 ".
    static std::string Ids(const Rankers& rows) {
        std::string ids;
        for (const auto& row : rows) ids += Format("{0}:{1} ", row->uid, row->rank);
        return ids;
    }
    // Keeps a separate flag for the answer, because a null ranker could not be told from a
    // callback that has not come yet.
    static std::shared_ptr<RankerInfo> Ranker(const std::string& base, const std::string& pid) {
        std::shared_ptr<RankerInfo> found;
        bool done = false;
        Rankings().GetRanker(base, pid, [&](std::shared_ptr<RankerInfo> ranker) {
            found = std::move(ranker);
            done = true;
        });
        EXPECT_TRUE(RunUntil([&done] { return done; }));
        return found;
    }

    // The guest of SetUp. It keeps that value when a test later signs in as somebody else, which
    // lets the two be compared.
    std::string uid;
    // Records the calls that reach the backend and can answer or refuse a call in its place. As a
    // member it is built before SetUp runs.
    CloudWatch cloud;
};

// Weeks begin on Monday and belong to the year of that Monday, counted from the year's first one;
// this is not the ISO numbering. Sunday 4 January 2026 lies in the week of 29 December 2025, the
// 52nd Monday of 2025, hence 2025W52, while its quarter is already 2026Q1. 2024 began on a Monday,
// so 30 December is its 53rd.
TEST_F(RankingClientTest, SeasonsFollowTheUtcWeekAndQuarter) {
    const struct {
        int year, month, day;
        const char* week;
        const char* quarter;
    } cases[] = {
        {2026, 1, 4, "2025W52", "2026Q1"},   {2026, 1, 5, "2026W01", "2026Q1"}, {2026, 12, 31, "2026W52", "2026Q4"},
        {2024, 12, 30, "2024W53", "2024Q4"}, {2026, 4, 1, "2026W13", "2026Q2"},
    };
    for (const auto& [year, month, day, week, quarter] : cases) {
        // Noon UTC keeps each case well away from the day's edges, so only the date decides.
        const std::int64_t ms = DateTime::TryCreate(year, month, day, 12).value().ToUnixMs();
        EXPECT_EQ(RankingManager::WeekSeasonOf(ms), week) << year << "-" << month << "-" << day;
        EXPECT_EQ(RankingManager::QuarterSeasonOf(ms), quarter) << year << "-" << month << "-" << day;
    }
    EXPECT_TRUE(Rankings().SeasonedBoardId("pvp_arena_2").starts_with("pvp_arena_2_20"));
    // The base id has no capital W, so one found here comes from the season: the arena board runs
    // by the week.
    EXPECT_NE(Rankings().SeasonedBoardId("pvp_arena_2").find('W'), std::string::npos);
    // A quarter 9 cannot come from the calendar, which proves that the override is used as it
    // stands, even on a board of another rhythm.
    Rankings().SetSeasonOverride("2030Q9");
    EXPECT_EQ(Rankings().SeasonedBoardId("world_STAGE"), "world_STAGE_2030Q9");
    Rankings().SetSeasonOverride("");
}

// The world_STAGE board keeps the best score but takes the tie and the profile fields from the
// latest submission; world_POWER takes the latest score as well. The planted save has the highest
// stage and the highest power submitted below, 1040101 and 50.
TEST_F(RankingClientTest, AScoreKeepsItsTieThroughTheQueueAndNeverGoesDownOnABestRecordBoard) {
    // The server takes what the last accepted save holds, under the character's own name.
    Cloud::Client().OperatorSet("saves/" + uid + "/summary", R"({"bestStage": 1040101, "power": 50})");
    Account().NickName = "모험가";
    // Before readiness: kept with its own tie, and the later of two wins.
    RankingManager& rankings = *Scene::AddPersistent<RankingManager>("SecondRankings");
    bool called = false;
    rankings.UpdateScore("world_STAGE", 1020101, 500, [&called] { called = true; });
    rankings.UpdateScore("world_STAGE", 1030101, 700, {});
    // The callback of a queued score reports that it was taken in, not that it was stored; nothing
    // has been initialised yet at this point.
    EXPECT_TRUE(called) << "the caller hears at once";
    rankings.Initialize({});
    ASSERT_TRUE(RunUntil([&rankings] { return rankings.IsReady(); }));
    // The queue is sent after readiness and its callback has long been used up, so there is
    // nothing to wait on but time.
    RunSeconds(1);
    EXPECT_EQ(Stored("world_STAGE", uid)["score"], Json(1030101));
    EXPECT_EQ(Stored("world_STAGE", uid)["tie"], Json(700));

    // A lower stage refreshes the rest of the entry but leaves the score.
    Cloud::Client().OperatorSet("characters/" + uid + "/nickname", "Lower");
    Account().NickName = "Lower";
    called = false;
    Rankings().UpdateScore("world_STAGE", 1010101, 900, [&called] { called = true; });
    ASSERT_TRUE(RunUntil([&called] { return called; }));
    // 1010101 is below the stored 1030101, so the score stays, yet the tie moves from 700 to 900
    // and the nickname changes with it.
    EXPECT_EQ(Stored("world_STAGE", uid)["score"], Json(1030101));
    EXPECT_EQ(Stored("world_STAGE", uid)["tie"], Json(900));
    EXPECT_EQ(Stored("world_STAGE", uid)["nickname"], Json("Lower"));

    called = false;
    Rankings().UpdateScore("world_STAGE", 1040101, 900, [&called] { called = true; });
    ASSERT_TRUE(RunUntil([&called] { return called; }));
    EXPECT_EQ(Stored("world_STAGE", uid)["score"], Json(1040101)) << "a higher one replaces it";

    // Power is not a best record: the latest stands.
    Rankings().UpdateScore("world_POWER", 50, 0, {});
    Rankings().UpdateScore("world_POWER", 40, 0, {});
    RunSeconds(1);
    EXPECT_EQ(Stored("world_POWER", uid)["score"], Json(40));
}

// Builds one board with every kind of entry that a list has to leave out, then compares the list
// with a single ranker's rank, which is found in another way.
TEST_F(RankingClientTest, TopListsDropBlockedAndUnreadableEntriesAndRankWithoutGaps) {
    Cloud::Client().OperatorSetDocument("blocked_uids/banned", Json::Object());
    // The blocklist document has to exist before this load, and the load has to finish before the
    // lists below are asked for.
    Rankings().LoadBlocklists({});
    RunSeconds(1);
    Put("world_LEVEL", "a", R"({"score": 90, "tie": 1, "nickname": "A"})");
    Put("world_LEVEL", "b", R"({"score": 90, "tie": 5})");
    Put("world_LEVEL", "banned", R"({"score": 95})");
    // Only "banned" is on the blocklist. This id must go with it, so a block also covers the uid
    // with such a suffix.
    Put("world_LEVEL", "banned_s2", R"({"score": 94})");
    Put("world_LEVEL", "badscore", R"({"score": "lots"})");
    // The score is readable but the wing is not, so the row drops out of the list; it still counts
    // as a higher score when a rank is counted below.
    Put("world_LEVEL", "badwing", R"({"score": 93, "wing": "blue"})");
    Put("world_LEVEL", "c", R"({"score": 80})");
    Put("world_LEVEL", "d", R"({"score": 70})");
    // Hidden on the server's word; never from oneself.
    Cloud::Client().OperatorSetDocument("ranking_hidden/" + Rankings().SeasonedBoardId("world_LEVEL"),
                                        Json::Parse(R"({"uids": ["c"], "scores": [80]})").value());

    const Rankers rows = Top("world_LEVEL", 3);
    // Three were asked for and three come back: the list reaches past banned, banned_s2, badwing
    // and the hidden c down to d with 70. Ranks start at 0 and are given after the removal, so d
    // is 2.
    EXPECT_EQ(Ids(rows), "b:0 a:1 d:2 ") << "a higher tie first; one bad entry blanks nothing";
    EXPECT_EQ(rows[1]->xbase->NickName, "A");
    // Compares pointers, not contents. Whoever changes a row of a cached list changes it for the
    // other holders of that list too.
    EXPECT_EQ(Top("world_LEVEL", 3)[0], rows[0]) << "a cached list shares its rows";

    // A ranker's own rank counts the higher scores, less the blocked ones above.
    Put("world_LEVEL", "me", R"({"pid": "mine", "score": 85})");
    const auto me = Ranker("world_LEVEL", "mine");
    ASSERT_TRUE(me);
    EXPECT_EQ(me->uid, "me");
    // Above 85 stand banned 95, banned_s2 94, badwing 93, a 90 and b 90: five, less the two
    // blocked, gives 3. The text score of badscore does not count.
    EXPECT_EQ(me->rank, 3) << "a, b and badwing; not the two blocked";
    // A ranker who is not found comes back as an object with an empty uid, not as null, so callers
    // must test the uid.
    EXPECT_TRUE(Ranker("world_LEVEL", "nobody")->uid.empty());
}

// The profile field holds JSON inside a JSON string, so reading the stat list takes a second
// parse.
TEST_F(RankingClientTest, ProfileLookupsReadOneDocumentAndNeverAPath) {
    Cloud::Client().OperatorSetDocument(
        "user_profiles/friend",
        Json::Parse(R"({"nickname": "Friend", "power": 77, "profile": "{\"StatList\": [3, 4]}"})").value());
    std::vector<std::shared_ptr<RankerInfo>> answers;
    int calls = 0;
    const auto collect = [&](std::shared_ptr<RankerInfo> ranker) {
        ++calls;
        answers.push_back(std::move(ranker));
    };
    // The readable id is asked for first but answered last, since it alone waits for the backend.
    // That is why the loop below expects nulls in all places but the last.
    for (const char* id : {"friend", "friend/../x", "leaderboards/x", "", ".."}) {
        Rankings().FetchCanonicalProfile(id, collect);
    }
    ASSERT_TRUE(RunUntil([&calls] { return calls == 5; }));
    // The ids that could name another document are answered at once, without a read.
    for (std::size_t i = 0; i + 1 < answers.size(); ++i) EXPECT_FALSE(answers[i]) << i;
    ASSERT_TRUE(answers.back());
    EXPECT_EQ(answers.back()->xbase->NickName, "Friend");
    EXPECT_EQ(answers.back()->xprofile->StatList, (std::vector<int>{3, 4}));

    // The detail carries the row's rank, and the profile's power when the row has no score.
    const auto row = std::make_shared<RankerInfo>();
    row->pid = "friendPid";
    std::shared_ptr<RankerInfo> detail;
    // The arguments give rank 4 and score 0. The 0 makes the stored power of 77 the score, and the
    // pid is taken from the row, as the stored profile has none.
    Rankings().FetchRankerDetail("friend", 4, 0, row, [&detail](auto ranker) { detail = ranker; });
    ASSERT_TRUE(RunUntil([&detail] { return detail != nullptr; }));
    EXPECT_EQ(detail->rank, 4);
    EXPECT_EQ(detail->score, 77);
    EXPECT_EQ(detail->pid, "friendPid");
}

// The token has to arrive before the result is submitted, and for the same opponent, so the test
// lets time pass between the two calls.
TEST_F(RankingClientTest, ABattleIsSettledByTheServerFromItsToken) {
    Account().ArenaScore = 1000;
    Rankings().RequestArenaMatchToken("nobody");
    RunSeconds(4);
    std::optional<int> gained;
    Rankings().SubmitArenaResult(true, "nobody", [&gained](int points) { gained = points; });
    ASSERT_TRUE(RunUntil([&gained] { return gained.has_value(); }));
    // An even match pays half of the 32 points at stake: 16, which takes 1000 to 1016. The same
    // total must then stand in the account, the preferences and the board entry, with the old
    // score kept beside it.
    EXPECT_EQ(*gained, 16);
    EXPECT_EQ(Account().ArenaScore, 1016);
    EXPECT_EQ(Preferences::GetInt("Local_ArenaScore"), 1016);
    EXPECT_EQ(Account().ArenaScoreBefore, 1000);
    EXPECT_EQ(Stored("pvp_arena_2", uid)["score"], Json(1016));

    // Without a token the server moves nothing, and nor does the device.
    gained.reset();
    // The same call again, with no new token requested: the first submission has used up the one
    // there was. The callback still comes, with 0.
    Rankings().SubmitArenaResult(true, "nobody", [&gained](int points) { gained = points; });
    ASSERT_TRUE(RunUntil([&gained] { return gained.has_value(); }));
    EXPECT_EQ(*gained, 0);
    EXPECT_EQ(Account().ArenaScore, 1016);
}

// When every attempt fails, the client works out the points itself and notes the time of the
// failure in the preferences.
TEST_F(RankingClientTest, AFailedSubmissionSettlesLocallyWithTheOpponentsWholeScore) {
    Cloud::Faults().Add({.operation = "call", .target = "submitArenaResult", .times = CloudFault::kAlways});
    Account().ArenaScore = 1000;
    Account().ArenaEnemy = std::make_shared<RankerInfo>();
    // A power-board opponent: far past 32 bits, and far above the player.
    Account().ArenaEnemy->score = 5'000'000'000LL;
    std::optional<int> gained;
    Rankings().SubmitArenaResult(true, "pidE", [&gained](int points) { gained = points; });
    // The longer limit leaves room for the retries and the pauses between them before the local
    // result is used.
    ASSERT_TRUE(RunUntil([&gained] { return gained.has_value(); }, 20));
    // Against 5,000,000,000 the expected result of a player at 1000 is practically 0, so the win
    // earns all 32 points.
    EXPECT_EQ(*gained, 32);
    EXPECT_EQ(Account().ArenaScore, 1032);
    EXPECT_FALSE(Preferences::GetString("Local_ArenaSubmitLastFailAt").empty());

    // Elo at equal scores, and a floor of one point.
    Account().ArenaEnemy->score = 1000;
    Account().ArenaScore = 1000;
    EXPECT_EQ(Rankings().LocalEloFallback(false), -16);
    Account().ArenaEnemy->score = 1;
    Account().ArenaScore = 1;
    // At 1 against 1 a loss would cost 16, but the score cannot fall below 1. The return value is
    // the change really made, here 0, not the one computed.
    EXPECT_EQ(Rankings().LocalEloFallback(false), 0);
    EXPECT_EQ(Account().ArenaScore, 1);
    Account().ArenaEnemy = nullptr;
    Account().ArenaScore = 1200;
    // At 1200 against 1000 the expected result is about 0.76, so a win pays 32 times 0.24, or 7.7,
    // rounded to 8.
    EXPECT_EQ(Rankings().LocalEloFallback(true), 8) << "an opponent missing counts as 1000";
}

// Retries must repeat the first request's tokens. Were the match token dropped after the first
// attempt, the third would settle nothing and the gain would be 0, not 16.
TEST_F(RankingClientTest, EachRetryOfASubmissionCarriesTheSameTokensAndTheServerSettlesTheThird) {
    Account().ArenaScore = 1000;
    Rankings().RequestArenaMatchToken("nobody");
    RunSeconds(1);
    ASSERT_EQ(cloud.CallsOf("startArenaMatch").size(), 1u);
    EXPECT_EQ(cloud.CallsOf("startArenaMatch")[0]["enemyId"], "nobody");

    // Leftovers of an earlier failure, planted so that the success below has something to clear.
    Preferences::SetString("Local_ArenaSubmitLastFailAt", "earlier");
    Preferences::SetString("Local_ArenaSubmitLastFailReason", "earlier");
    // The fault wears off after two calls, so the third attempt reaches the server.
    Cloud::Faults().Add({.operation = "call", .target = "submitArenaResult", .times = 2});
    std::optional<int> gained;
    Rankings().SubmitArenaResult(true, "nobody", [&gained](int points) { gained = points; });
    ASSERT_TRUE(RunUntil([&gained] { return gained.has_value(); }, 20));
    EXPECT_EQ(*gained, 16) << "the server's points, from the token that the third attempt still carried";
    EXPECT_EQ(Account().ArenaScore, 1016);
    EXPECT_FALSE(Preferences::HasKey("Local_ArenaSubmitLastFailAt"));
    EXPECT_FALSE(Preferences::HasKey("Local_ArenaSubmitLastFailReason"));

    const std::vector<CloudCall> attempts = cloud.Requests("call", "submitArenaResult");
    ASSERT_EQ(attempts.size(), 3u);
    const Json& first = attempts[0].payload;
    std::vector<std::string> keys;
    for (const JsonMember& member : first.Members()) keys.push_back(member.key);
    // Compares a list, so the order of the keys is checked along with their names. A field added
    // to the submission has to be added here at its place.
    EXPECT_EQ(keys, (std::vector<std::string>{"isWin", "enemyId", "pid", "nickname", "power", "exp", "profileImage",
                                              "profileSideImage", "profileCostumeImage", "equipmentTitleKey", "costume",
                                              "wing", "profile", "idToken", "matchToken", "rankPushLang"}));
    EXPECT_FALSE(first["matchToken"].AsText().empty());
    EXPECT_FALSE(first["idToken"].AsText().empty());
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(attempts[i].payload["matchToken"], first["matchToken"]);
        EXPECT_EQ(attempts[i].payload["idToken"], first["idToken"]);
        // The time between two neighbouring attempts has to match the retry delay to within 0.05
        // seconds.
        EXPECT_NEAR(attempts[i].at - attempts[i - 1].at, RankingManager::ARENA_SUBMIT_RETRY_DELAY, 0.05);
    }
}

// Three replies in turn, each starting from the score that the one before left: 1000, then 1016,
// then 1016 again until the server's 1200.
TEST_F(RankingClientTest, AnAnswerThatCannotBeReadSettlesLocallyAndOneWithoutPointsMovesNothing) {
    Account().ArenaScore = 1000;
    Account().ArenaRank = 7;
    const auto submit = [] {
        std::optional<int> gained;
        Rankings().SubmitArenaResult(true, "nobody", [&gained](int points) { gained = points; });
        EXPECT_TRUE(RunUntil([&gained] { return gained.has_value(); }));
        return gained.value_or(-999);
    };
    cloud.Answer("submitArenaResult", "settled");
    // No opponent is set, which counts as 1000, so the local result at 1000 is the even match's
    // 16.
    EXPECT_EQ(submit(), 16) << "not a dictionary: the local result";
    EXPECT_EQ(Account().ArenaScore, 1016);

    cloud.Answer("submitArenaResult", R"({"rank": -1})"_json);
    EXPECT_EQ(submit(), 0);
    EXPECT_EQ(Account().ArenaScore, 1016) << "no score: it stays";
    EXPECT_EQ(Account().ArenaRank, 7) << "a negative rank is ignored";

    cloud.Answer("submitArenaResult",
                 R"({"score": "1200", "gained": 2.5, "rank": 3.5, "bestRankReward": {"newBest": 3}})"_json);
    // The score arrives as text and is read as a number. A gain of 2.5 goes to 2 and a rank of 3.5
    // to 4, both to the even neighbour.
    EXPECT_EQ(submit(), 2);
    EXPECT_EQ(Account().ArenaScore, 1200);
    EXPECT_EQ(Preferences::GetInt("Local_ArenaScore"), 1200);
    EXPECT_EQ(Account().ArenaRank, 4) << "a fraction to the nearest, halves to even";
    EXPECT_FALSE(RankingManager::PendingBestRankReward.has_value()) << "a best rank without diamonds";
}

// The local result belongs to the account that fought. If the user has changed by the time the
// last attempt fails, the caller is still answered, but with 0 and without a trace in score or
// preferences.
TEST_F(RankingClientTest, AFinalFailureAfterTheUserChangedSettlesNothingLocally) {
    // Two attempts fail at once; the last one is lost, and the user changes while it is out.
    Cloud::Faults().Add({.operation = "call", .target = "submitArenaResult", .times = 2});
    Cloud::Faults().Add(
        {.operation = "call", .target = "submitArenaResult", .effect = CloudFault::Effect::LoseRequest});
    Account().ArenaScore = 1000;
    std::optional<int> gained;
    Rankings().SubmitArenaResult(true, "pidE", [&gained](int points) { gained = points; });
    // Two pauses between attempts and half a second more: enough for the third to be sent, too
    // little for it to be given up.
    RunSeconds(2 * RankingManager::ARENA_SUBMIT_RETRY_DELAY + 0.5);
    ASSERT_FALSE(gained.has_value()) << "the third attempt is still out";

    Cloud::Auth().SignOut();
    ASSERT_NE(SignInAsGuest(), uid);
    Account().ArenaScore = 700;
    Preferences::SetInt("Local_ArenaScore", 700);
    // The lost request ends only when it is given up, hence the long limit.
    ASSERT_TRUE(RunUntil([&gained] { return gained.has_value(); }, 120));
    EXPECT_EQ(*gained, 0);
    EXPECT_EQ(Account().ArenaScore, 700) << "the win is not settled into the other account";
    EXPECT_EQ(Preferences::GetInt("Local_ArenaScore"), 700);
    EXPECT_FALSE(Preferences::HasKey("Local_ArenaSubmitLastFailAt"));
}

// An empty answer caused by an outage must not be remembered, or the opponents would stay missing
// after the service returns.
TEST_F(RankingClientTest, AFailedNpcReadIsNotKeptAndAnEmptyCollectionIsSeededOnce) {
    Cloud::Faults().Add({.operation = "doc.find", .target = "arena_npcs"});
    std::optional<Rankers> npcs;
    Rankings().LoadArenaNpcs([&npcs](const Rankers& found) { npcs = found; });
    ASSERT_TRUE(RunUntil([&npcs] { return npcs.has_value(); }));
    EXPECT_TRUE(npcs->empty()) << "an outage gives none for now";

    npcs.reset();
    Rankings().LoadArenaNpcs([&npcs](const Rankers& found) { npcs = found; });
    ASSERT_TRUE(RunUntil([&npcs] { return npcs.has_value(); }));
    EXPECT_EQ(npcs->size(), 10u) << "the next read seeds and finds them";
    EXPECT_EQ(npcs->at(0)->pid, "NPC_01");

    // The arena's list merges them with the players, higher score first.
    Put("pvp_arena_2", "player", R"({"pid": "p", "score": 1200})");
    std::optional<Rankers> merged;
    Rankings().GetArenaRankingWithNpcs("pvp_arena_2", 100, [&merged](const Rankers& rows) { merged = rows; });
    ASSERT_TRUE(RunUntil([&merged] { return merged.has_value(); }));
    // Ten seeded NPCs and the one player planted above.
    ASSERT_EQ(merged->size(), 11u);
    EXPECT_EQ(merged->at(0)->pid, "NPC_10") << merged->at(0)->score;
    EXPECT_EQ(merged->at(4)->pid, "p") << "below the NPCs of 1390 to 1210";
    // Four NPCs, from 1390 down to 1210, stand above the player's 1200, so his rank, counted from
    // 0, is 4 like his place in the list.
    EXPECT_EQ(merged->at(4)->rank, 4);
}

TEST_F(RankingClientTest, AnOpponentIsPickedAmongTheFiveNearestThatCanFight) {
    // A row can fight when its profile has a stat list; passing false leaves it without one.
    const auto row = [](const std::string& pid, std::int64_t score, bool fights = true) {
        auto ranker = std::make_shared<RankerInfo>();
        ranker->pid = pid;
        ranker->score = score;
        if (fights) ranker->xprofile->StatList = {1};
        return ranker;
    };
    EXPECT_FALSE(Rankings().PickArenaOpponent({row("flat", 1000, false), row(Account().UserID, 1000)}, 1000))
        << "neither a row without a snapshot nor the player himself";

    Rankers eight;
    for (int i = 0; i < 8; ++i) eight.push_back(row(Format("p{0}", i), 1000 + i * 100));
    // Repeated because the pick may differ from call to call, and each pick changes which row is
    // barred from the next.
    for (int pick = 0; pick < 20; ++pick) {
        const auto chosen = Rankings().PickArenaOpponent(eight, 1700);
        ASSERT_TRUE(chosen);
        // Nearest to 1700 are 1700, 1600, 1500, 1400 and 1300. When the last pick is one of these
        // and is set aside, 1200 moves up as the fifth, so 1200 is the lowest allowed.
        EXPECT_GE(chosen->score, 1200) << "among the five nearest 1700 but for the last one picked";
    }
    const Rankers two = {row("last", 1000), row("other", 1500)};
    // Called for its effect: it makes "last" the most recent opponent. The two checks that follow
    // depend on this order.
    Rankings().PickArenaOpponent({two[0]}, 1000);
    EXPECT_EQ(Rankings().PickArenaOpponent(two, 1000)->pid, "other") << "not the last opponent again";
    EXPECT_EQ(Rankings().PickArenaOpponent({two[1]}, 1000)->pid, "other") << "unless he is the only one";

    // Without readiness the player practises against himself.
    const auto clone = Scene::AddPersistent<RankingManager>("Unready")->BuildMyselfClone();
    EXPECT_EQ(clone->pid, "ARENA_PRACTICE_" + Account().UserID);
    EXPECT_EQ(clone->rank, -1);
}

// The two entries put the player first of two, which is the top 50 percent. An answer is cached
// only when the counts behind it succeeded.
TEST_F(RankingClientTest, ARewardIsNamedOnlyFromCountsThatWereRead) {
    Put("world_POWER", uid, R"({"score": 900})");
    Put("world_POWER", "other", R"({"score": 800})");
    const auto resolve = [] {
        std::optional<std::pair<std::string, int>> answer;
        Rankings().ResolveRankRewardIndex(
            "world_POWER", 2, [&answer](const std::string& index, int percent) { answer.emplace(index, percent); });
        EXPECT_TRUE(RunUntil([&answer] { return answer.has_value(); }));
        return answer.value_or(std::pair{std::string("none"), -1});
    };
    // A failed count would rank the player first: nothing is named, and nothing kept.
    Cloud::Faults().Add({.operation = "doc.count", .skip = 1});
    // Failure is reported as an empty index with 0 percent; the callback comes all the same.
    EXPECT_EQ(resolve(), std::pair(std::string(), 0));
    std::string cached;
    EXPECT_FALSE(Rankings().TryGetCachedRankRewardIdx("world_POWER", cached));

    const auto [index, percent] = resolve();
    EXPECT_FALSE(index.empty()) << "the first of two";
    EXPECT_EQ(percent, 50);
    EXPECT_TRUE(Rankings().TryGetCachedRankRewardIdx("world_POWER", cached));
    EXPECT_EQ(cached, index);
}

// The log is written from the attacker's fight but told from the defender's side: defenderWin
// becomes the record's isWin, and the score change is the defender's.
TEST_F(RankingClientTest, DefenceRecordsComeFromTheServersLogOfThePlayer) {
    Cloud::Client().OperatorSetDocument("arena_defense_log/" + uid + "/records/r1",
                                        Json::Parse(R"({"attackerPid": "pA", "defenderWin": true, "defScoreDelta": 3,
                                            "season": "2026W01", "at": {"$time": 5000}})")
                                            .value());
    // An older record that cannot be read is skipped, and the answer still comes.
    Cloud::Client().OperatorSetDocument("arena_defense_log/" + uid + "/records/r0",
                                        Json::Parse(R"({"attackerPid": "pB", "defScoreDelta": {"points": 2},
                                            "at": {"$time": 4000}})")
                                            .value());
    // The outer optional tells whether the callback has come, the inner one whether the log could
    // be read.
    std::optional<std::optional<RankingManager::DefenseRecords>> answer;
    Rankings().FetchArenaDefenseRecords([&answer](auto records) { answer = std::move(records); });
    ASSERT_TRUE(RunUntil([&answer] { return answer.has_value(); }));
    ASSERT_TRUE(answer->has_value());
    ASSERT_EQ((*answer)->size(), 1u);
    const auto& record = *(*answer)->front();
    EXPECT_EQ(record.recId, "r1");
    // The record has no attacker nickname, so a question mark follows the defence tag.
    EXPECT_EQ(record.enemyNick, "[방어] ?");
    EXPECT_TRUE(record.isWin);
    EXPECT_TRUE(record.isDefense);
    EXPECT_EQ(record.atMs, 5000);
    EXPECT_EQ(record.scoreDelta, 3);
}

// Counts are kept per opponent and start from a number given by the server. A finished battle adds
// to a known count, 1 to 2 here, but does not create one for an opponent without a note.
TEST_F(RankingClientTest, TheChallengeLimitFollowsTheServersNumbersForTheDay) {
    ArenaChallengeLimit::Note("pidX", 0, 0);
    int count = 0;
    int limit = 0;
    EXPECT_FALSE(ArenaChallengeLimit::Known("pidX", count, limit)) << "a limit of 0 is no note";
    ArenaChallengeLimit::Note("pidX", 1, 3);
    ArenaChallengeLimit::AddCompleted("pidX");
    ArenaChallengeLimit::AddCompleted("pidNever");
    EXPECT_TRUE(ArenaChallengeLimit::Known("pidX", count, limit));
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(ArenaChallengeLimit::Known("pidNever", count, limit));
    // A limit of 0 falls back to 2, and a count below the limit is shown as the limit: 1 and 0
    // give 2/2, 1 and 3 give 3/3. A count already above it stays, as in 5/3.
    EXPECT_NE(ArenaChallengeLimit::LimitMsg(1, 0).find("2/2"), std::string::npos);
    EXPECT_NE(ArenaChallengeLimit::LimitMsg(5, 3).find("5/3"), std::string::npos);
    EXPECT_NE(ArenaChallengeLimit::LimitMsg(1, 3).find("3/3"), std::string::npos);
    ArenaChallengeLimit::Note("NPC_01", 1, 3);
    // An NPC gets no line even though a note for it was just made.
    EXPECT_TRUE(ArenaChallengeLimit::RemainLine("NPC_01").empty());
    EXPECT_NE(ArenaChallengeLimit::RemainLine("pidX").find("2/3"), std::string::npos);

    // The day turns at 15:00 UTC.
    clock.SetUtcNow(DateTime::FromUnixMs(Clock::UnixMs()).Date().AddHours(14.99));
    ArenaChallengeLimit::Note("pidX", 1, 3);
    clock.SetUtcNow(DateTime::FromUnixMs(Clock::UnixMs()).Date().AddHours(15));
    EXPECT_FALSE(ArenaChallengeLimit::Known("pidX", count, limit));
}

// The fingerprint joins the snapshot's hash and the power's step with a bar. A gain of 4 percent
// from 1,000,000 stays in the same step, while 6 percent leaves it.
TEST_F(RankingClientTest, TheProfileFingerprintMovesWithTheSnapshotAndEveryFivePercentOfPower) {
    EXPECT_EQ(ArenaProfileRefresh::Fingerprint("", 0), "cbf29ce484222325|0");
    EXPECT_EQ(ArenaProfileRefresh::Bucket(1'000'000), ArenaProfileRefresh::Bucket(1'040'000));
    EXPECT_NE(ArenaProfileRefresh::Bucket(1'000'000), ArenaProfileRefresh::Bucket(1'060'000));
    // Both texts mean the same empty object, yet they differ: the snapshot is compared as text, so
    // a change in how it is written counts as a new profile.
    EXPECT_NE(ArenaProfileRefresh::Fingerprint("{}", 5), ArenaProfileRefresh::Fingerprint("{ }", 5));

    // Twice in a row: the second finds the first still under way, and both callers are released.
    int released = 0;
    ArenaProfileRefresh::TryRefresh({}, [&released] { ++released; });
    ArenaProfileRefresh::TryRefresh({}, [&released] { ++released; });
    // Must be read before the loop turns again, while the first refresh is still out.
    EXPECT_EQ(ArenaProfileRefresh::LastResult(), "skip_inflight");
    ASSERT_TRUE(RunUntil([&released] { return released == 2; }));
    ArenaProfileRefresh::TryRefresh({}, [&released] { ++released; });
    // The finished refresh left its fingerprint behind, and nothing has changed since, so there is
    // nothing to send.
    EXPECT_EQ(ArenaProfileRefresh::LastResult(), "skip_same") << ArenaProfileRefresh::LastResult();
}

// The saved list of topics is what allows all of them to be left later, when no server reply names
// them any more.
TEST_F(RankingClientTest, RankPushTopicsAreFollowedWhilePushIsOnAndAllLeftWhenItGoesOff) {
    Preferences::SetInt("PushAlarm", 1);
    Json payload = Json::Object();
    ArenaRankPush::AddTo(payload);
    EXPECT_FALSE(payload["rankPushLang"].AsText().empty());
    ArenaRankPush::OnResult(Json::Parse(R"({"rankPushTopic": "arena_rank_me"})").value());
    // An empty topic must not undo the subscription made one line before.
    ArenaRankPush::OnResult(Json::Parse(R"({"rankPushTopic": ""})").value());
    RunFrames(3);
    EXPECT_TRUE(PushMessaging::Topics().contains("arena_rank_me"));
    // Replaces the saved list by hand. Empty pieces between the separators are skipped, and the
    // next step has two topics to leave.
    Preferences::SetString(ArenaRankPush::PREF, ";old;;arena_rank_me;");
    EXPECT_EQ(ArenaRankPush::Saved(), (std::vector<std::string>{"old", "arena_rank_me"}));

    Preferences::SetInt("PushAlarm", 0);
    // The setting is switched off first, then the topics are left, so the client is already in its
    // off state here.
    ArenaRankPush::OnPushOff();
    RunFrames(3);
    EXPECT_FALSE(PushMessaging::Topics().contains("arena_rank_me"));
    EXPECT_TRUE(ArenaRankPush::Saved().empty());
    payload = Json::Object();
    ArenaRankPush::AddTo(payload);
    // The key stays in the payload with an empty text when push is off; it is not left out.
    EXPECT_EQ(payload["rankPushLang"], Json(""));
}

TEST_F(RankingClientTest, TheDailyRewardReadsTheServersStateAndClaimsThroughTheMail) {
    // Starts as true, so that the false below can only have come from the callback.
    bool shown = true;
    Cloud::Client().OperatorSet(ArenaDailyReward::FB_PATH, Json::Parse(R"({"enabled": 1})").value());
    ArenaDailyReward::Refresh([&shown](bool show) { shown = show; });
    RunFrames(3);
    EXPECT_FALSE(shown) << "only a boolean switches it on";

    ArenaDailyReward::State state;
    ArenaDailyReward::Parse(Json::Parse(R"({"claimed": true, "claimedItems": [{"key": 2, "count": 1500}, {"key": "5",
        "count": 10}, {"key": 7, "count": 5}, {"key": "0", "count": 3}, {"key": "x", "count": 3}, {"key": 9, "count": 0}],
        "items": [{"key": 4, "count": 1}], "rank": "3"})")
                                .value(),
                            state);
    // Once claimed, the claimed items count and not the offered ones, so key 4 is missing. The
    // text "5" is read as a number; key 0, the unreadable key "x" and the count of 0 are dropped.
    EXPECT_EQ(state.keys, (std::vector<int>{2, 5, 7}));
    EXPECT_EQ(state.rank, 3);
    // Names the first item's amount and only counts the rest: three items give 1500 and two more.
    EXPECT_EQ(ArenaDailyReward::ItemsText(&state), Utility::ToPowerString(std::int64_t{1500}) + " + 2 more");

    // Claimed on the server, and found in the mail.
    Cloud::Client().OperatorSet(ArenaDailyReward::FB_PATH, Json::Parse(R"({"enabled": true, "minRanked": 1})").value());
    ArenaDailyReward::Refresh([&shown](bool show) { shown = show; });
    RunFrames(3);
    ASSERT_TRUE(shown);
    Rankings().RequestArenaMatchToken("nobody");
    RunSeconds(4);
    bool settled = false;
    // The settled battle puts the player on the arena board, which he needs before he claims a
    // reward that goes by rank.
    Rankings().SubmitArenaResult(true, "nobody", [&settled](int) { settled = true; });
    ASSERT_TRUE(RunUntil([&settled] { return settled; }));
    std::optional<ArenaDailyReward::State> claim;
    ArenaDailyReward::Claim([&claim](const ArenaDailyReward::State& answer) { claim = answer; });
    ASSERT_TRUE(RunUntil([&claim] { return claim.has_value(); }));
    EXPECT_TRUE(claim->ok) << claim->reason;
    bool synced = false;
    // The claim leaves its items in the server's mail, so the account's list has them only after a
    // sync.
    Rankings().SyncServerMail([&synced] { synced = true; });
    ASSERT_TRUE(RunUntil([&synced] { return synced; }));
    bool found = false;
    for (const auto& mail : Account().MailList) found |= mail->_id.starts_with("arena_dailyclaim_");
    EXPECT_TRUE(found);
}

// Checks both sides of the claim call: what is sent for a look and for a real claim, and how
// refusals and loosely typed replies are read.
TEST_F(RankingClientTest, TheDailyRewardPeeksWithItsFlagClaimsWithoutAndNamesWhatWentWrong) {
    using State = ArenaDailyReward::State;
    const auto ask = [](bool peek) {
        std::optional<State> state;
        ArenaDailyReward::Call(peek, [&state](const State& answer) { state = answer; });
        EXPECT_TRUE(RunUntil([&state] { return state.has_value(); }));
        // A reason that the client does not give, so a missing answer shows up as such in the
        // comparisons.
        return state.value_or(State{.reason = "no answer"});
    };
    ask(true);
    ask(false);
    const std::vector<Json> sent = cloud.CallsOf("claimArenaDaily");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], R"({"peek": true})"_json);
    EXPECT_EQ(sent[1], Json::Object()) << "a claim carries no flag at all";

    const struct {
        CloudErrorCode code;
        const char* message;
        const char* reason;
    } failures[] = {
        {CloudErrorCode::PermissionDenied, "blocked: too_many claims", "blocked"},
        {CloudErrorCode::ResourceExhausted, "too_many_requests", "busy"},
        {CloudErrorCode::FailedPrecondition, "disabled", "disabled"},
        {CloudErrorCode::Internal, "internal error", "error"},
        {CloudErrorCode::Unavailable, "", "error"},
    };
    for (const auto& [code, message, reason] : failures) {
        cloud.Refuse("claimArenaDaily", code, message);
        EXPECT_EQ(ask(false).reason, reason) << message;
    }
    cloud.Answer("claimArenaDaily", "claimed");
    EXPECT_EQ(ask(false).reason, "error") << "a reply that is no dictionary";

    cloud.Answer(
        "claimArenaDaily",
        R"({"ok": 1, "claimed": true, "rank": "4", "claimedRank": 2.5, "minRanked": 3.5, "deadline": "1767225600000",
        "reason": null, "claimedItems": [{"key": 2, "count": "1500"}, {"key": 5}, {"key": 6, "count": 0.5}, {"key": 8, "count": 2.5}], "items": [{"key": 7, "count": 1}]})"_json);
    const State claimed = ask(false);
    EXPECT_FALSE(claimed.ok) << "only a boolean is true";
    EXPECT_TRUE(claimed.claimed);
    EXPECT_EQ(claimed.reason, "");
    EXPECT_EQ(claimed.rank, 4);
    EXPECT_EQ(claimed.claimedRank, 2) << "a fraction to the nearest, halves to even";
    EXPECT_EQ(claimed.minRanked, 4);
    EXPECT_EQ(claimed.deadline, 1767225600000);
    // Counts are rounded before the test for 0: 0.5 becomes 0 and key 6 goes, 2.5 becomes 2 and
    // key 8 stays. Key 7 is only offered, so a claimed state leaves it out. Keys and counts are
    // parallel lists and must drop the same entries.
    EXPECT_EQ(claimed.keys, (std::vector<int>{2, 8})) << "the claimed items, less one without a count and one of 0";
    EXPECT_EQ(claimed.counts, (std::vector<std::int64_t>{1500, 2}));
}

// The reward comes with the settlement of a won battle and needs no call of its own from the
// player.
TEST_F(RankingClientTest, TheDaysFirstWinIsPaidByTheServerAndRememberedForTheScreens) {
    const Ref<ArenaFirstWinManager> firstWin = ArenaFirstWinManager::Instance();
    Cloud::Client().OperatorSet(ArenaFirstWinManager::FB_PATH, Json::Parse(R"({"items": {"2": 500, "0": 3}})").value());
    RunFrames(3);
    // The item with key 0 is dropped when the settings are read.
    EXPECT_EQ(firstWin->_items, (std::vector<std::pair<int, int>>{{2, 500}}));

    Rankings().RequestArenaMatchToken("nobody");
    RunSeconds(4);
    // Taken after the token request and before the battle is settled, so a payment made on the
    // device would show as a difference of 500.
    const std::int64_t before = Account().GoodsBalance(2);
    bool settled = false;
    Rankings().SubmitArenaResult(true, "nobody", [&settled](int) { settled = true; });
    ASSERT_TRUE(RunUntil([&settled] { return settled; }));
    RunSeconds(1);
    EXPECT_EQ(Account().GoodsBalance(2), before) << "paid by mail, not on the device";
    EXPECT_TRUE(firstWin->IsClaimedToday());
    EXPECT_NE(firstWin->RecentGrantSummary().find("+500"), std::string::npos) << firstWin->RecentGrantSummary();
    bool mailed = false;
    for (const auto& mail : Account().MailList) mailed |= mail->_id.starts_with("arena_firstwin_");
    // Unlike the daily reward, this mail is there without the test asking for a sync.
    EXPECT_TRUE(mailed);

    // A later stored day counts as today's, as after a move to an earlier time zone.
    Preferences::SetString(ArenaFirstWinManager::PREF_DATE, "29991231");
    EXPECT_TRUE(firstWin->IsClaimedToday());
    // The summary is meant for the moments after the win; 121 seconds later it is empty, while the
    // claim for the day still stands.
    RunSeconds(121);
    EXPECT_TRUE(firstWin->RecentGrantSummary().empty());
}

}  // namespace
}  // namespace vorlane
