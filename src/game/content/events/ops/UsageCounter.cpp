/*
 * Counts what an account spends while event windows are open and sums those counts for the reward
 * pages. Spending enters through SpendGoods, SpendKey or the reason-filtered material and jewel
 * calls and ends in Spend, which adds it to each window counting at that moment. The counts sit in
 * one static cache that holds a single account at a time and is filled from preferences on first
 * use. Spend only marks the cache dirty; Flush writes it, so counts not flushed before an account
 * switch or Invalidate are dropped.
 */
#include "game/content/events/UsageCounter.h"

#include <limits>
#include <optional>

#include "arcade/EventTuning.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/content/events/ops/OpsEventService.h"
#include "game/foundation/account/AccountManager.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();

struct Cache {
    std::optional<UsageCounter::Data> data;
    std::string raw;
    bool dirty = false;
};

Cache& State() {
    static Cache cache;
    // As a function-local static it registers the reset once, on the first call of State, and not
    // on each access.
    static const bool kForgotten = RunState::OnNewRun([] { cache = {}; });
    (void)kForgotten;
    return cache;
}

/// The balance that a spending of the goods cannot exceed; none for goods without one.
std::optional<std::int64_t> Balance(int goodsKey) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return std::nullopt;
    switch (goodsKey) {
        // Gold is unsigned and may exceed the signed range, so it is capped before the cast, which
        // could otherwise turn it negative.
        case 1:
            return account->Gold > static_cast<std::uint64_t>(kMaxCount) ? kMaxCount
                                                                         : static_cast<std::int64_t>(account->Gold);
        case 2: return account->Dia;
        case 3: return account->PurifiedStone;
        case 4: return account->DungeonCoin;
        case 6: return account->MemoryPiece;
        case 7: return account->FlashbackOrb;
        case 8: return account->Mileage;
        default: return std::nullopt;
    }
}

std::optional<UsageCounter::Data> Read(const std::string& text, const std::string& uid) {
    const std::optional<Json> json = Json::Parse(text);
    // Text that does not parse, has the wrong shape or belongs to another account gives nothing,
    // and Load then starts with empty counts.
    if (!json || !json->IsObject() || (*json)["u"].AsText() != uid || !(*json)["e"].IsObject()) return std::nullopt;
    UsageCounter::Data data{.u = uid};
    for (const auto& [eventId, bucket] : (*json)["e"].Members()) {
        auto& counts = data.e[eventId];
        for (const auto& [key, amount] : bucket.Members()) {
            // An amount that is not an integer is skipped by itself; the other counts of the event
            // are kept.
            if (amount.IsInteger()) counts[key] = amount.AsInt64();
        }
    }
    return data;
}

std::string Write(const UsageCounter::Data& data) {
    Json events = Json::Object();
    for (const auto& [eventId, bucket] : data.e) {
        Json counts = Json::Object();
        for (const auto& [key, amount] : bucket) counts.Set(key, amount);
        events.Set(eventId, std::move(counts));
    }
    return Json::Object({{"u", data.u}, {"e", std::move(events)}}).Dump();
}

}  // namespace

// Spending for a reason outside this list is not counted. Jewels have a stricter rule and count
// for crafting alone.
bool UsageCounter::MaterialCounts(const std::string& reason) {
    return reason == REASON_CRAFT || reason == REASON_ENCHANT || reason == REASON_SKILL || reason == REASON_COLLEAGUE ||
           reason == REASON_ENHANCE || reason == REASON_SKILLRESET;
}

bool UsageCounter::JewelCounts(const std::string& reason) {
    return reason == REASON_CRAFT;
}

bool UsageCounter::Active() {
    const std::int64_t now = OpsEventService::NowMs();
    for (const auto& window : OpsEventService::CountWindows()) {
        if (window.Counting(now)) return true;
    }
    return false;
}

void UsageCounter::SpendGoods(int goodsKey, std::int64_t amount) {
    if (amount <= 0 || Suppress > 0 || !Active()) return;
    // Caps the amount at what the account holds: 500 against a balance of 300 counts as 300. The
    // balance is read at this moment, so a call made after the deduction would be capped by what
    // is left. An empty balance gives 0, which Spend ignores.
    if (const std::optional<std::int64_t> balance = Balance(goodsKey)) amount = std::min(amount, *balance);
    Spend("g" + std::to_string(goodsKey), amount);
}

// Unlike SpendGoods this has no balance to check against, so the caller's amount is counted as
// given.
void UsageCounter::SpendKey(const std::string& prefix, int key, std::int64_t amount) {
    if (amount > 0 && Suppress <= 0 && Active()) Spend(prefix + std::to_string(key), amount);
}

