#pragma once

#include <cstdint>

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

/// The pet that fights beside the hero.
class PetControl : public ObjectControl {
public:
    static inline Ref<PetControl> Instance;

    std::int64_t GetPower();
};

}  // namespace vorlane
