#include <algorithm>
#include <utility>

#include "base/Format.h"
#include "base/ScopeGuard.h"
#include "game/actions/NetworkManager.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/social/guild/GuildDailyNoti.h"
#include "game/social/guild/GuildManager.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/CloudWatch.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

/// The guild client against the embedded backend: its words, its journal and what it keeps of the guild.
class GuildManagerTest : public GameTest {
protected:
    void SetUp() override {
        uid = SignInAsGuest();
        Account().SetBestStage(ContentUnlocks::GUILD_STAGE);
        Account().Dia = 1'000'000;
        GuildManager::Instance();
        ASSERT_TRUE(RunUntil([] { return Guild().ConfigLoaded; }, 90));
        ASSERT_TRUE(GuildManager::Open()) << "the embedded backend serves the guild's tuning, open";
        ASSERT_TRUE(RunUntil([] { return !Guild().Busy(); }));
    }

    static GuildManager& Guild() { return *GuildManager::Instance(); }

    /// Runs an action to its callback and gives the word.
    std::string Await(const std::function<void(GuildManager::WordDone)>& action, double seconds = 60) {
        std::optional<std::string> word;
        action([&](const std::string& answer) { word = answer; });
        EXPECT_TRUE(RunUntil([&] { return word.has_value(); }, seconds));
        return word.value_or("no answer");
    }
    std::string Found(const std::string& name) {
        return Await([&](auto done) { Guild().Create(name, "", false, 0, done); });
    }
    void Refresh() {
        bool done = false;
        Guild().Touch([&] { done = true; }, true);
        ASSERT_TRUE(RunUntil([&] { return done; }, 60));
    }
    Json Document(const std::string& path) {
        std::optional<Json> value;
        Cloud::Documents().Get(path, [&](const CloudResult& result) { value = result.value; });
        EXPECT_TRUE(RunUntil([&] { return value.has_value(); }));
        return value.value_or(Json());
    }
    static void LoseReplies(const std::string& function, int times) {
        Cloud::Faults().Add(
            {.operation = "call", .target = function, .effect = CloudFault::Effect::LoseReply, .times = times});
    }

    /// Runs a step that spends goods on the server's word once for each file operation that it makes on its way to
    /// that word, failing that one alone and then it and all after it, and kills the game after each run, the guild's
    /// client with it. Once the next touches have settled what waited, the goods that `held` reads are paid exactly
    /// where `done` finds that the server did what they pay for, and nowhere else. `prepare` sets the round up, with
    /// the goods to pay, and is given its number; `step` runs to the word.
    void SweepSpend(const std::string& name, std::int64_t cost, const std::function<std::int64_t()>& held,
                    const std::function<void(int)>& prepare, const std::function<std::string(int)>& step,
                    const std::function<bool(int)>& done) {
        int rounds = 0;
        for (const bool staysBroken : {false, true}) {
            for (int failing = 0;; ++failing) {
                const int round = rounds++;
                const std::string where = Concat(name, staysBroken ? ", broken from " : ", failing ", failing);
                AsSetup([&] { prepare(round); });
                Store().SaveAll();
                ASSERT_FALSE(done(round)) << where;
                const std::int64_t before = held();

                int operations = 0;
                Files::SetFaultInjector([&](FileOperation, const std::string& path) {
                    if (path.find("/logs/") != std::string::npos) return FileError::None;
                    const int index = operations++;
                    return index == failing || (staysBroken && index > failing) ? FileError::DiskFull : FileError::None;
                });
                std::string word;
                {
                    const bool checked = std::exchange(SaveTransaction::ChecksChanges, true);
                    const ScopeGuard restore([checked] { SaveTransaction::ChecksChanges = checked; });
                    word = step(round);
                }
                Files::SetFaultInjector({});
                EXPECT_EQ(SaveTransaction::TakeChangesOutside(), 0) << where << ": paid or refunded outside an action";
                const bool reached = operations > failing;

                TakeLoggedErrors();
                KillAndReload();
                Restart();
                TakeLoggedErrors();

                const bool did = done(round);
                EXPECT_EQ(before - held(), did ? cost : 0) << where << " (the word was " << word << ")";
                EXPECT_TRUE(Guild().Pending().empty()) << where;
                if (!reached) {
                    EXPECT_TRUE(did) << where;
                    EXPECT_GT(failing, 1) << where;
                    break;
                }
            }
        }
    }

