#pragma once

#include "base/RunState.h"

namespace vorlane {

/// The remote switches for a new player's first days.
class FirstDaysRemote {
public:
    /// The prologue plays by itself at the first start.
    static inline bool PrologueAuto = false;
    static inline const bool kKept = RunState::Keep(PrologueAuto);
    /// A player who leaves on the first day is reminded two hours later.
    static inline bool Push2h = true;
    /// The hour of the second day's reminder; 0 for none.
    static inline int PushDay2Hour = 15;
    /// Multiplies the share of the hunting rate that a rest is worth, on the first day.
    static inline float RestMulDay1 = 1;
    static inline const bool kRemindersKept = RunState::Keep(Push2h, PushDay2Hour, RestMulDay1);
};

}  // namespace vorlane
