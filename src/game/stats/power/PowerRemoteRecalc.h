#pragma once

#include <string_view>

namespace vorlane {

/// Recalculates the combat power a little after remote tuning has changed it.
class PowerRemoteRecalc {
public:
    /// @param why names the cause, for diagnostics.
    static void Request(std::string_view why);
};

}  // namespace vorlane
