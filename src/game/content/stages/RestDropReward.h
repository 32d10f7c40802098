#pragma once

#include "game/battle/actors/ActorEnums.h"

namespace vorlane {

/// Estimates the drops of a rest from the pace of the player's kills.
class RestDropReward {
public:
    static void AddKill(OBJ_TYPE type);
};

}  // namespace vorlane
