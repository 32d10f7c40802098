#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/render/Renderer.h"

namespace vorlane {

/// Appends `source`, moved by `placement` and multiplied by `tint`, to a mesh under construction. Where `keep` holds
/// planes, only what lies on their positive side once moved, `dot(plane.xyz, point) + plane.w >= 0`, is appended: each
/// triangle is cut along them, its new corners taking the values between its own.
void AppendMesh(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, const Mesh& source,
                const Mat4& placement, Color tint = Color::White, std::span<const Vec4> keep = {});

/// Draws a merged mesh, leaving out the squares of ground that the camera cannot see. Where the mesh keeps its indices,
/// it leaves out the things on a square seen that the camera cannot see too, and the squares seen take one draw call.
class BatchRenderer : public MeshRenderer {
public:
    /// One thing merged.
    struct Piece {
        Mesh::Part indices;
        Bounds bounds;
    };
    /// What stands on one square.
    struct Square {
        Mesh::Part indices;
        Bounds bounds;
        /// In the order of the indices, which they share out between them, a thing in pieces of a few triangles each;
        /// none where the square is drawn whole.
        std::vector<Piece> pieces;
    };

    using MeshRenderer::MeshRenderer;

    /// In the order of the mesh's indices. Neighbours that are both seen share a draw call.
    std::vector<Square> squares;

    void Submit(RenderQueue& queue) const override;
};

/// Orders the triangles of a mesh of one part by the squares of ground that their middles stand on, as a batch orders
/// what it merges, and gives those squares for a BatchRenderer of it. A triangle keeps its place among those of its
/// square.
std::vector<BatchRenderer::Square> SortIntoSquares(Mesh& mesh, float squareSize);

/// Merges many small things that never move into one mesh for each material, ordered by squares of ground so that it
/// can still be culled, square by square and thing by thing.
class StaticBatch {
public:
    explicit StaticBatch(float squareSize) : squareSize(squareSize) {}

    /// The mesh must live until Build. `keep` is as AppendMesh takes it.
    void Add(const Mesh& mesh, const MaterialPtr& material, const Mat4& placement, Color tint = Color::White,
             std::vector<Vec4> keep = {});
    /// Makes a child of `parent` for each merged mesh, and empties the batch.
    void Build(Ref<Node> parent, const std::string& childName);

private:
    struct Entry {
        const Mesh* mesh;
        Mat4 placement;
        Color tint;
        std::vector<Vec4> keep;
    };
    struct Group {
        MaterialPtr material;
        /// By row and column.
        std::map<std::pair<float, float>, std::vector<Entry>> squares;
    };

    float squareSize;
    std::vector<Group> groups;
};

}  // namespace vorlane
