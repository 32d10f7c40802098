#pragma once

#include <array>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "base/Event.h"
#include "engine/Routine.h"

namespace vorlane {

namespace Tables {
struct BM;
}

/// Personal offers sold for a few hours from a moment that the player's own progress picks: the ad removal bought,
/// a new account, a return on a later day, a guide milestone passed, a growth boost running.
class TimedOffers {
public:
    struct Offer {
        const char* id = "";
        int bmKey = 0;
        /// The window's length; 0 for the ad-free offer, which has none.
        double hours = 0;
        const char* tex = "";
        const char* descKey = "";
        const char* descKo = "";
        const char* descEn = "";
        /// The guide quest whose passing starts a progress offer.
        int guide = 0;
        /// The days of doubled growth that a growth pack adds.
        double growthDays = 0;
        /// Never opens by itself.
        bool quiet = false;

        bool IsProgress() const { return guide > 0; }
        bool IsGrowthPack() const { return growthDays > 0; }
    };

    static constexpr int AD_FREE = 800101;
    static constexpr double GROWTH_PACK_DAYS = 14.0;
    static constexpr int PROG_MAX_ACTIVE = 2;
    static constexpr int STARTER_GUIDE = 50;
    static constexpr int STARTER_AGAIN_GUIDE = 50;
    static constexpr int ADFREE_GUIDE = 50;
    static constexpr double STARTER_WINDOW_H = 168.0;
    static constexpr double RETURN_MAX_H = 168.0;
    static constexpr double RETURN_MIN_H = 24.0;
    static constexpr int AD_PROMPT_AT = 3;
    static constexpr double SALE_GAP_SEC = 1800.0;
    static constexpr std::array<int, 21> MAIL_DELIVERY = {800911, 800912, 800913, 800914, 800915, 800916, 800917,
                                                          800975, 800976, 800977, 800978, 800979, 800980, 800981,
                                                          800982, 800983, 800989, 800990, 800991, 800998, 800999};

    /// The catalogue, in the order of every scan. The ad-free offer is not among them.
    static std::span<const Offer> All();
    static const Offer& AdFree();

    // ---- Time and identity ----
    static double NowSec();
    static double CreatedSec();
    static int GuideKey();
    static std::string Uid();
    static std::string Key(const Offer& o);
    static std::string BaseKey();
    static std::string LastSaleKey();

    // ---- State ----
    static const Offer* Get(const std::string& id);
    static const Offer* OfferOf(int bmKey);
    /// None while the window has not started.
    static std::optional<double> StartOf(const Offer& o);
    static void SetStart(const Offer& o, double sec);
    /// -1 before the window starts, or while its start lies more than five minutes ahead.
    static double RemainSec(const Offer* o);
    static bool IsActive(const Offer* o);
    static bool IsEndedOffer(int bmKey);
    static bool DeliverByMail(int bmKey);
    static bool AdFreeHudActive();
    static bool GrowthBundleActive();
    static double GrowthBundleRemain();
    static Event<>& Changed();

    // ---- Triggers ----
    /// The periodic check, once a second while the HUD shows.
    static void Evaluate();
    static void OnPurchased(int bmKey);
    static void OnAdWatched();
    static void StarterMoment(const std::string& trigger, float delay);

    // ---- Prompts ----
    static void Prompt(const Offer& o, float delay);
    static void PromptAgain(const Offer& o, const std::string& trigger, float delay);
    static bool Busy();
    static bool SaleGapOk();
    static void MarkSale();
    /// On the battle session; dropped without one.
    static bool Run(Routine routine);
    /// The prompts whose opening is pending.
    static const std::set<std::string>& Prompting();

    // ---- Popups and texts ----
    static void Open(const Offer* o);
    static void OpenDetail(const Offer* o);
    static void Open(const Offer* o, bool detail);
    static std::string ProgDesc(const Offer& o, const Tables::BM& bm);
    static std::string ItemName(int key);
    static std::string ItemNameOf(int key) { return ItemName(key); }
    static std::string RemainText(double sec);
    static std::string RemainLabel(const Offer* o) { return RemainText(RemainSec(o)); }
    static std::string RemainLabelSec(double sec) { return RemainText(sec); }
    static std::string ShopRemainText(const Offer* o);
    static std::string Text(std::string_view key, std::string_view ko, std::string_view en);
    /// The price of the buy button: the store's, or the table's in won.
    static std::string PriceText(const Tables::BM& bm);
    static Routine CoAdFree();

private:
    static Routine DelayedOpening(const Offer* o, std::string promptId, std::string flagKey, float delay);
    static void Schedule(const Offer& o, const std::string& promptId, const std::string& flagKey, float delay);
};

/// Tells the server when each player's offer window started, once per product and user.
class TimedOfferReport {
public:
    static constexpr int MAX_TRIES = 6;
    static constexpr const char* FUNCTION = "reportTimedOffer";

    static void Report(int bmKey, double startSec, const std::string& uid);
    static std::string ReportKey(int bmKey, const std::string& uid);
};

}  // namespace vorlane
