#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace vorlane {

class Camera;

/// A corner of geometry that is made anew for every frame.
struct ShapeVertex {
    Vec3 position;
    Vec2 uv;
    Color32 color;
};

/// What one camera sees, culled, sorted and merged into draw calls. Everything is kept relative to the camera's
/// position, so that stages far from the origin do not shake. Needs no graphics device, and keeps its memory.
class RenderQueue {
public:
    /// The three rows of an affine matrix.
    using Affine = std::array<Vec4, 3>;
    /// An outline's width is in pixels of a picture this high.
    static constexpr float kOutlineReferenceHeight = 720;
    /// How far an outline's hull is set back from the eye, so that it traces a whole figure and not each of its parts.
    static constexpr float kOutlineSetBack = 0.35f;

    /// One draw call.
    struct Item {
        const Material* material = nullptr;
        SurfaceValues values;
        /// Null for shapes, whose indices are then a range of `ShapeIndices`.
        const Mesh* mesh = nullptr;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        /// A range of `Matrices`: the model matrix, or one for each bone.
        std::uint32_t firstMatrix = 0;
        std::uint32_t matrixCount = 0;
        bool skinned = false;
        bool mirrored = false;
        bool overridden = false;
        /// Above zero, the item is an outline in `values.color`.
        float outlineWidth = 0;
        /// The one level of a mipmapped texture that the item reads; below zero each pixel chooses.
        int textureLevel = -1;
        /// A textured opaque item that lies wholly nearer than where the fog begins, so that its pixels need not mix
        /// it in.
        bool unfogged = false;
        /// The mesh's triangles that it draws are a range of `PickedIndices`, not of the mesh's own indices.
        bool picked = false;

        int sortingOrder = 0;
        float distance = 0;
    };

    /// Replaces the contents with what the camera sees of the enabled renderers, for a picture `pixels` in size; zero
    /// where it is not known.
    void Collect(const Camera& camera, Vec2 pixels = {});

    // ---- For renderers ----

    Vec3 CameraPosition() const { return origin; }
    Quat CameraRotation() const { return orientation; }
    /// The size of the camera's part of the picture; zero where it is not known.
    Vec2 PictureSize() const { return pictureSize; }

    /// Whether any of a box, placed in the world by `toWorld`, may be in view.
    bool Sees(const Bounds& box, const Mat4& toWorld) const;
    /// Whether all of such a box lies in view, so that whatever it holds is seen.
    bool Contains(const Bounds& box, const Mat4& toWorld) const;

    /// `Sees` and `Contains` for the many boxes that one matrix places, each answered as they answer it: how far each
    /// of the view's planes reaches along the matrix's axes is worked out once, not for each box.
    class Placing {
    public:
        bool Sees(const Bounds& box) const;
        bool Contains(const Bounds& box) const;

    private:
        friend class RenderQueue;
        /// The sum that both tests weigh, for one plane, with the box's reach along the plane's normal added or taken
        /// off in the order that `Sees` and `Contains` add or take it.
        template <bool kAdds>
        float Reach(std::size_t plane, const Vec3& center, const Bounds& box) const;

        const Mat4* toWorld = nullptr;
        Vec3 origin;
        std::array<Vec4, 6> frustum;
        /// For each plane, the absolute dot product of its normal with each of the matrix's three axes.
        std::array<Vec3, 6> alongAxes;
    };
    /// The tests for boxes placed by `toWorld`, which must outlive what is returned.
    Placing PlacedBy(const Mat4& toWorld) const;

