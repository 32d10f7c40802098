#pragma once

namespace vorlane {

/// Reports the milestones of progress and purchases, each once.
class MilestoneEvents {
public:
    static void CheckAll();
};

}  // namespace vorlane