    /// The guild's client as a new start of the game has it, once its touches have settled what waited.
    void Restart() {
        Guild().node->Destroy();
        GuildManager::Instance();
        ASSERT_TRUE(RunUntil([] { return Guild().ConfigLoaded; }, 90));
        // The touch that the tuning's arrival makes has its answer first.
        Cloud::Client().Settle();
        // The first touch of its own sends what waits to be cancelled, the second hears the verdicts.
        Refresh();
        Refresh();
    }

    std::string uid;
    CloudWatch cloud;
};

TEST_F(GuildManagerTest, FoundingAndRenamingChargeDiamondsOnceAndARefusedRenameGivesThemBack) {
    const std::int64_t start = Account().Dia;
    ASSERT_EQ(Found("Keepers"), "ok");
    EXPECT_EQ(Account().Dia, start - Guild().CreateCost);
    EXPECT_EQ(Guild().Role, "master");
    EXPECT_FALSE(Guild().Gid.empty());
    EXPECT_TRUE(Guild().Pending().empty());

    const std::int64_t beforeRename = Account().Dia;
    EXPECT_NE(Await([](auto done) { Guild().Rename("\u3164\u3164\u3164", done); }), "ok")
        << "a name of fillers is refused by the server";
    EXPECT_EQ(Account().Dia, beforeRename) << "the refused rename's diamonds come back";
    EXPECT_TRUE(Guild().Pending().empty());

    EXPECT_EQ(Await([](auto done) { Guild().Rename("Wardens", done); }), "ok");
    EXPECT_EQ(Account().Dia, beforeRename - Guild().RenameCost);
    EXPECT_TRUE(Guild().Pending().empty());
    EXPECT_TRUE(RunUntil([] { return Guild().Info && Guild().Info->name == "Wardens"; }, 60));
}

// A donation pays on the device and records the request that waits for the server's word in one action, before the
// server hears of it: a kill at any moment, on the way to the word or amid it, pays for a donation that the guild
// counted, once, or for none.
TEST_F(GuildManagerTest, AKillAtAnyMomentOfADonationPaysForWhatTheGuildCountedAndNothingElse) {
    ASSERT_EQ(Found("Keepers"), "ok");
    // Signed in, as the game is once it has started: its saves are whole ones.
    NetworkManager::Instance()->offlineLoginCompleted = true;
    // The day of the member's last donation of gold, as the guild counted it.
    const std::string member = "guilds/" + Guild().Gid + "/members/" + uid;
    const auto counted = [&] { return Document(member)["donated"]["gold"].ToText(); };
    std::string start;
    SweepSpend(
        "a donation", Guild().DonateCost("gold"), [] { return static_cast<std::int64_t>(Account().Gold); },
        [&](int) {
            Account().Gold = 100'000'000;
            // A day of its own for each round: the guild takes one donation of gold a day.
            PassTime(TimeSpan::FromDays(1));
            start = counted();
        },
        [](int) {
            std::optional<std::string> word;
            Guild().Donate("gold", [&](const std::string& answer, const Json&) { word = answer; });
            EXPECT_TRUE(RunUntil([&] { return word.has_value(); }, 120));
            return word.value_or("no answer");
        },
        [&](int) { return counted() != start; });
}