    /// Without bones the mesh sits at the renderer's node.
    void AddMesh(const Renderer& owner, const Mesh& mesh, std::span<const Ref<Node>> bones, const Outline* outline);
    /// Some of a mesh at the renderer's node, in the owner's first material, with `textureLevel` and `unfogged` as
    /// `Item` has them.
    void AddMeshRange(const Renderer& owner, const Mesh& mesh, Mesh::Part range, int textureLevel = -1,
                      bool unfogged = false);
    /// Some of a mesh at the renderer's node, as `AddMeshRange` draws it, from a mesh that holds its indices: the
    /// ranges that one renderer picks in turn with the same level and fog join one draw call, whatever lies between
    /// them in the mesh.
    void PickMeshRange(const Renderer& owner, const Mesh& mesh, Mesh::Part range, int textureLevel = -1,
                       bool unfogged = false);
    /// Opens a run of unlit world-space triangles in the owner's first material; false if it has none. Runs that end
    /// up next to each other in one material share a draw call.
    [[nodiscard]] bool BeginShapes(const Renderer& owner);
    std::uint32_t AddVertex(Vec3 position, Vec2 uv, Color32 color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// `right` and `up` reach from the centre to the sides.
    void AddQuad(Vec3 center, Vec3 right, Vec3 up, const Rect& uv, Color32 color);
    /// The convex part of such a quad that `corners` outline, from 0 to 1 along each side, as a fan of triangles.
    void AddPolygon(Vec3 center, Vec3 right, Vec3 up, const Rect& uv, std::span<const Vec2> corners, Color32 color);
    /// For a renderer whose opaque items fill every pixel of a flat rectangle that they are seen in from the side that
    /// they face, such as a piece of ground: its corners in the world, in order around it, so that the cross product
    /// of the first two sides points to that side.
    void AddCover(const std::array<Vec3, 4>& corners);

    // ---- For the device ----

    std::span<const Item> Items() const { return sorted; }
    std::span<const Affine> Matrices() const { return matrices; }
    std::span<const ShapeVertex> ShapeVertices() const { return shapeVertices; }
    std::span<const std::uint32_t> ShapeIndices() const { return sortedIndices; }
    /// Indices into the vertices of picked items' meshes.
    std::span<const std::uint32_t> PickedIndices() const { return pickedIndices; }
    /// The indices that an item of `Items` draws: picked, its mesh's own, or the shapes'. Empty for a mesh whose
    /// indices are the device's alone.
    std::span<const std::uint32_t> IndicesOf(const Item& item) const;
    /// From camera-relative world space to clip space.
    const Mat4& ViewProjection() const { return viewProjection; }
    /// The part of the view, from 0 to 1 with y up, that holds everything which feeds the bloom: the glowing vertices
    /// of opaque meshes and the shapes of glowing materials. Empty when nothing glows.
    Rect GlowArea() const;
    /// The parts of the view, as `GlowArea` has them, that between them hold all that feeds the bloom, as the last
    /// `GlowArea` found them: the whole view where it may glow anywhere.
    std::span<const Rect> GlowParts() const { return glowParts; }
    /// Whether the covers of this view, all in one plane, fill all of it between its near and far planes, with a
    /// margin: then every pixel of the picture is drawn anew.
    bool CoversView() const;
    /// Whether no drawn renderer's bounds reach the nearer three quarters of the depth range within the view
    /// (nearer than 0.5 in clip space), so that all that it draws lies in the far half of the range with room to spare.
    bool DrawsInFarHalf() const { return farHalf; }
    int DrawnCount() const { return drawn; }
    int CulledCount() const { return culled; }

private:
    Item ItemFor(const Renderer& owner, const Material& material) const;
    /// Adds camera-relative boxes that between them hold the mesh item's glowing vertices (all of them in a glowing
    /// material): one a bone, or one for a mesh whose vertices blend bones. False, adding none, when there is nothing
    /// to place them by.
    bool GlowBoxesOf(const Item& item, std::vector<Bounds>& boxes) const;
    /// Adds where each triangle of the shapes item is seen, as `GlowArea` has them; false where one may lie anywhere.
    bool AddSeenTriangles(const Item& item, std::optional<Rect>& area) const;
    /// Adds a part where something glows, unless it is empty or within the part added before it.
    void AddGlowPart(const Rect& seen, std::optional<Rect>& area) const;
    /// Whether, for some plane of the view, every bone's box of the mesh, as the matrices from `firstMatrix` place it,
    /// lies beyond it, so that no vertex can be seen: each follows one bone or lies between two. An outline's hull
    /// is set back and widened on the screen by up to `outline` of the view's half-height, which the planes allow
    /// for. False where a box has no matrix.
    bool BonesOutOfView(const Mesh& mesh, std::uint32_t firstMatrix, float outline) const;
    /// Whether a world box may meet `nearSlab`: false only where a plane of the slab or a face of the box parts them.
    bool MeetsNearSlab(const Bounds& box) const;
    /// Whether the items and shapes from these on are all shapes, with every corner beyond `nearSlab`.
    bool DrawsBeyondNearSlab(std::size_t firstItem, std::size_t firstVertex) const;
    /// Where a camera-relative box may be seen, from 0 to 1 with y up; none when it may be anywhere.
    std::optional<Rect> SeenPart(const Bounds& box) const;
    /// Where a camera-relative triangle may be seen, as `SeenPart` has it.
    std::optional<Rect> SeenPart(const std::array<Vec3, 3>& corners) const;
    void AddMatrix(const Mat4& world);
    void SortAndMerge();
    /// Gathers the draws of each picture and material within each run of neighbouring items that only add light.
    void GroupAddedLight();

    Vec3 origin;
    Quat orientation;
    Mat4 viewProjection;
    Vec2 pictureSize;
    std::array<Vec4, 6> frustum;
    float currentDistance = 0;
    /// The part of the view nearer than `farHalf` allows: its planes, and its corners relative to the camera.
    std::array<Vec4, 6> nearSlab;
    std::array<Vec3, 8> nearSlabCorners;
    bool farHalf = true;
    /// Kept from frame to frame for `GlowArea`.
    mutable std::vector<Bounds> glowBoxes;
    mutable std::vector<Rect> glowParts;
    mutable std::vector<Bounds> boneBoxes;
    int drawn = 0;
    int culled = 0;

    std::vector<Item> items;
    /// Relative to the camera.
    std::vector<std::array<Vec3, 4>> covers;
    std::vector<std::uint32_t> order;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> grouping;
    std::vector<Item> sorted;
    std::vector<Affine> matrices;
    std::vector<ShapeVertex> shapeVertices;
    std::vector<std::uint32_t> shapeIndices;
    std::vector<std::uint32_t> sortedIndices;
    std::vector<std::uint32_t> pickedIndices;
    /// The renderer whose `Submit` runs, for joining its picked ranges.
    const Renderer* submitting = nullptr;
};

}  // namespace vorlane
