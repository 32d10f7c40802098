#pragma once

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

/// The arena opponent's mercenary.
class ArenaMercenaryControl : public ObjectControl {
public:
    static inline Ref<ArenaMercenaryControl> Instance;

    void InitForGameMode();
};

}  // namespace vorlane
