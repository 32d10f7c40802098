#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace vorlane {

/// Joins the cells of a grid, row by row from the bottom, into rectangles: the runs of one kind along each row, each
/// joined with the run of the same span and kind in the row below, in the order in which the runs begin. A run of
/// kind k goes into `*lists[k]`; a kind without a list, or beyond them, is left out. A cell is `cell` pixels square,
/// and the rectangles end at `width` and `height`.
void JoinCellRuns(std::span<const std::uint8_t> kinds, int columns, int cell, int width, int height,
                  std::span<std::vector<Box2D>* const> lists);

/// Keeps a 2D list drawn in a layer of its own from frame to frame, so that only what changed is drawn again. The
/// screen is cut into square tiles, and each tile has a fingerprint of every triangle that meets it, in painting order,
/// with the pictures it reads: a tile whose fingerprint is the same as in the frame before shows the same pixels.
/// Within the changed tiles, only the cells that a triangle of this frame or the last one meets, where it has no
/// identical triangle in the other frame in the same order and no later opaque part of its frame paints the cell whole,
/// can show other pixels: those cells, merged into rectangles, are cleared and drawn again, each with the whole shapes
/// that meet it under a scissor of its own, so that every pixel is what painting the whole list gives, wherever the
/// rectangles lie. Needs no graphics device.
class LayerTiles {
public:
    /// In pixels each way; a multiple of a software rasteriser's blocks and of its bins.
    static constexpr int kTile = 64;
    /// In pixels each way, a part of a tile and a multiple of a software rasteriser's blocks: what is drawn again is
    /// made of these.
    static constexpr int kCell = 8;
    /// In pixels each way, a part of a tile and a multiple of the changed cells: `Held` is made of these, so that the
    /// copy reads the layer only near what it holds.
    static constexpr int kHeldCell = 16;
    static_assert(kTile % kHeldCell == 0 && kHeldCell % kCell == 0);

    /// Takes this frame's list, or its first `batchCount` batches, less what they paint over the layer's copy. After a
    /// change of size, or `Forget`, every tile counts as changed. `split` is a batch of the list: `Split` tells where
    /// its cut triangles begin. With `plainTiles`, it finds the plain tiles too (`Plain`).
    void Update(const DrawList2D& list, int width, int height, std::size_t batchCount = SIZE_MAX, std::size_t split = 0,
                bool plainTiles = false);
    /// The layer no longer holds what the fingerprints say.
    void Forget() { fingerprints.clear(); }
    /// The layer no longer holds what the fingerprints say within those boxes (whole pixels from the bottom left): the
    /// next `Update` counts every cell that they reach as changed.
    void ForgetWithin(std::span<const Box2D> boxes);

    /// Whole pixels from the bottom left, on the cells' grid and within the screen, apart from one another, that cover
    /// every changed cell: near rectangles are joined in their bounds where the cells that adds cost less than drawing
    /// each alone (`kJoinedCells`).
    const std::vector<Box2D>& Changed() const { return changed; }
    /// A rectangle costs about as much as this many cells painted again: a draw for each batch that meets it.
    static constexpr int kJoinedCells = 48;
    /// Whole pixels from the bottom left, on the grid of `kHeldCell` and within the screen: the cells that a triangle
    /// of the list reaches, where the layer may hold something, and the others, where it is clear, but for `Plain`.
    /// Each covers its cells once.
    const std::vector<Box2D>& Held() const { return held; }
    const std::vector<Box2D>& Bare() const { return bare; }
    /// Whole pixels from the bottom left, on the tiles' grid and left out of `Held`, where `Update` was asked for them:
    /// the tiles that only plain upright rectangles reach, each of one colour over all of the tile, such as those where
    /// a dimmer over the whole screen lies alone, or over a shade, and that so leave `PlainLevels` in every pixel.
    const std::vector<Box2D>& Plain() const { return plain; }
    /// The levels, multiplied by their alpha, that painting the plain tiles' rectangles over clear leaves in each of
    /// their pixels, as a device that stores 256 levels a channel and multiplies levels as a software one does blends
    /// them; none where there are no plain tiles.
    const std::optional<Color32>& PlainLevels() const { return plainLevels; }

