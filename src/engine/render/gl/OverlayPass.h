#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/LayerTiles.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/gl/Program.h"

namespace vorlane::gl {

/// Paints a 2D list.
class OverlayPass {
public:
    OverlayPass();

    /// Over the bound framebuffer, whose viewport has that size.
    void Draw(const DrawList2D& list, int width, int height, FrameStatistics& statistics);
    /// Into `Layer`, a picture of that size with its colours multiplied by their alpha, transparent where nothing is
    /// painted, which is bound when this returns. Only the tiles where the list changed since the last call are drawn
    /// again. Laid over a picture, the layer looks as the list painted over it would. False, drawing nothing, when the
    /// list is empty and there is nothing to lay. Only the first `batchCount` batches go into the layer.
    ///
    /// With `heldBatches`, the batches before it are kept in a picture of their own, by tiles as the layer is, and the
    /// layer's changed rectangles are filled from that picture before the batches from `heldBatches` on are painted
    /// over them: as a veil over the whole screen fades, what lies under it is not painted again in every frame. The
    /// pixels are the same.
    ///
    /// With `plainTiles`, it finds where only plain rectangles over all of a tile lie (`PlainAreas`), where whoever
    /// lays the layer can lay `PlainColor` in place of its texels.
    /// `heldVeils` says that the batch `heldBatches` holds nothing but plain veils over the whole screen, of those
    /// colours in painting order (cut only where later opaque shapes hide them): they are laid with the held picture.
    bool DrawLayer(const DrawList2D& list, int width, int height, FrameStatistics& statistics,
                   std::size_t batchCount = SIZE_MAX, std::size_t heldBatches = 0, bool plainTiles = false,
                   std::span<const Color32> heldVeils = {});
    /// What the batches before `firstBatch` paint over the layer's copy, then the list's batches from `firstBatch` on,
    /// over the bound framebuffer, once the layer of the batches before them has been laid there.
    void DrawOver(const DrawList2D& list, std::size_t firstBatch, int width, int height, FrameStatistics& statistics);
    const RenderTarget& Layer() const { return layer; }
    /// The last DrawLayer drew some tile again, or left shapes to paint over the layer's copy.
    bool Changed() const { return changed; }
    /// Where the last DrawLayer drew the layer again: whole pixels from the bottom left.
    const std::vector<Box2D>& ChangedAreas() const { return tiles.Changed(); }
    /// Where the last DrawLayer's list reached the layer's tiles, and where it left them clear: whole pixels from the
    /// bottom left, each pixel of the layer in one of them.
    const std::vector<Box2D>& HeldAreas() const { return laidFree.empty() ? tiles.Held() : heldLeft; }
    const std::vector<Box2D>& BareAreas() const { return laidFree.empty() ? tiles.Bare() : bareLeft; }
    /// Where the last DrawLayer found plain tiles, left out of `HeldAreas`, and what the layer holds in each of their
    /// pixels, multiplied by its alpha: laid by the copy as the layer's texel, it gives the pixels that reading the
    /// layer there would.
    /// Under a fading veil they take in too the cells where the layer would hold the veils' levels over clear alone,
    /// which it leaves unpainted.
    const std::vector<Box2D>& PlainAreas() const { return laidFree.empty() ? tiles.Plain() : plainWith; }
    std::optional<Color> PlainColor() const;
    /// Paints the list's first `batchCount` batches whole, less what they paint over the copy, into a target of its
    /// own, and counts the pixels where the layer that the last `DrawLayer` left holds other levels, but for the cells
    /// that the copy lays itself (`PlainAreas` under a veil): none, where painting only what changed is right. Reads
    /// both back, so only for a check.
    int CountUnlikeWhole(const DrawList2D& list, std::size_t batchCount, int width, int height);

private:
    /// Each of the batches from the streamed corners (`Stream`) that hold them: each batch within its box of `scissors`
    /// where there are any, and within `within` too where there is one; a batch whose boxes do not meet is left out.
    void DrawBatches(std::span<const DrawList2D::Batch> batches, int width, int height,
                     std::span<const Box2D> scissors = {}, const Box2D* within = nullptr);
    /// Hands the device the corners of the batches' triangles, set as `DrawList2D::Stream` sets them.
    void Stream(std::span<const DrawList2D::PackedVertex> vertices, std::span<const std::uint32_t> indices,
                std::span<const DrawList2D::Batch> batches);
    /// The streamed corners of the batch that begins at that index, with a multiple of six of them.
    std::pair<GLint, GLsizei> StreamedOf(const DrawList2D::Batch& batch) const;
    /// Brings the picture of the list's first `count` batches up to date in the layer's changed rectangles, painted
    /// with the whole shapes as the layer is, and tells whether it holds them there. Above zero, `most` is the most
    /// pixels worth painting in it again: past that it is left as it is, and false.
    bool DrawHeld(const DrawList2D& list, std::size_t count, int width, int height, float most);
    /// Draws nothing with the copy from the held picture, into the bound target.
    void PrepareHeldCopy(int width, int height);
    /// Marks the cells that some triangle of the layer's part of the list's first `count` batches meets, by its bounds:
    /// elsewhere the held picture is clear.
    void MarkUnderReached(const DrawList2D& list, std::size_t count, int width, int height);
    /// Marks in `into`, by cells row by row from the bottom, those that some triangle of the list's batches from
    /// `first` to `last` meets, by its bounds, less what they paint over the layer's copy.
    static void MarkReached(const DrawList2D& list, std::size_t first, std::size_t last, int width, int height,
                            std::vector<std::uint8_t>& into);
    /// Under plain veils laid with the held picture: finds the cells of the copy's grid where the layer would hold
    /// nothing but `levels`, the veils over clear, as no batch under the veils nor over them reaches them, and leaves
    /// them to the copy, which lays those levels there as it lays a plain tile's; the layer is not painted there, and
    /// forgets what it held. False where the plain tiles hold other levels.
    void LeaveFreeToCopy(const DrawList2D& list, std::size_t split, std::size_t count, int width, int height,
                         Color32 levels);
    /// `HeldAreas`, `BareAreas` and `PlainAreas` with `laidFree` taken out of the first two and into the last.
    void SortAreasAroundFree(int width, int height);
    /// Sorts the layer's changed rectangles into the cells that `MarkUnderReached` marked, which the copy from the
    /// held picture fills, and the others, which take the levels that it would leave over clear: the quads of the
    /// first from `copyIndices`' start to `copyFrom`, then those of the others.
    void SortHeldCopy(int width, int height);