void UsageCounter::SpendMaterial(int key, std::int64_t amount, const std::string& reason) {
    if (MaterialCounts(reason)) SpendKey("m", key, amount);
}

void UsageCounter::SpendJewel(int key, std::int64_t amount, const std::string& reason) {
    if (JewelCounts(reason)) SpendKey("j", key, amount);
}

void UsageCounter::Spend(const std::string& counterKey, std::int64_t amount) {
    // Leaves early without reading the clock or the account when there is nothing to count or no
    // window to count it in.
    if (amount < 1 || Suppress > 0 || OpsEventService::CountWindows().empty()) return;
    try {
        const std::int64_t now = OpsEventService::NowMs();
        if (!Active() || ServerContext::IsS2()) return;
        const std::string uid = AuthHelper::CurrentUserId();
        if (uid.empty() || !ValidKey(counterKey)) return;

        Load(uid);
        Data& data = *State().data;
        // A copy: the list may be replaced by a configuration that arrives later, never during this loop, but the
        // counters must not depend on that.
        const std::vector<OpsEventService::UsageEvt> windows = OpsEventService::CountWindows();
        for (const auto& window : windows) {
            if (!window.Counting(now)) continue;
            std::int64_t& count = data.e[window.id][counterKey];
            // A negative stored count is treated as 0, so -5 plus 10 gives 10. The addition stops
            // at the type's limit rather than overflowing. Overlapping windows each get the full
            // amount.
            count = SaturatingAdd(std::max<std::int64_t>(count, 0), amount);
        }
        State().dirty = true;
    } catch (const std::exception&) {
        // Counting never fails the spending.
    }
}

// Sums the given keys within one event. Missing keys and amounts of 0 or less add nothing: 300
// under one key and no entry for another give 300. A missing user, event or key list, and an
// exception, all give 0.
std::int64_t UsageCounter::Get(const std::string& eventId, std::span<const std::string> keys) {
    try {
        const std::string uid = AuthHelper::CurrentUserId();
        if (uid.empty() || keys.empty()) return 0;
        const auto* bucket = Load(uid).e.Find(eventId);
        if (!bucket) return 0;
        std::int64_t sum = 0;
        for (const std::string& key : keys) {
            if (const std::int64_t* amount = bucket->Find(key); amount && *amount > 0)
                sum = SaturatingAdd(sum, *amount);
        }
        return sum;
    } catch (const std::exception&) {
        return 0;
    }
}

bool UsageCounter::ValidKey(const std::string& text) {
    return IsUsageCounterKey(text);
}

// Accepts 1 to 40 characters: ASCII letters, digits, underscore and hyphen.
bool UsageCounter::ValidId(const std::string& text) {
    if (text.empty() || text.size() > 40) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Returns the cached counts if they belong to this account, otherwise replaces them with the
// stored ones. The reference points into the cache, so it must not be kept across a Load for
// another account or an Invalidate.
const UsageCounter::Data& UsageCounter::Load(const std::string& uid) {
    Cache& cache = State();
    if (cache.data && cache.data->u == uid) return *cache.data;
    // Another account's counts that were never flushed are lost with it.
    if (cache.data) cache.dirty = false;

    std::string text;
    try {
        text = Preferences::GetString(PREF_KEY);
    } catch (const std::exception&) {
    }
    // Unreadable or foreign text becomes an empty record for this account. The cache is not marked
    // dirty, so loading alone never overwrites the preference.
    cache.data = Read(text, uid).value_or(Data{.u = uid});
    cache.raw = std::move(text);
    return *cache.data;
}

void UsageCounter::Flush() {
    Cache& cache = State();
    if (!cache.dirty || !cache.data) return;
    try {
        // Counts of events no longer listed are removed, but only once the list is loaded; before
        // that, events not yet known would look unlisted and lose their counts.
        if (OpsEventService::UsageLoaded()) {
            const auto& events = OpsEventService::Usage();
            for (const std::string& eventId : cache.data->e.Keys()) {
                const bool listed =
                    std::any_of(events.begin(), events.end(), [&](const auto& event) { return event.id == eventId; });
                if (!listed) cache.data->e.erase(eventId);
            }
        }
        // With no event left the key is deleted instead of storing an empty record.
        if (cache.data->e.empty()) {
            Preferences::DeleteKey(PREF_KEY);
            cache.raw.clear();
        } else {
            cache.raw = Write(*cache.data);
            Preferences::SetString(PREF_KEY, cache.raw);
        }
        // Reached only if nothing above threw.
        cache.dirty = false;
    } catch (const std::exception&) {
        // Stays marked, for the next flush.
    }
}

// Drops the cache without writing it, so the next Load reads the preferences again.
void UsageCounter::Invalidate() {
    State() = {};
}

}  // namespace vorlane
