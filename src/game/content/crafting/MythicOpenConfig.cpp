/*
 * Keeps the latest settings read from the "config/mythicOpen" document and answers the shop's,
 * crafting's and enchant panel's questions from them. Boot follows the document, and Apply
 * replaces the stored settings as a whole and raises Changed when the stored outcome differs. The
 * getters read the shared state on each call, so callers see an update at once.
 */
#include "game/content/crafting/MythicOpenConfig.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "arcade/TuningShapes.h"
#include "base/RunState.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {

namespace {

constexpr float kSameRate = 0.000001F;

/// The shop products of grade 8.
constexpr int T8_KEYS[] = {800994, 800995, 800996, 800997};

using RatesByGrade = std::map<int, float>;

using Settings = MythicOpenTuning;

struct State {
    Settings settings;
    bool loaded = false;
};

State& Current() {
    static State state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state);
    return state;
}

// Rates are compared as ordered pairs of grade and percent, so an added or removed grade counts as
// a difference too.
bool AreSame(const Settings& a, const Settings& b) {
    const auto sameRate = [](const auto& x, const auto& y) {
        return x.first == y.first && std::abs(x.second - y.second) <= kSameRate;
    };
    return a.maxGrade == b.maxGrade && a.shop == b.shop && a.shopT8 == b.shopT8 && a.enchantPick == b.enchantPick &&
           std::ranges::equal(a.craftRate, b.craftRate, sameRate);
}

}  // namespace

void MythicOpenConfig::Boot() {
    RemoteDocument::Follow("config/mythicOpen", Apply);
}

void MythicOpenConfig::Apply(const Json& node) {
    Settings settings = ReadMythicOpen(node);

    // Worked out before the old settings are overwritten. The event follows the store, so its
    // listeners already read the new values.
    const bool changed = !Loaded() || !AreSame(settings, Current().settings);
    Current() = {std::move(settings), true};
    if (changed) Changed().Raise();
}

Event<>& MythicOpenConfig::Changed() {
    static Event<> changed;
    return changed;
}

bool MythicOpenConfig::Loaded() {
    return Current().loaded;
}

int MythicOpenConfig::MaxGrade() {
    return Current().settings.maxGrade;
}

bool MythicOpenConfig::Shop() {
    return Current().settings.shop;
}

bool MythicOpenConfig::ShopT8() {
    return Current().settings.shopT8;
}

bool MythicOpenConfig::EnchantPick() {
    return Current().settings.enchantPick;
}

// Leaves percent untouched when the grade has no rate.
bool MythicOpenConfig::TryCraftRate(int grade, float& percent) {
    const RatesByGrade& rates = Current().settings.craftRate;
    const auto found = rates.find(grade);
    if (found == rates.end()) return false;
    percent = found->second;
    return true;
}

// Only products listed under tabs 1 and 7 can be hidden. Key 800995 there follows ShopT8 alone,
// even while Shop is on.
bool MythicOpenConfig::IsHiddenBM(const Tables::BM* product) {
    if (!product) return false;
    const std::vector<int>& tabs = product->BM_SalesLocation_Tep;
    if (tabs.size() < 2 || tabs[0] != PACKAGE_SIDE_TAB || tabs[1] != TAB) return false;

    const bool isGrade8 = std::ranges::find(T8_KEYS, product->key) != std::end(T8_KEYS);
    return isGrade8 ? !ShopT8() : !Shop();
}

std::string MythicOpenConfig::LockedMsg() {
    return UiText::Get("UiMsg_Craft_GradeLocked", "아직 열리지 않은 등급입니다.", "This grade is not open yet.");
}

}  // namespace vorlane
