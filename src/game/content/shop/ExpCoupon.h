#pragma once

#include <cstdint>

namespace vorlane {

class AccountManager;

namespace Tables {
struct UseItem;
}

/// Use items that turn into experience. A null row is no coupon.
class ExpCoupon {
public:
    /// Worth `UseItmeValue` percent of what the current level needs.
    static constexpr int BOX_TYPE = 3;
    /// Worth 10 to the power of `UseItmeValue`.
    static constexpr int BOX_TYPE_FIXED = 4;

    static bool IsCoupon(const Tables::UseItem* row);
    static bool IsFixed(const Tables::UseItem* row);

    /// The worth of one fixed coupon; 0 for other rows and for a power outside 0 to 18.
    static std::uint64_t FixedAmount(const Tables::UseItem* row);

    /// The span of the player's current level; 0 at the top level.
    static std::uint64_t NeedForNextLevel(AccountManager& account);

    /// What `count` coupons are worth now.
    static std::uint64_t Amount(const Tables::UseItem* row, AccountManager& account, int count);

    /// Adds the coupons' experience, tells the player, and returns what was really gained.
    /// The caller consumes the coupons, and only for a result above 0.
    static std::uint64_t Use(const Tables::UseItem* row, int count);
};

}  // namespace vorlane
