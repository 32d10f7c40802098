#pragma once

namespace vorlane {

/// The arena's bar at the top of the HUD.
class ArenaTopHud {
public:
    static void PlayCountdown();
};

}  // namespace vorlane
