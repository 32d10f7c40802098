#pragma once

#include <cstdint>

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

/// The pet that fights beside the hero.
class PetControl : public ObjectControl {
public:
    static inline Ref<PetControl> Instance;

    std::int64_t GetPower();

    void InitForGameMode();
    void ResetTag();
    Ref<Node> petBuff;  ///< Marks the buff that the pet gives.
};

}  // namespace vorlane
