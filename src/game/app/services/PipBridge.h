#pragma once

#include <string_view>

namespace vorlane {

/// Picture-in-picture.
class PipBridge {
public:
    /// Adds or removes a reason not to enter it.
    static void SetBlocked(std::string_view reason, bool on);
    static bool InPip();
};

}  // namespace vorlane
