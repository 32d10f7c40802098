#include "backend/functions/rift/Rift.h"
#include "base/Clock.h"
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

/// The rift boss on the server: the gauge, the shared health, each hit counted once, and the season's end.
class RiftFunctionsTest : public CloudTestbed {
protected:
    void SetUp() override {
        // Wednesday 14 January 2026, 21:00 in UTC+9: the daily raid runs.
        clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 12).value());
        service->OperatorSet("config/crystal", R"({"enabled": true, "raid": {"hpByStage": [1000000]}})"_json);
    }

    struct Player {
        TestDevice* device;
        std::string uid;
    };
    Player NewPlayer() {
        TestDevice& device = NewDevice();
        return {&device, device.SignInAsGuest()};
    }

    static std::string Season() { return "D" + std::to_string(backend::rift::DayN(Clock::UnixMs())); }
    Json Node(const std::string& tail = {}) {
        return service->OperatorGet("crystal/" + Season() + (tail.empty() ? "" : "/" + tail));
    }
    static std::string Enter(const Player& player) {
        return player.device->Call("enterRaid", R"({"power": 1000})"_json).value["entryToken"].ToText();
    }
    /// A hit at the end of a raid battle's ten seconds.
    Json Hit(const Player& player, const std::string& token, double raw) {
        clock.Advance(TimeSpan::FromSeconds(10));
        return player.device
            ->Call("submitRaidHit", Json::Object({{"rawDamage", raw}, {"entryToken", token}, {"nick", "N"}}))
            .value;
    }
    static Json Donate(const Player& player, int amount) {
        return player.device->Call("donateCrystal", Json::Object({{"amount", amount}})).value;
    }
};
VORLANE_TEST_BOTH_BACKENDS(RiftFunctionsTest);

TEST_P(RiftFunctionsTest, EachHitCountsOnceForItsTokenWithinTheCaps) {
    const Player first = NewPlayer();
    const Player second = NewPlayer();

    const std::string token = Enter(first);
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(Node("raid")["hpMax"], Json(1000000.0)) << "one raider: the stage's own health";

    for (const std::string& made : {std::string(), std::string("made-up"), std::string("../x")}) {
        EXPECT_EQ(Hit(first, made, 10)["result"], Json("no_entry")) << made;
    }
    EXPECT_EQ(Hit(second, token, 10)["result"], Json("no_entry")) << "a token is its owner's alone";

    // A battle applies at most a quarter of the health, whatever it claims.
    const Json hit = Hit(first, token, 9e6);
    EXPECT_EQ(hit["applied"], Json(250000.0));
    EXPECT_EQ(hit["hp"], Json(750000.0));
    EXPECT_EQ(hit["rawDamage"], Json(9e6));
    EXPECT_EQ(Hit(first, token, 1), hit) << "a resubmitted hit hears its first answer and counts once";
    EXPECT_EQ(Node("raid")["hitCount"], Json(1.0));
    EXPECT_EQ(Node("fever")["phase"], Json(1)) << "the health fell through the first mark: fever";

    // A player applies at most half of the health in the season.
    EXPECT_EQ(Hit(first, Enter(first), 400000)["applied"], Json(250000.0));
    const Json capped = Hit(first, Enter(first), 400000);
    EXPECT_EQ(capped["applied"], Json(0.0));
    EXPECT_EQ(capped["myApplied"], Json(500000.0));
    EXPECT_EQ(capped["myTotalRaw"], Json(9e6 + 800000));

    const std::string late = Enter(first);
    EXPECT_EQ(Hit(second, Enter(second), 250000)["applied"], Json(250000.0));
    const Json finish = Hit(second, Enter(second), 300000);
    EXPECT_EQ(finish["applied"], Json(250000.0));
    EXPECT_TRUE(finish["killed"].AsBool());
    EXPECT_TRUE(finish["killedByMe"].AsBool());
    EXPECT_EQ(finish["myRank"], Json(1)) << "the finisher tops the list";
    EXPECT_EQ(finish["rankTotal"], Json(2));
    EXPECT_EQ(Node("rank")[0]["u"], Json(second.uid));
    EXPECT_EQ(Node("fever")["killedAt"], Json(Clock::UnixMs()));

    // The boss is slain: no entry, and a hit of an earlier entry is refused, so that its ticket comes back once.
    EXPECT_EQ(first.device->Call("enterRaid", R"({"power": 1000})"_json).value["result"], Json("closed"));
    EXPECT_EQ(Hit(first, late, 10)["result"], Json("closed"));
    EXPECT_EQ(Hit(first, late, 10)["result"], Json("closed"));
}

