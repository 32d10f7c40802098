/*
 * Builds a flat triangle fan in the xz plane and hands it to the MeshRenderer on the same node.
 * OnFrame compares the three settings with those of the last build, so an unchanged sector costs
 * one comparison per frame. The mesh object is created once and then refilled.
 */
#include "game/battle/actors/CircularSectorMeshRenderer.h"

#include "base/Numbers.h"
#include "engine/render/Renderer.h"

namespace vorlane {
namespace {

constexpr Vec2 uvCenter{0.5f, 0.5f};
constexpr float uvRadius = 0.5f;
/// Angles run from the x axis towards the z axis.
constexpr float kForwardDegrees = 90;

}  // namespace

void CircularSectorMeshRenderer::OnFrame() {
    const std::array settings{degree, intervalDegree, radius};
    if (mesh && settings == builtFor) return;
    builtFor = settings;

    if (!mesh) {
        mesh = std::make_shared<Mesh>();
        mesh->name = "CircularSectorMesh";
    }
    Rebuild();
    if (const Ref<MeshRenderer> renderer = node->Get<MeshRenderer>()) renderer->mesh = mesh;
}

void CircularSectorMeshRenderer::Rebuild() {
    const float sweep = std::abs(degree);
    const float step = std::abs(intervalDegree);
    // A sweep of 12 at a step of 5 gives 3 segments, the last 2 degrees wide. A step of 0 leaves
    // the centre vertex and no triangles.
    const int count = step > 0 ? CeilToInt(sweep / step) : 0;
    const auto rimAt = [&](int segment) {
        const float swept = std::min(step * static_cast<float>(segment), sweep);
        // Centres the fan on forward: 180 runs from 0 up to 180 degrees, -180 from 180 down to 0.
        return RimVertex(kForwardDegrees - degree / 2 + std::copysign(swept, degree));
    };

    std::vector<MeshVertex> vertices{{.uv = uvCenter}};
    std::vector<std::uint32_t> triangles;
    for (int segment = 0; segment < count; ++segment) {
        const auto begin = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(rimAt(segment));
        vertices.push_back(rimAt(segment + 1));
        if (degree > 0) {
            // The winding follows the direction of the sweep, so the fan faces the same side for
            // either sign.
            triangles.insert(triangles.end(), {0, begin + 1, begin});
        } else {
            triangles.insert(triangles.end(), {0, begin, begin + 1});
        }
    }
    mesh->Set(std::move(vertices), std::move(triangles));
}

MeshVertex CircularSectorMeshRenderer::RimVertex(float degrees) const {
    const Vec2 direction{std::cos(degrees * Math::kDegToRad), std::sin(degrees * Math::kDegToRad)};
    return {.position = Vec3(direction.x, 0, direction.y) * radius,
            .uv = uvCenter + direction * (radius > 0 ? uvRadius : -uvRadius)};
}

}  // namespace vorlane
