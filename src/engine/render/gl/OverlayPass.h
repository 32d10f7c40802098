#pragma once

#include "engine/render/DrawList2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/gl/Program.h"

namespace vorlane::gl {

/// Paints a 2D list.
class OverlayPass {
public:
    OverlayPass();

    /// Over the bound framebuffer, whose viewport has that size.
    void Draw(const DrawList2D& list, int width, int height, FrameStatistics& statistics);

private:
    ProgramFamily programs;
    StreamBuffers buffers;
};

}  // namespace vorlane::gl
