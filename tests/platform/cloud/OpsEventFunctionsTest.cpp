/*
 * Plays a guest who claims event rewards from the server and checks what arrives in his mailbox.
 * The operator writes the tuning, orders and payments, the device uploads a save, and a claim is
 * then judged on them. The message of an answer tells one refusal from another. Steps build on
 * each other within a test: a claim sees the last save and the claims made before it.
 */
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

/// The operator's reward events, judged on the server from the tuning, the orders and the uploaded save.
class OpsEventFunctionsTest : public CloudTestbed {
protected:
    void SetUp() override {
        // The counter g2 must reach 100 for t1 and 1000 for t2, and a count above 5000 is turned
        // down altogether. The tests pick 300, 2000 and 6000 to fall on either side of these
        // marks.
        service->OperatorSet("config/usageRewards/events/spring", R"({
            "start": 1, "name": {"en": "Spring"},
            "cats": {"dia": {"keys": {"a": "g2"}, "max": 5000,
                             "tiers": {"t1": {"need": 100, "items": {"x": {"key": 2, "count": 10}}},
                                       "t2": {"need": 1000, "items": {"x": {"key": 2, "count": 50}}}}}}})"_json);
    }

    /// Uploads a save whose preferences hold the given records, as the game does before each claim.
    void Upload(TestDevice& player, const std::string& uid, const Json& strPrefs, int rcheck = 0) {
        // Braced values are evaluated from left to right, so sver is raised before wid reads it:
        // the first upload carries 1 and "w1", the second 2 and "w2". The payload is JSON text
        // inside the node, not a nested object.
        Json node = Json::Object({{"sver", ++sver},
                                  {"wid", "w" + std::to_string(sver)},
                                  {"payload", Json::Object({{"strPrefs", strPrefs}}).Dump()}});
        if (rcheck > 0) node.Set("rcheck", Json::Object({{"seq", rcheck}, {"ts", 1}}));
        ASSERT_TRUE(player.Set("saves/" + uid, node).Ok());
    }

    // Names the owner beside the counts, because the server credits them only to that player.
    // Callers dump the result to text before they put it among the preferences.
    static Json Counters(const std::string& uid, std::int64_t spent) {
        return Json::Object({{"u", uid}, {"e", Json::Object({{"spring", Json::Object({{"g2", spent}})}})}});
    }

    Json Mail(TestDevice& player, const std::string& uid, const std::string& id) {
        return player.Await([&](auto done) { player.documents.Get("mailbox/" + uid + "/mails/" + id, done); }).value;
    }

    // Members are initialised in this order, so the device exists before uid signs it in, and both
    // are ready when SetUp runs.
    TestDevice& device = NewDevice();
    const std::string uid = device.SignInAsGuest();
    int sver = 0;
};
VORLANE_TEST_BOTH_BACKENDS(OpsEventFunctionsTest);

TEST_P(OpsEventFunctionsTest, AUsageTierIsPaidOnceByMailForWhatTheSaveCounted) {
    const Json tier1 = Json::Object({{"eid", "spring"}, {"cat", "dia"}, {"tier", "t1"}});
    const Json tier2 = Json::Object({{"eid", "spring"}, {"cat", "dia"}, {"tier", "t2"}});
    EXPECT_EQ(device.Call("claimUsageReward", tier1).message, "not_reached") << "no save yet";

    Upload(device, uid, Json::Object({{"Local_UsageEvt", Counters(uid, 300).Dump()}}));
    EXPECT_EQ(device.Call("claimUsageReward", tier2).message, "not_reached");
    ASSERT_TRUE(device.Call("claimUsageReward", tier1).Ok());
    EXPECT_EQ(Mail(device, uid, "ops_usage~spring~dia~t1")["items"]["list"], R"([{"key": "2", "count": 10}])"_json);
    EXPECT_EQ(device.Call("claimUsageReward", tier1).message, "already_claimed");
    EXPECT_EQ(device.Call("getOpsEventStatus").value["claims"], R"(["usage~spring~dia~t1"])"_json);

    // 6000 would reach t2's 1000, but it is over the maximum of 5000 and is refused rather than
    // cut down to it.
    Upload(device, uid, Json::Object({{"Local_UsageEvt", Counters(uid, 6000).Dump()}}));
    EXPECT_EQ(device.Call("claimUsageReward", tier2).message, "over_max");

    // Another player's counters in the save, or a path in an id, earn nothing.
    Upload(device, uid, Json::Object({{"Local_UsageEvt", Counters("someone", 2000).Dump()}}));
    // 2000 would earn t2 if it were this player's, so the refusal can come only from the foreign
    // owner.
    EXPECT_EQ(device.Call("claimUsageReward", tier2).message, "not_reached");
    EXPECT_EQ(
        device.Call("claimUsageReward", Json::Object({{"eid", "spring/cats"}, {"cat", "dia"}, {"tier", "t1"}})).message,
        "invalid_id");
}

TEST_P(OpsEventFunctionsTest, ClaimsAreTheCallersOwnAndStayOnServerOne) {
    TestDevice& stranger = NewDevice();
    stranger.SignInAsGuest();
    EXPECT_TRUE(stranger.Call("getOpsEventStatus", Json::Object({{"cid", uid}})).Refused());
    EXPECT_EQ(device.Call("getOpsEventStatus", Json::Object({{"cid", uid + "_s2"}})).message, "server1_only");
}

