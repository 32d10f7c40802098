#pragma once

#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// Measures what the hero, the mercenary and the pet deal, heal and take, for as long as a fight goes on.
///
/// Damage is kept twice: effective (the health that enemies really lost) and raw (what the battle shows, overkill
/// included). Recording allocates nothing, and reports about other actors are ignored.
class DpsMeter {
public:
    enum Src : int { Player = 0, Mercenary = 1, Pet = 2, MAX = 3 };

    /// The seconds that the recent rate covers.
    static constexpr int WINDOW = 10;
    /// A longer pause between hits starts a new measurement.
    static constexpr double IDLE_RESET_SEC = 6;

    static inline bool Enabled = true;
    static inline bool Visible = false;  ///< The overlay is shown. Recording does not depend on it.
    static inline const bool kShownKept = RunState::Keep(Enabled, Visible);
    static inline bool ShowRaw = false;  ///< Which of the two sets the damage queries read.
    static inline const bool kKept = RunState::Keep(ShowRaw);

    // ---- Recording ----

    /// Report a hit BEFORE taking it from the victim's health.
    /// @param shown the damage as displayed, which exceeds `damage` when that has run into its 64-bit limit.
    /// @param resonance the part of `damage` that is credited to the hero, whoever struck.
    static void AddHit(Ref<ObjectControl> attacker, Ref<ObjectControl> victim, double shown, std::int64_t damage,
                       std::int64_t resonance, bool isSkill);
    static void AddHit(Ref<ObjectControl> attacker, Ref<ObjectControl> victim, std::int64_t damage,
                       std::int64_t resonance, bool isSkill);
    /// @param amount the health really lost.
    static void AddTaken(Ref<ObjectControl> victim, std::int64_t amount);
    static void AddHeal(Ref<ObjectControl> healer, std::int64_t amount);
    /// Ends the measurement; the next report starts another.
    static void Reset();

    /// The actor's Src, or -1.
    static int IndexOf(Ref<ObjectControl> actor);
    /// Whether only the victim's remaining health counts as effective. Bosses that are fought for a score have no cap.
    static bool CapsOverkill(Ref<ObjectControl> victim);

    // ---- Queries; `s` is a Src ----

    /// Seconds of game time since the start; 0 before it.
    static double Elapsed();

    static double TotalDamageD(int s);
    static double SkillDamageD(int s);
    static double AutoDamageD(int s);
    static double ResonanceDamageD(int s);
    static double TotalDamageAllD();
    static std::int64_t TotalDamage(int s) { return SatL(TotalDamageD(s)); }
    static std::int64_t SkillDamage(int s) { return SatL(SkillDamageD(s)); }
    static std::int64_t AutoDamage(int s) { return SatL(AutoDamageD(s)); }
    static std::int64_t ResonanceDamage(int s) { return SatL(ResonanceDamageD(s)); }
    static std::int64_t TotalDamageAll() { return SatL(TotalDamageAllD()); }
    static double Share(int s);
    static double AvgDps(int s);
    static double RecentDps(int s);
    static double RecentDpsAll();

    static std::int64_t Hits(int s);
    static std::int64_t SkillHits(int s);
    static std::int64_t AutoHits(int s);
    static std::int64_t TotalHeal(int s);
    static std::int64_t TotalTaken(int s);
    static std::int64_t TotalHealAll();
    static std::int64_t TotalTakenAll();
    static double HealShare(int s);
    static double TakenShare(int s);

    static std::string LabelOf(int s);
    /// Truncated to 0 ... the 64-bit maximum.
    static std::int64_t SatL(double value);
};

}  // namespace vorlane
