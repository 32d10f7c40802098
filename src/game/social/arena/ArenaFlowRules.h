#pragma once

#include <cstdint>

#include "arcade/ArenaTuning.h"
#include "engine/Ref.h"

namespace vorlane {

class Json;
class ObjectControl;

/// Remote switches that change how combat works during an arena battle. They are the `flow` block of the document
/// that ArenaRemoteConfig follows.
class ArenaFlowRules {
public:
    static constexpr float DEF_FLOOR_AUTO = ArenaFlowTuning::DEF_FLOOR_AUTO;
    static constexpr float DEF_FLOOR_SKILL = ArenaFlowTuning::DEF_FLOOR_SKILL;
    static constexpr float RESIST_CAP = ArenaFlowTuning::RESIST_CAP;
    static constexpr float DEBUFF_MAX = 0.95f;

    /// Takes the `flow` block of the arena document as read; whatever it lacked is back at its default.
    static void Apply(const ArenaFlowTuning& read);
    static void Reset();

    /// Whether an arena battle is running.
    static bool On();
    /// A damage scale that outranks the document's others.
    static bool HasScale();
    static float Scale();

    // ---- Switches, all off outside the arena ----

    /// The opponent's hero, too, survives any one blow from above half health.
    static bool OneShotBoth();
    /// The hero's over-cap conversion uses permanent stats only.
    static bool ConvPerm();
    /// Both heroes' over-cap conversions are computed live.
    static bool ConvLive();
    /// Fraction debuffs form a multiplier of their own instead of cancelling buffs.
    static bool DebuffMulNow();
    /// Pets and mercenaries cannot be stunned, blinded or silenced.
    static bool PetMercCcImmune();

    // ---- Filters: each gives the value to use in place of the caller's own ----

    /// The guild's buff in battle stats.
    static double GuildPercent(double pct);
    /// The same in permanent stats, which lose it only while a snapshot is recorded.
    static double GuildPercentPerm(double pct);
    /// The least share of a hit that gets through a hero's defence.
    static float DefFloorAuto(float cur);
    static float DefFloorSkill(float cur);
    /// The least share of a hit that gets through a hero's resistance.
    static double ResistKeepMin(double cur);
    /// The share of a stat that is left under debuffs of that sum.
    static double DebuffKeep(float debuffPct);

    // ---- Scaling ----

    /// At least 1.
    static std::int64_t ScaleDamage(std::int64_t dmg, float scale);
    static double ScaleDamageD(double dmg, float scale);
    /// A hero's heal, scaled like damage. May be 0.
    static std::int64_t Flow(std::int64_t heal, Ref<ObjectControl> who);
    /// Rounds up with the chance of the fraction, so that small scaled numbers are right on average.
    static std::int64_t StochasticRound(double v);
};

}  // namespace vorlane
