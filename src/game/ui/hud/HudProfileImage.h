#pragma once

namespace vorlane {

/// The player's portrait on the HUD.
class HudProfileImage {
public:
    static void Ensure();
};

}  // namespace vorlane