    /// Frames drawn without the held picture after which it lets its memory go.
    static constexpr int kFramesHeldKept = 10;
    /// Past this many boxes to paint again in the held picture, those nearest each other join.
    static constexpr std::size_t kMostHeldRepaints = 4;
    /// The held picture is used where the layer's changed cells are at least this share of the screen: one in this.
    static constexpr float kHeldShare = 4;
    /// The side of the cells by which the copy to the screen sorts what it lays, in pixels: a multiple of the layer's
    /// cells, and the tiles a multiple of it. The layer's levels that the copy lays itself fill whole such cells.
    static constexpr int kCopyCell = 32;

    /// The most corners that a call draws: a software device takes the triangles of a call as rectangles only while
    /// they fit in one of its vertex buffers, 4,096 corners, and this is a multiple of six.
    static constexpr GLsizei kMostCorners = 4092;

    ProgramFamily programs;
    StreamBuffers buffers;
    /// The corners that `Stream` handed on last, and where each batch's lie, by the index the batch begins at.
    std::vector<DrawList2D::PackedVertex> streamed;
    std::vector<DrawList2D::Streamed> streamedBatches;
    RenderTarget layer;
    /// The whole list painted at once, for `CountUnlikeWhole`.
    std::unique_ptr<RenderTarget> whole;
    LayerTiles tiles;
    /// The picture of the batches before a fading veil, and its tiles; made when first needed.
    std::unique_ptr<RenderTarget> held;
    LayerTiles heldTiles;
    int framesWithoutHeld = 0;
    /// For each cell of the held picture, row by row from the bottom: 1 where it was painted since what lies under the
    /// split last changed there, 0 where it is out of date.
    std::vector<std::uint8_t> heldPainted;
    std::vector<Box2D> repaints;
    /// Cells, row by row from the bottom, that the batches under a fading veil reach; and the copy's runs and quads.
    std::vector<std::uint8_t> underReached;
    std::vector<std::pair<Box2D, std::uint8_t>> heldRuns;
    /// Cells, row by row from the bottom, that the batches over a fading veil reach, and those of the layer's changed
    /// rectangles.
    std::vector<std::uint8_t> overReached;
    std::vector<std::uint8_t> changedCells;
    /// Cells of the copy's grid, row by row from the bottom: whether the layer leaves them to the copy, and what it
    /// lays in each.
    std::vector<std::uint8_t> freeBlocks;
    std::vector<std::uint8_t> blockKinds;
    /// Where the layer leaves the veils' levels over clear to the copy this frame, and those levels; the held, bare and
    /// plain areas around them.
    std::vector<Box2D> laidFree;
    std::optional<Color32> freeLevels;
    std::vector<Box2D> heldLeft;
    std::vector<Box2D> bareLeft;
    std::vector<Box2D> plainWith;
    std::vector<DrawList2D::PackedVertex> copyVertices;
    std::vector<std::uint32_t> copyIndices;
    std::vector<std::size_t> openRuns;
    std::vector<std::size_t> rowRuns;
    std::size_t copyFrom = 0;
    /// What the last frame drew into the held picture: draws, and triangles before the scissor.
    int heldDrawCalls = 0;
    int heldTriangles = 0;
    /// The layer's changed rectangles in the last frame: where they stay the same, so do the pieces of the triangles
    /// cut to them.
    std::vector<Box2D> lastChanged;
    std::vector<DrawList2D::Batch> over;
    /// The last DrawLayer left shapes to paint over the layer's copy.
    bool paintedOver = false;
    bool changed = true;
};

}  // namespace vorlane::gl
