#pragma once

#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

class ObjectControl;

namespace Tables {
struct BuffData;
struct Skill;
}  // namespace Tables

/// A unit's stats on average over time: its permanent buffs in full, and each skill's buff by how much it is up.
class ExpectedStats {
public:
    /// A buff on one stat that is up part of the time.
    struct TempSrc {
        BUFF_STAT stat = BUFF_STAT::NONE;
        double up = 0;
        double flat = 0;
        double pct = 0;
    };

    explicit ExpectedStats(Ref<ObjectControl> unit) : unit(unit) {}

    /// Counts the buffs that a skill gives its own side. @param castUp the share of its casts that mana allows.
    void AddTemp(const Tables::Skill& sk, Ref<ObjectControl> sender, double cool, double castUp);

    /// `v` with permanent buffs only.
    double Base(double v, BUFF_STAT s, BUFF_TARGET_MONSTER g = BUFF_TARGET_MONSTER::ALL) const;
    double MeanStat(double v, BUFF_STAT s, BUFF_TARGET_MONSTER g = BUFF_TARGET_MONSTER::ALL) const;
    /// The mean of `map(stat)`, which for a map with a cap is less than the map of the mean.
    double CappedMean(double v, BUFF_STAT s, const std::function<double(double)>& map) const;
    /// The fraction that temporary buffs add to a stat on average.
    double MeanPct(BUFF_STAT s) const;

    std::vector<TempSrc> sources;

private:
    /// Permanent buffs turn a value into `slope * base`, where `base` is the value plus the flat bonuses.
    struct LinearStat {
        double value = 0;
        double base = 0;
        double slope = 0;
        bool valid = false;
    };

    void AddTempRow(const Tables::BuffData* b, int skillKey, Ref<ObjectControl> sender, double cool, double castUp);
    LinearStat Linear(double v, BUFF_STAT s, BUFF_TARGET_MONSTER g) const;
    std::vector<TempSrc> SourcesOf(BUFF_STAT s) const;

    Ref<ObjectControl> unit;
};

}  // namespace vorlane