TEST_P(OpsEventFunctionsTest, ARepaymentRewardNeedsThePostedIncidentRepaidAndAddsItsShare) {
    // 10 % of the 500 g2 that the order took gives 50 of key 2, on top of the fixed 5 of key 3.
    // The 300 that the save's own state names would give 30, so the amount tells which source was
    // used.
    service->OperatorSet("config/debtRewards/fix1", R"({
        "start": 1, "repaidPct": 10, "rewards": {"a": {"key": 3, "count": 5}}})"_json);
    service->OperatorSet("recovery/" + uid, R"({"seq": 1, "orders": {"a": {
        "q": 1, "t": "deduct", "inc": "fix1", "items": {"g2": 500, "g8": 40}}}})"_json);
    const Json claim = Json::Object({{"inc", "fix1"}});
    const Json state =
        Json::Object({{"u", uid}, {"s", 1}, {"inc", Json::Array({R"({"id": "fix1", "owe": {"g2": 300}})"_json})}});

    // 20 of g2 are still owed, which holds the reward back. The next upload leaves out only that
    // debt, and the same claim is paid.
    Upload(device, uid, Json::Object({{"Local_OpsState", state.Dump()}, {"Local_ClawbackDebt", R"({"g2":20})"}}), 1);
    EXPECT_EQ(device.Call("claimDebtReward", claim).message, "not_ready");

    Upload(device, uid, Json::Object({{"Local_OpsState", state.Dump()}}), 1);
    ASSERT_TRUE(device.Call("claimDebtReward", claim).Ok());
    EXPECT_EQ(Mail(device, uid, "ops_debt~fix1")["items"]["list"],
              R"([{"key": "3", "count": 5}, {"key": "2", "count": 50}])"_json)
        << "the share is of the operator's own amounts, and mileage earns none";
    EXPECT_EQ(device.Call("claimDebtReward", claim).message, "already_claimed");

    service->OperatorSet("config/debtRewards/made-up",
                         R"({"start": 1, "rewards": {"a": {"key": 3, "count": 5}}})"_json);
    EXPECT_EQ(device.Call("claimDebtReward", Json::Object({{"inc", "made-up"}})).message, "not_ready")
        << "an incident that the operator never posted";
}

TEST_P(OpsEventFunctionsTest, TheGrowthRecordTakesTheRetroStartOnceAndNothingElseFromTheDevice) {
    const std::string record = "growth_boost/" + uid;
    EXPECT_TRUE(device.Set(record + "/ext/x", R"({"at": 1, "days": 30})"_json).Refused());
    EXPECT_TRUE(device.Set(record + "/retroStart", "soon").Refused());
    EXPECT_TRUE(device.Set(record + "/retroStart", 1234).Ok());
    EXPECT_TRUE(device.Set(record + "/retroStart", 5678).Refused());
    // The whole record is compared, so neither the refused paths nor the second start left a
    // trace.
    EXPECT_EQ(device.Read(record).value, R"({"retroStart": 1234})"_json);

    TestDevice& stranger = NewDevice();
    stranger.SignInAsGuest();
    EXPECT_TRUE(stranger.Read(record).Refused());
}

TEST_P(OpsEventFunctionsTest, SpendTiersUnlockByTheStoresPaymentsInTheWindowAndPayOnce) {
    // The larger tier is written first, and the smaller has a count of 0: the checks below expect
    // tier 0 to be the one of 30000 and its mail to hold a count of 1.
    service->OperatorSet("config/spendRewards/events/winter", R"({
        "start": 1000, "end": 9000000000000, "name": {"en": "Winter"},
        "tiers": [{"krw": 100000, "items": [{"key": 2, "count": 500}]},
                  {"krw": 30000, "items": [{"key": 3101, "count": 0}]}]})"_json);
    const auto claim = [&](int tier) {
        return device.Call("claimSpendReward", Json::Object({{"eventId", "winter"}, {"tier", tier}}));
    };
    EXPECT_EQ(claim(0).message, "precondition_not_met");
    EXPECT_TRUE(device.Set("payments/" + uid + "/fake", R"({"krw": 999999, "at": 2000})"_json).Refused())
        << "only the store records a payment";

    // Only tx1 counts: tx2 was refunded, and tx3 at 10 lies before the start of 1000. The total of
    // 33000 opens the tier of 30000 and not that of 100000.
    service->OperatorSet("payments/" + uid + "/tx1", R"({"krw": 33000, "at": 2000})"_json);
    service->OperatorSet("payments/" + uid + "/tx2", R"({"krw": 500000, "at": 3000, "refunded": true})"_json);
    service->OperatorSet("payments/" + uid + "/tx3", R"({"krw": 500000, "at": 10})"_json);
    const Json status = device.Call("getSpendRewardStatus").value["events"][0];
    EXPECT_EQ(status["total"], 33000);
    EXPECT_EQ(status["tiers"][0]["krw"], 30000) << "tiers are numbered in the order of their amounts";
    EXPECT_EQ(status["tiers"][0]["claimable"], true);
    EXPECT_EQ(status["tiers"][1]["claimable"], false);

    ASSERT_TRUE(claim(0).Ok());
    EXPECT_EQ(Mail(device, uid, "spend_winter_0")["items"]["list"], R"([{"key": "3101", "count": 1}])"_json);
    EXPECT_EQ(claim(0).message, "already_claimed");
    EXPECT_EQ(claim(1).message, "precondition_not_met");
    EXPECT_EQ(claim(7).message, "no_tier");
    EXPECT_EQ(device.Call("getSpendRewardStatus").value["events"][0]["tiers"][0]["claimed"], true);
}

}  // namespace
}  // namespace vorlane