// A founding and a rename pay on the device, with the request that waits for the server's word, before the server
// hears of them, and settle with the word: a kill at any moment pays for what the server did, once, or for nothing.
TEST_F(GuildManagerTest, AKillAtAnyMomentOfAFoundingOrARenamePaysForWhatTheServerDidAndNothingElse) {
    NetworkManager::Instance()->offlineLoginCompleted = true;
    const auto named = [](const char* base, int round) { return Concat(base, " ", round); };
    const auto diamonds = [] { return Account().Dia; };
    SweepSpend(
        "a founding", Guild().CreateCost, diamonds,
        [&](int) {
            Account().Dia = 1'000'000;
            if (Guild().Gid.empty()) return;
            // Each round starts outside any guild, and free to found one at once.
            ASSERT_EQ(Await([](auto done) { Guild().Leave(done); }), "disbanded");
            Cloud::Client().OperatorSet(Concat("guild_server/users/", uid, "/leftAt"), Json());
            Refresh();
            ASSERT_TRUE(Guild().Gid.empty());
        },
        [&](int round) { return Found(named("Keepers", round)); }, [](int) { return !Guild().Gid.empty(); });

    ASSERT_FALSE(Guild().Gid.empty());
    const std::string gid = Guild().Gid;
    SweepSpend(
        "a rename", Guild().RenameCost, diamonds, [](int) { Account().Dia = 1'000'000; },
        [&](int round) { return Await([&](auto done) { Guild().Rename(named("Wardens", round), done); }); },
        [&](int round) { return Document("guilds/" + gid)["name"].ToText() == named("Wardens", round); });
}

TEST_F(GuildManagerTest, TheServerTurnsAnOlderBuildAwayAndTheDiamondsStay) {
    Application::SetVersionForTest("1.9.5");
    const std::int64_t start = Account().Dia;
    Cloud::Client().OperatorSet("config/guild/minVersion", "1.10");
    EXPECT_EQ(Found("Elders"), "old_version");
    EXPECT_EQ(Account().Dia, start) << "the founding's price comes back";
    EXPECT_TRUE(Guild().Gid.empty());
    EXPECT_TRUE(Guild().Pending().empty());
    EXPECT_EQ(GuildManager::ResultText("old_version"), "Please update to the latest version");
    ASSERT_FALSE(cloud.CallsOf("guildCreate").empty());
    EXPECT_EQ(cloud.CallsOf("guildCreate").back()["ver"], "1.9.5") << "every guild call tells the version";

    Cloud::Client().OperatorSet("config/guild/minVersion", "1.9.5");
    EXPECT_EQ(Found("Elders"), "ok");
    EXPECT_EQ(Account().Dia, start - Guild().CreateCost);
}

TEST_F(GuildManagerTest, ALostDonationIsConfirmedOrRefundedExactlyOnce) {
    ASSERT_EQ(Found("Keepers"), "ok");
    ASSERT_TRUE(RunUntil([] { return Guild().Info.has_value(); }));
    const std::int64_t before = Account().Dia;

    // Both tries of the call reach the server, and both answers are lost.
    LoseReplies("guildDonate", 2);
    std::optional<std::string> word;
    Guild().Donate("dia", [&](const std::string& answer, const Json&) { word = answer; });
    ASSERT_TRUE(RunUntil([&] { return word.has_value(); }, 120));
    EXPECT_EQ(*word, "pending");
    EXPECT_EQ(Account().Dia, before - Guild().DonateDiaCost) << "the goods stay taken until the verdict";
    ASSERT_EQ(Guild().Pending().size(), 1U);
    EXPECT_EQ(Preferences::GetString(Guild().PendingKey()).find("|donate|500|dia\n") != std::string::npos, true);

    Refresh();
    EXPECT_TRUE(Guild().Pending().empty());
    EXPECT_EQ(Account().Dia, before - Guild().DonateDiaCost) << "confirmed: the server applied it once";
    EXPECT_TRUE(Guild().DonatedDia);
    EXPECT_EQ(Document("guilds/" + Guild().Gid)["exp"], 100);

    // A donation that never reached the server is closed by the refresh and refunded, once.
    Cloud::Faults().Add(
        {.operation = "call", .target = "guildDonate", .effect = CloudFault::Effect::LoseRequest, .times = 2});
    word.reset();
    const std::int64_t beforeStone = Account().PurifiedStone = 5000;
    Guild().Donate("stone", [&](const std::string& answer, const Json&) { word = answer; });
    ASSERT_TRUE(RunUntil([&] { return word.has_value(); }, 120));
    EXPECT_EQ(*word, "pending");
    Refresh();
    Refresh();
    EXPECT_TRUE(Guild().Pending().empty());
    EXPECT_EQ(Account().PurifiedStone, beforeStone);
    EXPECT_FALSE(Guild().DonatedStone);
}

