/*
 * Sums the hits in a double beside the integer counter, restarting from 0 when the counter falls
 * below the last one seen.
 */
#include "game/stats/power/RaidDamageTotal.h"

#include <algorithm>
#include <cmath>

namespace vorlane {

void RaidDamageTotal::Add(std::int64_t before, std::int64_t add, std::int64_t after) {
    if (before < _lastInt) _value = 0;
    if (add > 0) _value += static_cast<double>(add);
    _lastInt = after;
}

void RaidDamageTotal::AddOverflow(double extra) {
    if (extra > 0 && std::isfinite(extra)) _value += extra;
}

double RaidDamageTotal::Max(std::int64_t current) {
    if (current < _lastInt) {
        _value = 0;
        _lastInt = current;
    }
    // The counter wins where the sum has missed hits: a counter of 500 against a sum of 300 shows
    // 500.
    return std::max(static_cast<double>(current), _value);
}

}  // namespace vorlane
