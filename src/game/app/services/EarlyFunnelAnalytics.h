#pragma once

namespace vorlane {

/// Reports the steps of a new player's first minutes.
class EarlyFunnelAnalytics {
public:
    /// The hero stands in the battle. Reported once for each install.
    static void OnIngameReady();
    static void OnGameStartClick(bool first, bool newAcct);
    static void OnAccountCreateBegin();
    static void OnAccountCreateFail();
    /// Gives `done` back.
    static bool AccountWait(bool done);
};

}  // namespace vorlane
