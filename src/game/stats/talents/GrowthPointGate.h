#pragma once

#include "base/RunState.h"

namespace vorlane {

/// The operators' switch of the talent trees. Anything but a plain `false` leaves them on.
class GrowthPointGate {
public:
    static constexpr const char* FB_PATH = "config/growthPoint/enabled";

    static constinit inline bool Open = true;
    static inline const bool kKept = RunState::Keep(Open);

    /// Reads the switch once.
    static void Refresh();
};

}  // namespace vorlane
