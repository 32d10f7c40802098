#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace vorlane {

void AppendMesh(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, const Mesh& source,
                const Mat4& placement, Color tint) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const Mat4 normalMatrix = placement.Inverse().Transposed();
    for (MeshVertex vertex : source.Vertices()) {
        vertex.position = placement.Point(vertex.position);
        vertex.normal = normalMatrix.Vector(vertex.normal).Normalized();
        vertex.color = vertex.color.ToColor() * tint;
        vertices.push_back(vertex);
    }

    const bool mirrored = Vec3::Dot(Vec3::Cross(placement.Column(0), placement.Column(1)), placement.Column(2)) < 0;
    const auto corners = source.Indices();
    for (std::size_t i = 0; i + 3 <= corners.size(); i += 3) {
        indices.insert(indices.end(), {first + corners[i], first + corners[i + (mirrored ? 2 : 1)],
                                       first + corners[i + (mirrored ? 1 : 2)]});
    }
}

void StaticBatch::Add(const Mesh& mesh, const MaterialPtr& material, const Mat4& placement, Color tint) {
    if (mesh.Indices().empty()) return;
    const Vec3 center = placement.Point(mesh.LocalBounds().center) / squareSize;
    const Vec2 square(std::floor(center.x), std::floor(center.z));
    auto group = std::ranges::find_if(
        groups, [&](const Group& known) { return known.material == material && known.square == square; });
    if (group == groups.end()) group = groups.insert(group, {material, square});
    AppendMesh(group->vertices, group->indices, mesh, placement, tint);
}

void StaticBatch::Build(Ref<Node> parent, const std::string& childName) {
    for (Group& group : groups) {
        auto mesh = std::make_shared<Mesh>(std::move(group.vertices), std::move(group.indices));
        parent->AddChild<MeshRenderer>(childName, std::move(mesh), group.material)->isStatic = true;
    }
    groups.clear();
}

}  // namespace vorlane
