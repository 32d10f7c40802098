#pragma once

#include <cstdint>

#include "arcade/CombatTuning.h"
#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class ArenaEnemyControl;
class Json;
class ObjectControl;

/// The stats of one hero that can run over their caps.
struct OvercapStats {
    float crit = 0;
    float aspd = 0;
    float cdr = 0;  ///< Cooldown reduction, as a fraction.
    float res = 0;
    float sres = 0;
    double hpMax = 0;
    double defV = 0;
    double cdm = 0;  ///< Critical damage.
    float gemAtkRaw = 0;
    float gemDefRaw = 0;
};

/// The remote-tuned balance of the hero's combat, and what it does to each hit.
class ZrBalanceConfig {
public:
    using Params = BalanceParams;

    static constexpr const char* PATH = "config/combat";
    static constexpr const char* CACHE_KEY = "ZrBalanceCfgCache_v1";
    static constexpr const char* CACHE_OFF = "__off__";  ///< The stored copy of an absent node.
    static constexpr float RETRY_SEC = 10;
    /// Damage pushed through a chain of integer bonuses, to read the chain as a ratio.
    static constexpr std::int64_t PROBE = 1'000'000'000;

    // More of a stat than this adds nothing by itself.
    static constexpr float CRIT_CAP = 500;
    static constexpr float AS_CAP = 9.3f;
    static constexpr float CDR_CAP = 0.7f;
    static constexpr float RESIST_CAP = CombatRulesTuning::kResistCap;

    // ---- The document (ZrBalanceConfig.cpp) ----

    /// The server has delivered a value in this process.
    static constinit inline bool RemoteLoaded = false;
    /// While set, resonance counts as outside the arena: for recording the player's own snapshot.
    static constinit inline bool ForceHuntRules = false;

    /// The record in force: the server's, else the stored copy's, else the built-in one.
    static const Params& Cur();
    /// Changes with every new document.
    static int MapRev();
    /// What the "next2" layer would give once switched on; null unless it is waiting for that.
    static const Params* PendingNext2();

    static bool Active() { return Cur().enabled; }
    static bool ResonanceOn();
    static bool CapsOn() { return ResonanceOn() && Cur().convOn; }
    /// Attack speed and cooldown reduction stop at their caps.
    static bool CapRules() { return Active() && Cur().convOn; }
    static float DefAtkMul() { return DefAtkMulOf(Cur()); }

    /// Cheap enough for every hit.
    static void EnsureSubscribed();
    /// Applies one value of the node; anything but a map stands for an absent node.
    static void ApplyRemote(const Json& map);
    /// Has the hero's own multiplier and live conversion worked out again at their next use.
    static void InvalidateCaches();

    // ---- Hits and resonance (BalanceHits.cpp) ----

    static float EquipMul();
    static double ApplyAutoD(double damage);
    static double ApplySkillD(double damage);
    /// The arena's multiplier on both heroes' damage.
    static void ApplyZrMuls(Ref<ObjectControl> attacker, std::int64_t& damage, bool fromSkill);
    /// A companion's hit fills its side's pool; a hero's takes the over-cap bonus and draws from the pool.
    /// Returns how much of the final `damage` came from the pool.
    static std::int64_t OnHit(Ref<ObjectControl> attacker, std::int64_t& damage, Ref<ObjectControl> victim,
                              bool fromSkill);
    static void ResetPool();

    static float ResonanceRate();
    /// @param victim may be empty.
    static float ResonanceAmp(Ref<ObjectControl> victim, bool fromSkill);
    static float OverflowKeepRate();
    static float ZrOwnMul(Ref<ObjectControl> victim, bool fromSkill);
    /// False for bosses that lose no health or whose damage is totalled.
    static bool IsFiniteHpTarget(Ref<ObjectControl> victim);

    // ---- Stats over their caps (BalanceOvercap.cpp). Every multiplier is at least 1. ----

    // The inputs and terms of the last ConvMul, and the last live OvercapNumber, for breakdowns.
    static constinit inline float LastCrit = 0;
    static constinit inline float LastAs = 0;
    static constinit inline float LastCdr = 0;
    static constinit inline float LastAtkDown = 0;
    static constinit inline float LastDefDown = 0;
    static constinit inline float ConvCritMul = 1;
    static constinit inline float ConvAsMul = 1;
    static constinit inline float ConvCdrMul = 1;
    static constinit inline float ConvAtkDownMul = 1;
    static constinit inline float ConvDefDownMul = 1;
    static constinit inline float LastOvercap = 1;
    static inline const bool kKept =
        RunState::Keep(RemoteLoaded, ForceHuntRules, LastCrit, LastAs, LastCdr, LastAtkDown, LastDefDown, ConvCritMul,
                       ConvAsMul, ConvCdrMul, ConvAtkDownMul, ConvDefDownMul, LastOvercap);

    static float ConvMul();
    static float ConvMulPermanent();
    static float MyConvLiveArena(const Params& p);
    static float EnemyConvLive(Ref<ArenaEnemyControl> en, const Params& p);

    /// @param pOverride a record to use in place of the current one.
    static float OvercapNumber(bool permanent, const Params* pOverride = nullptr);
    static float MyOcArena();
    static float EnemyOcArena(Ref<ArenaEnemyControl> en);
    /// @param cdrOverride the actor's cooldown reduction, or negative to evaluate it.
    static float ArenaOvercap(Ref<ObjectControl> u, float gemAtkRaw, float gemDefRaw, float cdrOverride);
    static void InvalidateArenaOc();

    /// The over-cap sum: the multiplier less 1, before `convLinCap`.
    static double OcBonusProfile(const Params& p, const OvercapStats& stats);
    /// The over-cap bonus is switched on, but with every weight at 0.
    static bool OvercapInert(const Params& p);
    static bool OvercapInertNow() { return OvercapInert(Cur()); }
    static float CdrTerm(const Params& p, float cdr);

private:
    static float DefAtkMulOf(const Params& p) {
        return p.enabled && p.defAtkMul > 0 ? p.defAtkMul : Params().defAtkMul;
    }
    static bool ArenaResOk();
    static void PollIfStale();
    static void InvalidateOwnMul();
    static void InvalidateLiveConversion();
    static void InvalidateLiveOvercap();
};

}  // namespace vorlane
