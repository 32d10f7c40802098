/*
 * Works out crafting chances and the fossil rate from the table, the opened mythic rates and the
 * current timed events. Apply stores a new "config/rateEvent" document and notifies, while a
 * global routine notices windows that open or close by the clock alone. CraftProb builds on
 * BaseProb, and the roll and the label both build on CraftProb, so the odds shown and the odds
 * rolled share one source. Whether an event is active is tested at each call, not stored.
 */
#include "game/content/crafting/RateEvent.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "arcade/GearTuning.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "engine/Errors.h"
#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/crafting/ProductClass.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIPartyManufacturing.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {

namespace {

constexpr float kWatchSeconds = 2;
/// Chances closer than this are the same.
constexpr float kSameChance = 0.000001F;

// The start is inclusive and the end exclusive. A start below 1 means that no window is set, so
// the event stays closed even when it is switched on.
bool IsOpenNow(const RateEventTuning::Window& window) {
    if (!window.on || window.start < 1) return false;
    const std::int64_t now = ServerClock::UtcNowMs();
    return window.start <= now && now < window.end;
}

using Adj = RateEventTuning::Adj;
using CraftCfg = RateEventTuning::Craft;
using Events = RateEventTuning;
using StoneCfg = RateEventTuning::Stone;

Events& Current() {
    static Events events;
    [[maybe_unused]] static const bool kept = RunState::Keep(events);
    return events;
}

// Keeps three decimals, the precision that labels show and CraftRollAt rolls at: 12.3456 becomes
// 12.346.
float ToPercent(double chance) {
    return static_cast<float>(RoundHalfEven(Clamp(chance, 0, 100), 3));
}

/// The grade of a jewel, mana stone, rune or gem recipe's result; 0 for any other recipe.
int JewelSideGrade(const Tables::ProductionItem& recipe) {
    switch (static_cast<PRODUCTITEM>(recipe.ProductionClassification)) {
        case PRODUCTITEM::JEWEL:
        case PRODUCTITEM::MANASTONE:
        case PRODUCTITEM::RUNE:
        case PRODUCTITEM::GEM: break;
        default: return 0;
    }
    // The result's key is looked up among jewels first and among materials second. A key found in
    // neither gives grade 0.
    if (const auto* jewel = Tables::Jewel::Get(recipe.ResultItem)) return jewel->JewelGrade;
    const auto* material = Tables::Material::Get(recipe.ResultItem);
    return material ? material->MaterialGrade : 0;
}

/// A cap limits a raise, but never pushes the chance below its base.
double Adjusted(double base, const Adj& adjustment, std::optional<double> commonCap) {
    // With base 10, mul 2 and add 5 the chance is 25. A cap of 20 makes it 20, and a cap of 8
    // leaves the base of 10. The adjustment's own cap wins over the common one, and a chance at or
    // below its base is not capped.
    const double chance = adjustment.mul * base + adjustment.add;
    const std::optional<double> cap = adjustment.max ? adjustment.max : commonCap;
    return cap && chance > base ? std::min(chance, std::max(base, *cap)) : chance;
}

// The most specific setting wins: the recipe's key, then its classification, then the setting for
// all. A chance fixed by key ignores the base and the caps.
double EventChance(const CraftCfg& craft, const Tables::ProductionItem& recipe, double base) {
    if (const auto fixed = craft.keys.find(recipe.key); fixed != craft.keys.end()) return fixed->second;
    if (const auto own = craft.cls.find(recipe.ProductionClassification); own != craft.cls.end()) {
        return Adjusted(base, own->second, craft.max);
    }
    return craft.all ? Adjusted(base, *craft.all, craft.max) : base;
}

// A panel that is absent or inactive is skipped.
template <class CraftPanel>
void RefreshIfShown() {
    Errors::Guard("RateEvent", [] {
        if (CraftPanel::Instance && CraftPanel::Instance->node->ActiveInHierarchy())
            CraftPanel::Instance->RefreshRateText();
    });
}

// Listeners of Changed run before the panels redraw their rate texts.
void Notify() {
    Errors::Guard("RateEvent", [] { RateEvent::Changed().Raise(); });
    RefreshIfShown<UIManufacturingJewel>();
    RefreshIfShown<UIRelicManufacturing>();
    RefreshIfShown<UIPartyManufacturing>();
}

// Windows pass their bounds without any document update, hence the polling. The exchange stores
// the new pair while comparing the old one, so each change it sees notifies once.
Routine WatchBoundary() {
    const auto activeEvents = [] { return std::pair(RateEvent::CraftActive(), RateEvent::StoneActive()); };
    auto known = activeEvents();
    while (true) {
        co_await RealSeconds(kWatchSeconds);
        const auto active = activeEvents();
        if (std::exchange(known, active) != active) Notify();
    }
}

}  // namespace

