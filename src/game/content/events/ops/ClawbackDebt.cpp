/*
 * Keeps how much of each kind of goods the player still owes and lets later gains repay it. The
 * table is stored as JSON text in one preference and mirrored by a parsed copy in memory. Sync
 * rebuilds that copy when the stored text differs from the text last seen, so the methods that
 * read or change debts call it first. Changes are made in memory and then written out by Save,
 * which also records the new text so that the next Sync does not parse it again.
 */
#include "game/content/events/ClawbackDebt.h"

#include <limits>

#include "base/Format.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr std::int64_t kMaxDebt = std::numeric_limits<std::int64_t>::max();

struct Cache {
    ClawbackDebt::Table debt;
    // The text that debt stands for. Sync compares it with the preference to see whether anything
    // changed.
    std::string raw;
    bool corrupt = false;
};

Cache& State() {
    static Cache cache;
    // The static initializer registers the reset once, on the first call, so a new run starts from
    // an empty cache.
    static const bool kForgotten = RunState::OnNewRun([] { cache = {}; });
    (void)kForgotten;
    return cache;
}

}  // namespace

std::optional<std::string> ClawbackDebt::GoodsKind(int goodsKey) {
    switch (goodsKey) {
        case 2: return DIA;
        case 3: return STONE;
        case 8: return MILEAGE;
        default: return std::nullopt;
    }
}

void ClawbackDebt::Sync() {
    Cache& cache = State();
    const std::string text = Preferences::GetString(PREF_KEY);
    if (text == cache.raw) return;
    cache.raw = text;
    cache.debt.clear();
    cache.corrupt = false;
    if (text.empty()) return;

    const std::optional<Json> parsed = Json::Parse(text);
    if (!parsed || !parsed->IsObject()) {
        cache.corrupt = true;
        return;
    }
    for (const auto& [kind, amount] : parsed->Members()) {
        // One amount that is not an integer rejects the whole table, so a partly read debt cannot
        // pass for the full one.
        if (!amount.IsInteger()) {
            cache.debt.clear();
            cache.corrupt = true;
            return;
        }
        if (amount.AsInt64() >= 1) cache.debt[kind] = amount.AsInt64();
    }
}

bool ClawbackDebt::Save() {
    Cache& cache = State();
    try {
        if (cache.debt.empty()) {
            Preferences::DeleteKey(PREF_KEY);
            cache.raw.clear();
            return true;
        }
        Json table = Json::Object();
        for (const auto& [kind, amount] : cache.debt) table.Set(kind, amount);
        std::string text = table.Dump();
        Preferences::SetString(PREF_KEY, text);
        // Set only after the write went through. If SetString throws and the preference is
        // unchanged, raw still matches it, so the next Sync keeps the newer table in memory.
        cache.raw = std::move(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::int64_t ClawbackDebt::Get(const std::string& kind) {
    Sync();
    const auto found = State().debt.find(kind);
    return found == State().debt.end() ? 0 : found->second;
}

ClawbackDebt::Table ClawbackDebt::All() {
    Sync();
    return State().debt;
}

bool ClawbackDebt::Corrupt() {
    Sync();
    return State().corrupt;
}

// Returns what is left of the gain for the player. With 30 owed, a gain of 100 returns 70 and
// removes the entry; with 100 owed, a gain of 30 returns 0 and leaves 70 owed. A gain of zero or
// less comes back untouched.
std::int64_t ClawbackDebt::PayFrom(const std::string& kind, std::int64_t gain) {
    if (gain <= 0) return gain;
    Sync();
    Table& debt = State().debt;
    const auto found = debt.find(kind);
    if (found == debt.end() || found->second <= 0) return gain;

    const std::int64_t pay = std::min(found->second, gain);
    if (found->second - pay < 1) {
        debt.erase(kind);
    } else {
        found->second -= pay;
    }
    // A failed write still keeps the repaid part from the player: the debt is lowered in memory either way.
    Save();
    return gain - pay;
}

int ClawbackDebt::PayFrom(const std::string& kind, int gain) {
    // The cast cannot lose anything: the result is either the gain itself or a value between 0 and
    // the gain.
    return static_cast<int>(PayFrom(kind, std::int64_t{gain}));
}

int ClawbackDebt::PayFromDurable(const std::string& kind, int gain) {
    const int left = PayFrom(kind, gain);
    // A difference means debt was repaid, and only then is the flush worth its cost.
    if (left != gain) {
        try {
            Preferences::Flush();
        } catch (const std::exception&) {
        }
    }
    return left;
}

bool ClawbackDebt::Add(const std::string& kind, std::int64_t n) {
    if (n < 1 || kind.empty()) return true;
    Sync();
    std::int64_t& debt = State().debt[kind];
    // Compares against kMaxDebt - n because debt + n could overflow; a sum past the limit stays at
    // kMaxDebt.
    debt = debt > kMaxDebt - n ? kMaxDebt : debt + n;
    return Save();
}

// Returns the amount really forgiven, at most what is owed, so forgiving 50 of a debt of 20 gives
// 20. It returns -1 when the write fails, although the debt in memory is already lowered by then.
std::int64_t ClawbackDebt::Forgive(const std::string& kind, std::int64_t n) {
    if (n < 1 || kind.empty()) return 0;
    Sync();
    Table& debt = State().debt;
    const auto found = debt.find(kind);
    if (found == debt.end() || found->second <= 0) return 0;
    const std::int64_t forgiven = std::min(found->second, n);
    if (found->second - forgiven < 1) {
        debt.erase(kind);
    } else {
        found->second -= forgiven;
    }
    return Save() ? forgiven : -1;
}

bool ClawbackDebt::SetAll(const Table& table) {
    // Brings raw up to date before the table is replaced; otherwise, after a failed save, a later
    // Sync could put the stored debts back over the new ones.
    Sync();
    Table& debt = State().debt;
    debt.clear();
    for (const auto& [kind, amount] : table) {
        if (amount >= 1) debt[kind] = amount;
    }
    return Save();
}

// With nothing in hand and a debt of 1500, this gives a coloured -1,500. With a positive amount in
// hand, or an empty kind, it shows the amount and ignores the debt.
std::string ClawbackDebt::Display(const std::string& kind, std::int64_t have) {
    if (!kind.empty() && have <= 0) {
        if (const std::int64_t owed = Get(kind); owed >= 1) return Format("[ff5a5a]-{0:#,0}[-]", owed);
    }
    return Format("{0:#,0}", have);
}

void ClawbackDebt::Invalidate() {
    State() = {};
}

}  // namespace vorlane
