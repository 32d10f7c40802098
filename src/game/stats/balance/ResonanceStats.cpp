/*
 * Adds up the player's own bonuses to the rate, amp and keep of resonance from up to three places:
 * the talent tree (rate only), the party's buffs, and the functions that other features register.
 * The buff part probes the hero, the mercenary and the pet, and `_stats` holds all three sums
 * together, so reading one of them refreshes the others too. Registered sources are called again
 * on each request and bring their own caching if they need it.
 */
#include "game/stats/balance/ResonanceStats.h"

#include <cmath>

#include "base/RunState.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/stats/balance/TimedValue.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/talents/GrowthPointDefs.h"
#include "game/stats/talents/GrowthPointEffects.h"

namespace vorlane {
namespace {

struct StatSums {
    float rate = 0;
    float amp = 0;
    float keep = 0;
};

constinit TimedValue<StatSums> _stats(ResonanceStats::STAT_CACHE_SEC);
const bool kKept = RunState::Keep(_stats);

// Drops negative, infinite and NaN inputs, so that one bad source can't spoil a whole sum.
float PositiveOrZero(double value) {
    return std::isfinite(value) && value > 0 ? static_cast<float>(value) : 0;
}

/// Buffs turn v into (v + c)(1 + q). From the results for 1 and for 0, this recovers c + q.
double Points(double atOne, double atZero) {
    // The slope is 1 + q. With c = 0.1 and q = 0.5 the results are 1.65 and 0.15: the slope is
    // 1.5, 0.15 / 1.5 gives back 0.1, and the sum is 0.6.
    const double slope = atOne - atZero;
    // A slope of about zero means that the result ignores v, and dividing by it would blow up.
    if (std::abs(slope) < 1e-9) return atOne - 1;
    return slope <= 0 ? 0 : atZero / slope + (slope - 1);
}

double CompanionPoints(Ref<ObjectControl> companion, BUFF_STAT stat) {
    return companion ? Points(companion->GemExclusiveBuffValue(1, stat), companion->GemExclusiveBuffValue(0, stat)) : 0;
}

// Without a hero the companions' buffs don't count either.
float StatSum(BUFF_STAT stat) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero) return 0;
    return PositiveOrZero(Points(hero->BuffValueCalculation(1, stat, hero), hero->BuffValueCalculation(0, stat, hero)) +
                          CompanionPoints(MercenaryControl::Instance, stat) +
                          CompanionPoints(PetControl::Instance, stat));
}

const StatSums& RefreshStats() {
    return _stats.Get([] {
        return StatSums{StatSum(BUFF_STAT::RESONANCE_RATE), StatSum(BUFF_STAT::RESONANCE_AMP),
                        StatSum(BUFF_STAT::RESONANCE_KEEP)};
    });
}

float Sum(const ResonanceStats::Sources& sources) {
    float sum = 0;
    for (const auto source : sources) sum += PositiveOrZero(source());
    return sum;
}

}  // namespace

float ResonanceStats::UserRate() {
    return GrowthRate() + StatRate() + Sum(RateSources);
}

float ResonanceStats::UserAmp() {
    return StatAmp() + Sum(AmpSources);
}

float ResonanceStats::UserKeep() {
    return StatKeep() + Sum(KeepSources);
}

float ResonanceStats::GrowthRate() {
    return ZrBalanceConfig::ResonanceOn() ? GrowthPointEffects::ResonanceNodeRate() : 0;
}

float ResonanceStats::StatRate() {
    return RefreshStats().rate;
}

float ResonanceStats::StatAmp() {
    return RefreshStats().amp;
}

float ResonanceStats::StatKeep() {
    return RefreshStats().keep;
}

float ResonanceStats::Rate() {
    return ZrBalanceConfig::ResonanceOn() ? ZrBalanceConfig::ResonanceRate() : 0;
}

// Neutral is 1 here, not 0 as in Rate.
float ResonanceStats::Amp() {
    return ZrBalanceConfig::ResonanceOn() ? ZrBalanceConfig::ResonanceAmp(nullptr, false) : 1;
}

void ResonanceStats::Invalidate() {
    _stats.Invalidate();
}

std::optional<std::string> ResonanceStats::NodeEffText(std::string_view nodeId) {
    if (nodeId != "resonance" || !ZrBalanceConfig::ResonanceOn()) return std::nullopt;
    return GrowthPointDefs::Text("UI_GP_EFF_RESONANCE_DMG", "용병·펫 피해의 {0}% 공명 추가");
}

}  // namespace vorlane
