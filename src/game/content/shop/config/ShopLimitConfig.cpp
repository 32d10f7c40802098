/*
 * Overrides purchase limits by writing remote values straight into the price table rows. Apply
 * compares the new document with the overrides in force, restores rows that dropped out, writes
 * the rest and signals ShopBlockConfig if a row changed. The first Apply also lowers stored
 * purchase counts that exceed the limits.
 */
#include "game/content/shop/ShopLimitConfig.h"

#include <exception>
#include <map>
#include <utility>

#include "arcade/EventTuning.h"
#include "arcade/Tolerant.h"
#include "base/Json.h"
#include "base/Strings.h"
#include "game/content/shop/MileageStoneConfig.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

struct State {
    /// The overrides now written into the rows.
    std::map<int, int> overrides;
    /// What each row held before its first override.
    std::map<int, int> tableValue;
    bool clamped = false;
    bool subscribed = false;
};

State& S() {
    static State state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state);
    return state;
}

}  // namespace

void ShopLimitConfig::EnsureSubscribed() {
    if (std::exchange(S().subscribed, true)) return;
    // Apply looks rows up and saves their original limits, so it needs the tables to be loaded
    // first.
    RemoteDocument::Follow(PATH, Apply, {.retrySeconds = RemoteDocument::RETRY_SEC, .waitForTables = true});
}

void ShopLimitConfig::Apply(const Json& node) {
    State& s = S();
    std::map<int, int> next = ReadShopLimits(node);
    bool wrote = false;
    // Products gone from the document get their table limit back. An override whose row was not
    // found has no saved value and is skipped.
    for (const auto& [product, limit] : s.overrides) {
        if (next.contains(product)) continue;
        if (const auto table = s.tableValue.find(product); table != s.tableValue.end()) {
            wrote |= SetLimit(product, table->second);
        }
    }
    for (const auto& [product, limit] : next) {
        const Tables::BM* row = Tables::BM::Get(product);
        if (!row) continue;
        // Keeps the first value seen. A row of 5 overridden with 2 and then 3 still has 5 saved,
        // and returns to 5 once the override is gone.
        s.tableValue.try_emplace(product, row->BM_PurchaseCount);
        wrote |= SetLimit(product, limit);
    }
    s.overrides = std::move(next);
    Loaded = true;
    // Comes after the rows are written so that counts are measured against the overridden limits,
    // and runs on the first Apply alone.
    if (!std::exchange(s.clamped, true)) ClampBoughtCounts();
    if (wrote) ShopBlockConfig::NotifyChanged();
}

// Until a document has been applied the real limit may still differ from the table's, so the
// result is the largest int and a clamp against it cuts nothing.
int ShopLimitConfig::ClampLimit(int tableLimit) {
    return Loaded ? tableLimit : std::numeric_limits<int>::max();
}

// Returns true only if the row changed, which lets Apply skip the notification when nothing did.
bool ShopLimitConfig::SetLimit(int bmKey, int limit) {
    Tables::BM* row = Tables::BM::Get(bmKey);
    if (!row || row->BM_PurchaseCount == limit) return false;
    row->BM_PurchaseCount = limit;
    return true;
}

void ShopLimitConfig::ClampBoughtCounts() {
    try {
        const Ref<AccountManager> account = AccountManager::Existing();
        if (!account) return;
        bool changed = false;
        for (const auto& [product, purchases] : account->BoughtProductDic) {
            const Tables::BM* row = Tables::BM::Get(product);
            // A limit of 0 or less is left out here, so such a product keeps its count. With a
            // limit of 2, a count of 5 becomes 2 and a count of 1 stays.
            if (!purchases || !row || row->BM_PurchaseCount <= 0 || row->BM_PurchaseCount >= purchases->BuyCount)
                continue;
            purchases->BuyCount = row->BM_PurchaseCount;
            changed = true;
        }
        if (changed) {
            if (const Ref<LocalDataManager> store = LocalDataManager::Existing()) store->SaveBoughtProducts();
        }
    } catch (const std::exception& error) {
        Debug::LogWarning("[ShopLimit] clamp: {0}", error.what());
    }
}

}  // namespace vorlane
