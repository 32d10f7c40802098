#include "game/stats/balance/StatExtConfig.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "arcade/Tolerant.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

// Keys of `Tables::StatReinforce`.
constexpr int kRowCount = 20;
constexpr int kAttackRow = 1;
constexpr int kHealthRow = 2;
constexpr int kDefenseRow = 6;
constexpr int kFirstFeverRow = 13;

/// By row key, the highest level that a document may give; 0 for a row that cannot be extended.
constexpr std::array<int, kRowCount + 1> HARD_MAX = {0, 75'000, 75'000, 0,   0,   0,   75'000, 0,   0,   0, 0,
                                                     0, 0,      750,    750, 750, 750, 1000,   100, 100, 0};

/// Levels above `start` cost `multiplier` times the price.
struct Tier {
    std::int64_t start;
    std::int64_t multiplier;
};
using Tiers = std::vector<Tier>;

std::map<int, Tiers> DefaultFeverTiers() {
    const Tiers souls = {{500, 250}, {600, 400}, {700, 650}};
    const Tiers stones = {{500, 1500}, {600, 2500}, {700, 3500}};
    const Tiers feverTime = {{500, 300}, {600, 500}, {700, 700}, {800, 1000}, {900, 1400}};
    const Tiers gains = {{50, 500}, {60, 900}, {70, 1400}, {80, 2000}, {90, 2600}};
    return {{13, souls}, {14, souls}, {15, souls}, {16, stones}, {17, feverTime}, {18, gains}, {19, gains}};
}

/// A default one is switched off. The arrays go by row key.
struct Extension {
    bool on = false;
    std::array<int, kRowCount + 1> maxLv{};
    std::array<double, kRowCount + 1> bonusPerLevel{};
    Tiers goldTiers = {{50'000, 500}, {55'000, 1200}, {60'000, 2500}, {65'000, 4500}, {70'000, 7500}};
    std::map<int, Tiers> feverTiers = DefaultFeverTiers();
};

Extension& Current() {
    static Extension extension;
    [[maybe_unused]] static const bool kept = RunState::Keep(extension);
    return extension;
}

bool IsRow(int key) {
    return key >= 1 && key <= kRowCount;
}

bool IsGoldRow(int key) {
    return key == kAttackRow || key == kHealthRow || key == kDefenseRow;
}

void ReadMaxLevels(const Json& levels, Extension& extension) {
    for (const auto& [key, level] : Tolerant::NumberedEntries(levels)) {
        if (IsRow(key)) extension.maxLv[key] = std::max(extension.maxLv[key], std::min(HARD_MAX[key], level.AsInt()));
    }
}

void ReadBonuses(const Json& percents, Extension& extension) {
    for (const int key : {kAttackRow, kHealthRow, kDefenseRow}) {
        extension.bonusPerLevel[key] = StatExtConfig::DEFAULT_PCT_PER_LV / 100;
    }
    for (const auto& [key, value] : Tolerant::NumberedEntries(percents)) {
        const double percent = value.AsDouble(-1);
        if (IsGoldRow(key) && percent >= 0 && percent <= StatExtConfig::MAX_PCT_PER_LV) {
            extension.bonusPerLevel[key] = percent / 100;
        }
    }
}

/// Leaves `tiers` alone unless the list holds a valid one.
void ReadTiers(const Json& list, Tiers& tiers) {
    Tiers read;
    for (const Json& pair : list.Items()) {
        if (pair.Items().size() < 2) continue;
        const double start = pair.Items()[0].AsDouble(-1);
        const double multiplier = pair.Items()[1].AsDouble();
        if (start < 0 || multiplier < 1) continue;
        read.push_back({TruncToInt64(start), std::min(StatExtConfig::MAX_TIER_MUL, TruncToInt64(multiplier))});
    }
    std::ranges::stable_sort(read, {}, &Tier::start);
    if (!read.empty()) tiers = std::move(read);
}

Extension Read(const Json& document) {
    Extension extension;
    if (!document["enabled"].AsBool()) return extension;

    extension.on = true;
    ReadMaxLevels(document["maxLv"], extension);
    ReadMaxLevels(document["feverMaxLv"], extension);
    ReadBonuses(document["pctPerLv"], extension);
    ReadTiers(document["goldTiers"], extension.goldTiers);
    for (const auto& [key, tiers] : Tolerant::NumberedEntries(document["feverTiers"])) {
        if (key >= kFirstFeverRow && IsRow(key)) ReadTiers(tiers, extension.feverTiers[key]);
    }
    return extension;
}

void OnChanged(const Json& node) {
    const std::string rawJson = node.IsNull() ? "" : node.Dump();
    StatExtConfig::Apply(rawJson);
    Preferences::SetString(StatExtConfig::CACHE_KEY, rawJson);
}

}  // namespace

void StatExtConfig::Boot() {
    if (const std::string stored = Preferences::GetString(CACHE_KEY); !stored.empty()) Apply(stored);
    RemoteDocument::Follow(FB_PATH, OnChanged);
}

void StatExtConfig::Apply(std::string_view rawJson) {
    Current() = Read(Json::Parse(rawJson).value_or(nullptr));
    Loaded = true;
    Changed().Raise();
    if (UIUpgrade::Instance && AccountManager::Existing()) UIUpgrade::Instance->RefreshOpenUpgradeUi();
}

void StatExtConfig::ResetOff() {
    Current() = {};
}

Event<>& StatExtConfig::Changed() {
    static Event<> changed;
    return changed;
}

bool StatExtConfig::On() {
    return Current().on;
}

int StatExtConfig::EffMaxLv(const Tables::StatReinforce* tb) {
    if (!tb) return 0;
    return IsRow(tb->key) ? std::max(tb->MaxLv, Current().maxLv[tb->key]) : tb->MaxLv;
}

double StatExtConfig::Percent(BUFF_STAT stat) {
    if (!On()) return 0;
    const auto ofRow = [](int key) { return PercentOfLv(key - 1, LvOf(key - 1)); };
    switch (stat) {
        case BUFF_STAT::ATTACK: return ofRow(kAttackRow);
        case BUFF_STAT::HP_MAX: return ofRow(kHealthRow);
        case BUFF_STAT::DEFENSE: return ofRow(kDefenseRow);
        default: return 0;
    }
}

double StatExtConfig::PercentOfLv(int i, std::int64_t lv) {
    const int key = i + 1;
    if (!IsRow(key)) return 0;
    const std::int64_t over = std::min<std::int64_t>(lv, HARD_MAX[key]) - PCT_BASE_LV;
    return over > 0 ? Current().bonusPerLevel[key] * static_cast<double>(over) : 0;
}

std::int64_t StatExtConfig::LvOf(int i) {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? ValueAt(account->StatList, static_cast<std::size_t>(i)) : 0;
}

std::int64_t StatExtConfig::TierMul(const Tables::StatReinforce* tb, std::int64_t lvl, std::int64_t legacyMul) {
    if (!tb || !On() || lvl <= tb->MaxLv) return legacyMul;

    std::int64_t multiplier = legacyMul;
    for (const Tier& tier : IsGoldRow(tb->key) ? Current().goldTiers : Current().feverTiers[tb->key]) {
        if (tier.start < lvl) multiplier = tier.multiplier;
    }
    return multiplier;
}

}  // namespace vorlane
