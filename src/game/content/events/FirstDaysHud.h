#pragma once

namespace vorlane {

/// Shows a new player's gifts on the HUD.
class FirstDaysHud {
public:
    static void Ensure();
};

}  // namespace vorlane
