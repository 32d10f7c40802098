#pragma once

#include "engine/Component.h"
#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace vorlane {

/// Looks along its node's +z and draws what it sees while enabled. Its projections need no graphics device.
///
/// Viewport points run from (0, 0) at the bottom left to (1, 1), screen points are pixels from the bottom left, and the
/// z of both is the distance in front of the camera, negative behind it.
class Camera : public Component {
public:
    /// The first enabled camera with `isMain`.
    static Ref<Camera> Main();

    /// Vertical, in degrees.
    float fieldOfView = 60;
    /// A picture narrower than this (width over height) shows more above and below, instead of less at the sides.
    float narrowestAspect = 0;
    bool orthographic = false;
    /// Half the height of an orthographic view.
    float orthographicSize = 5;
    float nearClip = 0.3f;
    float farClip = 1000;

    bool isMain = false;
    LayerMask cullingMask = kAllLayers;
    /// Cameras draw in rising order of depth.
    float depth = 0;
    /// The part of the screen or target texture that is drawn, in 0..1.
    Rect viewport{0, 0, 1, 1};
    /// Whether the picture starts from `backgroundColor`, or lies over what earlier cameras drew.
    bool clearsColor = true;
    Color backgroundColor = Color::Black;
    /// Draws into this `Rgba` texture instead of the screen.
    TexturePtr targetTexture;

    /// A Bloom on this node or above it takes effect only while both are set.
    bool postProcessing = true;
    bool allowHdr = true;

    Rect PixelRect() const;
    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    Vec3 WorldToViewport(Vec3 world) const;
    Vec3 ViewportToWorld(Vec3 point) const;
    Vec3 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec3 point) const;
    /// From the near plane through the point.
    Ray ViewportRay(Vec2 point) const;
    Ray ScreenRay(Vec2 point) const { return ViewportRay(ScreenToViewport(point)); }

private:
    void OnEnable() override;
    void OnDisable() override;

    /// Half the view's size at that distance.
    Vec2 HalfSizeAt(float distance) const;
    Vec2 ScreenToViewport(Vec2 point) const;
};

/// While enabled, spreads a halo around what glows in the picture of the cameras on or below its node.
class Bloom : public Component {
public:
    float intensity = 0.7f;
    Color tint;
    /// Without it the halo keeps its own colour.
    bool tintOverride = false;
};

}  // namespace vorlane
