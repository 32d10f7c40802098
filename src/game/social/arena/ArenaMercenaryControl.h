#pragma once

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

/// The arena opponent's mercenary.
class ArenaMercenaryControl : public ObjectControl {
public:
    static inline Ref<ArenaMercenaryControl> Instance;
    float CoolTime = 0;  ///< Seconds until the skill is ready.

    void InitForGameMode();
};

}  // namespace vorlane
