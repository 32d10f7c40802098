#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Color.h"

namespace vorlane {

class Texture;

/// One corner of a 2D shape. Positions are screen pixels from the bottom left, y up.
struct Vertex2D {
    Vec2 position{};
    Vec2 uv{};
    Color32 color;
};

/// An upright rectangle by its corners. As texture coordinates, swapped sides flip the picture.
struct Box2D {
    Vec2 min{0, 0};
    Vec2 max{1, 1};
};

/// How a shape is filled. The texture must live until the frame has been drawn.
struct Paint2D {
    /// Null draws plain colour.
    const Texture* texture = nullptr;
    bool additive = false;
    bool grayscale = false;

    /// Above zero, the texture is an `Alpha` distance field (0.5 on the glyph's edge, more inside), and this is the
    /// number of screen pixels over which its value goes from 0 to 1: twice the spread times the glyph's scale.
    float distanceRange = 0;
    /// Screen pixels by which a glyph is thickened.
    float weight = 0;
    /// Screen pixels of outline around a glyph; with `weight`, at most half of `distanceRange`.
    float outlineWidth = 0;
    /// Its alpha is multiplied by the vertex's.
    Color32 outlineColor{0, 0, 0, 255};
};

/// The frame's 2D shapes in painting order, drawn over the cameras at full resolution. Shapes are clipped as they are
/// added, so clip rectangles cost no draw call, and blend modes cost none either. Each batch samples one texture at
/// most, pictures or glyphs, since a software rasteriser pays for every texture that a shader reads at every pixel: a
/// shape joins an earlier batch of its kind when it overlaps nothing drawn after that batch, which looks the same.
/// A large rectangle leaves out the whole pixels that a later shape paints over opaquely, such as a panel's middle
/// under its buttons, for those pixels show only the later shape; a shape that lies wholly under such a part of a
/// later one, such as the HUD under a full-screen window, is left out.
/// Needs no graphics device, and keeps its memory from frame to frame.
class DrawList2D {
public:
    /// What the shader reads.
    struct PackedVertex {
        Vertex2D corner;
        Color32 outlineColor;
        /// Distance range (0 for a picture, -1 for plain colour), then for a glyph its edge and its outline's edge as
        /// field values, for a picture its greyness and whether it is premultiplied; last, 0 when additive, else 1.
        std::array<float, 4> style;
    };

    /// A run of triangles that one draw call paints. At most one of its textures is set.
    struct Batch {
        const Texture* picture = nullptr;
        const Texture* glyphs = nullptr;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        /// Holds a plain shape that covers many pixels, such as a dimmer, so it stays free of textures.
        bool large = false;
        /// The last this many of its indices are painted over the layer's copy rather than into the layer: see
        /// SetMoving.
        std::uint32_t overCount = 0;
        /// Holds a picture or a plain shape drawn in grey. Without one, the shader of a batch of text leaves out the
        /// grey's mix, which would keep every colour as it is.
        bool grey = false;
    };

    void Clear();

    /// Later shapes are cut to this rectangle; none switches clipping off.
    void SetClip(std::optional<Box2D> box) { clip = box; }
    const std::optional<Box2D>& Clip() const { return clip; }

    /// Later shapes, up to a call with false, move in most frames, as an effect's poses or a spinning icon do: kept in
    /// a layer, every tile that they reach would be painted again in every frame, and all that those tiles hold under
    /// them. They are painted over the layer's copy instead, with every later shape that meets them, so that what lies
    /// above them still does: unless those later shapes would cost too many pixels in every frame, as a window over
    /// them would, when all stay in the layer. Each call with true starts a group that is judged alone.
    void SetMoving(bool value);

