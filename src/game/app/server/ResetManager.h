#pragma once

#include <functional>

namespace vorlane {

/// Applies the operators' server-wide resets.
class ResetManager {
public:
    static void CheckAndApplyReset(const std::function<void()>& onDone);
};

}  // namespace vorlane
