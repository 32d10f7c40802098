/*
 * Drives the shop's mileage code through its public calls: the timed bonus event, the mileage
 * stone's shop row and the ledger of balance changes. Event and stone settings are built as JSON
 * text, parsed and handed to Apply, and the tests then read back rates, quantities, labels or
 * table rows. That configuration is shared static state, so each Apply decides what the checks
 * after it see until the next one. The ledger is checked through the file it writes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "arcade/GearTuning.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/JsonMapping.h"
#include "game/content/shop/MileageEventConfig.h"
#include "game/content/shop/MileageLogger.h"
#include "game/content/shop/MileageStoneConfig.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/PriceTables.h"
#include "platform/Files.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

class MileageTest : public GameTest {
protected:
    /// An event from an hour ago to an hour from now.
    static void RunEvent(std::string_view rate, std::string_view products = {}) {
        const std::int64_t now = ServerClock::UtcNowMs();
        // The rate is spliced in as raw JSON, so a caller can pass a number or a quoted string.
        // The start is written as a quoted string and the end as a bare number, so both forms of a
        // timestamp are parsed. The closing brace is added only at the parse, after the optional
        // products.
        std::string text =
            Concat(R"({"rate": )", rate, R"(, "start": ")", now - 3'600'000, R"(", "end": )", now + 3'600'000);
        if (!products.empty()) text += Concat(R"(, "products": )", products);
        MileageEventConfig::Apply(*Json::Parse(text + "}"));
    }
};

TEST_F(MileageTest, TheEventAddsToMileageLinesOnly) {
    RunEvent("0.1");
    // Key 8 marks the mileage lines here. At 10% the 1500 gains 150, the empty line stays 0, and 9
    // would gain 0.9, which gives nothing. ApplyBonus changes qtys in place and returns the sum it
    // added.
    std::vector<int> keys = {8, 1, 8, 8};
    std::vector<int> qtys = {1500, 1500, 0, 9};
    EXPECT_EQ(MileageEventConfig::ApplyBonus(keys, qtys, 800100, "pid"), 150);
    EXPECT_THAT(qtys, ::testing::ElementsAre(1650, 1500, 0, 9));
    EXPECT_EQ(MileageEventConfig::RatePercent(), 10);
    EXPECT_EQ(MileageEventConfig::FormatShopMileage(1500, 800100, "pid"),
              "+1,500 [ffd24a]EVENT +10%[-] [8bff70]+150[-]");
    // A bonus of 0 leaves the event's suffix out altogether instead of showing +0.
    EXPECT_EQ(MileageEventConfig::FormatShopMileage(1, 800100, "pid"), "+1");

    // Halves go to the even percent: 12.5 becomes 12 and 13.5 becomes 14. The quoted rate also
    // shows that a number in a string is accepted.
    RunEvent("\"0.125\"");
    EXPECT_EQ(MileageEventConfig::RatePercent(), 12);
    RunEvent("0.135");
    EXPECT_EQ(MileageEventConfig::RatePercent(), 14);
    RunEvent("0.5");
    // Half a point is no bonus, so a single point at 50% still gives 0.
    EXPECT_EQ(MileageEventConfig::BonusOf(1, 1, ""), 0);

    // An empty Json ends the running event, after which ApplyBonus returns 0.
    MileageEventConfig::Apply(Json());
    EXPECT_FALSE(MileageEventConfig::IsActive());
    EXPECT_EQ(MileageEventConfig::ApplyBonus(keys, qtys, 800100, "pid"), 0);
}

TEST_F(MileageTest, ListedProductsHaveTheirOwnRateOrTheEvents) {
    // A product is matched by its store id or by its numeric key. 0.5 is taken as the product's
    // own rate, while 1 and 20.0 are not and leave the event's 0.1 in force. Once a list exists, a
    // product outside it gets 0.
    RunEvent("0.1", R"({"store.pack": 0.5, "800300": 1, "800301": 20.0})");
    EXPECT_EQ(MileageEventConfig::RateFor(800200, "store.pack"), 0.5);
    EXPECT_EQ(MileageEventConfig::RateFor(800300, ""), 0.1);
    EXPECT_EQ(MileageEventConfig::RateFor(800301, "other"), 0.1);
    EXPECT_EQ(MileageEventConfig::RateFor(800302, "other"), 0);

    // A plain array only names the products, so each listed one takes the event's rate.
    RunEvent("0.2", R"(["800302"])");
    EXPECT_EQ(MileageEventConfig::RateFor(800302, ""), 0.2);
    EXPECT_EQ(MileageEventConfig::RateFor(800300, ""), 0);
}

TEST_F(MileageTest, TheWindowIncludesItsStartAndNotItsEnd) {
    // One reading of the clock serves both windows, first as the start and then as the end, so
    // each check sits right on its edge.
    const std::int64_t now = ServerClock::UtcNowMs();
    MileageEventConfig::Apply(*Json::Parse(Concat(R"({"rate": 0.1, "start": )", now, R"(, "end": )", now + 1000, "}")));
    EXPECT_TRUE(MileageEventConfig::IsActive());
    MileageEventConfig::Apply(*Json::Parse(Concat(R"({"rate": 0.1, "start": )", now - 1000, R"(, "end": )", now, "}")));
    EXPECT_FALSE(MileageEventConfig::IsActive());
}

TEST_F(MileageTest, TheStoneTakesItsSettingsWithinBounds) {
    SetTable("BM", R"({"800832": {"BM_Price": 5, "BM_PurchaseCount": 3}})");
    SetTable("Reward", R"({"BMReward_800832": {"ItemKey": [3001], "ItemQty": [1]}})");
    EXPECT_TRUE(MileageStoneConfig::IsHidden(800832));

    // Values out of range are clamped, not refused: price 0 becomes 1 and quantity 250000 becomes
    // 100000. With no limit given, the table's purchase count of 3 stays.
    MileageStoneConfig::Apply(
        ReadImmortal(*Json::Parse(R"({"mileageStone": {"enabled": true, "price": 0, "qty": 250000}})"))->mileageStone);
    EXPECT_FALSE(MileageStoneConfig::IsHidden(800832));
    EXPECT_EQ(Tables::BM::Get(800832)->BM_Price, 1);
    EXPECT_EQ(Tables::BM::Get(800832)->BM_PurchaseCount, 3);
    EXPECT_EQ(Tables::Reward::Get("BMReward_800832")->ItemQty[0], 100000);

    // The row is rewritten even while the stone is hidden. The limit 5000 is cut to 1000, and the
    // missing price gives 1000, neither the table's 5 nor the 1 set before.
    MileageStoneConfig::Apply(
        ReadImmortal(*Json::Parse(R"({"mileageStone": {"enabled": false, "limit": 5000}})"))->mileageStone);
    EXPECT_TRUE(MileageStoneConfig::IsHidden(800832));
    EXPECT_EQ(Tables::BM::Get(800832)->BM_PurchaseCount, 1000);
    EXPECT_EQ(Tables::BM::Get(800832)->BM_Price, 1000);
    // Without stone settings the count returns to the table's 3, so the original has to survive
    // the earlier overwrite with 1000.
    MileageStoneConfig::Apply(ReadImmortal(*Json::Parse("{}"))->mileageStone);
    EXPECT_EQ(Tables::BM::Get(800832)->BM_PurchaseCount, 3);
}

TEST_F(MileageTest, TheLedgerKeepsTheLastThreeHundredChangesWithTheirReasons) {
    // A change of 0 writes nothing. This has to run first, as the later calls create the file.
    MileageLogger::Log(0, 5, 5);
    EXPECT_FALSE(Files::Exists(MileageLogger::LocalPath()));

    // NextReason serves one entry: the first Log uses it up, and the second falls back to
    // "unknown".
    MileageLogger::NextReason = "buy_800100";
    MileageLogger::Log(-100, 300, 200);
    MileageLogger::Log(50, 200, 250);
    Json ledger = *Json::Parse(*Files::Read(MileageLogger::LocalPath()));
    ASSERT_EQ(ledger["list"].Size(), 2U);
    EXPECT_EQ(ledger["list"][0]["r"].AsText(), "buy_800100");
    EXPECT_EQ(ledger["list"][0]["d"].AsInt64(), -100);
    EXPECT_EQ(ledger["list"][1]["r"].AsText(), "unknown");
    EXPECT_EQ(*Files::Read(MileageLogger::LocalPath()).value().begin(), '{');

    // With the two entries above, 302 have been logged. The two oldest drop out, so the list now
    // begins with the loop's first entry, whose balance before the change was 0.
    for (int i = 0; i < 300; ++i) MileageLogger::Log(1, i, i + 1);
    ledger = *Json::Parse(*Files::Read(MileageLogger::LocalPath()));
    ASSERT_EQ(ledger["list"].Size(), 300U);
    EXPECT_EQ(ledger["list"][0]["b"].AsInt64(), 0);
}

}  // namespace
}  // namespace vorlane
