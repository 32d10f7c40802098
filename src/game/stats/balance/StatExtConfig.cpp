/*
 * Holds the current extension of the stat upgrades and answers questions about it: top level,
 * bonus and price multiplier. Boot first applies the copy stored in the preferences, then follows
 * the remote document, whose values replace both the settings in memory and that copy. Apply swaps
 * the settings before it raises Changed, so listeners already read the new ones.
 */
#include "game/stats/balance/StatExtConfig.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "arcade/GearTuning.h"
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

using Extension = StatExtTuning;
using Tier = StatExtTuning::Tier;

Extension& Current() {
    static Extension extension;
    [[maybe_unused]] static const bool kept = RunState::Keep(extension);
    return extension;
}

bool IsRow(int key) {
    return key >= 1 && key <= StatExtTuning::ROW_COUNT;
}

bool IsGoldRow(int key) {
    return key == StatExtTuning::ATTACK_ROW || key == StatExtTuning::HEALTH_ROW || key == StatExtTuning::DEFENSE_ROW;
}

void OnChanged(const Json& node) {
    // A removed document is stored as an empty string, which Boot skips at the next start.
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
    // Text that doesn't parse is read as a null document.
    Current() = ReadStatExt(Json::Parse(rawJson).value_or(nullptr));
    Loaded = true;
    Changed().Raise();
    if (UIUpgrade::Instance && AccountManager::Existing()) UIUpgrade::Instance->RefreshOpenUpgradeUi();
}

// Leaves the stored copy and Loaded as they are and doesn't raise Changed.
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
    // A document can raise a row's top level but never lower it. Keys outside the tuning's rows
    // must not index its arrays and keep the table's level.
    return IsRow(tb->key) ? std::max(tb->MaxLv, Current().maxLv[tb->key]) : tb->MaxLv;
}

double StatExtConfig::Percent(BUFF_STAT stat) {
    if (!Raises(stat) || !On()) return 0;
    // PercentOfLv and LvOf count from 0, row keys from 1.
    const auto ofRow = [](int key) { return PercentOfLv(key - 1, LvOf(key - 1)); };
    switch (stat) {
        case BUFF_STAT::ATTACK: return ofRow(StatExtTuning::ATTACK_ROW);
        case BUFF_STAT::HP_MAX: return ofRow(StatExtTuning::HEALTH_ROW);
        case BUFF_STAT::DEFENSE: return ofRow(StatExtTuning::DEFENSE_ROW);
        default: return 0;
    }
}

double StatExtConfig::PercentOfLv(int i, std::int64_t lv) {
    const int key = i + 1;
    if (!IsRow(key)) return 0;
    // Only levels above PCT_BASE_LV count, and none above the row's hard cap. If the cap allows
    // it, level 50,200 earns the bonus of 200 levels, and level 50,000 earns none.
    const std::int64_t over = std::min<std::int64_t>(lv, StatExtTuning::HARD_MAX[key]) - PCT_BASE_LV;
    return over > 0 ? Current().bonusPerLevel[key] * static_cast<double>(over) : 0;
}

std::int64_t StatExtConfig::LvOf(int i) {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? ValueAt(account->StatList, static_cast<std::size_t>(i)) : 0;
}

std::int64_t StatExtConfig::TierMul(const Tables::StatReinforce* tb, std::int64_t lvl, std::int64_t legacyMul) {
    // The table's own levels keep the old price even while the extension is on.
    if (!tb || !On() || lvl <= tb->MaxLv) return legacyMul;

    std::int64_t multiplier = legacyMul;
    // The gold rows share one list of tiers; other rows have their own. The last tier in the list
    // that starts below the level wins, so the tiers' order matters. A start is exclusive: a tier
    // that starts at 60,000 first applies to 60,001. Before any tier applies, the price stays at
    // legacyMul.
    for (const Tier& tier : IsGoldRow(tb->key) ? Current().goldTiers : Current().feverTiers[tb->key]) {
        if (tier.start < lvl) multiplier = tier.multiplier;
    }
    return multiplier;
}

}  // namespace vorlane