TEST_F(GuildManagerTest, TheDaysBadgesFollowWhatIsLeftToDoAndAStaleDayIsRefreshedQuietly) {
    using N = GuildDailyNoti;
    EXPECT_EQ(N::Detail(), 0) << "without a guild nothing is to do";
    ASSERT_EQ(Found("Keepers"), "ok");
    ASSERT_TRUE(RunUntil(
        [this] {
            Refresh();
            return N::Fresh(Guild());
        },
        60));
    Account().Gold = 1'000'000'000;
    Account().PurifiedStone = 1'000'000;
    EXPECT_EQ(N::Detail(), N::CHECK_IN | N::DONATE_GOLD | N::DONATE_STONE | N::BOSS);
    EXPECT_EQ(N::State(), 3);

    std::optional<std::string> word;
    Guild().CheckIn([&](const std::string& answer, const Json&) { word = answer; });
    ASSERT_TRUE(RunUntil([&] { return word.has_value(); }, 60));
    ASSERT_EQ(*word, "ok");
    EXPECT_EQ(N::Detail(), N::DONATE_GOLD | N::DONATE_STONE | N::BOSS);

    // A diamond donation is the day's donation: both badges go, though gold and stone could still pay.
    word.reset();
    Guild().Donate("dia", [&](const std::string& answer, const Json&) { word = answer; });
    ASSERT_TRUE(RunUntil([&] { return word.has_value(); }, 60));
    ASSERT_EQ(*word, "ok");
    EXPECT_EQ(N::Detail(), N::BOSS);
    EXPECT_EQ(N::State(), 2);

    Guild().BossEnabled = false;
    EXPECT_EQ(N::Detail(), 0) << "a boss that is off raises no badge";
    EXPECT_FALSE(N::AnyPending());
    Guild().BossEnabled = true;

    // The day has turned since the state was read: everything shows again until a quiet refresh brings today's.
    Guild().StateDay = GuildManager::KstDay() - 1;
    EXPECT_FALSE(N::Fresh(Guild()));
    EXPECT_EQ(N::Detail() & N::CHECK_IN, N::CHECK_IN);
    ASSERT_TRUE(RunUntil([] { return N::Fresh(Guild()); }, 60)) << "the daily tick refreshes the member's state";
    EXPECT_EQ(N::Detail(), N::BOSS);
}

TEST_F(GuildManagerTest, OnlyADefiniteRefusalIsFinalAndACancelledRequestStaysUntilTheServerSaysItIsGone) {
    ASSERT_EQ(Found("Askers"), "ok");
    const std::string gid = Guild().Gid;
    ASSERT_EQ(Await([&](auto done) { Guild().Leave(done); }), "disbanded");

    const struct {
        CloudErrorCode code;
        const char* message;
        const char* word;
    } cases[] = {
        {CloudErrorCode::PermissionDenied, "blocked", "blocked"},
        {CloudErrorCode::FailedPrecondition, "cooldown", "cooldown"},
        {CloudErrorCode::Unauthenticated, "login", "login"},
        {CloudErrorCode::OutOfRange, "limit", "limit"},
        {CloudErrorCode::Aborted, "contended", "network"},
        {CloudErrorCode::Internal, "internal error", "network"},
        {CloudErrorCode::ResourceExhausted, "busy", "network"},
        {CloudErrorCode::DeadlineExceeded, "late", "network"},
    };
    for (const auto& [code, message, expected] : cases) {
        Cloud::Faults().Add({.operation = "call", .target = "guildJoin", .code = code, .message = message});
        EXPECT_EQ(Await([&](auto done) { Guild().Join("nosuchguild", done); }), expected) << message;
    }

    Guild().MyRequests = {"g1", "g2"};
    Cloud::Faults().Add({.operation = "call", .target = "guildCancelRequest"});
    EXPECT_EQ(Await([&](auto done) { Guild().CancelRequest("g1", done); }), "network");
    EXPECT_EQ(Guild().MyRequests, (std::vector<std::string>{"g1", "g2"})) << "it may still be accepted";
    EXPECT_EQ(Await([&](auto done) { Guild().CancelRequest("g1", done); }), "no_request");
    EXPECT_EQ(Guild().MyRequests, (std::vector<std::string>{"g2"}));
    EXPECT_EQ(GuildManager::ResultText("no_request"), "This request was already handled");
}

