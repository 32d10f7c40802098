/*
 * Tests the exchange shop below its UI: how the catalogue document is parsed, when a product is on
 * sale, and how purchase counts are kept per period, capped and recovered from damaged files.
 * Catalogues go straight to OnConfig without the cloud, and each one replaces the product list
 * before it. Counts are held in memory and in a file; Invalidate drops the memory, which lets a
 * test see what reached the disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Json.h"
#include "game/content/shop/ExchangeShopConfig.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "platform/Files.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using Shop = ExchangeShopConfig;
using Save = ExchangeShopSave;

class ExchangeShopTest : public GameTest {
protected:
    static std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const auto& product : Shop::Products) ids.push_back(product->id);
        return ids;
    }
    static void Apply(std::string_view text) { Shop::OnConfig(*Json::Parse(text)); }
};

TEST_F(ExchangeShopTest, TheCatalogueReadsBothFormsAndKeepsOnlyGrantableItems) {
    // Of the items of "a", key 0 and the unknown 9999999 are dropped. "c" falls out entirely: its
    // `items` list is present, so the valid `item` beside it is not used instead. "a" and "b"
    // share order 2, and the id decides between them.
    Apply(R"({"enabled": true, "currency": 0, "products": {"b": {"item": 3001, "price": 5, "order": 2},
              "a": {"items": [[3001, 5], [0, 3], [9999999, 1]], "order": 2, "limit": "Daily", "max": -3},
              "c": {"items": [[9999999, 1]], "item": 3001}}})");
    EXPECT_TRUE(Shop::Enabled);
    // A currency of 0 is raised to 1.
    EXPECT_EQ(Shop::Currency, 1);
    EXPECT_THAT(Ids(), ElementsAre("a", "b", "preview_costume_810311"));
    const auto a = Shop::Find("a");
    EXPECT_THAT(a->items, ElementsAre(Shop::Item{3001, 5}));
    EXPECT_EQ(a->limit, "daily");
    // A negative limit becomes 0.
    EXPECT_EQ(a->max, 0);
    EXPECT_EQ(Shop::CurrencyOf(*a), 1);
    const auto preview = Shop::Find("preview_costume_810311");
    EXPECT_TRUE(preview->locked);
    EXPECT_EQ(preview->price, 3000);

    // In the array form products have no ids and are named by position, p0 and p1. Order -1 puts
    // the second one first.
    Apply(R"({"products": [{"item": 3001}, {"item": 810311, "order": -1}]})");
    EXPECT_FALSE(Shop::Enabled) << "no switch closes the shop";
    EXPECT_THAT(Ids(), ElementsAre("p1", "p0"));

    // A null document, as when the catalogue is removed, empties the list.
    Shop::OnConfig(Json());
    EXPECT_THAT(Ids(), ElementsAre());
}

TEST_F(ExchangeShopTest, SaleWindowsReadDateTextsAtKoreanTime) {
    // Korean time is 9 hours ahead, so 10:00 there is 01:00 UTC; a date alone means midnight
    // there, 15:00 UTC on the day before.
    EXPECT_EQ(Shop::ReadTime(Json("2025-03-01 10:00")), 1'740'790'800'000);
    EXPECT_EQ(Shop::ReadTime(Json("2025-03-01")), 1'740'754'800'000);
    // Numbers, also as text, are taken as milliseconds and rounded; text that cannot be read gives
    // 0.
    EXPECT_EQ(Shop::ReadTime(Json(12.6)), 13);
    EXPECT_EQ(Shop::ReadTime(Json("77")), 77);
    EXPECT_EQ(Shop::ReadTime(Json("soon")), 0);

    const std::int64_t now = ServerClock::UtcNowMs();
    // The start belongs to the window and the end does not. A bound left at 0 does not limit the
    // sale.
    const Shop::Product endsNow{.endMs = now};
    const Shop::Product startsNow{.startMs = now, .endMs = now + 1};
    const Shop::Product notYet{.startMs = now + 1};
    EXPECT_FALSE(endsNow.IsActiveNow());
    EXPECT_TRUE(startsNow.IsActiveNow());
    EXPECT_FALSE(notYet.IsActiveNow());
}

TEST_F(ExchangeShopTest, CountsGoByLocalDaysAndWeeksFromSunday) {
    // Wednesday 15 January 2025.
    Save::Add("d", "daily", 2);
    Save::Add("w", "weekly", 1);
    Save::Add("m", "monthly", 1);
    Save::Add("x", "none", 1);
    // The key names the Sunday that began the week: the 12th for Wednesday the 15th.
    EXPECT_EQ(Save::PeriodKey("weekly"), "W20250112");
    PassTime(TimeSpan::FromDays(1));
    EXPECT_EQ(Save::Count("d", "daily"), 0);
    EXPECT_EQ(Save::Count("w", "weekly"), 1);
    // Four days in all lead to Sunday the 19th, still in January, so the monthly count stays.
    PassTime(TimeSpan::FromDays(3));
    EXPECT_EQ(Save::Count("w", "weekly"), 0) << "Sunday starts a new week";
    EXPECT_EQ(Save::Count("m", "monthly"), 1);
    // An unknown limit word shares the count that never resets.
    EXPECT_EQ(Save::Count("x", "whatever"), 1);

    Save::Invalidate();
    EXPECT_EQ(Save::Count("x", "none"), 1) << "read back from the file";
}

TEST_F(ExchangeShopTest, TheCapEvictsOnlyPeriodsThatAreOver) {
    Save::Add("once", "none", 1);
    for (int i = 0; i < 200; ++i) Save::Add(Concat("old", i), "daily", 1);
    PassTime(TimeSpan::FromDays(1));
    for (int i = 0; i < 250; ++i) Save::Add(Concat("now", i), "daily", 1);
    // 1 + 200 + 250 makes 451 entries, so 51 of yesterday's give way to reach the cap of 400.
    EXPECT_EQ(Save::Data().list.size(), 400U);
    EXPECT_EQ(Save::Count("once", "none"), 1);
    EXPECT_EQ(Save::Count("now0", "daily"), 1);

    // With nothing left to give way, the list grows past the cap rather than forget a limit in force.
    for (int i = 250; i < 450; ++i) Save::Add(Concat("now", i), "daily", 1);
    // The 149 entries left from yesterday are gone; 1 + 450 are still in force.
    EXPECT_EQ(Save::Data().list.size(), 451U);
    EXPECT_EQ(Save::Count("once", "none"), 1);
}

TEST_F(ExchangeShopTest, ADamagedCountFileFallsBackToWhatLastLandedOrElseToItsBackup) {
    Save::Add("once", "none", 1);
    Save::Add("once", "none", 1);
    // Without this the counts in memory would answer and the broken file might go unread.
    Save::Invalidate();
    Files::Write(Save::FilePath(), "{broken");
    EXPECT_EQ(Save::Count("once", "none"), 2) << "the second copy holds both purchases";
    // With the second copy gone the backup is next in line, and it is one write behind: 1 instead
    // of 2.
    Files::Delete(LocalDataManager::SecondCopyPath(Save::FilePath()));
    Save::Invalidate();
    EXPECT_EQ(Save::Count("once", "none"), 1) << "the backup holds the first purchase";

    // Another file put in place, as by a cloud restore, is read again.
    Files::Write(Save::FilePath(), R"({"v":1,"list":[{"id":"once","period":"ALL","count":7}]})");
    // No Invalidate comes before this, so the replaced file has to be noticed on its own.
    EXPECT_EQ(Save::Count("once", "none"), 7);
}

}  // namespace
}  // namespace vorlane
