#pragma once

#include <cstdint>

namespace vorlane {

/// Estimates the gold and stones of a rest from what hunting brings in.
class RestHuntBonus {
public:
    static void Ensure();
    // Both take the amount before the growth boost.
    static void AddGold(std::int64_t v);
    static void AddStone(std::int64_t v);
};

}  // namespace vorlane
