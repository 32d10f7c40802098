#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Ref.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

class MonsterControl;

/// The infinite tower's rules: whether a climb may start, the levels of a floor, and the answers the battle code asks
/// for while a climb runs. The climb itself is `InfiniteTowerRun`; this class forwards the battle's events to it.
class InfiniteTower {
public:
    enum class EndReason { Dead = 0, TimeOver = 1, RunCap = 2, DailyRise = 3, Top = 4 };

    /// The outcome of one climb, until the lobby shows it.
    struct Result {
        EndReason reason = EndReason::Dead;
        int cleared = 0;
        int best = 0;
    };

    static constexpr int MAX_FLOOR = 1000;
    static constexpr int BOSS_EVERY = 10;
    /// The time limit written into the row of a floor that has none.
    static constexpr int NO_LIMIT_ROW_SEC = 60;
    static constexpr double LV_CAP = 8e15;

    // ---- Mode state ----

    /// From a successful entry until the return to the stage field.
    static bool Active() { return active; }
    static void SetActive(bool on) { active = on; }
    static constinit inline bool PartyThisRun = true;
    static inline std::optional<Result> PendingResult;
    /// Multiplies what tower monsters take on the current floor; it only ever lowers damage.
    static constinit inline double MonsterTakenMul = 1.0;

    static bool Open();
    static bool AlliesHidden() { return active && !PartyThisRun; }
    /// No run yet, or the run still walks in.
    static bool EnteringNow();
    static float FLOOR_TIME();
    static float BOSS_TIME();
    static std::string Title();

    // ---- Floor curves, replaced by the remote document ----

    static inline std::vector<double> KN_HP{1, 1.0, 500, 15.48, 540, 15.9, 1000, 15.9};
    static inline std::vector<double> KN_ATK{1, 0.0, 247, 4.02, 500, 12.35, 1000, 14.85};
    static inline std::vector<double> KN_DIV{1, 0.0, 500, 0.0, 550, 1.08, 1000, 5.58};
    static constinit inline double STEP_FLOOR = 0.6;
    static constinit inline double STEP_10 = 0.2;
    static constinit inline double STEP_50 = 0.2;
    static constinit inline double BOSS_HP_LV_MUL = 2.0;
    static constinit inline double BOSS_ATK_LV_MUL = 1.5;

    static double Progress(int floor);
    /// Piecewise linear over knots (x0, y0, x1, y1, ...), held at both ends.
    static double Interp(const std::vector<double>& knots, double x);
    static std::int64_t HpLvOf(int floor);
    static std::int64_t AtkLvOf(int floor);
    static std::int64_t BossHpLvOf(int floor);
    static std::int64_t BossAtkLvOf(int floor);
    static std::int64_t MonsterLvOf(int floor) { return HpLvOf(floor); }
    static std::int64_t BossLvOf(int floor) { return BossHpLvOf(floor); }
    static double TakenMulOf(int floor);
    static bool IsBossFloor(int floor) { return floor >= 1 && floor % BOSS_EVERY == 0; }

    // ---- Entry ----

    /// Starts a climb from the floor after the best one. Answers "ok" or a short word saying why not.
    static std::string Enter();

    // ---- Questions of the battle code ----

    static bool TryMonsterStat(Ref<MonsterControl> monster, STAT stat, double& value);
    static double ApplyMonsterTakenD(double damage);
    static std::int64_t ApplyMonsterTaken(std::int64_t damage);

    // ---- Hooks ----

    static void OnCheckStageStep();
    static void OnBattleStart();
    static void OnPlayerDead();
    static void OnReturnLobby();

private:
    static std::string EnterFromBest();

    static constinit inline bool active = false;
    static inline const bool kKept =
        RunState::Keep(active, PartyThisRun, PendingResult, MonsterTakenMul, KN_HP, KN_ATK, KN_DIV, STEP_FLOOR, STEP_10,
                       STEP_50, BOSS_HP_LV_MUL, BOSS_ATK_LV_MUL);
};

}  // namespace vorlane
