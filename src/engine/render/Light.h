#pragma once

#include "engine/Component.h"
#include "engine/render/Color.h"

namespace vorlane {

/// Shines along its node's +z while enabled. A picture takes the first directional light and the first three others.
class Light : public Component {
public:
    enum class Type { Directional, Spot, Point };

    Light() = default;
    explicit Light(Type kind) : type(kind) {}

    Type type = Type::Directional;
    Color color;
    /// About 1.35 is daylight. Spot and point lights fall off with the square of the distance: 150 at 8 units is a
    /// clear pool of light.
    float intensity = 1;
    float range = 10;
    /// Full angles of a spot light's cone, in degrees.
    float innerSpotAngle = 20;
    float spotAngle = 30;
    /// The light counts for a camera that sees any of these layers.
    LayerMask cullingMask = kAllLayers;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Linear fog by distance in front of the camera. Cameras that draw into a texture ignore it.
struct Fog {
    bool enabled = false;
    Color color = Color::Gray;
    float start = 0;
    float end = 300;
};

/// The light and air that are everywhere.
struct Environment {
    static Environment& Current();

    Fog fog;
    /// What faces towards and away from the main light (or the sky, without one) get even when it is dark.
    Color ambientBright{0.79f, 0.78f, 0.77f};
    Color ambientShade{0.54f, 0.56f, 0.68f};
};

}  // namespace vorlane
