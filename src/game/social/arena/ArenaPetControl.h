#pragma once

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

/// The arena opponent's pet.
class ArenaPetControl : public ObjectControl {
public:
    static inline Ref<ArenaPetControl> Instance;

    void InitForGameMode();
};

}  // namespace vorlane
