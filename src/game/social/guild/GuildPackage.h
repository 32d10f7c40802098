#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/DateTime.h"

namespace vorlane {

class BMSlotBase;
struct BMProductInfo;

/// The guild packs of the shop. The cheer pack, product 800974, is sold to guild members once a week and sends every
/// member of the buyer's guild a diamond gift, announced in the guild chat.
class GuildPackage {
public:
    static constexpr int START = 800972;
    static constexpr int GROWTH = 800973;
    static constexpr int CHEER = 800974;
    static constexpr int BM_KEY = CHEER;
    static constexpr std::array<int, 3> ALL = {START, GROWTH, CHEER};
    /// The shop's package tab that lists the guild packs.
    static constexpr int PACKAGE_SUBTAB = 3;
    static constexpr const char* SLOT_NOTE_NAME = "GuildGiftNoteTxt";
    static constexpr const char* PROMPT_PREFIX = "GuildPkgPrompt_";
    static constexpr const char* FUNCTION = "guildCheerGift";
    /// The cheer packs bought and not yet reported to the server: transaction ids joined by "|".
    static constexpr const char* PENDING_KEY = "Guild_CheerPending";

    static bool OnSale(int bmKey);
    /// Whether a guild pack is on sale now, for the button of the guild's home page.
    static bool AnyOnSale();
    /// False, with a toast of its own, while the player may not buy the pack; true for other products.
    static bool CanBuy(int bmKey);
    static void Toast(const std::string& text);
    /// The diamonds that each member gets from a cheer pack; 0 while the gift is off.
    static std::int64_t GiftDia();
    /// The purchase dialog's description, with the guild's gift note added for the cheer pack.
    static std::string BuyDesc(int bmKey, const std::string& desc);
    /// The guild's gift note on the cheer pack's shop card; other cards lose it.
    static void SlotNote(BMSlotBase& card);
    /// Opens the shop on the guild packs, or says that none is on sale.
    static void OpenShop();
    /// Offers the guild packs once per player, after a check-in, while one is on sale.
    static void PromptOnce();
    /// The guild chat's line for a system message: the cheer gift's announcement; empty for any other.
    static std::string ChatLine(const std::string& sys, const std::string& nick);
    /// Whether the product is the cheer pack, whose count starts again every week.
    static bool IsWeekly(int bmKey);
    static DateTime AsUtc(DateTime t);
    /// Monday 00:00 in UTC+9 of the week of `utcNow`, in UTC.
    static DateTime WeekStartUtc(DateTime utcNow);
    /// Zeroes the cheer pack's count once its last purchase lies before this week; other products are left alone.
    static void WeeklyResetIfNeeded(int bmKey);
    static DateTime LastPurchase(const BMProductInfo& record);
    static void OnPurchased(int bmKey);
    /// After a purchase's grant: a cheer pack is noted with its transaction and reported to the server.
    static void OnGranted(int bmKey, const std::string& receipt);
    /// Reports every noted cheer pack that is not on its way already.
    static void SendPending();
    static bool HasPending();
    /// Shows a boss result with the offer of the guild packs while one is on sale; false when it did not.
    static bool BossResult(const std::string& text);
};

}  // namespace vorlane
