#pragma once

#include "engine/Ref.h"

namespace vorlane {

class Node;

/// Reports the steps of a new player's first minutes, each once for an installation.
/// Its events wait in a queue until the analytics service is ready.
class EarlyFunnelAnalytics {
public:
    static constexpr int HINT_GUIDE_MAX = 10;
    static constexpr double ACCT_TIMEOUT = 15;
    static constexpr const char* K_READY = "GA_IngameReadySent";
    static constexpr const char* K_ACCT = "GA_AcctCreateSent";
    static constexpr const char* K_HSHOW = "GA_HintShownMax";
    static constexpr const char* K_HTAP = "GA_HintTapMax";

    /// @param first the game has never been started here. @param newAcct there is no account yet.
    static void OnGameStartClick(bool first, bool newAcct);
    /// The hero stands in the battle.
    static void OnIngameReady();

    static void OnAccountCreateBegin();
    static void OnAccountCreateFail();
    /// For each poll of the wait for the account. Returns `done`.
    static bool AccountWait(bool done);

    /// The guide points at something with the tap effect `fx`.
    static void OnHintShown(Ref<Node> fx);

    static void Flush();

private:
    static void OnAnyClick(Ref<Node> go);
    static void Unhook();
};

}  // namespace vorlane
