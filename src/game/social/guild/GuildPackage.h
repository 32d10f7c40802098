#pragma once

#include <string>

namespace vorlane {

class BMSlotBase;

/// The guild's weekly package, shop product 800974.
class GuildPackage {
public:
    static constexpr int BM_KEY = 800974;

    /// Zeroes the package's count once its last purchase lies before this week; other products are left alone.
    static void WeeklyResetIfNeeded(int bmKey);
    /// False, with a toast of its own, while the player may not buy the package; true for other products.
    static bool CanBuy(int bmKey);
    static void OnPurchased(int bmKey);
    /// Whether the product is the guild's package, whose count starts again every week.
    static bool IsWeekly(int bmKey);
    /// The purchase dialog's description, with the guild's gift note added for its package.
    static std::string BuyDesc(int bmKey, const std::string& desc);
    /// The guild's gift note on the package's shop card; other cards are left alone.
    static void SlotNote(BMSlotBase& card);
    /// Shows a boss result with the offer of the guild packs while one is on sale; false when it did not.
    static bool BossResult(const std::string& text);
    /// Whether a guild pack is on sale now, for the button of the guild's home page.
    static bool AnyOnSale();
    /// Offers the guild pack once a day after a check-in, while one is on sale and not bought this week.
    static void PromptOnce();
    /// The guild chat's line for a system message: the cheer gift's announcement; empty for any other.
    static std::string ChatLine(const std::string& sys, const std::string& nick);
};

}  // namespace vorlane
