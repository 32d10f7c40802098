/*
 * Checks that the server alone decides what a coupon code is worth and who has used it. The
 * operator's side writes the coupons in SetUp, devices redeem them through redeemCoupon, and the
 * payment is read back as a mail in the player's own mailbox. Refusals come back as a result word,
 * except for a call that fails outright.
 */
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

/// Coupon codes, judged and paid on the server.
class CouponFunctionsTest : public CloudTestbed {
protected:
    void SetUp() override {
        // The entry with key 0 is left out of the mail, while the count given as text arrives as
        // the largest 64-bit integer, 9223372036854775807, with no digit lost.
        service->OperatorSet("coupons/SPRING2025", R"({"title": "Spring", "maxUses": 2,
            "items": [{"key": 2, "count": 500}, {"key": 0, "count": 1}, {"key": 600001, "count": "9223372036854775807"}]})"_json);
        service->OperatorSet("coupons/OLDCODE1", R"({"end": 1000, "items": {"2": 5}})"_json);
        service->OperatorSet("coupons/LATERCODE", R"({"start": 99999999999999, "items": {"2": 5}})"_json);
        service->OperatorSet("coupons/OFFCODE1", R"({"enabled": false, "items": {"2": 5}})"_json);
    }

    // A refused call becomes text too, so one comparison covers both a result word and a failure
    // such as "call failed: foreign_cid".
    std::string Redeem(TestDevice& player, Json data) {
        const CloudResult answer = player.Call("redeemCoupon", std::move(data));
        return answer.Ok() ? answer.value["result"].ToText() : "call failed: " + answer.message;
    }
    Json Mail(TestDevice& player, const std::string& cid, const std::string& id) {
        return player.Await([&](auto done) { player.documents.Get("mailbox/" + cid + "/mails/" + id, done); }).value;
    }

    TestDevice& device = NewDevice();
    const std::string uid = device.SignInAsGuest();
};
VORLANE_TEST_BOTH_BACKENDS(CouponFunctionsTest);

TEST_P(CouponFunctionsTest, ACodePaysOneMailPerAccountWhateverTheCallSays) {
    // The call's own amounts and sender count for nothing.
    const Json forged = Json::Object({{"code", "SPRING2025"}, {"items", Json::Array({2, 999999})}, {"uid", "someone"}});
    EXPECT_EQ(Redeem(device, forged), "ok");
    EXPECT_EQ(Mail(device, uid, "coupon_SPRING2025")["items"]["list"],
              R"([{"key": "2", "count": 500}, {"key": "600001", "count": 9223372036854775807}])"_json);
    EXPECT_EQ(Redeem(device, Json::Object({{"code", "SPRING2025"}})), "already");

    TestDevice& other = NewDevice();
    const std::string otherUid = other.SignInAsGuest();
    // Naming another account's cid fails the call and uses nothing up: the same player's next try
    // still gets the second of the two uses, and the third account finds the code exhausted.
    EXPECT_EQ(Redeem(other, Json::Object({{"code", "SPRING2025"}, {"cid", uid}})), "call failed: foreign_cid");
    EXPECT_EQ(Redeem(other, Json::Object({{"code", "SPRING2025"}})), "ok");
    TestDevice& third = NewDevice();
    third.SignInAsGuest();
    EXPECT_EQ(Redeem(third, Json::Object({{"code", "SPRING2025"}})), "exhausted");
    EXPECT_TRUE(Mail(other, otherUid, "coupon_SPRING2025").IsObject());
}

TEST_P(CouponFunctionsTest, EveryOtherCodeGetsItsWord) {
    const struct {
        const char* code;
        const char* result;
    } cases[] = {{"OLDCODE1", "expired"},     {"LATERCODE", "inactive"}, {"OFFCODE1", "inactive"},
                 {"NOSUCHCODE", "not_found"}, {"../saves", "not_found"}, {"abc", "not_found"}};
    for (const auto& [code, result] : cases) {
        EXPECT_EQ(Redeem(device, Json::Object({{"code", code}})), result) << code;
    }
    // A code that is a number, not text, gets the same word as an unknown one instead of failing
    // the call.
    EXPECT_EQ(Redeem(device, Json::Object({{"code", 42}})), "not_found");

    // Devices can neither read the codes nor mark their own use.
    EXPECT_FALSE(device.Set("coupon_claims/" + uid + "/SPRING2025", Json(true)).Ok());
    EXPECT_FALSE(device.Await([&](auto done) { device.database.Read("coupons/SPRING2025", done); }).Ok());
    EXPECT_FALSE(device.Await([&](auto done) { device.database.Read("coupon_redemptions/SPRING2025", done); }).Ok())
        << "who redeemed a code is the operators' to see";
}

}  // namespace
}  // namespace vorlane
