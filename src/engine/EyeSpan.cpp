/*
 * Turns the time and frame count since the last run into a number of equal steps. Take compares
 * the clocks with those it stored last time and stores the new ones before it returns, so a second
 * call in one frame finds nothing left. Restart stores them too, but lets the next call have its
 * frame.
 */
#include "engine/EyeSpan.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Time.h"

namespace vorlane {

EyeSpan::Frames EyeSpan::Take(float longest, int most) {
    const double now = Time::Now();
    const int frame = Time::FrameCount();
    const bool unknown = _frame < 0 || frame < _frame || now < _at;
    const int frames = unknown ? 1 : frame - _frame;
    const bool fresh = std::exchange(_fresh, false);
    const double elapsed = now - _at;
    _at = now;
    _frame = frame;

    if (unknown || (fresh && frames <= 1) || frames == 1) return {.count = 1, .seconds = Time::Delta()};
    if (frames <= 0 || elapsed <= 0) return {};

    const double each = elapsed / frames;
    if (each > longest) {
        // Every frame of the gap was a long one: the last stands for them all.
        return {.count = 1,
                .seconds = static_cast<float>(each),
                .skipped = static_cast<float>(elapsed - each),
                .share = static_cast<float>(each / elapsed),
                .restart = true};
    }
    const bool restart = elapsed > longest;
    const double stepped = std::min<double>(elapsed, longest);
    // When `most` cuts the count, the steps grow longer instead. With 60 frames in 1 s, longest
    // 0.5 and most 20, the 30 frames due become 20 of 0.025 s.
    const int count = std::clamp(static_cast<int>(std::lround(stepped / each)), 1, std::max(most, 1));
    const double seconds = stepped / count;
    return {.count = count,
            .seconds = static_cast<float>(seconds),
            .skipped = static_cast<float>(elapsed - stepped),
            .share = restart ? static_cast<float>(stepped / elapsed) : 1.0F,
            .restart = restart};
}

void EyeSpan::Restart() {
    _at = Time::Now();
    _frame = Time::FrameCount();
    _fresh = true;
}

}  // namespace vorlane
