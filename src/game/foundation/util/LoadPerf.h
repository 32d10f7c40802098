#pragma once

#include <string_view>

#include "base/RunState.h"

namespace vorlane {

/// Times the way from the title's start button to the first battle. The times go to the log's verbose level.
class LoadPerf {
public:
    static void Begin(std::string_view label);

    /// Marks the end of a step. Does nothing unless timing has begun.
    static void Step(std::string_view label);

    /// Marks a last step and stops timing.
    static void End(std::string_view label);

private:
    static constexpr double kNotTiming = -1;

    static constinit inline double _t0 = kNotTiming;
    static constinit inline double _tStep = 0;
    static inline const bool kRunKept = RunState::Keep(_t0, _tStep);
};

}  // namespace vorlane
