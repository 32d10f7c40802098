#pragma once

#include <cstdint>
#include <string>

#include "base/RunState.h"

namespace vorlane {

/// The ledger of mileage changes.
class MileageLogger {
public:
    static void Log(std::int64_t delta, std::int64_t before, std::int64_t after);

    /// The reason of the next entry, which uses it up.
    static inline std::string NextReason;
    static inline const bool kRunKept = RunState::Keep(NextReason);
};

}  // namespace vorlane
