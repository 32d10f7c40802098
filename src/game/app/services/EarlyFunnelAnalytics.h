#pragma once

namespace vorlane {

/// Reports the steps of a new player's first minutes.
class EarlyFunnelAnalytics {
public:
    /// The hero stands in the battle. Reported once for each install.
    static void OnIngameReady();
};

}  // namespace vorlane
