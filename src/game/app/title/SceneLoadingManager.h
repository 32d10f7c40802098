#pragma once

#include "engine/Component.h"

namespace vorlane {

class Label;
class ProgressBar;
class UIChoicePopup;

/// The loading scene: it waits for the tables, brings the account into memory step by step, and opens the battle.
class SceneLoadingManager : public Component {
public:
    static void BuildScene();

private:
    void OnCreate() override { BuildLayout(); }
    void OnStart() override;
    void OnFrame() override;

    void BuildLayout();  // SceneLoadingLayout.cpp
    Routine LoadGame();
    Routine AwaitTables();
    /// Waits for the deferred tables, which load meanwhile, and stops at the same retry as `AwaitTables` when any
    /// broke.
    Routine AwaitDeferredTables();
    /// Tells the player that the tables failed to load, and gives retry and quit. Sets `retryTables` on retry.
    void OfferTableRetry();
    Routine LoadAccount();
    Routine OpenBattle();

    bool isLoading = false;
    float loadingCount = 0;       ///< The percentage shown.
    float loadingCountLimit = 0;  ///< How far it may rise.
    int WaitCount = 0;            ///< Steps started.
    int LoadCount = 0;            ///< Steps that have called back.
    bool retryTables = false;

    Ref<UIChoicePopup> choicePopup;

    Ref<Label> LoadingPercentTxt;
    Ref<ProgressBar> LoadingPercentSlider;
};

}  // namespace vorlane
