#pragma once

#include <optional>
#include <span>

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
    /// picture from 0 to 1, with y up, outside which nothing glows). Changes the bound framebuffer.
    void PrepareBloom(const RenderTarget& picture, const Rect& glowing, Color strength, FrameStatistics& statistics);
    /// Covers the bound framebuffer, of that size. The bloom is added where it can reach from `glowing` (a part of the
    /// picture from 0 to 1, with y up), which is empty when there is none: elsewhere the halo is black, and a plain
    /// copy is cheaper. A `layer` of the screen's size, its colours multiplied by their alpha, is laid over it all.
    /// Where the layer's `bare` parts are given (whole pixels from the bottom left, covering each pixel once with its
    /// `held` ones), it is read only within the held ones: elsewhere it is clear and changes nothing.
    /// Without a picture, the layer is laid over black, and only within `only` (whole pixels from the bottom left)
    /// where that is not empty. A `veil`, a colour multiplied by its alpha, is laid over all.
    void Compose(const RenderTarget* picture, const Rect& glowing, const RenderTarget* layer,
                 const std::optional<Color>& veil, int width, int height, FrameStatistics& statistics,
                 std::span<const Box2D> only = {}, std::span<const Box2D> held = {}, std::span<const Box2D> bare = {},
                 std::span<const Box2D> plain = {}, const std::optional<Color>& plainColor = std::nullopt);

private:
    void Cover(FrameStatistics& statistics);
    /// Covers `area` of the bound framebuffer, of that size, all but `part` (whole pixels; empty for none), in at
    /// most four bands.
    void CoverAround(const Rect& area, const Rect& part, int width, int height, FrameStatistics& statistics);
    /// Draws only within those whole pixels, until the scissor test is turned off.
    static void Scissor(const Rect& pixels);
    /// The part of the picture from 0 to 1 where the halo, of that size, of what glows in `glowing` may not be black,
    /// the halo being made from a picture of `pictureSize`.
    static Rect HaloReach(const Rect& glowing, int haloWidth, int haloHeight, Vec2 pictureSize);
    /// The whole pixels of a target of that size that cover a part of it from 0 to 1.
    static Rect Within(const Rect& share, int width, int height);

    ProgramFamily programs;
    RenderTarget halo;
    RenderTarget scratch;
};

}  // namespace vorlane::gl
