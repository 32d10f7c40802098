/*
 * Estimates what a unit's stats are worth on average when some buffs are up only part of the time.
 * AddTemp turns skills' buffs into `sources`, each with its share of uptime, and has to run before
 * the means are asked for. Base asks the unit for its value under permanent buffs alone, and
 * Linear calls it at two points to split that value into a base and a slope. MeanStat and
 * CappedMean then put the temporary buffs back on top.
 */
#include "game/stats/power/ExpectedStats.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/Numbers.h"
#include "base/ScopeGuard.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/stats/power/PowerModel.h"

namespace vorlane {
namespace {

/// Up to this many buffs on a stat, every combination of them is weighed.
constexpr std::size_t kMaxEnumerated = 10;
// Linear also uses this as the smallest size of `v` that it will divide by.
constexpr double kTinySlope = 1e-9;
constexpr double kTinyBase = 1e-12;

using TempSrc = ExpectedStats::TempSrc;

// Means add up however the buffs overlap: fractions of 0.2 up half the time and 0.4 up a quarter
// of the time give 0.1 + 0.1 = 0.2.
double MeanOf(const std::vector<TempSrc>& sources, double TempSrc::* amount) {
    double sum = 0;
    for (const TempSrc& source : sources) sum += source.up * source.*amount;
    return sum;
}

/// The buffs whose bits are set in `mask` as one, which is up when exactly those are.
TempSrc Combination(const std::vector<TempSrc>& sources, unsigned mask) {
    // Treats the buffs as independent. With uptimes 0.5 and 0.2, mask 1 has the chance 0.5 * 0.8 =
    // 0.4, and the chances of all masks add up to 1.
    TempSrc combined{.up = 1};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const bool on = (mask >> i & 1) != 0;
        combined.up *= on ? sources[i].up : 1 - sources[i].up;
        if (!on) continue;
        combined.flat += sources[i].flat;
        combined.pct += sources[i].pct;
    }
    return combined;
}

}  // namespace

void ExpectedStats::AddTemp(const Tables::Skill& sk, Ref<ObjectControl> sender, double cool, double castUp) {
    for (const int key : {sk.BuffKey, sk.BuffKey2})
        AddTempRow(Tables::BuffData::Get(key), sk.key, sender, cool, castUp);
}

void ExpectedStats::AddTempRow(const Tables::BuffData* b, int skillKey, Ref<ObjectControl> sender, double cool,
                               double castUp) {
    // The row may be null, as AddTemp passes on whatever the table gives for either key.
    if (!b || !RunsOut(*b) || IsDebuff(*b) || TargetOf(*b) == BUFF_TARGET_TYPE::NONE) return;
    if (b->targetMonRank < ToInt(BUFF_TARGET_MONSTER::ALL)) return;
    // MIN_COOL keeps a cooldown of zero from dividing by zero. A buff of 6 s on a cooldown of 20 s
    // covers 0.3, and with an activation chance of 0.5 it is up 0.15 of the time.
    const double covered = std::min(1.0, b->retentionTime / std::max(PowerModel::MIN_COOL, cool));
    const double up = covered * Clamp01(b->chanceActivation) * Clamp01(castUp);
    if (up <= 0) return;

    const double awakening = sender->SenderSkillAwake(skillKey);
    const double level = sender->SenderSkillLevel(skillKey);
    // The shortest list sets the count, so a row with lists of uneven length is never read past an
    // end.
    const std::size_t count = std::min({b->targetStat.size(), b->coefficientMin.size(), b->coefficientMax.size()});
    for (std::size_t i = 0; i < count; ++i) {
        const double middle = (b->coefficientMin[i] + b->coefficientMax[i]) * 0.5;
        TempSrc source{.stat = static_cast<BUFF_STAT>(b->targetStat[i]), .up = up};
        if (IsFraction(*b)) {
            source.pct = middle + awakening * EntryOf(b->AwakeningCoefficient) + level * EntryOf(b->AddCoefficient);
        } else if (IsFlat(*b)) {
            source.flat =
                middle + awakening * EntryOf(b->AwakeningcoefficientValue) + level * EntryOf(b->AddcoefficientValue);
        } else {
            continue;
        }
        sources.push_back(source);
    }
}

