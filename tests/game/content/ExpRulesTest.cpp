/*
 * Checks how a stored experience total is repaired on load and how coupons turn into experience.
 * The coupons are bare table rows built by Coupon, and the level table that they are measured
 * against is set by each coupon test, so the expected amounts follow from a few small numbers.
 */
#include <gtest/gtest.h>

#include "game/content/shop/ExpCoupon.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/ExpCap.h"
#include "game/foundation/tables/ItemTables.h"
#include "platform/Preferences.h"
#include "support/TestTables.h"

namespace vorlane {
namespace {

Tables::UseItem Coupon(int boxType, int value) {
    Tables::UseItem row;
    row.UseItemBoxType = boxType;
    row.UseItmeValue = value;
    return row;
}

// MIG_KEY in the preferences marks the repair as done, so the second call returns its argument
// unchanged until the key is deleted.
TEST(ExpCapTest, RepairsAnOldTotalOnlyOnce) {
    EXPECT_EQ(ExpCap::OnLoad(ExpCap::ABSURD + 1), 185'997'906'162U);
    EXPECT_EQ(ExpCap::OnLoad(ExpCap::ABSURD + 1), ExpCap::ABSURD + 1);
    Preferences::DeleteKey(ExpCap::MIG_KEY);
    EXPECT_EQ(ExpCap::OnLoad(ExpCap::ABSURD), 187'997'906'162U);
}

TEST(ExpCouponTest, AmountsAreExactAndBounded) {
    SetTable("Exp", R"({"1": {"NeedExp": 0}, "2": {"NeedExp": 150}})");
    const struct {
        // Box type 3 is a percentage of the 150 needed, rounded down only after multiplying by the
        // count: 1 % is 1.5, so one coupon gives 1 and ten give 15. For type 4 the value is a
        // power of ten, and 99 times 10^18 is held at INT64_MAX.
        int boxType, value, count;
        std::uint64_t amount;
    } cases[] = {{3, 1, 1, 1},  {3, 1, 10, 15}, {3, -5, 1, 0},          {4, 6, 2, 2'000'000},
                 {4, 19, 1, 0}, {4, -1, 1, 0},  {4, 18, 99, INT64_MAX}, {1, 6, 1, 0}};
    for (const auto& [boxType, value, count, amount] : cases) {
        const Tables::UseItem row = Coupon(boxType, value);
        EXPECT_EQ(ExpCoupon::Amount(&row, *AccountManager::Instance(), count), amount) << boxType << ' ' << value;
    }
}

TEST(ExpCouponTest, StopsAtTheTopLevel) {
    SetTable("Exp", R"({"1": {"NeedExp": 0}, "2": {"NeedExp": 100}, "3": {"NeedExp": 300}})");
    const Tables::UseItem half = Coupon(ExpCoupon::BOX_TYPE, 50);
    const Tables::UseItem fixed = Coupon(ExpCoupon::BOX_TYPE_FIXED, 2);
    AccountManager::Instance()->Exp = 150;

    // The result is what was really added: from 150 only 150 remains to the last row's 300.
    EXPECT_EQ(ExpCoupon::Use(&half, 3), 150U);
    EXPECT_EQ(ExpCoupon::Use(&half, 1), 0U);
    EXPECT_EQ(ExpCoupon::Use(&fixed, 1), 0U);
    EXPECT_EQ(AccountManager::Instance()->Exp, 300U);
}

}  // namespace
}  // namespace vorlane