TEST_P(RiftFunctionsTest, OnceTheRaidRunsTheBossHasItsHealthBeforeAnybodyEnters) {
    // 19:59 in UTC+9 still grows the gauge: no boss yet. A request after 20:00 sizes it for devices to read.
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 10, 59).value());
    const Player player = NewPlayer();
    player.device->Read("config/crystal");
    EXPECT_TRUE(Node("raid").IsNull());
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 11, 1).value());
    const CloudResult read = player.device->Read("crystal/" + Season() + "/raid");
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.value["hpMax"], Json(1000000.0));
    EXPECT_EQ(read.value["hp"], Json(1000000.0));

    // The first entry keeps the health that devices saw, and a hit takes from it.
    EXPECT_EQ(Hit(player, Enter(player), 1000)["hp"], Json(999000.0));
    EXPECT_EQ(Node("raid")["hpMax"], Json(1000000.0));
}

TEST_P(RiftFunctionsTest, AHitAfterTheRaidEndsIsRefusedAndItsEntryIsNoLongerGiven) {
    const Player player = NewPlayer();
    const std::string token = Enter(player);
    ASSERT_FALSE(token.empty());
    // 04:00 in UTC+9: the raid is over, and a hit that comes later hears "closed".
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 19, 0, 1).value());
    EXPECT_EQ(Hit(player, token, 10)["result"], Json("closed"));
    EXPECT_EQ(player.device->Call("enterRaid", R"({"power": 1000})"_json).value["result"], Json("closed"));
}

TEST_P(RiftFunctionsTest, DonationsAreCappedByTheDayAndRaiseTheStageOnTheHour) {
    // Noon in UTC+9: shards go into the gauge.
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 3, 10).value());
    service->OperatorSet("config/crystal", R"({"enabled": true, "dailyDonateCap": 300})"_json);
    const Player player = NewPlayer();

    EXPECT_EQ(Donate(player, 250)["applied"], Json(250));
    const Json partly = Donate(player, 100);
    EXPECT_EQ(partly["applied"], Json(50)) << "the day's cap";
    EXPECT_EQ(partly["pending"], Json(300.0));
    EXPECT_EQ(partly["stage"], Json(1.0)) << "nothing is applied before the hour";
    EXPECT_EQ(Donate(player, 10)["applied"], Json(0));
    EXPECT_EQ(player.device->Call("donateCrystal", R"({"amount": "many"})"_json).code, CloudErrorCode::InvalidArgument);

    // On the hour the 300 shards fill stage 1 (100) and stage 2 (200).
    clock.Advance(TimeSpan::FromMinutes(55));
    const Json next = Donate(player, 10);
    EXPECT_EQ(next["applied"], Json(0));
    EXPECT_EQ(next["stage"], Json(3));
    EXPECT_EQ(next["gauge"], Json(0));
    EXPECT_EQ(next["need"], Json(350));
    EXPECT_EQ(Node("donors"), Json(1.0));

    // 21:00 in UTC+9: the raid; no more shards.
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 12).value());
    EXPECT_EQ(Donate(player, 10)["result"], Json("closed"));
}

