/*
 * Works out from the paid purchases and the account which milestones are reached, and sends each
 * to Firebase as an event. CheckAll recomputes everything on each call, while FireOnce keeps a
 * mark per event in the preferences, so calling it again is harmless.
 */
#include "game/app/services/MilestoneEvents.h"

#include "engine/Resources.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/services/PurchaseAnalytics.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/Tables.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

constexpr int kSummonKinds = 8;

/// Prices in won, by store product id.
const Json& PriceKrw() {
    // Parsed at the first use and kept for the run. A missing or unreadable resource becomes an
    // empty Json, which is kept just the same.
    static const Json prices = Json::Parse(Resources::Read("iap_prices_krw").value_or("")).value_or(Json());
    return prices;
}

// Any one of three signs is enough: the finished flag, the last guide stored, or the quest at the
// head of the list. The list is tested for being empty before its head is read.
bool HasPlayedHundredGuides(const AccountManager& account) {
    if (Preferences::GetInt(LocalDataManager::KEY_GUIDE_FINISHED) == 1) return true;
    if (Preferences::GetInt(LocalDataManager::KEY_GUIDE_LAST) >= 100) return true;
    return !account.GuideQuestList.empty() && account.GuideQuestList.front()->questKey >= 100;
}

bool HasSummonLevelTen(const AccountManager& account) {
    for (int kind = 0; kind < kSummonKinds; ++kind) {
        if (account.GetSummonLevel(kind) >= 10) return true;
    }
    return false;
}

}  // namespace

void MilestoneEvents::CheckAll() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;

    std::int64_t count = 0;
    std::int64_t totalWon = 0;
    for (const auto& [product, units] : PurchaseAnalytics::PaidPurchases()) {
        count += units;
        // Three units at 5,500 won add 16,500 here and 3 to the count.
        totalWon += units * PriceKrw()[product->BM_PID].AsInt64();
    }

    FireOnce("pay_count_10", count >= 10);
    // The steps are tested separately: a first check at 1,200,000 won sends both amount events.
    FireOnce("pay_amount_100k", totalWon >= 100'000);
    FireOnce("pay_amount_1m", totalWon >= 1'000'000);
    FireOnce("user_level_100", account->GetPlayerLevel() >= 100);
    FireOnce("guide_play_100", HasPlayedHundredGuides(*account));
    FireOnce("summon_level_10", HasSummonLevelTen(*account));
}

void MilestoneEvents::FireOnce(const std::string& name, bool condition) {
    // An event that would be dropped is left for a later check.
    if (!condition || !FirebaseManager::IsFirebaseReady()) return;
    // The mark hangs on the event's name, as in "MS_pay_count_10", so a renamed event is sent
    // again.
    const std::string sentKey = "MS_" + name;
    if (Preferences::GetInt(sentKey) == 1) return;

    // Sent before it is marked: a run that ends in between repeats the event later and does not
    // lose it.
    FirebaseManager::LogEvent(name);
    Preferences::SetInt(sentKey, 1);
    Preferences::Flush();
}

}  // namespace vorlane
