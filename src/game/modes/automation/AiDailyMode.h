#pragma once

#include "base/RunState.h"

namespace vorlane {

/// Plays the daily routine on the player's behalf.
class AiDailyMode {
public:
    static inline bool Running = false;
    static inline const bool kKept = RunState::Keep(Running);
};

}  // namespace vorlane
