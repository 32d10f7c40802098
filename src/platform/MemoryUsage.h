#pragma once

#include <cstdint>
#include <optional>

#include "base/RunState.h"

namespace vorlane {

/// How much memory this process uses, in bytes.
struct MemoryUsage {
    std::int64_t heapInUse = 0;
    std::int64_t heapSize = 0;
    std::int64_t resident = 0;
    std::int64_t reserved = 0;  ///< Address space for data, touched or not.
    std::int64_t graphics = 0;  ///< 0 where the driver does not tell.

    /// Walks the heap: not for every frame.
    static MemoryUsage Read();
    /// The `resident` figure alone, which is cheap.
    static std::int64_t Resident();
    /// The resident size with shared pages divided among their users, in KB. Slow; nothing when it cannot be read.
    static std::optional<std::int64_t> ProportionalKb();
    /// Gives the heap's free pages back to the system.
    static void Trim();

    /// Takes the place of the resident size, for tests.
    static constinit inline std::optional<std::int64_t> residentOverride;
    static inline const bool kKept = RunState::Keep(residentOverride);
};

}  // namespace vorlane
