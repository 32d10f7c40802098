#pragma once

#include <array>

#include "engine/render/Graphics.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/gl/Program.h"

namespace vorlane::gl {

/// Draws what a camera sees.
class ScenePass {
public:
    /// `skipsCoveredClears`: a picture whose every pixel the view's covers draw anew is not cleared to its colour
    /// first, which spares a software device a pass over it and costs a tiled one a read of what it held.
    explicit ScenePass(bool skipsCoveredClears = false);

    /// Into the bound framebuffer, which has that size. On the screen the picture's alpha marks what glows; in a
    /// texture it is coverage.
    void Draw(const Camera& camera, int width, int height, FrameStatistics& statistics);
    /// What the last `Draw` left glowing, as a part of the framebuffer from 0 to 1 with y up; empty when nothing.
    const Rect& GlowArea() const { return glowArea; }

private:
    static constexpr int kMaxLocalLights = 3;

    /// The uniforms that hold for a whole camera.
    struct View {
        Vec3 forward;
        Vec2 fogRamp;
        Vec3 fogColor;
        std::array<Vec3, 2> ambient;
        std::array<Vec3, 2> mainLight;
        std::array<Vec4, 3 * kMaxLocalLights> localLights;
        int localLightCount = 0;
        bool coverage = false;
        float aspect = 1;
    };

    void PrepareView(const Camera& camera);
    void GatherLights(const Camera& camera);
    void Clear(const Camera& camera, int width, int height) const;
    void SendView();
    void SendItem(const RenderQueue::Item& item);
    void SetBlendAndCull(const RenderQueue::Item& item) const;

    bool skipsCoveredClears;
    RenderQueue queue;
    View view;
    ProgramFamily programs;
    StreamBuffers shapes;
    Rect glowArea;
};

}  // namespace vorlane::gl