double ExpectedStats::Base(double v, BUFF_STAT s, BUFF_TARGET_MONSTER g) const {
    // The captures switch both flags on and remember their old values. The guard puts those back
    // after the call below, so nested use and exceptions leave the flags as they were.
    const ScopeGuard restore([skipAds = std::exchange(ObjectControl::PowerSkipAdBuffs, true),
                              permOnly = std::exchange(ObjectControl::SnapshotPermOnly, true)] {
        ObjectControl::PowerSkipAdBuffs = skipAds;
        ObjectControl::SnapshotPermOnly = permOnly;
    });
    return unit->BuffValueCalculation(v, s, unit, g);
}

ExpectedStats::LinearStat ExpectedStats::Linear(double v, BUFF_STAT s, BUFF_TARGET_MONSTER g) const {
    LinearStat line{.value = Base(v, s, g)};
    // For a value of 100 with 20 flat and a slope of 1.5, Base gives 180 at 100 and 330 at 200.
    // The slope is 150 / 100 = 1.5 and the base 180 / 1.5 = 120. A `v` near zero can't be the
    // divisor, so 1 and 2 are probed instead.
    line.slope = std::abs(v) > kTinySlope ? (Base(2 * v, s, g) - line.value) / v : Base(2, s, g) - Base(1, s, g);
    // The line stays invalid but keeps `value`, which callers fall back on.
    if (!std::isfinite(line.slope) || line.slope <= kTinySlope) return line;
    line.base = line.value / line.slope;
    line.valid = std::isfinite(line.base);
    return line;
}

std::vector<TempSrc> ExpectedStats::SourcesOf(BUFF_STAT s) const {
    std::vector<TempSrc> found;
    std::ranges::copy_if(sources, std::back_inserter(found), [&](const TempSrc& source) { return source.stat == s; });
    return found;
}

double ExpectedStats::MeanPct(BUFF_STAT s) const {
    return MeanOf(SourcesOf(s), &TempSrc::pct);
}

double ExpectedStats::MeanStat(double v, BUFF_STAT s, BUFF_TARGET_MONSTER g) const {
    const std::vector<TempSrc> buffs = SourcesOf(s);
    if (buffs.empty()) return Base(v, s, g);
    const LinearStat line = Linear(v, s, g);
    if (!line.valid) return line.value;
    if (std::abs(line.base) < kTinyBase) return CappedMean(v, s, std::identity());

    const double pct = CollectionBonus::StatMul(s, unit) * MeanOf(buffs, &TempSrc::pct);
    // Temporary fractions add to the slope instead of multiplying it. With base 120, slope 1.5 and
    // a buff of 0.4 up half the time, a collection multiplier of 1 gives 120 * 1.7 = 204.
    const double mean = (line.base + MeanOf(buffs, &TempSrc::flat)) * (line.slope + pct);
    return std::isfinite(mean) ? mean : line.value;
}

double ExpectedStats::CappedMean(double v, BUFF_STAT s, const std::function<double(double)>& map) const {
    const std::vector<TempSrc> buffs = SourcesOf(s);
    if (buffs.empty()) return map(Base(v, s));
    const LinearStat line = Linear(v, s, BUFF_TARGET_MONSTER::ALL);
    if (!line.valid) return map(line.value);
    if (buffs.size() > kMaxEnumerated) {
        return map((line.slope + MeanOf(buffs, &TempSrc::pct)) * (line.base + MeanOf(buffs, &TempSrc::flat)));
    }

    const double collection = CollectionBonus::StatMul(s, unit);
    double mean = 0;
    // The work doubles with each buff, and ten already mean 1024 calls of `map`.
    for (unsigned mask = 0; mask < 1U << buffs.size(); ++mask) {
        const TempSrc active = Combination(buffs, mask);
        // A buff that is always up gives every combination without it a chance of zero.
        if (active.up <= 0) continue;
        double base = line.base + active.flat;
        // As in the actors' own sums, a fraction of nothing counts as a fraction of 1.
        if (active.pct + line.slope > 1 && std::abs(base) < kTinyBase) base = 1 - v;
        // Mapping each combination by itself is what makes a cap count. With a cap of 150, base
        // 100, slope 1 and a buff of 1.0 up half the time, the mean is 0.5 * 100 + 0.5 * 150 =
        // 125, though the mean stat of 150 would pass uncapped.
        mean += active.up * map(base * (line.slope + active.pct * collection));
    }
    return std::isfinite(mean) ? mean : map(line.value);
}

}  // namespace vorlane
