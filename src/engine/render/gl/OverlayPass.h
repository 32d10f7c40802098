#pragma once

#include <cstddef>
#include <cstdint>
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
    bool DrawLayer(const DrawList2D& list, int width, int height, FrameStatistics& statistics,
                   std::size_t batchCount = SIZE_MAX);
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
    const std::vector<Box2D>& HeldAreas() const { return tiles.Held(); }
    const std::vector<Box2D>& BareAreas() const { return tiles.Bare(); }

private:
    void DrawBatches(std::span<const DrawList2D::Batch> batches, int width, int height);

    ProgramFamily programs;
    StreamBuffers buffers;
    RenderTarget layer;
    LayerTiles tiles;
    std::vector<DrawList2D::Batch> over;
    /// The last DrawLayer left shapes to paint over the layer's copy.
    bool paintedOver = false;
    bool changed = true;
};

}  // namespace vorlane::gl