TEST_P(RiftFunctionsTest, TheEndedSeasonIsPublishedAndMailedOnceAtFourInTheMorning) {
    const Player first = NewPlayer();
    const Player second = NewPlayer();
    Hit(first, Enter(first), 1000);
    Hit(second, Enter(second), 3000);
    const std::string season = Season();
    const int weekday = backend::rift::SlotOf(season);
    const std::string mail = "/mails/rift_" + season;

    // 03:59 in UTC+9 is still the raid; a request after 04:00 publishes the board and mails the raiders.
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 18, 59).value());
    first.device->Read("config/crystal");
    EXPECT_TRUE(service->OperatorGet("crystalRankDow/" + std::to_string(weekday)).IsNull());
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 19, 1).value());
    first.device->Read("config/crystal");

    const Json board = service->OperatorGet("crystalRankDow/" + std::to_string(weekday));
    EXPECT_EQ(board["sid"], Json(season));
    ASSERT_EQ(board["rows"].Size(), 2u);
    EXPECT_EQ(board["rows"][0]["u"], Json(second.uid));
    EXPECT_EQ(board["rows"][1]["u"], Json(first.uid));
    EXPECT_FALSE(board["kill"]["killed"].AsBool());
    EXPECT_EQ(service->OperatorGetDocument("mailbox/" + first.uid + mail)["items"]["list"][0]["count"], Json(1500));

    // Read by a device as the game reads it; and paid once only.
    EXPECT_TRUE(first.device->Read("crystalRankDow/" + std::to_string(weekday)).Ok());
    EXPECT_FALSE(first.device->Set("crystal/" + season + "/raid/hp", 0).Ok()) << "only the functions write the rift";
    clock.Advance(TimeSpan::FromMinutes(5));
    first.device->Read("config/crystal");
    EXPECT_EQ(service->OperatorGetDocument("mailbox/" + first.uid + mail)["items"]["list"].Size(), 1u);
}

TEST_P(RiftFunctionsTest, TheSeasonPaysTheDaysRewardsAsTheGameReadsAndShowsThem) {
    // The day's lists come before the season's; numbers as their text; an item whose key is no whole number is left
    // out, as the devices leave it out of what they show.
    const std::string season = Season();
    Json config = R"({"enabled": true, "raid": {"hpByStage": [1000000], "battleSec": "20"}, "rewards":
        {"participation": [[3, 1]], "rankTiers": [{"max": 5, "items": [[8, 1]]}]}})"_json;
    config.Set("days", Json::Object({{std::to_string(backend::rift::SlotOf(season)),
                                      R"({"rewardMul": "2", "rewards": {"participation": [[2, "100"], [2.5, 9],
                                          ["7", 3]], "rankTiers": [{"max": 1, "items": [[5, 1]]}]}})"_json}}));
    service->OperatorSet("config/crystal", config);
    const Player first = NewPlayer();
    const Player second = NewPlayer();
    Hit(first, Enter(first), 1000);
    Hit(second, Enter(second), 3000);

    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 19, 1).value());
    first.device->Read("config/crystal");
    const auto lines = [&](const Player& player) {
        return service->OperatorGetDocument("mailbox/" + player.uid + "/mails/rift_" + season)["items"]["list"];
    };
    EXPECT_EQ(lines(second), R"([{"key": "2", "count": 200}, {"key": "7", "count": 6}, {"key": "5", "count": 1}])"_json)
        << "the first place's tier of the day";
    EXPECT_EQ(lines(first), R"([{"key": "2", "count": 200}, {"key": "7", "count": 6}])"_json)
        << "the day's tiers stand in for the season's";
}

TEST_P(RiftFunctionsTest, ASeasonThatEndedWhileNobodyAskedIsPaidAtTheNextRequest) {
    // A raid on Wednesday; then nobody asks until Saturday morning, as over a server that was down, and the days
    // between have ended since.
    const Player player = NewPlayer();
    Hit(player, Enter(player), 1000);
    const std::string wednesday = Season();
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 16, 20).value());
    player.device->Read("config/crystal");

    const Json board = service->OperatorGet("crystalRankDow/" + std::to_string(backend::rift::SlotOf(wednesday)));
    EXPECT_EQ(board["sid"], Json(wednesday));
    ASSERT_EQ(board["rows"].Size(), 1u);
    EXPECT_EQ(board["rows"][0]["u"], Json(player.uid));
    EXPECT_EQ(
        service->OperatorGetDocument("mailbox/" + player.uid + "/mails/rift_" + wednesday)["items"]["list"].Size(), 1u);
}

