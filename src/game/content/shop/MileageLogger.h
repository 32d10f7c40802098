#pragma once

#include <cstdint>
#include <string>

#include "base/RunState.h"

namespace vorlane {

/// The ledger of mileage changes: the last few hundred in a local file, and every one in the cloud.
class MileageLogger {
public:
    /// Entries kept in the local file.
    static constexpr int LOCAL_MAX = 300;

    /// Records one change; a change of 0 is none.
    static void Log(std::int64_t delta, std::int64_t before, std::int64_t after);
    static std::string LocalPath();

    /// The reason of the next entry, which uses it up.
    static inline std::string NextReason;
    static inline const bool kRunKept = RunState::Keep(NextReason);
};

}  // namespace vorlane
