#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vorlane {

/// Appends `source`, moved by `placement` and multiplied by `tint`, to a mesh under construction.
void AppendMesh(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, const Mesh& source,
                const Mat4& placement, Color tint = Color::White);

/// Merges many small things that never move into one mesh for each material and square of ground: few draw calls, and
/// still small enough to cull.
class StaticBatch {
public:
    explicit StaticBatch(float squareSize) : squareSize(squareSize) {}

    void Add(const Mesh& mesh, const MaterialPtr& material, const Mat4& placement, Color tint = Color::White);
    /// Makes a child of `parent` for each merged mesh, and empties the batch.
    void Build(Ref<Node> parent, const std::string& childName);

private:
    struct Group {
        MaterialPtr material;
        Vec2 square;
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
    };

    float squareSize;
    std::vector<Group> groups;
};

}  // namespace vorlane