TEST_P(RiftFunctionsTest, TheWeeklyCycleRaidsOverTheWeekendAndPaysOnMonday) {
    service->OperatorSet("config/crystal",
                         R"({"cycle": "week", "weekEnabled": true, "raid": {"hpByStage": [1000000]},
                             "weekly": {"rewardMul": 2}})"_json);
    // Saturday noon in UTC+9 is the weekly raid; the week is paid on Monday at 04:00.
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 17, 3).value());
    const Player player = NewPlayer();
    const std::string week = "W" + std::to_string(backend::rift::WeekN(Clock::UnixMs()));
    EXPECT_EQ(Hit(player, Enter(player), 1000)["applied"], Json(1000.0));
    EXPECT_FALSE(service->OperatorGet("crystal/" + week + "/raid").IsNull());

    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 18, 19, 1).value());
    player.device->Read("config/crystal");
    const Json board = service->OperatorGet("crystalRankWeek/" + std::to_string(backend::rift::SlotOf(week)));
    EXPECT_EQ(board["sid"], Json(week));
    EXPECT_EQ(board["rows"][0]["u"], Json(player.uid));
    EXPECT_EQ(
        service->OperatorGetDocument("mailbox/" + player.uid + "/mails/rift_" + week)["items"]["list"][0]["count"],
        Json(3000))
        << "the week's multiplier";
}

TEST_P(RiftFunctionsTest, AHitCountsNoMoreThanTheLastSavesPowerDealsAndTheKillBearsTheClaimedName) {
    // Four fresh accounts, each with a hit of 1e300: the boss stands, and no board holds more than they could deal.
    service->OperatorSet("config/crystal/raid/hpByStage", R"([1e10])"_json);
    for (int i = 0; i < 4; ++i) {
        const Player fresh = NewPlayer();
        const Json hit = Hit(fresh, Enter(fresh), 1e300);
        EXPECT_LT(hit["rawDamage"].AsDouble(), 1e8) << "a new hero's ten seconds";
        EXPECT_LT(hit["applied"].AsDouble(), 2.5e9);
        EXPECT_FALSE(hit["killed"].AsBool());
    }
    const Json rank = Node("rank");
    for (const Json& row : rank.Items()) EXPECT_LT(row["s"].AsDouble(), 1e8);

    // A hit at once after its entry was dealt in no time.
    const Player quick = NewPlayer();
    const std::string token = Enter(quick);
    EXPECT_EQ(quick.device->Call("submitRaidHit", Json::Object({{"rawDamage", 1e9}, {"entryToken", token}}))
                  .value["rawDamage"],
              Json(0.0));

    // A strong hero's save carries the kill, under the name he claimed and not the one the call gives.
    const Player strong = NewPlayer();
    ASSERT_EQ(strong.device->Call("claimNickname", R"({"nick": "Finisher"})"_json).value["result"], Json("ok"));
    service->OperatorSet("saves/" + strong.uid + "/summary", R"({"power": 100000000})");
    service->OperatorSet("crystal/" + Season() + "/raid/hp", 1e6);
    const Json finish = Hit(strong, Enter(strong), 2e6);
    EXPECT_TRUE(finish["killedByMe"].AsBool()) << finish.Dump();
    EXPECT_EQ(Node("raid")["killer"]["nick"], Json("Finisher"));
    EXPECT_EQ(Node("fever")["killerNick"], Json("Finisher"));
}