void RateEvent::Boot() {
    RemoteDocument::Follow("config/rateEvent", Apply, {.retrySeconds = RemoteDocument::RETRY_SEC});

    // The handle is static, so a repeated Boot does not start a second watcher while one runs.
    static RoutineHandle watch;
    if (!watch.IsRunning()) watch = StartGlobal(WatchBoundary());
}

void RateEvent::Apply(const Json& node) {
    Current() = ReadRateEvent(node);
    Notify();
}

Event<>& RateEvent::Changed() {
    static Event<> changed;
    return changed;
}

bool RateEvent::CraftActive() {
    return IsOpenNow(Current().craft.window);
}

bool RateEvent::StoneActive() {
    return IsOpenNow(Current().stone.window);
}

// An opened rate is clamped and rounded, while the table's probability is returned as it stands.
float RateEvent::BaseProb(const Tables::ProductionItem* recipe) {
    if (!recipe) return 0;
    float opened = 0;
    return MythicOpenConfig::TryCraftRate(JewelSideGrade(*recipe), opened) ? ToPercent(opened)
                                                                           : recipe->ProductionProbability;
}

// The event is applied on top of an opened mythic rate, not on the table's probability.
float RateEvent::CraftProb(const Tables::ProductionItem* recipe) {
    const float base = BaseProb(recipe);
    if (!recipe || !CraftActive()) return base;
    return ToPercent(EventChance(Current().craft, *recipe, base));
}

bool RateEvent::CraftBoosted(const Tables::ProductionItem* recipe) {
    return std::abs(CraftProb(recipe) - BaseProb(recipe)) > kSameChance;
}

bool RateEvent::CraftRoll(const Tables::ProductionItem* recipe) {
    return CraftRollAt(recipe, CraftProb(recipe));
}

bool RateEvent::CraftRollAt(const Tables::ProductionItem* recipe, float chance) {
    constexpr int kStepsPerPercent = 1000;
    constexpr int kCertain = 100 * kStepsPerPercent;

    const float base = BaseProb(recipe);
    // A whole-number base that no event or batch has altered is rolled on a scale of 100, any
    // other chance on the finer scale below.
    if (recipe && std::abs(chance - base) < kSameChance && base == std::floor(base)) {
        return base > static_cast<float>(Random::Range(0, 100));
    }
    // One step is 0.001 percent, so 12.345 percent is 12345 steps of 100000. Less than one step
    // after rounding always fails, and 100 percent or more succeeds without a draw.
    const int steps = RoundToInt(static_cast<double>(chance) * kStepsPerPercent);
    return steps >= kCertain || (steps >= 1 && Random::Range(0, kCertain) < steps);
}

std::string RateEvent::CraftProbText(const Tables::ProductionItem* recipe) {
    if (!CraftBoosted(recipe)) return Utility::PercentText(CraftProb(recipe), "#,0.###");
    return Format("[s]{0}[/s] → [ffd54a]{1}[-]", Utility::PercentText(BaseProb(recipe), "#,0.###"),
                  Utility::PercentText(CraftProb(recipe), "#,0.###"));
}

// A fixed rate replaces the base, otherwise the base is multiplied: 0.02 with mul 3 gives 0.06.
// The event's result is held to 0 to 1, and one that is not finite falls back to the base.
double RateEvent::StoneRate(double baseRate) {
    if (!StoneActive()) return baseRate;
    const StoneCfg& stone = Current().stone;
    const double rate = stone.rate.value_or(stone.mul * baseRate);
    return std::isfinite(rate) ? Clamp01(rate) : baseRate;
}

}  // namespace vorlane