    /// `opaque`, a part of `box`, is where the shape paints over whatever lies under it: where the picture has no clear
    /// or translucent texel that a pixel there can sample. A plain rectangle of full alpha is opaque all over.
    void AddRect(const Paint2D& paint, const Box2D& box, const Box2D& uv, Color32 color,
                 const std::optional<Box2D>& opaque = std::nullopt);
    /// A convex quad, its corners in order around it in either direction.
    void AddQuad(const Paint2D& paint, const std::array<Vertex2D, 4>& corners);
    /// Every four vertices are a quad.
    void AddQuads(const Paint2D& paint, std::span<const Vertex2D> corners);
    /// Every three vertices are a triangle.
    void AddTriangles(const Paint2D& paint, std::span<const Vertex2D> corners);

    /// Whether one shape, or slices of one picture, paint all of `box` opaquely, so that nothing under the list shows
    /// there.
    bool Hides(const Box2D& box) const;
    /// Into `boxes`, the parts that shapes of the batches before `beforeBatch` paint opaquely, each shape wholly within
    /// the layer that those batches are painted into (none of it painted over the layer's copy): there the layer holds
    /// full alpha, whatever lies over it.
    void OpaqueBefore(std::size_t beforeBatch, std::vector<Box2D>& boxes) const;
    /// A part that shapes of the layer paint opaquely, and the first of `Indices` at which their triangles lie: nothing
    /// painted before that shows there.
    struct OpaquePart {
        Box2D box;
        std::uint32_t firstIndex = 0;
    };
    /// Into `parts`, the largest of the parts that `OpaqueBefore` finds, with where their shapes begin to paint.
    void OpaqueParts(std::size_t beforeBatch, std::vector<OpaquePart>& parts) const;
    /// Whether the last batch holds a shape that covers all of `box`, as a veil fading over the whole screen does:
    /// every tile of a layer that held it would change with it.
    bool EndsInVeil(const Box2D& box) const;
    /// The shapes that cover all of `box`, as a popup's dimmer or a shade over the whole screen do: the first batch
    /// that holds one, and a print of their colours in painting order, which changes as any of them fades. None when no
    /// shape covers it.
    struct Veils {
        std::size_t firstBatch = 0;
        std::uint64_t colors = 0;
        /// What the first batch holds where it holds nothing but up to three veils, each a plain upright rectangle of
        /// one colour, neither grey nor additive, over all of the box but where later opaque shapes hide it: their
        /// colours, in painting order (`Plain`). Otherwise none.
        std::array<Color32, 3> plain{};
        std::size_t plainCount = 0;
        std::span<const Color32> Plain() const { return std::span(plain).first(plainCount); }
    };
    /// `throughCuts` counts too the shapes of which later opaque ones hide a part, as a panel over a shade does.
    std::optional<Veils> FindVeils(const Box2D& box, bool throughCuts = false) const;
    /// The colour, multiplied by its alpha, of a veil that is all the last batch holds: one plain rectangle over all
    /// of `box` in one colour, neither grey nor additive, which the copy to the screen can lay itself.
    std::optional<Color> PlainVeil(const Box2D& box) const;

    std::span<const PackedVertex> Vertices() const;
    /// The batches' triangles, batch after batch.
    std::span<const std::uint32_t> Indices() const;
    std::span<const Batch> Batches() const;

    /// Where `Stream` set a batch's corners.
    struct Streamed {
        std::uint32_t firstIndex = 0;
        std::uint32_t firstCorner = 0;
        std::uint32_t cornerCount = 0;
    };
    /// The corners of the batches' triangles (`vertices` by `indices`) one after another, to be drawn without indices,
    /// each batch's from a multiple of six and a multiple of six of them. A software device takes two triangles that
    /// make an upright rectangle as one, with no diagonal, where they are the two halves of six corners so set: the two
    /// halves of an upright quad with its corners on whole pixels go there, as a fan of four corners or as their own
    /// copies, a triangle that has no area put before them where they would fall apart. A quad whose corners fall
    /// between pixels, whose levels such a rectangle would round a little otherwise, is set where its halves fall
    /// apart. Leaves out the empty batches.
    static void Stream(std::span<const PackedVertex> vertices, std::span<const std::uint32_t> indices,
                       std::span<const Batch> batches, std::vector<PackedVertex>& corners,
                       std::vector<Streamed>& placed);

private:
    /// Where the shapes of one batch lie.
    class Cover {
    public:
        void Clear();
        void Add(const Box2D& box);
        bool Overlaps(const Box2D& box) const;