TEST_F(GuildManagerTest, ATuningsReadThatFailsIsMadeAgainUntilGuildsOpen) {
    Guild().node->Destroy();
    Cloud::Faults().Add({.operation = "db.read", .target = GuildManager::CONFIG_PATH, .times = 2});
    GuildManager::Instance();
    RunSeconds(3);
    EXPECT_FALSE(Guild().ConfigLoaded);
    EXPECT_FALSE(GuildManager::Open()) << "no guilds before the tuning has come";
    ASSERT_TRUE(RunUntil([] { return Guild().ConfigLoaded; }, 90)) << "the failed reads are made again";
    EXPECT_TRUE(GuildManager::Open());
}

TEST_F(GuildManagerTest, ALateReadOfAFormerGuildGivesNoBuff) {
    ASSERT_EQ(Found("Leavers"), "ok");
    ASSERT_TRUE(RunUntil([] { return Guild().Info.has_value(); }));
    const std::string former = Guild().Gid;
    const Json fields = Document("guilds/" + former);
    ASSERT_EQ(Await([&](auto done) { Guild().Leave(done); }), "disbanded");
    EXPECT_EQ(GuildManager::BuffLv(), 0);

    Json levelled = fields;
    levelled.Set("lv", 30);
    Guild().ApplyInfo(former, levelled);
    EXPECT_EQ(GuildManager::BuffLv(), 0) << "no guild, no buff";
    EXPECT_FALSE(Guild().Info.has_value());

    Guild().Gid = "another";
    Guild().ApplyInfo(former, levelled);
    EXPECT_EQ(GuildManager::BuffLv(), 0) << "the document of another guild than the player's";
    Guild().ApplyInfo("another", levelled);
    EXPECT_EQ(GuildManager::BuffLv(), 30);
    EXPECT_DOUBLE_EQ(GuildManager::AtkRate(), 0.2);
    EXPECT_DOUBLE_EQ(GuildManager::BuffRate(), 0.3);
}

TEST_F(GuildManagerTest, ABossHitWhoseAnswersAreLostIsSentAgainAndCountedOnce) {
    ASSERT_EQ(Found("Slayers"), "ok");
    ASSERT_EQ(Await([&](auto done) { Guild().BossEnter(done); }), "ok");
    EXPECT_EQ(Guild().BossLeft, 2);

    LoseReplies("guildBossHit", 2);
    RunSeconds(20);
    const double damage = 1234567.891;
    Guild().OnBossBattleEnd(damage, true);
    Guild().OnBossBattleEnd(damage, true);
    // Each try waits out the request's deadline of 30 seconds.
    RunSeconds(65);
    ASSERT_EQ(Guild().Pending().size(), 1U) << "the second end found no token";
    EXPECT_EQ(Guild().Pending()[0].arg.substr(Guild().Pending()[0].arg.find(',') + 1), "1234567.891");
    EXPECT_EQ(Guild().CancelList(), std::vector<std::string>{}) << "a boss result is sent again, not cancelled";

    // The first answer was lost, the second counted nothing new: the server holds one hit.
    Refresh();
    ASSERT_TRUE(RunUntil([] { return Guild().Pending().empty(); }, 60));
    EXPECT_DOUBLE_EQ(Document("guilds/" + Guild().Gid)["bossDmg"].AsDouble(), 1234567.0);

    // Both tries, and the refresh's resend of the journaled result, carried the one entry's token, the whole damage
    // and the journal's request id, which the server knew again.
    const std::vector<Json> hits = cloud.CallsOf("guildBossHit");
    ASSERT_EQ(hits.size(), 3U);
    const std::string reqId = hits[0]["reqId"].AsText();
    EXPECT_EQ(reqId.size(), 20U);
    EXPECT_EQ(reqId.find_first_not_of("0123456789abcdef"), std::string::npos) << reqId;
    const std::string token = hits[0]["token"].AsText();
    EXPECT_FALSE(token.empty());
    for (const Json& hit : hits) {
        EXPECT_EQ(hit["token"], token);
        EXPECT_EQ(hit["rawDamage"], damage);
        EXPECT_EQ(hit["dbl"], true);
        EXPECT_EQ(hit["reqId"], reqId);
        EXPECT_FALSE(hit.Has("cancel"));
    }
    const std::vector<CloudCall> tries = cloud.Requests("call", "guildBossHit");
    EXPECT_NEAR(tries[1].at - tries[0].at, 30 + 1.5, 0.1) << "a lost reply's deadline, then the retry's wait";
    EXPECT_EQ(cloud.CallsOf("guildTouch").back()["cancel"], Json()) << "a boss result is never cancelled";
}

