#pragma once

namespace vorlane {

/// Reports how far the player has followed the guide: each early step, and then every fiftieth.
class ProgressAnalytics {
public:
    static constexpr int STEP = 50;
    static constexpr int EARLY_MAX = 50;
    static constexpr const char* SENT_KEY = "GA_GuideStepSent";

    static void OnGuideCleared(int key);
    /// Sends what has been waiting, and sets the user property "guide_band".
    static void UpdateGuideBand();

private:
    static void LogEarlyStep(int key);
};

}  // namespace vorlane
