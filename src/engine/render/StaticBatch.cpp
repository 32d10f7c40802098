#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderQueue.h"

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

void BatchRenderer::Submit(RenderQueue& queue) const {
    // Fewer hidden triangles than this cost less than the draw call that would skip them.
    constexpr std::uint32_t kLongestGap = 3 * 250;
    Mesh::Part run;
    for (const Square& square : squares) {
        if (!queue.Sees(square.bounds, node->WorldMatrix())) continue;
        if (run.indexCount == 0 || square.indices.firstIndex - run.firstIndex - run.indexCount > kLongestGap) {
            queue.AddMeshRange(*this, *mesh, run);
            run.firstIndex = square.indices.firstIndex;
        }
        run.indexCount = square.indices.firstIndex + square.indices.indexCount - run.firstIndex;
    }
    queue.AddMeshRange(*this, *mesh, run);
}

void StaticBatch::Add(const Mesh& mesh, const MaterialPtr& material, const Mat4& placement, Color tint) {
    if (mesh.Indices().empty()) return;
    auto group = std::ranges::find(groups, material, &Group::material);
    if (group == groups.end()) group = groups.insert(group, {material});

    // The rows run back and forth, so that the end of one lies beside the start of the next.
    const Vec3 center = placement.Point(mesh.LocalBounds().center) / squareSize;
    const float row = std::floor(center.z);
    const float column = std::floor(center.x) * (std::fmod(row, 2.0f) == 0 ? 1.0f : -1.0f);
    group->squares[{row, column}].push_back({&mesh, placement, tint});
}

void StaticBatch::Build(Ref<Node> parent, const std::string& childName) {
    for (const Group& group : groups) {
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<BatchRenderer::Square> squares;
        for (const auto& [place, entries] : group.squares) {
            const std::size_t firstVertex = vertices.size();
            const auto firstIndex = static_cast<std::uint32_t>(indices.size());
            for (const Entry& entry : entries) AppendMesh(vertices, indices, *entry.mesh, entry.placement, entry.tint);
            squares.push_back({{firstIndex, static_cast<std::uint32_t>(indices.size()) - firstIndex},
                               BoundsOf(std::span(vertices).subspan(firstVertex))});
        }
        vertices.shrink_to_fit();
        auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
        // Its squares keep what culling needs; the merged geometry is the device's alone.
        mesh->KeepOnDeviceOnly();
        parent->AddChild<BatchRenderer>(childName, std::move(mesh), group.material)->squares = std::move(squares);
    }
    groups.clear();
}

}  // namespace vorlane
