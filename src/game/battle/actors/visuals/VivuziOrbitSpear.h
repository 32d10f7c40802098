#pragma once

#include "engine/Component.h"
#include "game/battle/actors/visuals/ProjectileOrigin.h"

namespace vorlane {

/// Has a spear hover and sweep behind the model. Missiles leave from the spear, which vanishes and grows back.
class VivuziOrbitSpear : public Component, public IProjectileOrigin {
public:
    explicit VivuziOrbitSpear(Ref<Node> spear = nullptr) : Spear(spear) {}

    Ref<Node> Spear;  ///< A child of the model.
    float Height = 0.95f;
    float Radius = 0.55f;
    float RadiusWander = 0.12f;
    float OrbitSpeed = 0.7f;  ///< Radians a second, like `BobSpeed`.
    float SweepRad = 1.2f;    ///< To either side of straight behind.
    float Bob = 0.08f;
    float BobSpeed = 2.1f;
    float Tilt = 25;  ///< Degrees outwards.
    float HiddenTime = 0.3f;
    float ReturnTime = 0.2f;

    bool TryGetOrigin(Vec3& worldPos) const override;
    void OnLaunch() override;

private:
    static constexpr double kLongAgo = -99;

    void OnCreate() override;
    void OnEnable() override;
    void OnLateFrame() override;

    /// A sine at that angular speed, in this spear's own phase.
    float Wave(float speed, float shift = 0) const;
    void Orbit();
    void Regrow();

    Vec3 _baseScale = Vec3::One;
    double _launchedAt = kLongAgo;
    float _phase = 0;
};

}  // namespace vorlane
