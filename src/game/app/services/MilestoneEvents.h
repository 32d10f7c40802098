#pragma once

#include <string>

namespace vorlane {

/// Reports the milestones of progress and purchases, each once.
class MilestoneEvents {
public:
    static void CheckAll();

private:
    static void FireOnce(const std::string& name, bool condition);
};

}  // namespace vorlane
