/*
 * Packs progress, currency flow, purchases, errors and free-form events into small JSON objects
 * and logs them on the Design stream. The events pass through Send, which fixes that stream, while
 * the dimensions are set as user properties on the same stream. UpdateSegmentAndTier works two of
 * the dimensions out from the account at the moment of the call. Nothing is cached here, so a
 * later purchase or a new best stage shows up after the next call.
 */
#include "game/app/services/GameAnalyticsManager.h"

#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/StageTables.h"
#include "platform/telemetry/Analytics.h"

namespace vorlane {

namespace {

void Send(std::string_view kind, Json parameters = {}) {
    Analytics::LogEvent(kind, std::move(parameters), AnalyticsStream::Design);
}

// Adds up the purchase counts of the products, where a null product counts as 0. Two products
// bought 3 and 2 times make 5 and give "whale"; a sum of 1 to 4 gives "dolphin".
const char* SegmentOf(const AccountManager& account) {
    std::int64_t purchases = 0;
    for (const auto& [key, product] : account.BoughtProductDic) purchases += product ? product->BuyCount : 0;
    if (purchases >= 5) return "whale";
    return purchases >= 1 ? "dolphin" : "f2p";
}

// A best stage without a table row counts as chapter 1, so such an account lands in "ch01_03".
const char* TierOf(const AccountManager& account) {
    const Tables::Stage* best = Tables::Stage::Get(account.BestStage());
    const int chapter = best ? best->Chapter : 1;
    if (chapter >= 13) return "endgame";
    if (chapter >= 9) return "ch09_13";
    return chapter >= 4 ? "ch04_08" : "ch01_03";
}

}  // namespace

void GameAnalyticsManager::Bootstrap() {
    Send("session_start");
}

void GameAnalyticsManager::Design(const std::string& eventId) {
    Send("design", Json::Object({{"id", eventId}}));
}

void GameAnalyticsManager::Design(const std::string& eventId, double value) {
    Send("design", Json::Object({{"id", eventId}, {"value", value}}));
}

void GameAnalyticsManager::Progression(Progress status, const std::string& p1, const std::string& p2,
                                       const std::string& p3) {
    // The words stand in the order of Progress, whose value is the index. A new status needs its
    // word at the same position, or at() throws.
    constexpr std::array kStatusWords = {"start", "complete", "fail"};
    Json levels = Json::Array({p1});
    // An empty p2 is still pushed when p3 is given, so that p3 stays on the third level: "1", "",
    // "3" gives three entries, while "1" alone gives one.
    if (!p2.empty() || !p3.empty()) levels.Push(p2);
    if (!p3.empty()) levels.Push(p3);
    Send("progression",
         Json::Object({{"status", kStatusWords.at(static_cast<std::size_t>(status))}, {"levels", levels}}));
}

void GameAnalyticsManager::Resource(bool isSource, const std::string& currency, double amount,
                                    const std::string& itemType, const std::string& itemId) {
    Send("resource", Json::Object({{"flow", isSource ? "source" : "sink"},
                                   {"currency", currency},
                                   {"amount", amount},
                                   {"itemType", itemType},
                                   {"itemId", itemId}}));
}

void GameAnalyticsManager::Business(const std::string& currencyCode, int amount, const std::string& itemType,
                                    const std::string& itemId) {
    Send("business", Json::Object({{"currency", currencyCode},
                                   {"amount", amount},
                                   {"itemType", itemType},
                                   {"itemId", itemId},
                                   {"cartType", "default"}}));
}

void GameAnalyticsManager::Error(const std::string& message, bool critical) {
    Send("error", Json::Object({{"severity", critical ? "critical" : "error"}, {"message", message}}));
}

void GameAnalyticsManager::SetSegment(const std::string& segment) {
    Analytics::SetUserProperty("dimension1", segment, AnalyticsStream::Design);
}

void GameAnalyticsManager::SetTier(const std::string& tier) {
    Analytics::SetUserProperty("dimension2", tier, AnalyticsStream::Design);
}

void GameAnalyticsManager::SetDimension3(const std::string& value) {
    Analytics::SetUserProperty("dimension3", value, AnalyticsStream::Design);
}

// Without an account both dimensions keep their last values.
void GameAnalyticsManager::UpdateSegmentAndTier() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    SetSegment(SegmentOf(*account));
    SetTier(TierOf(*account));
}

}  // namespace vorlane