    private:
        std::vector<Box2D> boxes;
        /// The bounds of each run of boxes, so that a test skips whole runs.
        std::vector<Box2D> runs;
    };

    struct Shape {
        std::uint32_t batch;
        std::uint32_t firstVertex;
        std::uint32_t cornerCount;
        Box2D bounds;
        /// Set when a later shape hides all of it: it is not drawn.
        bool hidden = false;
        /// Set when later shapes hide a part of it: then rectangles of four corners each, from `firstPiece` on,
        /// are drawn in its place.
        bool cut = false;
        std::uint32_t firstPiece = 0;
        std::uint32_t pieceCount = 0;
        /// The group of moving shapes that it belongs to, from 1; 0 when it is not one.
        std::uint32_t moving = 0;
        /// Painted over the layer's copy: a moving shape, or one after it that meets one.
        bool over = false;
        /// The first of the sorted indices of its triangles.
        std::uint32_t firstIndex = 0;
    };

    /// A shape that is an upright rectangle, large enough that leaving out what is hidden of it pays.
    struct Cuttable {
        std::uint32_t shape;
        Box2D box;
        Box2D uv;
    };

    /// Where consecutive shapes, such as a picture's slices, paint opaquely.
    struct Hiding {
        std::uint32_t first;
        std::uint32_t last;
        Box2D box;
    };

    void AddPolygon(const Paint2D& paint, std::span<const Vertex2D> corners);
    void Append(const Paint2D& paint, std::span<const Vertex2D> corners, const Box2D& bounds);
    std::uint32_t BatchFor(const Paint2D& paint, const Box2D& bounds);
    void NoteCover(const Paint2D& paint, const Box2D& box, const Box2D& uv, Color32 color,
                   const std::optional<Box2D>& opaque);
    /// Leaves out each shape that a later one hides whole, and replaces each cuttable shape that later ones hide in
    /// part by rectangles around what they hide.
    void CutHidden() const;
    void LeaveOutHidden() const;
    /// Each opaque part that `OpaqueBefore` counts.
    void ForEachOpaque(std::size_t beforeBatch, const std::function<void(const Hiding&)>& visit) const;
    void CutHidden(Shape& shape, const Cuttable& cuttable) const;
    /// Marks each group of moving shapes `over` with the later shapes that meet them, where that pays.
    void PickOver() const;
    /// Lays the triangles out batch by batch, once after each change.
    void Sort() const;

    std::optional<Box2D> clip;
    /// The group that shapes added now belong to, or 0.
    std::uint32_t movingGroup = 0;
    std::uint32_t movingGroups = 0;
    /// Where the shapes of a group and those that meet them lie.
    mutable Cover overReach;
    mutable std::vector<std::uint32_t> overShapes;
    /// The bounds of the shapes that `OpaqueBefore` finds outside the layer.
    mutable std::vector<Box2D> overBounds;
    /// The shapes' corners, then those of the pieces that are drawn in place of the shapes that were cut.
    mutable std::vector<PackedVertex> vertices;
    std::uint32_t shapeVertices = 0;
    mutable std::vector<Shape> shapes;
    std::vector<Cuttable> cuttables;
    std::vector<Hiding> hidings;
    mutable std::vector<Box2D> holes;
    mutable std::vector<Box2D> crossing;
    mutable std::vector<Box2D> pieces;
    mutable std::vector<float> bandEdges;
    std::vector<Cover> covers;
    mutable std::vector<Batch> batches;
    mutable std::vector<std::uint32_t> indices;
    mutable std::vector<std::uint32_t> filled;
    mutable std::vector<std::uint32_t> overFilled;
    mutable std::vector<std::uint32_t> largest;
    mutable bool sorted = true;
};

}  // namespace vorlane
