/*
 * Checks the counter of what players spend during events: what counts as spending, in which
 * windows, and how counts are stored. Windows are set through the event service, spending is
 * reported to the counter or happens through the account, and the totals are read back per event
 * and item key. Counts gather in memory until a flush writes them to one preference.
 */
#include <gtest/gtest.h>

#include "game/content/events/UsageCounter.h"
#include "game/content/events/ops/OpsEventService.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

class UsageCounterTest : public GameTest {
protected:
    void SetUp() override {
        SignInAsGuest();
        // Taken once, so that the windows of a test share one reference time.
        now = OpsEventService::NowMs();
    }

    // Replaces the windows that were set before; the new ones are open from a second ago to a
    // minute ahead.
    void OpenWindows(std::initializer_list<const char*> ids) {
        std::vector<OpsEventService::UsageEvt> windows;
        for (const char* id : ids) windows.push_back({.id = id, .start = now - 1000, .end = now + 60'000});
        OpsEventService::SetCountWindows(windows);
    }

    std::int64_t Counted(const char* eventId, std::string key) {
        const std::string keys[] = {std::move(key)};
        return UsageCounter::Get(eventId, keys);
    }

    std::int64_t now = 0;
};

TEST_F(UsageCounterTest, SpendingCountsWhatWasHeldInEveryOpenWindow) {
    OpenWindows({"spring", "daily-2"});
    Account().Dia = 300;
    // Spending 500 with 300 held counts 300, what could really be paid. Both windows get the full
    // 300; it isn't shared between them.
    AsSetup([&] { Account().AddGoods(2, -500); });
    EXPECT_EQ(Counted("spring", "g2"), 300);
    EXPECT_EQ(Counted("daily-2", "g2"), 300);

    // Suppression is a number, not a flag, so it can be nested, and each increment needs its
    // decrement. The same call counts again once it is back at 0.
    ++UsageCounter::Suppress;
    UsageCounter::SpendKey("t", 3001, 4);
    --UsageCounter::Suppress;
    EXPECT_EQ(Counted("spring", "t3001"), 0);
    UsageCounter::SpendKey("t", 3001, 4);
    EXPECT_EQ(Counted("spring", "t3001"), 4);

    UsageCounter::SpendJewel(101, 3, UsageCounter::REASON_ENCHANT);
    EXPECT_EQ(Counted("spring", "j101"), 0) << "jewels count only when crafted with";
    UsageCounter::SpendJewel(101, 3, UsageCounter::REASON_CRAFT);
    EXPECT_EQ(Counted("spring", "j101"), 3);
    UsageCounter::SpendMaterial(1001, 2, UsageCounter::REASON_ENHANCE);
    // A sale is not a use, so the total stays at the 2 spent on enhancing.
    UsageCounter::SpendMaterial(1001, 2, "판매");
    EXPECT_EQ(Counted("spring", "m1001"), 2);
}

TEST_F(UsageCounterTest, NothingCountsOutsideAWindowAndEndsAreInclusive) {
    // The three windows lie one millisecond to either side of now, or right on it, which pins down
    // both ends.
    OpsEventService::SetCountWindows({{.id = "past", .start = now - 10'000, .end = now - 1},
                                      {.id = "edge", .start = now - 10'000, .end = now},
                                      {.id = "later", .start = now + 1, .end = 0}});
    UsageCounter::Spend("g1", 10);
    EXPECT_EQ(Counted("past", "g1"), 0);
    EXPECT_EQ(Counted("edge", "g1"), 10);
    EXPECT_EQ(Counted("later", "g1"), 0);
}

TEST_F(UsageCounterTest, CountsReachThePreferenceOnFlushAndBelongToTheirAccount) {
    OpenWindows({"spring"});
    UsageCounter::Spend("g2", 7);
    EXPECT_FALSE(Preferences::HasKey(UsageCounter::PREF_KEY));
    UsageCounter::Flush();
    EXPECT_TRUE(Preferences::HasKey(UsageCounter::PREF_KEY));

    // Drops the counts in memory, so the 7 must come back from the preference.
    UsageCounter::Invalidate();
    EXPECT_EQ(Counted("spring", "g2"), 7);
    EXPECT_EQ(UsageCounter::Load("someone-else").e.size(), 0U);

    // Buckets of events that the configuration no longer lists go at the next flush after it arrived.
    OpsEventService::OnUsage(Json());
    UsageCounter::Spend("g2", 1);
    // Opening a window by hand does not put the event on the configuration's list. The flush
    // therefore removes the whole bucket, the new count included, and the preference goes with the
    // last bucket.
    OpenWindows({"spring"});
    UsageCounter::Spend("g2", 1);
    UsageCounter::Flush();
    EXPECT_FALSE(Preferences::HasKey(UsageCounter::PREF_KEY));
}

TEST_F(UsageCounterTest, KeysAndIds) {
    // A key is a known lower-case letter and one to seven digits, with nothing after them.
    for (const auto& [key, valid] : std::initializer_list<std::pair<const char*, bool>>{{"g2", true},
                                                                                        {"t3001", true},
                                                                                        {"m1234567", true},
                                                                                        {"t12345678", false},
                                                                                        {"g", false},
                                                                                        {"x12", false},
                                                                                        {"g1a", false},
                                                                                        {"G2", false}}) {
        EXPECT_EQ(UsageCounter::ValidKey(key), valid) << key;
    }
    // Forty characters is the longest id; letters of either case, digits, hyphen and underscore
    // are accepted.
    EXPECT_TRUE(UsageCounter::ValidId(std::string(40, 'a')));
    EXPECT_FALSE(UsageCounter::ValidId(std::string(41, 'a')));
    EXPECT_FALSE(UsageCounter::ValidId("two words"));
    EXPECT_FALSE(UsageCounter::ValidId(""));
    EXPECT_TRUE(UsageCounter::ValidId("Evt_2-b"));
}

}  // namespace
}  // namespace vorlane