TEST_F(GuildManagerTest, ATouchThatFindsNoMembershipStillSettlesTheJournalByItsOps) {
    ASSERT_EQ(Found("Leavers"), "ok");
    ASSERT_TRUE(RunUntil([] { return Guild().Info.has_value(); }));
    // The touches that the founding started have their answers before the journal is written: one still out would be
    // answered by the server, which knows none of its entries, and send the boss results again on its own.
    Cloud::Client().Settle();
    const std::int64_t dia = Account().Dia;
    const std::int64_t gold = Account().Gold;
    const std::int64_t stone = Account().PurifiedStone;
    Guild().AddPending("a1confirmed", "donate", 500, "dia", true);
    Guild().AddPending("b2refused", "donate", 700, "gold", true);
    Guild().AddPending("c3unheard", "donate", 300, "stone", true);
    Guild().AddPending("d4unheard", "boss", 0, "tok9,12.5", true);
    Guild().AddPending("e5counted", "boss", 0, "tok8,99", true);

    cloud.Answer("guildTouch", R"({"result": "none", "leftAt": 1767225600000, "requests": {"a": "g1", "b": "g2"},
        "ops": {"a1confirmed": "ok", "b2refused": "no_guild", "e5counted": "ok"}})"_json);
    Refresh();
    ASSERT_TRUE(Guild().Gid.empty()) << "the membership is dropped";
    EXPECT_FALSE(Guild().Info.has_value());
    EXPECT_EQ(GuildManager::BuffLv(), 0);
    EXPECT_EQ(Guild().LeftAt, 1767225600000);
    EXPECT_EQ(Guild().MyRequests, (std::vector<std::string>{"g1", "g2"}));

    EXPECT_EQ(Account().Dia, dia) << "confirmed: kept by the server";
    EXPECT_EQ(Account().Gold, gold + 700) << "refused: given back";
    EXPECT_EQ(Account().PurifiedStone, stone) << "unheard: neither";
    // The unheard boss result is sent again, quietly, from what the journal kept.
    ASSERT_TRUE(RunUntil([this] { return !cloud.CallsOf("guildBossHit").empty(); }));
    const Json resent = cloud.CallsOf("guildBossHit").front();
    EXPECT_EQ(resent["token"], "tok9");
    EXPECT_EQ(resent["rawDamage"], 12.5);
    EXPECT_EQ(resent["dbl"], true);
    EXPECT_EQ(resent["reqId"], "d4unheard");
    EXPECT_EQ(resent["ver"], Application::Version()) << "with every guild call's own arguments";
    ASSERT_EQ(cloud.CallsOf("guildBossHit").size(), 1U) << "not the one the server counted";
    ASSERT_TRUE(RunUntil([] { return Guild().Pending().size() == 1; }, 60)) << "the server's word settles the resend";
    EXPECT_EQ(Guild().Pending()[0].reqId, "c3unheard");
}