TEST_P(RiftFunctionsTest, StandInsGrowTheGaugeAndRaidSoThatOnePlayersSeasonReachesItsRaid) {
    service->OperatorSet("config/crystal", R"({"enabled": true, "standIns": {"count": 10},
                                               "raid": {"hpByStage": [1000000, 2000000, 3000000]}})"_json);
    // 19:30 in UTC+9 on Wednesday: the stand-ins have given 2 shards each at every hour since 05:00, and the hours
    // before this one have reached the gauge: 280 shards fill stage 1 (100) and stand at 180 of stage 2.
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 10, 30).value());
    const Player player = NewPlayer();
    const std::string season = Season();
    player.device->Read("config/crystal");
    EXPECT_EQ(Node("stage"), Json(2));
    EXPECT_EQ(Node("gauge"), Json(180));
    EXPECT_EQ(Node("pending"), Json(20));
    EXPECT_EQ(Node("donors"), Json(10.0));
    const Json donated = Donate(player, 30);
    EXPECT_EQ(donated["applied"], Json(30));
    EXPECT_EQ(donated["pending"], Json(50.0));
    EXPECT_EQ(Node("donors"), Json(11.0));
    clock.Advance(TimeSpan::FromMinutes(5));
    player.device->Read("config/crystal");
    EXPECT_EQ(Node("pending"), Json(50)) << "an hour's shards are given once";

    // 20:30: the 50 shards reached stage 3, whose boss the stand-ins hit at 20:00, each for a tenth of 90 % of its
    // health over the raid's eight hours.
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 11, 30).value());
    const std::string token = Enter(player);
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(Node("lockedStage"), Json(3));
    Json raid = Node("raid");
    EXPECT_EQ(raid["hpMax"], Json(3000000.0));
    EXPECT_EQ(raid["participants"], Json(11));
    EXPECT_EQ(raid["feed"].Size(), 10u);
    EXPECT_EQ(raid["feed"][0]["u"], Json(backend::rift::StandInId(1)));
    EXPECT_EQ(raid["feed"][0]["ap"], Json(33750));
    const Json hit = Hit(player, token, 50000);
    EXPECT_EQ(hit["hp"], Json(3000000.0 - 337500 - 50000));
    EXPECT_EQ(hit["myRank"], Json(1)) << "the player's hit is the largest";
    EXPECT_EQ(hit["rankTotal"], Json(11));

    // Nobody asks until 04:01 on Thursday: the raid's other seven hours are played out before the season is paid,
    // leaving the boss in its final phase, and the board holds the player and the stand-ins.
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 14, 19, 1).value());
    player.device->Read("config/crystal");
    raid = service->OperatorGet("crystal/" + season + "/raid");
    EXPECT_EQ(raid["hp"], Json(3000000.0 * 0.1 - 50000));
    EXPECT_GT(raid["finalAt"].AsDouble(), 0);
    EXPECT_EQ(raid["hitCount"], Json(81.0));
    EXPECT_FALSE(raid.Has("killedAt"));
    // The fevers and the final phase that the hours' hits set are told by the fever's node as by the raid.
    const Json fever = service->OperatorGet("crystal/" + season + "/fever");
    EXPECT_EQ(fever["finalAt"], raid["finalAt"]);
    EXPECT_EQ(fever["phase"], raid["feverPhase"]);
    EXPECT_EQ(service->OperatorGet("crystal/" + season + "/rank").Size(), 11u);
    const Json board = service->OperatorGet("crystalRankDow/" + std::to_string(backend::rift::SlotOf(season)));
    EXPECT_EQ(board["sid"], Json(season));
    EXPECT_EQ(board["rows"].Size(), 11u);
    EXPECT_TRUE(board["rows"][0]["u"].ToText().starts_with(backend::rift::kStandInPrefix))
        << "eight hits of 33,750 beat one of 50,000";
    EXPECT_EQ(board["rows"][10]["u"], Json(player.uid));
    EXPECT_FALSE(service->OperatorGetDocument("mailbox/" + player.uid + "/mails/rift_" + season).IsNull());
    EXPECT_TRUE(
        service->OperatorGetDocument("mailbox/" + backend::rift::StandInId(1) + "/mails/rift_" + season).IsNull())
        << "a stand-in is paid nothing";

    // The next day begins with the stand-ins' first shards, and a boss that the player's hits finish falls.
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 15, 11, 30).value());
    player.device->Read("config/crystal");
    EXPECT_EQ(Node("feed").IsNull(), true);
    EXPECT_EQ(Node("raid")["hitCount"], Json(10.0));
    service->OperatorSet("saves/" + player.uid + "/summary", R"({"power": 100000000})");
    service->OperatorSet("crystal/" + Season() + "/raid/hp", 1000.0);
    EXPECT_TRUE(Hit(player, Enter(player), 5000)["killedByMe"].AsBool());
    clock.SetUtcNow(DateTime::TryCreate(2026, 1, 15, 12, 30).value());
    player.device->Read("config/crystal");
    EXPECT_EQ(Node("raid")["hitCount"], Json(11.0)) << "nobody hits a slain boss";
}

}  // namespace
}  // namespace vorlane
