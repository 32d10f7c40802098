#pragma once

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

/// The crystal that the hero protects in the defence dungeon. When it breaks, the hero dies.
class SafeObjectControl : public ObjectControl {
public:
    static inline Ref<SafeObjectControl> Instance;

    int maxHP = 0;

    /// Makes the current floor's crystal, at full health.
    void SetSafeObject();
    int GetSafeObjectMaxHP() const { return maxHP; }

    void SetDamage(Ref<ObjectControl> attacker) override;

private:
    void OnCreate() override;

    void Break();
};

}  // namespace vorlane