TEST_F(GuildManagerTest, AResendThatCannotLeaveTheDeviceKeepsTheJournalEntryForTheServersVerdict) {
    ASSERT_EQ(Found("Waiters"), "ok");
    ASSERT_TRUE(RunUntil([] { return Guild().Info.has_value(); }));
    const std::int64_t before = Account().Dia;

    // The server applies the donation and its answer is lost; when the resend is due, guilds are off on the device.
    LoseReplies("guildDonate", 1);
    std::optional<std::string> word;
    Guild().Donate("dia", [&](const std::string& answer, const Json&) { word = answer; });
    Guild().Enabled = false;
    ASSERT_TRUE(RunUntil([&] { return word.has_value(); }, 120));
    EXPECT_EQ(*word, "pending") << "not a refund of what the server may have taken";
    EXPECT_EQ(Account().Dia, before - Guild().DonateDiaCost);
    ASSERT_EQ(Guild().Pending().size(), 1U);
    Guild().Enabled = true;
    Refresh();
    EXPECT_TRUE(Guild().Pending().empty());
    EXPECT_EQ(Account().Dia, before - Guild().DonateDiaCost) << "confirmed once, never refunded";

    // A boss result whose first sending was lost on the way, and which cannot be sent again yet, is not dropped.
    ASSERT_EQ(Await([&](auto done) { Guild().BossEnter(done); }), "ok");
    Cloud::Faults().Add(
        {.operation = "call", .target = "guildBossHit", .effect = CloudFault::Effect::LoseRequest, .times = 1});
    Guild().OnBossBattleEnd(4321.0, true);
    Guild().Enabled = false;
    RunSeconds(40);
    ASSERT_EQ(Guild().Pending().size(), 1U);
    EXPECT_EQ(Guild().Pending()[0].kind, "boss");
    Guild().Enabled = true;
    Refresh();
    ASSERT_TRUE(RunUntil([] { return Guild().Pending().empty(); }, 60));
    EXPECT_DOUBLE_EQ(Document("guilds/" + Guild().Gid)["bossDmg"].AsDouble(), 4321.0);
}

TEST_F(GuildManagerTest, TheJournalReadsBackAndCancelsOnlySpendingEntries) {
    Preferences::SetString(
        Guild().PendingKey(),
        "a1|donate|500|dia\nshort|create|9\nb2|boss|0|tok,12.5\nc3|create|x|\n"
        "d4|donate|5|gold\ne5|donate|5|gold\nf6|donate|5|gold\na7|donate|5|gold\n"
        "a8|donate|5|gold\na9|donate|5|gold\naa|donate|5|gold\nab|donate|5|gold\nac|donate|5|gold\n");
    GuildManager::ClearForServerSwitch();
    Guild().LoadPending();
    ASSERT_EQ(Guild().Pending().size(), 12U) << "a line of three fields is skipped";
    EXPECT_EQ(Guild().Pending()[2].cost, 0) << "an unreadable cost counts as 0";
    const std::vector<std::string> cancel = Guild().CancelList();
    EXPECT_EQ(cancel, (std::vector<std::string>{"a1", "c3", "d4", "e5", "f6", "a7", "a8", "a9", "aa", "ab"}));
    EXPECT_EQ(GuildManager::DamageText(0.1 + 0.2), "0.30000000000000004");
}

// The boss's weekly pause, from 22:00 on Sunday in UTC+9, is the server's: a device whose clock is off neither refuses
// a fight that the server would take nor offers one that it would refuse.
TEST_F(GuildManagerTest, TheBossIsClosedByTheServersTimeNotTheDevices) {
    constexpr std::int64_t kSundayNight = 1772976600000;       // 2026-03-08 22:30 in UTC+9.
    constexpr std::int64_t kWednesdayEvening = 1772618400000;  // 2026-03-04 19:00 in UTC+9.
    struct Case {
        std::int64_t device;
        std::int64_t server;
        bool closed;
    };
    for (const Case& test :
         {Case{kSundayNight, kWednesdayEvening, false}, Case{kWednesdayEvening, kSundayNight, true}}) {
        clock.SetUtcNow(DateTime::FromUnixMs(test.device));
        ServerClock::Anchor(test.server, "test");
        EXPECT_EQ(GuildManager::BossClosedNow(), test.closed) << test.server;
    }
}

}  // namespace
}  // namespace vorlane
