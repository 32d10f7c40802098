#pragma once

#include "base/RunState.h"

namespace vorlane {

/// While it is on, rank rewards are paid weekly instead of daily.
class RankingWeeklyGate {
public:
    static inline bool Enabled = false;
    static inline const bool kKept = RunState::Keep(Enabled);
};

}  // namespace vorlane
