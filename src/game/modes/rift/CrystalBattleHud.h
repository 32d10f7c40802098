#pragma once

namespace vorlane {

/// The HUD of a rift raid.
class CrystalBattleHud {
public:
    static double BossHpMax();

    static double BossHpRatio();
};

}  // namespace vorlane
