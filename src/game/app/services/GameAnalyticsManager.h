#pragma once

#include <string>
namespace vorlane {

/// Reports game design events.
class GameAnalyticsManager {
public:
    enum class Progress { Start, Complete, Fail };

    /// @param p1 with the next two, the place in up to three levels.
    static void Progression(Progress status, const std::string& p1, const std::string& p2 = {},
                            const std::string& p3 = {});

    static void UpdateSegmentAndTier();
};

}  // namespace vorlane
