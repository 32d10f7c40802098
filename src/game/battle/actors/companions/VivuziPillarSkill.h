#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// Where the pillars fall, and whom they hit.
class VivuziPillarSkill {
public:
    using Actors = std::vector<Ref<ObjectControl>>;

    static constexpr float BASE_RADIUS = 2.5f;
    static constexpr float AWAKE_STEP = 0.05f;  ///< The radius's growth per awakening, as a share of the base.
    static constexpr int BASE_COUNT = 8;
    static constexpr int TICKS = 2;
    // In seconds of engine time. The first tick comes when the last pillar has landed.
    static constexpr float LAND_SEC = 0.5f;
    static constexpr float DROP_WINDOW = 0.25f;
    static constexpr float TICK_GAP = 0.5f;

    static float Radius(float awaken);
    static int Count(float awaken);
    /// On the foes in range, the greatest first, and then wherever there is room.
    static std::vector<Vec3> Points(Ref<ObjectControl> owner, Vec3 forward);
    /// Whom the owner's pillars can hit in the mode being played.
    static Actors Foes(Ref<ObjectControl> owner);
    static int TargetPriority(Ref<ObjectControl> actor);
    /// The foes within `radius` of any point, each once.
    static Actors HitsAt(Ref<ObjectControl> owner, const std::vector<Vec3>& points, float radius);
};

}  // namespace vorlane
