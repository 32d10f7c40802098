#pragma once

#include "engine/Ref.h"

namespace vorlane {

class AccountManager;
class PlayerControl;

/// The bonuses of owning wings.
class WingHoldBonus {
public:
    static void AddBuffs(Ref<PlayerControl> pc, AccountManager& am);

    static void OnWingChanged(int itemKey);
    static void OnEquipListChanged();

    /// The share of a wing's investments that merely owning it gives.
    static float RateOf(int itemKey);
};

}  // namespace vorlane
