#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Color.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/gl/Program.h"

namespace vorlane::gl {

/// Takes the cameras' picture to the screen: scales it, and adds the bloom.
class PostPass {
public:
    PostPass();

    /// Blurs what the picture's alpha marks as glowing, at a fraction of its size, near `glowing` (a part of the
    /// picture from 0 to 1, with y up, outside which nothing glows). Changes the bound framebuffer. With `readsBack`,
    /// it waits for the halo and reads which of its pixels hold light, so that the next `Compose` adds it only near
    /// those.
    void PrepareBloom(const RenderTarget& picture, const Rect& glowing, Color strength, FrameStatistics& statistics,
                      bool readsBack = false);
    /// Covers the bound framebuffer, of that size. The bloom is added where it can reach from `glowing` (a part of the
    /// picture from 0 to 1, with y up), which is empty when there is none, and from one of `glowParts`, where they are
    /// given (parts of `glowing` that hold all that glows): elsewhere the halo is black, and a plain copy is cheaper.
    /// A `layer` of the screen's size, its colours multiplied by their alpha, is laid over it all.
    /// Where the layer's `bare` parts are given (whole pixels from the bottom left, covering each pixel once with its
    /// `held` ones), it is read only within the held ones: elsewhere it is clear and changes nothing.
    /// Without a picture, the layer is laid over black, and only within `only` (whole pixels from the bottom left)
    /// where that is not empty. A `veil`, a colour multiplied by its alpha, is laid over all.
    /// Where the layer is `opaque` (parts of the screen from the bottom left where it holds full alpha), it is all
    /// that shows, and the copy takes it alone.
    void Compose(const RenderTarget* picture, const Rect& glowing, std::span<const Rect> glowParts,
                 const RenderTarget* layer, const std::optional<Color>& veil, int width, int height,
                 FrameStatistics& statistics, std::span<const Box2D> only = {}, std::span<const Box2D> held = {},
                 std::span<const Box2D> bare = {}, std::span<const Box2D> plain = {},
                 const std::optional<Color>& plainColor = std::nullopt, std::span<const Box2D> opaque = {});

    /// How far, in pixels of a picture of `pictureSize` along each axis, what the copy draws at a pixel of the screen
    /// may read around where that pixel falls in the picture: in its own filtered read, and `withHalo` through the halo
    /// too.
    static Vec2 PictureReach(Vec2 pictureSize, bool withHalo);
    /// The whole pixels of a screen of that size where the copy may add the halo of what glows in `glowing` (a part of
    /// the picture from 0 to 1, with y up, as `Compose` takes its parts): the cells that its reach meets.
    static Rect HaloCells(const Rect& glowing, int width, int height, Vec2 pictureSize);

private:
    /// The side of the cells by which the copy tells where the halo is added, in pixels of the screen.
    static constexpr int kCell = 32;
    /// The fewest pixels of whole cells within one of the layer's opaque parts that the copy takes alone: a smaller
    /// part spares fewer pixels than its draws cost.
    static constexpr int kLeastOpaque = kCell * kCell * 8;
    /// The most quads that the copy draws in one call. A software device takes the two triangles of each quad of a
    /// call as one rectangle only while the call's corners fit in one of its vertex buffers, 4,096 of them: beyond, it
    /// cuts the call where a quad's triangles may fall apart.
    static constexpr int kMostQuads = 682;
    /// What the copy lays over the picture in a cell: nothing, the layer read, or the one plain colour that the layer
    /// holds there; and whether it adds the halo.
    enum CellKind : std::uint8_t {
        kPictureAlone = 0,
        kWithLayer = 1,
        kWithPlain = 2,
        kWithHalo = 4,
        /// The layer alone, where it is opaque over all the cell: whatever else the cell is marked with.
        kLayerAlone = 8,
        kMerged = 0xff,
    };
    /// Areas of the screen (whole pixels from the bottom left) and what the copy lays over the picture in them.
    struct Marked {
        std::span<const Box2D> areas;
        std::uint8_t kind;
    };

