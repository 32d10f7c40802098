/*
 * Checks spend rewards from configuration to claim: which events and tiers survive parsing, how
 * long they can be claimed, which text a refusal shows, and how the service refreshes and claims
 * against the cloud. The first three tests need no account or network. The last one needs its
 * steps in order, since a claim works on the status that a refresh has brought.
 */
#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

class SpendRewardTest : public GameTest {};

TEST_F(SpendRewardTest, TheConfigurationDropsWhatCannotBePaid) {
    // A switch written as the text FALSE turns an event off, while the number 0 does not. The
    // event named empty goes because its one item has no usable key, which leaves its tier and
    // then the event with nothing to pay. Tiers and items may also come as objects instead of
    // lists, as in first.
    const auto events = SpendRewardRemote::Parse(Json::Parse(R"({"events": {
        "off": {"enabled": "FALSE", "tiers": [{"krw": 1, "items": [{"key": 2, "count": 1}]}]},
        "zero": {"enabled": 0, "start": 5, "name": "겨울", "hud": "no",
                 "tiers": [{"krw": "20000", "items": [{"key": 2, "count": -5}]},
                           {"krw": 0, "items": [{"key": 2, "count": 1}]},
                           {"krw": 10000.7, "items": [{"key": 0, "count": 1}, {"key": 3101, "count": 2}]}]},
        "empty": {"tiers": [{"krw": 5, "items": [{"key": -1, "count": 1}]}]},
        "first": {"start": 1, "hud": false, "tiers": {"a": {"krw": 7, "items": {"x": {"key": 2, "count": 3}}}}}}})")
                                                     .value());
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].id, "first");
    EXPECT_FALSE(events[0].hud);
    const auto& zero = events[1];
    // The text "no" is not a JSON false, so the default stays.
    EXPECT_TRUE(zero.hud);
    EXPECT_EQ(zero.Title(), "겨울") << "a plain name is the Korean title, shown in every language";
    ASSERT_EQ(zero.tiers.size(), 2U);
    // Tiers are sorted by amount, so the one listed last comes first. Its 10000.7 loses the
    // fraction, and the tier at 0 is gone.
    EXPECT_EQ(zero.tiers[0].krw, 10000);
    EXPECT_EQ(zero.tiers[0].items, (std::vector<std::pair<int, int>>{{3101, 2}}));
    // The amount was given as text and is still read; the count of -5 is raised to 1.
    EXPECT_EQ(zero.tiers[1].items, (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(SpendRewardTest, AnEventStaysClaimableForAWeekAfterItsWindow) {
    constexpr std::int64_t kDay = 86'400'000;
    const std::int64_t now = SpendRewardRemote::NowMs();
    // Six days after the end is within the week for claiming, though the window itself is closed;
    // eight days is past both.
    SpendRewardRemote::Event event{.id = "e", .start = now - 30 * kDay, .end = now - 6 * kDay};
    EXPECT_TRUE(event.ClaimOpen(now));
    EXPECT_FALSE(event.InWindow(now));
    event.end = now - 8 * kDay;
    EXPECT_FALSE(event.ClaimOpen(now));
    // An end of 0 means that the window stays open.
    event.end = 0;
    EXPECT_TRUE(event.InWindow(now));
    EXPECT_EQ(event.Title(), "e");
}

TEST_F(SpendRewardTest, TheServersWordsChooseTheText) {
    EXPECT_EQ(SpendRewardService::FailureText("already_claimed"), "Claimed");
    EXPECT_EQ(SpendRewardService::FailureText("precondition_not_met"), "Not enough cumulative spend");
    // Both words occur here, and "already" wins, so a reward that was claimed is not reported as
    // too little spending.
    EXPECT_EQ(SpendRewardService::FailureText("precondition, already"), "Claimed");
    EXPECT_EQ(SpendRewardService::FailureText("internal"), "Could not claim. Please try again later");
}

TEST_F(SpendRewardTest, ARefreshSoonAfterAnotherAsksNothingAndAClaimPullsTheStatusAgain) {
    const std::string uid = SignInAsGuest();
    Cloud::Client().OperatorSet(
        "config/spendRewards/events/e",
        Json::Parse(R"({"tiers": [{"krw": 10, "items": [{"key": 2, "count": 100}]}]})").value());
    // The payment equals the tier's 10 exactly, which is enough to reach it.
    Cloud::Client().OperatorSet("payments/" + uid + "/t", Json::Parse(R"({"krw": 10, "at": 5})").value());
    bool done = false;
    SpendRewardService::Refresh(false, [&] { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    ASSERT_TRUE(SpendRewardService::AnyClaimable());

    done = false;
    SpendRewardService::Refresh(false, [&] { done = true; });
    // No frame has run since the call, so the callback was called from within Refresh.
    EXPECT_TRUE(done) << "within 20 seconds nothing is asked";

    std::optional<std::pair<bool, std::string>> answer;
    SpendRewardService::Claim("e", 0, [&](bool ok, const std::string& text) { answer.emplace(ok, text); });
    bool refused = false;
    // Sent before any frame runs, so the first claim is still waiting for its answer, and this one
    // is refused at once.
    SpendRewardService::Claim("e", 0, [&](bool ok, const std::string&) { refused = !ok; });
    EXPECT_TRUE(refused) << "one call at a time";
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::make_pair(true, std::string("Reward sent to your mailbox")));
    EXPECT_FALSE(SpendRewardService::AnyClaimable());
    // The status was fetched before the claim and could not show it, so the flag proves a new
    // pull, in spite of the 20-second limit.
    EXPECT_TRUE(SpendRewardService::Get("e")->tiers[0].claimed);
}

}  // namespace
}  // namespace vorlane
