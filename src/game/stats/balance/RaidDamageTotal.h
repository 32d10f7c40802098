#pragma once

#include <cstdint>

namespace vorlane {

/// The boss challenge's damage, carried on past 64 bits.
class RaidDamageTotal {
public:
    static void Add(std::int64_t before, std::int64_t add, std::int64_t after);
    static void AddOverflow(double extra);
};

}  // namespace vorlane
