#pragma once

#include <string_view>

namespace vorlane {

/// Which content the player has unlocked.
class ContentUnlocks {
public:
    static bool IsOpen(std::string_view key);
};

}  // namespace vorlane
