#pragma once

#include "engine/render/Color.h"
#include "engine/render/Graphics.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/gl/Program.h"

namespace vorlane::gl {

/// Takes the cameras' picture to the screen: scales it, and adds the bloom.
class PostPass {
public:
    PostPass();

    /// Blurs what the picture's alpha marks as glowing, at a fraction of its size. Changes the bound framebuffer.
    void PrepareBloom(const RenderTarget& picture, Color strength, FrameStatistics& statistics);
    /// Covers the bound framebuffer's viewport.
    void Compose(const RenderTarget& picture, bool withBloom, FrameStatistics& statistics);

private:
    void Cover(FrameStatistics& statistics);

    ProgramFamily programs;
    RenderTarget halo;
    RenderTarget scratch;
};

}  // namespace vorlane::gl
