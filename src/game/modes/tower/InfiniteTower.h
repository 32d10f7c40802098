#pragma once

#include <cstdint>
#include "engine/Ref.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

class MonsterControl;

/// The rules of the infinite tower.
class InfiniteTower {
public:
    /// Whether a run is in progress.
    static bool Active();

    static double ApplyMonsterTakenD(double damage);
    static std::int64_t ApplyMonsterTaken(std::int64_t damage);

    static bool EnteringNow();
    static void OnCheckStageStep();
    static void OnPlayerDead();
    /// Whether the tower's own balance gives the stat.
    static bool TryMonsterStat(Ref<MonsterControl> monster, STAT stat, double& value);
    static bool AlliesHidden();
    static void OnBattleStart();
    static void OnReturnLobby();
};

}  // namespace vorlane
