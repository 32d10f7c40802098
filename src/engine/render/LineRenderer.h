#pragma once

#include <span>
#include <vector>

#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace vorlane {

/// A strip through a row of points that turns its face to the camera. Untextured and blended unless given a material.
class RibbonRenderer : public Renderer {
public:
    RibbonRenderer();

    float width = 0.1f;
    /// Both run from the first point (a trail's head) to the last.
    ScaleRamp widthAlong;
    Gradient colorAlong;
    /// The part of the texture that is stretched over the strip, u along it.
    Rect uv{0, 0, 1, 1};

    void SetEndWidths(float first, float last);
    void SetEndColors(Color first, Color last) { colorAlong = {{0, first}, {1, last}}; }

protected:
    Bounds BoundsAround(std::span<const Vec3> points, const Mat4& toWorld) const;
    void SubmitRibbon(RenderQueue& queue, std::span<const Vec3> points, const Mat4& toWorld, bool closed) const;
};

/// A line through given points.
class LineRenderer : public RibbonRenderer {
public:
    std::vector<Vec3> points;
    bool worldSpace = true;
    /// Joins the last point to the first.
    bool loop = false;

    Bounds WorldBounds() const override;
    void Submit(RenderQueue& queue) const override;
    bool HasContent() const override { return points.size() > 1; }

private:
    const Mat4& ToWorld() const { return worldSpace ? Mat4::Identity : node->WorldMatrix(); }
};

/// The path that its node has just travelled. Disabling it clears it. Where no picture is made it still follows the
/// node every frame, since a look could not find the path again.
class TrailRenderer : public RibbonRenderer {
public:
    /// Seconds of game time that a point lasts.
    float time = 0.3f;
    float minVertexDistance = 0.2f;
    bool emitting = true;

    void Clear();
    int PointCount() const { return static_cast<int>(points.size()); }

    Bounds WorldBounds() const override { return BoundsAround(points, Mat4::Identity); }
    void Submit(RenderQueue& queue) const override { SubmitRibbon(queue, points, Mat4::Identity, false); }
    bool HasContent() const override { return points.size() > 1; }

private:
    void OnCloned() override { Clear(); }
    void OnDisable() override;
    void OnLateFrame() override;
    /// After everything that may move the node.
    int LatePriority() const override { return 1000; }

    /// Newest first. The first follows the node until it is far enough from the second to be left behind.
    std::vector<Vec3> points;
    std::vector<double> madeAt;
};

}  // namespace vorlane
