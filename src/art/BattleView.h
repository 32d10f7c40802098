#pragma once

#include "engine/Math.h"

namespace vorlane::art {

/// The camera and lights that the maps and effects are composed for.
struct BattleView {
    static constexpr float kFieldOfView = 32;
    static constexpr float kNearClip = 1;
    static constexpr float kFarClip = 150;
    /// Euler angles of the camera.
    static constexpr Vec3 kCameraAngles{45, 0, 0};

    /// From the hero to the camera, before the player's view distance scales it.
    static constexpr Vec3 kFollowOffset{0, 16.5f, -15.5f};
    static constexpr Vec3 kBossOffset{0, 20, -18};
    static constexpr Vec3 kVictoryOffset{0, 11.5f, -10.5f};

    /// Euler angles of the main light. The shadows that are painted on the maps fall the same way.
    static constexpr Vec3 kSunAngles{52, 55, 0};
    /// The spot light hangs this far from the hero and points straight down.
    static constexpr Vec3 kSpotOffset{0, 8, -1};
};

}  // namespace vorlane::art
