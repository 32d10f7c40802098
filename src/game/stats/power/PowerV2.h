#pragma once

#include <cstdint>
#include <string>

#include "base/RunState.h"

namespace vorlane {

class Json;
struct BalanceParams;
struct RankerInfo;

/// Combat power: one number for the party's damage a second and the hero's effective health.
/// PowerModel does the sums; this class says which number to show, and keeps it still during an arena battle.
class PowerV2 {
public:
    /// The FormulaTag of the power that OfficialTeam last gave.
    static inline std::string LastTeamTag;
    /// Of the last live evaluation: the hero's share of the damage, and the weight that health had.
    static constinit inline double LastZrShare = 1;
    static constinit inline double LastEhpWEff = 0;
    static inline const bool kKept = RunState::Keep(LastTeamTag, LastZrShare, LastEhpWEff);

    /// The model is on, and its numbers replace the actors' older sums.
    static bool Official();
    /// The power to show and store, given the older sum to fall back on.
    static std::int64_t OfficialTeam(std::int64_t legacy);
    static std::int64_t OfficialHero(std::int64_t legacy);
    static std::int64_t LegacyUnit(std::int64_t legacy);

    // All are 0 while the model is off or there is no hero.
    static std::int64_t TeamPower();
    static std::int64_t HeroPower();
    /// Under another balance record, which may be null.
    static std::int64_t TeamPowerPreview(const BalanceParams* p);
    /// Against the hero's present target, at the present game speed.
    static double ExpectedDps();

    /// A ranker's power, worked out again from its profile so that all entries compare; else the stored one.
    static std::int64_t ArenaPower(const RankerInfo& ri);
    static std::int64_t ArenaPowerMine();

    /// A table's recommended power on the model's scale.
    static std::int64_t RecommendScaled(std::int64_t rec);
    /// Stored powers are divided by ten to this power, and texts multiply it back in.
    static int UnitExp();
    /// Eight hex digits that change with the formula and its coefficients: powers compare only under one tag.
    static std::string FormulaTag();

    static void ApplyFromCombat(const Json& combat);

    /// Never below 0.
    static std::int64_t SatLong(double v);
    static std::int64_t SatAdd(std::int64_t a, std::int64_t b);

    // ---- Aids for tuning (PowerDiagnostics.cpp) ----

    /// Call on every hit: at most once a second it records how much temporary buffs add.
    static void SampleBuffs();
    /// Every intermediate of the model, on one line.
    static std::string Breakdown();
};

}  // namespace vorlane