    /// One batch (without a texture) of plain rectangles over all of the changed ones, to be drawn without blending,
    /// to clear them (their texture coordinates are their places' share of the screen, to fill them from a picture
    /// instead); then, rectangle by rectangle, the list's whole shapes whose bounds meet it, batch by batch, each to be
    /// drawn within its rectangle (`Scissors`). A quad's two halves go together. Within a rectangle, batches that
    /// draw alike, with none between them that meets it, are one. Empty when nothing changed.
    std::span<const DrawList2D::PackedVertex> Vertices() const { return vertices; }
    std::span<const std::uint32_t> Indices() const { return indices; }
    std::span<const DrawList2D::Batch> Batches() const { return batches; }
    /// For each of `Batches`, the rectangle that it is drawn within; the first, which clears, lies within its own.
    std::span<const Box2D> Scissors() const { return scissors; }
    /// The first of `Batches` that comes from the list's batch `split` or a later one: the batches before the split
    /// come first for every rectangle.
    std::size_t Split() const { return split; }
    /// How many from there on come from the list's batch `split` itself, one a rectangle at most.
    std::size_t SplitsAtItsOwn() const { return splitOwn; }

private:
    /// One triangle of the list, as the fingerprints see it.
    struct Print {
        std::uint64_t hash;
        Box2D bounds;
        /// The first of its indices in the list.
        std::uint32_t at;
    };

    /// Marks the cells that the triangles without a partner in the other frame meet: the two frames' triangles are
    /// paired in painting order, each with the first identical one that comes after the last pair.
    void MarkUnpaired();
    /// Marks the cells that the bounds of a triangle of that frame, which begins at the index `at`, reach, but for
    /// those wholly within one of its opaque parts that paints after it: it cannot change what they show.
    void Mark(const Box2D& bounds, std::uint32_t at, std::span<const DrawList2D::OpaquePart> over);
    void FindChanged(int columns);
    /// Joins the changed rectangles that lie near one another into their bounds, where the cells that adds cost less
    /// than a rectangle, until none overlap.
    void JoinNear();
    /// Marks plain the tiles that only plain upright rectangles over all of them reach, each as its two halves, where
    /// they leave the same levels as in every other plain tile.
    void FindPlain(const DrawList2D& list, int columns, int rows);
    /// Joins the cells that `reachedCells` marks held, the tiles that `reached` marks plain, and the others, into
    /// rectangles.
    void FindHeld(int columns);
    /// Picks the shapes that meet each changed rectangle (`Batches`).
    void PickWithinChanged(const DrawList2D& list, std::span<const DrawList2D::Batch> kept, std::size_t splitAt);

    int width = 0;
    int height = 0;
    std::vector<std::uint64_t> fingerprints;
    /// Cells, row by row from the bottom, that `ForgetWithin` reached since the last `Update`.
    std::vector<std::uint8_t> forgotten;
    std::vector<std::uint64_t> next;
    std::vector<Print> prints;
    std::vector<Print> lastPrints;
    /// Where this frame's list and the last one paint opaquely, each on the cells' grid.
    std::vector<DrawList2D::OpaquePart> opaque;
    std::vector<DrawList2D::OpaquePart> lastOpaque;
    std::vector<std::pair<int, int>> spared;
    /// The last frame's prints by hash: slots of the first index of each, and for each index the next with its hash.
    std::vector<std::uint32_t> slots;
    std::vector<std::uint32_t> sameHash;
    std::vector<bool> paired;
    /// Cells, row by row from the bottom, that a triangle without a partner meets.
    std::vector<std::uint8_t> marked;
    int cellColumns = 0;
    int cellRows = 0;
    /// For each shape of the kept batches, in order: its first index in the list, its count of indices (3, or 6 for a
    /// quad's halves), and its bounds.
    struct Shape {
        std::uint32_t at;
        std::uint32_t count;
        Box2D bounds;
    };
    std::vector<Shape> shapes;
    /// Tiles, row by row from the bottom, that a changed rectangle reaches.
    std::vector<std::uint8_t> changedTiles;
    /// For each kept batch, where its shapes begin in `shapes`, and one past the last batch.
    std::vector<std::uint32_t> batchShapes;
    std::vector<Box2D> changed;
    /// This frame's tiles, row by row from the bottom: 0 where no triangle's bounds reach, 1 where some do, 2 where
    /// they are plain.
    std::vector<std::uint8_t> reached;
    /// The same by the cells of `kHeldCell`: 1 where a triangle's bounds reach, else 0; and then, for `FindHeld`, 2
    /// where their tile is plain.
    std::vector<std::uint8_t> reachedCells;
    /// For each tile, how many triangles reach it (past `kMostPlainTriangles`, one more), and the first index of each
    /// of the first ones.
    static constexpr int kMostPlainTriangles = 6;
    std::vector<std::uint8_t> reachCount;
    std::vector<std::uint32_t> reachedBy;
    bool plainAllowed = false;
    std::vector<Box2D> held;
    std::vector<Box2D> bare;
    std::vector<Box2D> plain;
    std::optional<Color32> plainLevels;
    std::vector<DrawList2D::PackedVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawList2D::Batch> batches;
    std::vector<Box2D> scissors;
    std::size_t split = 0;
    std::size_t splitOwn = 0;
};

}  // namespace vorlane
