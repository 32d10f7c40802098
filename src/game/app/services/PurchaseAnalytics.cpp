/*
 * Turns shop actions into analytics events and sorts the player into a tier by money spent. Each
 * event looks up the product's table row and sends nothing when there is none. Views and checkouts
 * carry the list price in won, while a completed purchase prefers what the store reported. The
 * tier is not summed from these events but recomputed from the account's purchase counts.
 */
#include "game/app/services/PurchaseAnalytics.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Unicode.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/services/UIAdvBuff.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/content/shop/TimedOffers.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/UiManager.h"
#include "platform/telemetry/Analytics.h"

namespace vorlane {

namespace {

constexpr int kPaidWithMoney = 1;
constexpr int kMonthlyProduct = 800201;
constexpr const char* kWon = "KRW";

/// The service takes no longer values.
std::string Cut(const std::string& text) {
    constexpr std::size_t kLongestValue = 100;
    // The limit counts UTF-16 units, not bytes: a Korean syllable is one unit but three bytes in
    // UTF-8.
    return Utf16Substring(text, 0, kLongestValue);
}

Json Item(const Tables::BM& bm, double price) {
    // Without a UiManager no text can be looked up, so the product id stands in, and the table key
    // if that is empty too.
    const std::string name = UiManager::Instance ? UiManager::GetText(bm.BM_Name_Text) : bm.BM_PID;
    return Json::Object({
        {"item_id", bm.BM_PID.empty() ? ToText(bm.key) : bm.BM_PID},
        {"item_name", name.empty() ? ToText(bm.key) : Cut(name)},
        {"item_category", PurchaseAnalytics::CategoryOf(&bm)},
        {"price", price},
        {"quantity", 1},
    });
}

/// The parameters with which the events before a purchase begin.
Json AtListPrice(const Tables::BM& bm) {
    return Json::Object({
        {"value", static_cast<double>(bm.BM_Price)},
        {"currency", kWon},
        {"bm_key", bm.key},
        {"product_type", PurchaseAnalytics::CategoryOf(&bm)},
    });
}

const char* PayerTier(std::int64_t won) {
    constexpr std::pair<std::int64_t, const char*> kTiersBelow[] = {
        {1, "none"}, {10'000, "lt10k"}, {50'000, "lt50k"}, {100'000, "lt100k"}, {500'000, "lt500k"}};
    // The limits must stay ascending, because the first one above the sum wins. They are
    // exclusive: 0 is "none", 9,999 is "lt10k" and 10,000 is already "lt50k".
    for (const auto& [limit, tier] : kTiersBelow) {
        if (won < limit) return tier;
    }
    return "ge500k";
}

}  // namespace

// The order of the tests decides where several match: a costume sold as a timed offer counts as
// "limited_offer". The key ranges come last, so a product id prefix outranks them.
std::string PurchaseAnalytics::CategoryOf(const Tables::BM* bm) {
    if (!bm) return "unknown";
    if (std::ranges::count(TimedOffers::All(), bm->key, &TimedOffers::Offer::bmKey) > 0) return "limited_offer";
    if (bm->BM_PID.starts_with("costume")) return "costume";
    if (bm->BM_PID.starts_with("guildpkg")) return "guild";
    if (bm->BM_PID.starts_with("immortalpkg")) return "immortal";
    if (bm->key == UIAdvBuff::kRemoveAdsProduct || bm->BM_PID.starts_with("adclear")) return "ad_free";
    if (bm->key == kMonthlyProduct || MonthlyPassManager::IsMonthlyPass(bm->key)) return "monthly";
    if (bm->key >= 800001 && bm->key <= 800099) return "diamond";
    if (bm->key >= 800501 && bm->key <= 800599) return "pass";
    return "package";
}

std::vector<PurchaseAnalytics::PaidPurchase> PurchaseAnalytics::PaidPurchases() {
    std::vector<PaidPurchase> purchases;
    for (const auto& [key, record] : AccountManager::Instance()->BoughtProductDic) {
        const Tables::BM* bm = Tables::BM::Get(key);
        // Products without a table row, those not priced in money and those with no units bought
        // are left out. The result points at the table's rows and does not own them.
        if (bm && bm->BMFree_PriceType == kPaidWithMoney && record && record->BuyCount > 0) {
            purchases.push_back({bm, record->BuyCount});
        }
    }
    return purchases;
}

void PurchaseAnalytics::ViewItem(int bmKey, const std::string& where) {
    const Tables::BM* bm = Tables::BM::Get(bmKey);
    if (!bm) return;
    FirebaseManager::LogEvent(
        "view_item", AtListPrice(*bm).Set("view_from", where).Set("items", Json::Array({Item(*bm, bm->BM_Price)})));
}

void PurchaseAnalytics::BeginCheckout(int bmKey) {
    const Tables::BM* bm = Tables::BM::Get(bmKey);
    // Products not paid for with money have no checkout to report, though ViewItem does report
    // them.
    if (!bm || bm->BMFree_PriceType != kPaidWithMoney) return;
    FirebaseManager::LogEvent("begin_checkout", AtListPrice(*bm).Set("items", Json::Array({Item(*bm, bm->BM_Price)})));
}

void PurchaseAnalytics::Purchase(const StoreProduct& product, int bmKey) {
    const Tables::BM* bm = Tables::BM::Get(bmKey);
    if (!bm) return;

    const double value = product.localizedPrice.value_or(bm->BM_Price);
    // Without a store id, the product key and the current ticks form one, so two such purchases of
    // the same product at different times stay apart.
    const std::string transaction =
        product.transactionId.empty() ? Concat(bmKey, '_', Clock::UtcNow().Ticks()) : product.transactionId;
    // "value" goes with the store's currency, while "value_krw" keeps the table price, so sales in
    // different currencies can be compared.
    const Json parameters = Json::Object({
        {"value", value},
        {"currency", product.currencyCode.empty() ? kWon : product.currencyCode},
        {"transaction_id", Cut(transaction)},
        {"bm_key", bmKey},
        {"product_type", CategoryOf(bm)},
        {"value_krw", bm->BM_Price},
        {"items", Json::Array({Item(*bm, value)})},
    });
    FirebaseManager::LogEvent("purchase", parameters);
    // The tier reads the account's counts and not this purchase, so it includes the purchase only
    // if the account has already recorded it.
    UpdatePayerTier();
}

void PurchaseAnalytics::UpdatePayerTier() {
    if (!FirebaseManager::IsFirebaseReady() || !AccountManager::Existing()) return;
    std::int64_t won = 0;
    for (const auto& [product, units] : PaidPurchases()) {
        // The 64-bit unit count widens the product. Three units at 11,000 add 33,000, which alone
        // gives "lt50k".
        if (!product->BM_PID.empty()) won += units * product->BM_Price;
    }
    Analytics::SetUserProperty("payer_tier", PayerTier(won));
}

}  // namespace vorlane
