#pragma once

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

/// The arena opponent's hero.
class ArenaEnemyControl : public ObjectControl {
public:
    static inline Ref<ArenaEnemyControl> Instance;
    /// The dodge in the opponent's snapshot; below 0 when it has none.
    float SnapDodge = -1;

    bool SnapHasRes = false;  ///< The snapshot carries the resonance and over-cap values below.
    float SnapResT = 0;
    float SnapResGAuto = 1;
    float SnapResGSkill = 1;
    float SnapConv = 1;
    float SnapCdrRaw = -1;
    float GemAtkDownRawSnap = 0;
    float GemDefDownRawSnap = 0;
    void InitForGameMode();
    /// Clears the skill cooldowns, queue and waits and refills the mana, as the battle starts.
    void ArenaResetSkillState();

    bool isBattleStart = false;
    Ref<Node> MercenaryPosition;
    Ref<Node> PetPosition;
    void Dead();
};

}  // namespace vorlane
