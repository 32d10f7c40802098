#pragma once

#include <vector>

#include "engine/Component.h"

namespace vorlane {

class ObjectControl;
class VivuziPillarRunner;

/// Sits on the pillar skill's effect, and shows the falling pillars of each cast.
class VivuziPillarField : public Component {
public:
    static constexpr float SIGIL_SIZE = 3.2f;  ///< The diameter of a pillar's sigil at scale 1.
    static constexpr float SIGIL_VIS = 0.9f;   ///< The share of it that can be seen.
    static constexpr std::size_t CAP_LOWSPEC = 8;

    Ref<Node> PillarTemplate;
    float SkyHeight = 20;
    // Seconds after the landing: the sigil freezes; it goes on and the stone begins to dissolve.
    float PillarPeak = 0.25f;
    float PillarHold = 0.6f;
    float PillarFade = 0.6f;  ///< Seconds that the stone takes to dissolve.

    /// Drops a pillar on each point, with a sigil as wide as the circle that it hits.
    void PlayVisual(Ref<ObjectControl> owner, const std::vector<Vec3>& points, float radius);
    /// The runner stands apart from the effect, which follows its caster and is soon hidden.
    Ref<VivuziPillarRunner> EnsureRunner();

private:
    void OnCloned() override { _runner = nullptr; }
    void OnDestroy() override;

    Ref<VivuziPillarRunner> _runner;
};

}  // namespace vorlane
