/*
 * Combines the party's damage and survival into one power number. Damage is summed for each rank
 * of monster, weighted, and corrected for the defence that gems take away. The hero's part of it
 * decides how strongly effective health counts, when damage is linear. The blend runs in
 * logarithms and is cut to an integer at the end. The same blend serves the live team and stored
 * profiles.
 */
#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/power/PowerHeal.h"
#include "game/stats/power/PowerModel.h"
#include "game/stats/power/PowerV2.h"
#include "game/stats/talents/GrowthPointEffects.h"

namespace vorlane {
namespace {

constexpr double kSlowestSpeed = 0.01;
constexpr double kMaxGemRate = 0.95;

/// The share of a hit that gets through a monster's defence.
double Through(double defense) {
    constexpr double kHalvingDefense = 50'000;
    // A defence of 12,500 lets 0.8 through. From 50,000 upward the share stays at 0.5.
    return std::max(0.5, kHalvingDefense / (defense + kHalvingDefense));
}

bool IsPositive(double value) {
    return std::isfinite(value) && value > 0;
}

// With no target, or one that is neither boss nor elite, the full weight goes to the common rank.
PowerModel::ByRank TargetRankWeights(Ref<PlayerControl> pc) {
    const OBJ_TYPE type = pc->m_TargetObject ? pc->m_TargetObject->ObjectType : OBJ_TYPE::NONE;
    if (type == OBJ_TYPE::BOSS) return {0, 0, 1};
    if (type == OBJ_TYPE::ELITE) return {0, 1, 0};
    return {1, 0, 0};
}

}  // namespace

// The model refers to the tuning and the balance record without copying them, so a preview must
// outlive it. The speed is bounded before the ratio is taken, which keeps the ratio above zero for
// the divisions that use it.
PowerModel::PowerModel(double gameSpeed, const BalanceParams* preview)
    : tuning(PowerTuning::Cur()),
      preview(preview),
      balance(preview ? *preview : ZrBalanceConfig::Cur()),
      speed(std::max(kSlowestSpeed, gameSpeed)),
      speedRatio(speed / STD_SPEED) {}

double PowerModel::EhpWeight(double zrShare) const {
    if (!tuning.dmgLinear || !std::isfinite(zrShare)) return tuning.ehpW;
    // A hero with less of the damage makes health weigh less: with ehpW 0.4, a power of 0.5 and a
    // share of 0.25, the weight is 0.2. The share is first raised to at least ehpZrMin.
    return tuning.ehpW * std::pow(Clamp(zrShare, tuning.ehpZrMin, 1), tuning.ehpZrPow);
}

std::int64_t PowerModel::Power(double d, double ehp, double zrShare) const {
    // The logarithms below need positive terms, so a missing or infinite damage or health gives 0.
    if (!IsPositive(d) || !IsPositive(ehp) || !IsPositive(tuning.kappa)) return 0;
    // This writes shared state: the last weight used stays readable after the call.
    PowerV2::LastEhpWEff = EhpWeight(zrShare);

    // In logarithms, since the product of the terms can exceed a double.
    double logPower = std::log(tuning.kappa);
    if (tuning.dmgLinear) {
        // Health is measured against a reference. At exactly ehpRef the second term is zero, so
        // the hero's share has no influence there; it only changes how steeply power moves away
        // from that point.
        const double pivot = std::log(tuning.ehpRef);
        logPower += pivot * tuning.ehpW + EhpWeight(zrShare) * (std::log(ehp) - pivot) + std::log(d) +
                    std::log(std::max(1e-12, tuning.kappaLin));
    } else {
        // Here the two terms form a weighted geometric mean, and the hero's share plays no part.
        logPower += (1 - tuning.dmgW) * std::log(ehp) + tuning.dmgW * std::log(d);
    }
    logPower = logPower * tuning.pPow + std::log(tuning.pMul) - tuning.unitExp * std::log(10.0);
    // The unit exponent divides by a power of ten, which could turn a small team into 0. With such
    // a unit the result is therefore at least 1.
    return std::max<std::int64_t>(tuning.unitExp > 0 ? 1 : 0, TruncToInt64(std::exp(logPower)));
}

PowerModel::TeamResult PowerModel::Team(Ref<PlayerControl> pc) const {
    TeamResult team{.hero = Hero(pc)};
    const double d = TeamD(pc, team.hero, true);
    // The share has to be known before the blend, which weighs health by it. Without damage it
    // keeps its default of 1.
    if (d > 0) team.zrShare = Clamp01(HeroD(team.hero) / d);
    const double ehp = TeamStunEhp(team.hero);
    team.power = Power(d, ehp * PowerHeal::TeamMul(pc, team.hero.hp, ehp), team.zrShare);
    return team;
}

double PowerModel::TeamD(Ref<PlayerControl> pc, const UnitResult& hero, bool forPower) const {
    const UnitResult merc = Merc();
    const UnitResult pet = Pet();
    const ByRank weights = forPower ? Weights() : TargetRankWeights(pc);

    double d = 0;
    for (std::size_t rank = 0; rank < RANKS.size(); ++rank) {
        const double allies = merc.b[rank] + merc.skill + pet.b[rank] + pet.skill;
        // Talents multiply the hero's direct damage alone; companions and resonance are added
        // without them.
        const double talents = 1 + GrowthPointEffects::ConditionalExpected(static_cast<int>(rank), !forPower);
        const double all = allies + talents * (hero.b[rank] + hero.skill) + ResonanceExtra(allies);
        d += all * weights[rank] * (forPower ? DefMul(GemRate(false), rank) : 1);
    }
    // Damage over time is added once after the loop, so neither rank weights nor defence change
    // it.
    return d + hero.dot + merc.dot + pet.dot;
}

double PowerModel::HeroD(const UnitResult& hero) const {
    ByRank d;
    for (std::size_t rank = 0; rank < d.size(); ++rank)
        d[rank] = (hero.b[rank] + hero.skill) * DefMul(GemRate(false), rank);
    return RankAvg(d) + hero.dot;
}

PowerModel::ByRank PowerModel::Weights() const {
    const double largest = std::max({tuning.wCommon, tuning.wElite, tuning.wBoss});
    // If no weight is positive, the three ranks count equally. Otherwise weights of 2, 1 and 1
    // become 0.5, 0.25 and 0.25.
    if (largest <= 0) return {1.0 / 3, 1.0 / 3, 1.0 / 3};

    // Scaled down first, so that huge weights cannot overflow their sum.
    ByRank weights = {tuning.wCommon / largest, tuning.wElite / largest, tuning.wBoss / largest};
    const double sum = weights[0] + weights[1] + weights[2];
    for (double& weight : weights) weight /= sum;
    return weights;
}

double PowerModel::RankAvg(const ByRank& values) const {
    const ByRank weights = Weights();
    return weights[0] * values[0] + weights[1] * values[1] + weights[2] * values[2];
}

double PowerModel::DefMul(double rate, std::size_t rank) const {
    const double left = 1 - Clamp(rate, 0, 1 - RANK_FLOOR.at(rank));
    // The ratio compares lowered defence with full defence. With a reference of 50,000 and a rate
    // of 0.5, it is 0.667 / 0.5, or about 1.33. The rank's floor limits the rate first, so a boss
    // loses at most half.
    return Through(left * tuning.monDefRef) / Through(tuning.monDefRef);
}

double PowerModel::GemRate(bool atk) {
    const double rate = PlayerControl::GemDebuffRate(atk);
    return rate > 0 ? std::min(kMaxGemRate, rate) : 0;
}

double PowerModel::ResonanceGain(double rate, double amplification) {
    const BalanceParams& p = ZrBalanceConfig::Cur();
    // Unless the mercenary keeps its part, the rate itself is taken off: a rate of 0.2 with a
    // combined factor of 1.5 leaves 0.3 - 0.2 = 0.1.
    return rate * p.resK * p.resAmp * amplification - (p.resKeepMerc ? 0 : rate);
}

double PowerModel::ResonanceExtra(double ally) {
    if (ally <= 0 || !ZrBalanceConfig::ResonanceOn()) return 0;
    const double extra =
        ally * ResonanceGain(ZrBalanceConfig::ResonanceRate(), ZrBalanceConfig::ResonanceAmp(nullptr, false));
    return std::isfinite(extra) ? extra : 0;
}

}  // namespace vorlane
