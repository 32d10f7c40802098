#pragma once

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

/// The arena opponent's hero.
class ArenaEnemyControl : public ObjectControl {
public:
    static inline Ref<ArenaEnemyControl> Instance;
    /// The dodge in the opponent's snapshot; below 0 when it has none.
    float SnapDodge = -1;
};

}  // namespace vorlane
