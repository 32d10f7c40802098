/*
 * Feeds JSON documents to the shop's block list, purchase limits and sale windows and checks what
 * each then reports for a product key. The three configs are static, so a document stays in force
 * until the next Apply replaces it, and several tests build on that order. Limits are also written
 * into the BM table and, once, into the account's saved counts. The fixture counts the change
 * signals of the block list and the sale windows in one shared counter, which tests set to 0
 * before the step they measure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Json.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/content/shop/ShopLimitConfig.h"
#include "game/content/shop/ShopSaleConfig.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/PriceTables.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

// Dereferences the parse result unchecked, so the text has to be valid JSON.
Json Parse(std::string_view text) {
    return *Json::Parse(text);
}

class ShopConfigTest : public GameTest {
protected:
    int changes = 0;
    ShopConfigTest() {
        ShopBlockConfig::Changed().Add([this] { ++changes; });
        ShopSaleConfig::Changed().Add([this] { ++changes; });
    }
    // The handlers capture this fixture while the signals are static and outlive it. Without
    // emptying them, a later Apply would call into a destroyed object.
    ~ShopConfigTest() override {
        ShopBlockConfig::Changed() = {};
        ShopSaleConfig::Changed() = {};
    }
};

TEST_F(ShopConfigTest, TheBlockListReadsEveryShapeAndSignalsOnlyChanges) {
    // An object blocks the keys whose value reads as true, with spaces around a key and letter
    // case in "FALSE" ignored. In a comma-separated string or an array, entries that are no
    // positive number are passed over, and an array may hold its keys as text.
    const struct {
        const char* node;
        std::vector<int> blocked;
    } cases[] = {
        {R"({"800101": true, "800975": false, " 800976 ": "yes", "800977": "FALSE", "800978": 0})", {800101, 800976}},
        {R"("800101, 0,word,800975")", {800101, 800975}},
        {R"([800101, "800102", null, -4])", {800101, 800102}},
    };
    for (const auto& [node, blocked] : cases) {
        ShopBlockConfig::Apply(Parse(node));
        for (const int key : {800101, 800102, 800975, 800976, 800977, 800978}) {
            EXPECT_EQ(ShopBlockConfig::IsBlocked(key), std::ranges::count(blocked, key) > 0) << node << ' ' << key;
        }
    }
    // The last case left 800101 and 800102 blocked. The same keys spelled as two numbers make an
    // equal list, so no signal comes; the null document then empties it and signals once.
    changes = 0;
    ShopBlockConfig::Apply(Parse(R"([800101, 800102])"));
    EXPECT_EQ(changes, 0);
    ShopBlockConfig::Apply(Json());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(ShopBlockConfig::IsBlocked(800101));
    EXPECT_EQ(ShopBlockConfig::Describe(), "(없음)");
}

TEST_F(ShopConfigTest, LimitOverridesAreBoundedAndWrittenBack) {
    SetTable("BM", R"({"800101": {"BM_PurchaseCount": 2}, "800102": {"BM_PurchaseCount": 4},
                       "800832": {"BM_PurchaseCount": 1}})");
    // Until a limit document has been applied there is nothing to clamp to, and the largest int
    // lets any count through.
    EXPECT_EQ(ShopLimitConfig::ClampLimit(2), std::numeric_limits<int>::max());

    // 0 and 1001 fall outside the accepted range, so the table keeps 2 and 4. 800832 keeps its 1
    // although 9 lies within that range, and " 800103 " has no row in the table.
    ShopLimitConfig::Apply(Parse(R"({"800101": 0, "800102": 1001, "800832": 9, " 800103 ": 5})"));
    EXPECT_EQ(Tables::BM::Get(800101)->BM_PurchaseCount, 2);
    EXPECT_EQ(Tables::BM::Get(800102)->BM_PurchaseCount, 4);
    EXPECT_EQ(Tables::BM::Get(800832)->BM_PurchaseCount, 1);
    EXPECT_EQ(ShopLimitConfig::ClampLimit(2), 2);

    ShopLimitConfig::Apply(Parse(R"({"800101": 1000})"));
    ShopLimitConfig::Apply(Parse(R"({"800101": 7})"));
    EXPECT_EQ(Tables::BM::Get(800101)->BM_PurchaseCount, 7);
    // Without an override the table's own value returns. It goes 2, 1000, 7 and back to 2, so the
    // first value has to be remembered, not the one before the latest override.
    ShopLimitConfig::Apply(Parse(R"([])"));
    EXPECT_EQ(Tables::BM::Get(800101)->BM_PurchaseCount, 2);
}

TEST_F(ShopConfigTest, TheFirstLimitDocumentClampsSavedCountsOnce) {
    SetTable("BM", R"({"800101": {"BM_PurchaseCount": 10}})");
    Account().BoughtProductDic[800101] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 7});
    ShopLimitConfig::Apply(Parse(R"({"800101": 5})"));
    EXPECT_EQ(Account().BoughtProductDic[800101]->BuyCount, 5);

    KillAndReload();
    EXPECT_EQ(Account().BoughtProductDic.ValueOr(800101)->BuyCount, 5);
    // The saved count stays 5 under a limit of 3: the clamp belongs to the first document alone,
    // and that it has happened survives the restart.
    ShopLimitConfig::Apply(Parse(R"({"800101": 3})"));
    EXPECT_EQ(Account().BoughtProductDic.ValueOr(800101)->BuyCount, 5);
}

TEST_F(ShopConfigTest, SaleWindowsHideAndCountDown) {
    const std::int64_t now = ServerClock::UtcNowMs();
    ShopSaleConfig::Apply(Json());
    EXPECT_FALSE(ShopSaleConfig::IsHidden(800101));

    // A 0 means no bound on that side, and times are accepted as text or as numbers. 800101 ends
    // in an hour, 800102 opens in a second, and 800103 has no end and so no countdown.
    ShopSaleConfig::Apply(Parse(Concat(R"({"800101": {"start": 0, "end": ")", now + 3'600'000,
                                       R"("}, "800102": {"start": )", now + 1000, R"(}, "800103": {"end": 0}})")));
    EXPECT_FALSE(ShopSaleConfig::IsHidden(800101));
    EXPECT_TRUE(ShopSaleConfig::HasOpenEnd(800101));
    EXPECT_EQ(ShopSaleConfig::RemainText(800101), "Ends in 01:00:00");
    EXPECT_TRUE(ShopSaleConfig::IsHidden(800102));
    EXPECT_FALSE(ShopSaleConfig::HasOpenEnd(800103));
    EXPECT_EQ(ShopSaleConfig::RemainText(800103), "");
    EXPECT_FALSE(ShopSaleConfig::IsHidden(800999));

    changes = 0;
    ShopSaleConfig::Tick();
    EXPECT_EQ(changes, 0);
    // One hour passes both the end of 800101 and the start of 800102, yet a single Tick signals
    // once for the two.
    PassTime(TimeSpan::FromHours(1));
    ShopSaleConfig::Tick();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(ShopSaleConfig::IsHidden(800101));
    EXPECT_FALSE(ShopSaleConfig::IsHidden(800102));
    EXPECT_EQ(ShopSaleConfig::RemainText(800101), "");
}

TEST_F(ShopConfigTest, CountdownsHaveAnHourAndADayForm) {
    EXPECT_EQ(ShopSaleConfig::FormatRemain(0), "");
    // The input is in milliseconds. 90,061,000 is one day (86,400,000) plus 3,661,000, which is 1
    // hour, 1 minute and 1 second.
    EXPECT_EQ(ShopSaleConfig::FormatRemain(86'399'000), "23:59:59");
    EXPECT_EQ(ShopSaleConfig::FormatRemain(90'061'000), "1d 01:01:01");
}

}  // namespace
}  // namespace vorlane
