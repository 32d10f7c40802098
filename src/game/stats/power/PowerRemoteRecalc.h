#pragma once

#include <string_view>

namespace vorlane {

/// Recalculates the combat power after remote tuning has changed it, as soon as the battle scene allows.
class PowerRemoteRecalc {
public:
    static constexpr int MAX_TRIES = 60;

    /// Requests that come while one is waiting are merged into it. @param why names the cause, for diagnostics.
    static void Request(std::string_view why);

    /// The session exists, and every member of the party has its actor and its row.
    static bool IsPartyReady();
};

}  // namespace vorlane
