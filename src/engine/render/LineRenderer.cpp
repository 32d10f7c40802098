/*
 * Turns rows of points into strips that face the camera, and records the path behind a moving
 * node. LineRenderer and TrailRenderer only supply points and a matrix; the shared base finds the
 * bounds and adds the vertices and triangles to the queue. A trail ages and extends its points
 * once a frame in OnLateFrame, keeping two lists in step: a position and the time it was made.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/render/RenderQueue.h"

namespace vorlane {

RibbonRenderer::RibbonRenderer() {
    static const auto plain = std::make_shared<Material>(Shader::Transparent(), "Ribbon");
    SetSharedMaterial(plain);
}

void RibbonRenderer::SetEndWidths(float first, float last) {
    // The ramp multiplies `width`, so 1 here makes the ramp's values the widths themselves.
    width = 1;
    widthAlong = {{0, first}, {1, last}};
}

Bounds RibbonRenderer::BoundsAround(std::span<const Vec3> points, const Mat4& toWorld) const {
    // Without points there is no front to start from, so the box sits at the node.
    Bounds bounds{points.empty() ? node->Position() : toWorld.Point(points.front()), {}};
    for (const Vec3 point : points) bounds.Include(toWorld.Point(point));
    bounds.extents += Vec3::One * width;
    return bounds;
}

void RibbonRenderer::SubmitRibbon(RenderQueue& queue, std::span<const Vec3> points, const Mat4& toWorld,
                                  bool closed) const {
    if (!queue.BeginShapes(*this)) return;
    const int count = static_cast<int>(points.size());
    // A closed strip visits its first point twice: with 4 points, `i` runs from 0 to 4 and
    // pointAt(4) is points[0] again, at `along` 1. An open one clamps, so an end takes its
    // direction from its one neighbour. Two points are the least: with one, an open strip would
    // divide 0 by 0 for `along`.
    const int last = closed ? count : count - 1;
    const auto pointAt = [&](int index) {
        return toWorld.Point(points[closed ? (index + count) % count : std::clamp(index, 0, count - 1)]);
    };

    for (int i = 0; i <= last; ++i) {
        const float along = static_cast<float>(i) / static_cast<float>(last);
        const Vec3 point = pointAt(i);
        const Vec3 across = Vec3::Cross(pointAt(i + 1) - pointAt(i - 1), point - queue.CameraPosition()).Normalized();
        const Vec3 half = across * (width * widthAlong.Evaluate(along) / 2);
        const Color32 color = colorAlong.Evaluate(along);
        const float u = uv.x + uv.width * along;
        const std::uint32_t left = queue.AddVertex(point - half, {u, uv.Min().y}, color);
        queue.AddVertex(point + half, {u, uv.Max().y}, color);
        if (i == 0) continue;
        // `left - 2` and `left - 1` are the pair added for the previous point, so nothing else may
        // add vertices between the pairs.
        queue.AddTriangle(left - 2, left - 1, left + 1);
        queue.AddTriangle(left - 2, left + 1, left);
    }
}

Bounds LineRenderer::WorldBounds() const {
    return BoundsAround(points, ToWorld());
}

void LineRenderer::Submit(RenderQueue& queue) const {
    SubmitRibbon(queue, points, ToWorld(), loop);
}

void TrailRenderer::Clear() {
    points.clear();
    madeAt.clear();
}

void TrailRenderer::OnDisable() {
    RibbonRenderer::OnDisable();
    Clear();
}

void TrailRenderer::OnLateFrame() {
    const double now = Time::Now();
    // The oldest points are at the back, so the loop can stop at the first that is young enough.
    // This runs before the test of `emitting`, so that a trail that has stopped still fades.
    while (!points.empty() && now - madeAt.back() > time) {
        points.pop_back();
        madeAt.pop_back();
    }
    if (!emitting) return;

    const Vec3 position = node->Position();
    // The distance is that of the head's last place. With 0.2, a head left 0.15 from the second
    // point is moved on; one left 0.25 away stays, and a new head goes in before it.
    if (points.size() > 1 && Vec3::Distance(points[0], points[1]) < minVertexDistance) {
        points.front() = position;
        madeAt.front() = now;
    } else {
        points.insert(points.begin(), position);
        madeAt.insert(madeAt.begin(), now);
    }
}

}  // namespace vorlane
