#pragma once

#include "engine/Component.h"

namespace vorlane {

/// The HUD of a rift raid, on the rift manager's object while a rift battle runs.
class CrystalBattleHud : public Component {
public:
    /// The boss's health that the HUD shows, at most; 0 when no rift battle runs.
    static double BossHpMax();
    /// Remaining over maximum; 1 when no rift battle runs.
    static double BossHpRatio();
    /// Forgets the health shown, so that the next raid starts from the server's.
    static void ClearHpCache();
};

}  // namespace vorlane