    /// Sorts `part` (whole pixels of the screen, of that size) into cells by what the copy reads in them, and the cells
    /// into rectangles of one kind: the kind of `marked` areas where they lie, `elsewhere` around them, and the halo
    /// where the reach of one of `glowParts` meets the cell.
    void SortIntoCells(int width, int height, std::uint8_t elsewhere, std::initializer_list<Marked> marked,
                       const Rect& part, std::span<const Rect> glowParts, Vec2 pictureSize);
    void Cover(FrameStatistics& statistics);
    /// Adds to `into` the rectangles, in at most four bands, that cover `area` of a screen of that size all but `part`
    /// (whole pixels; empty for none).
    static void AddAround(const Rect& area, const Rect& part, int width, int height, std::vector<Rect>& into);
    /// One draw of the copy: a variant's bits, whether it lays the plain levels, and its rectangles, whole pixels of
    /// the screen from the bottom left, which lie apart from every other draw's.
    struct Pieces {
        unsigned bits = 0;
        bool laysPlain = false;
        std::vector<Rect> rects;
    };
    void ClearPieces();
    /// Draws the small rectangles of each of `pieces` in one call, their quads taken from one buffer of all of them,
    /// and each large one as a cover within its bounds.
    void DrawPieces(int width, int height, const std::function<void(unsigned)>& use,
                    const std::optional<Color>& plainColor, FrameStatistics& statistics);
    /// Draws only within those whole pixels, until the scissor test is turned off.
    static void Scissor(const Rect& pixels);
    /// The part of the picture from 0 to 1 where the halo, of that size, of what glows in `glowing` may not be black,
    /// the halo being made from a picture of `pictureSize`.
    static Rect HaloReach(const Rect& glowing, int haloWidth, int haloHeight, Vec2 pictureSize);
    /// Reads the bound halo's pixels within `reach` (whole pixels of the halo) back, for `HaloLitWithin`.
    void ReadHalo(const Rect& reach);
    /// Whether the halo, as read back, holds light in any of its pixels that the copy's filtered reads of the screen's
    /// pixels from `x0` to `x1` across and `y0` to `y1` up (whole pixels of a screen of that size) may take in.
    bool HaloLitWithin(int x0, int x1, int y0, int y1, int width, int height) const;
    /// The size of the halo made from a picture of that size.
    static std::pair<int, int> HaloSize(int pictureWidth, int pictureHeight);
    /// How far, as a part of the picture along each axis, the halo reaches beyond what glows.
    static Vec2 HaloSpread(int haloWidth, int haloHeight, Vec2 pictureSize);
    /// The whole pixels of a target of that size that cover a part of it from 0 to 1.
    static Rect Within(const Rect& share, int width, int height);

    ProgramFamily programs;
    RenderTarget halo;
    RenderTarget scratch;
    /// Kept from frame to frame for `SortIntoCells`: the cells' edges along each axis, their kinds row by row, and the
    /// rectangles of cells of one kind, each with its kind.
    std::vector<int> cellColumns;
    std::vector<int> cellRows;
    /// For each pixel along an axis, the cell that holds it.
    std::vector<int> cellOfColumn;
    std::vector<int> cellOfRow;
    std::vector<std::uint8_t> cellKinds;
    /// The halo's pixels read back at the last `PrepareBloom` that read it, over `haloRead` (whole pixels of the halo;
    /// black outside), as a table of sums: the count of lit pixels below and left of each corner. Empty when the halo
    /// was not read.
    Rect haloRead;
    bool haloKnown = false;
    std::vector<std::uint8_t> haloBytes;
    std::vector<int> litSums;
    std::vector<std::pair<Box2D, std::uint8_t>> cellAreas;
    /// The whole cells within the layer's opaque parts, for `Compose`.
    std::vector<Box2D> opaqueCells;
    /// The copy's draws, and the corners of their small rectangles' triangles: place and share of the screen.
    std::array<Pieces, 7> pieces;
    std::vector<float> quadVertices;
    StreamBuffers quads;
};

}  // namespace vorlane::gl
