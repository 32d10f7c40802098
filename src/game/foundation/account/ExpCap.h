#pragma once

#include <cstdint>

namespace vorlane {

/// Keeps the experience total from growing past what the top level needs.
class ExpCap {
public:
    /// The preference that marks the one-time repair of older saves as done.
    static constexpr const char* MIG_KEY = "Local_ExpCapMig12000";
    /// The cap that older saves were played under, and how much they may keep above it.
    static constexpr std::uint64_t OLD_CAP = 185'997'906'162;
    static constexpr std::uint64_t CARRY_MAX = 2'000'000'000;
    /// An older save's total above this is broken.
    static constexpr std::uint64_t ABSURD = 10'000'000'000'000;

    /// The top level's total; no limit while the table is not loaded.
    static std::uint64_t MaxExp();

    static std::uint64_t Clamp(std::uint64_t exp);

    /// Clamps a saved total, after repairing it once.
    static std::uint64_t OnLoad(std::uint64_t exp);
};

}  // namespace vorlane
