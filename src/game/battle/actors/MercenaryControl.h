#pragma once

#include <cstdint>

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

/// The mercenary that fights beside the hero.
class MercenaryControl : public ObjectControl {
public:
    static inline Ref<MercenaryControl> Instance;

    std::int64_t GetPower();

    void InitForGameMode();
    void ResetTag();
};

}  // namespace vorlane
