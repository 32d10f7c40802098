/*
 * Tests coupon redemption from the check of the typed text, through the cloud call, to the message
 * for each result word. Redeem in the fixture gathers the result words in order, so a test can
 * compare a whole series of attempts at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/content/shop/CouponService.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

class CouponTest : public GameTest {
protected:
    std::vector<std::string> results;
    void Redeem(const std::string& code) {
        CouponService::Redeem(code, [this](const std::string& result) { results.push_back(result); });
        // Lets the pending cloud work finish, so the answer is in `results` before the next
        // attempt starts.
        Cloud::Client().Settle();
    }
};

TEST_F(CouponTest, OnlySixToTwentyFourLettersOrDigitsLookLikeACode) {
    // The lengths sit on both sides of each limit: 5 and 6, then 24 and 25. The Korean text has 7
    // characters in 21 bytes, within the limits either way, so it fails for its letters and not
    // its length.
    const struct {
        const char* text;
        bool looks;
    } cases[] = {{"abc12", false},
                 {"abc123", true},
                 {"ABCDEFGHIJKLMNOPQRSTUVWX", true},
                 {"ABCDEFGHIJKLMNOPQRSTUVWXY", false},
                 {"ABC-1234", false},
                 {"ABC 1234", false},
                 {"", false},
                 {"쿠폰코드입니다", false}};
    for (const auto& [text, looks] : cases) EXPECT_EQ(CouponService::LooksLikeCode(text), looks) << text;
}

TEST_F(CouponTest, ASignedOutPlayerIsToldToSignInWithoutACall) {
    Redeem("SPRING2025");
    EXPECT_THAT(results, ::testing::ElementsAre("no_auth"));
}

TEST_F(CouponTest, ARedeemedCodeComesAsServerMailOnce) {
    SignInAsGuest();
    Cloud::Client().OperatorSet("coupons/SPRING2025", *Json::Parse(R"({"items": [{"key": 2, "count": 500}]})"));
    Redeem("SPRING2025");
    Redeem("SPRING2025");
    Redeem("NOSUCHCODE");
    EXPECT_THAT(results, ::testing::ElementsAre("ok", "already", "not_found"));
}

TEST_F(CouponTest, EveryWordHasItsMessage) {
    // The expected messages are the English ones, which this setting selects.
    Preferences::SetInt("LANGUAGE", 10);
    EXPECT_EQ(CouponService::ResultText("ok"), "Coupon reward sent to your mailbox.");
    EXPECT_EQ(CouponService::ResultText("already"), "Coupon already used.");
    // Words are matched by exact case, and an unknown one gets the general message.
    EXPECT_EQ(CouponService::ResultText("Already"), "Cannot use this coupon. Please try again later.");
    EXPECT_EQ(CouponService::ResultText("error"), "Cannot use this coupon. Please try again later.");
}

}  // namespace
}  // namespace vorlane
