#pragma once

#include <cstdint>
#include <string>

#include "base/RunState.h"

namespace vorlane {

/// The HUD's short texts about the power to come under a prepared balance, and the estimated damage a second.
class PowerPreview {
public:
    /// Set by the power model's tuning.
    static constinit inline bool ShowExpectedDps = false;
    static inline const bool kKept = RunState::Keep(ShowExpectedDps);

    /// The model's team power, else the one last shown.
    static std::int64_t Value();
    /// The team power under the balance layer that is waiting; 0 when none is.
    static std::int64_t PendingValue();

    // Both may be empty.
    static std::string Suffix();
    static std::string ExpectedDpsText();
};

}  // namespace vorlane
