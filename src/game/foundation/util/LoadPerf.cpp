/*
 * Logs the time since the previous step and since the start; a negative start means that nothing
 * is being timed.
 */
#include "game/foundation/util/LoadPerf.h"

#include "base/Log.h"
#include "engine/Time.h"

namespace vorlane {

void LoadPerf::Begin(std::string_view label) {
    _t0 = _tStep = Time::RealSinceStart();
    Log::Verbose("[LoadPerf] {0}", label);
}

void LoadPerf::Step(std::string_view label) {
    if (_t0 < 0) return;

    // Read once, so no time is lost between steps: begun at 10, steps at 12 and 15 log 2 and 2,
    // then 3 and 5.
    const double now = Time::RealSinceStart();
    Log::Verbose("[LoadPerf] {0}: {1:0.000} s, {2:0.000} s in all", label, now - _tStep, now - _t0);
    _tStep = now;
}

void LoadPerf::End(std::string_view label) {
    Step(label);
    _t0 = kNotTiming;
}

}  // namespace vorlane
