#pragma once

#include <string_view>

namespace vorlane {

/// Which content the player has unlocked.
class ContentUnlocks {
public:
    static bool IsOpen(std::string_view key);
    /// Whether the content is open; when it is not, shows its lock text.
    static bool CheckOrToast(std::string_view key);
};

}  // namespace vorlane
