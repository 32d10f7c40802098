#pragma once

#include <cstdint>
#include "base/RunState.h"
#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

/// The rift's weekly calendar.
class CrystalCycle {
public:
    static CrystalManager::Phase PhaseAt(std::int64_t ms);

    /// The weekly cycle is in force, in place of the daily one.
    static inline bool Weekly = false;
    static inline const bool kKept = RunState::Keep(Weekly);
};

}  // namespace vorlane
