#pragma once

#include <cstdint>

#include "base/RunState.h"

namespace vorlane {

/// Follows the boss challenge's 64-bit damage counter in double precision, so that the total shown can exceed it.
/// A counter that has gone back means a new fight.
class RaidDamageTotal {
public:
    /// One hit: the counter before it, its amount, and the counter after it.
    static void Add(std::int64_t before, std::int64_t add, std::int64_t after);
    /// The part of a hit that did not fit into 64 bits.
    static void AddOverflow(double extra);
    /// The total to show, given the counter.
    static double Max(std::int64_t current);

private:
    static constinit inline double _value = 0;
    static constinit inline std::int64_t _lastInt = -1;
    static inline const bool kRunKept = RunState::Keep(_value, _lastInt);
};

}  // namespace vorlane
