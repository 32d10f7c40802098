#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/gl/Program.h"

namespace vorlane::gl {

/// Draws what a camera sees.
class ScenePass {
public:
    /// `skipsCoveredClears`: a picture whose every pixel the view's covers draw anew is not cleared to its colour
    /// first, and a target given to `Draw` is not cleared of its depth, which spares a software device a pass over
    /// it and costs a tiled one a read of what it held.
    explicit ScenePass(bool skipsCoveredClears = false);

    /// Into the bound framebuffer, which has that size. On the screen the picture's alpha marks what glows; in a
    /// texture it is coverage. With `target`, the bound one, and `skipsCoveredClears`, a view whose depths all lie in
    /// the far half of its range leaves the next view of the whole target the near half of that range to draw in,
    /// uncleared: whatever the target held lies at or beyond that half's far end, as a cleared depth would, and the
    /// depths drawn are those of the whole range halved, exactly, so that every test between them goes as before.
    /// Asked once the view knows what it leaves glowing (the parts of the framebuffer that `GlowParts` gives, or the
    /// whole `GlowArea` where it gives none), the whole pixels of the target that nothing of the view may show.
    using Hiding = std::function<std::span<const PixelRect>(std::span<const Rect> glowing)>;
    /// Within what `hidden` gives, nothing is shaded: with `target` and `skipsCoveredClears`, the depth there holds the
    /// near end of the range, which no depth drawn passes.
    void Draw(const Camera& camera, int width, int height, FrameStatistics& statistics, RenderTarget* target = nullptr,
              const Hiding& hidden = {});
    /// What the last `Draw` left glowing, as a part of the framebuffer from 0 to 1 with y up; empty when nothing.
    const Rect& GlowArea() const { return glowArea; }
    /// The parts of the framebuffer, as `GlowArea` has it, that between them hold all that the last `Draw` left
    /// glowing.
    std::span<const Rect> GlowParts() const { return glowParts; }

private:
    static constexpr int kMaxLocalLights = 3;
    /// A target's depth is cleared at least once in so many views, which keeps the halved depths far above the
    /// smallest numbers that the device holds exactly.
    static constexpr int kMaxDepthStep = 24;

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
    /// Sets the depth range, and clears what must be cleared.
    void Clear(const Camera& camera, int width, int height, RenderTarget* target,
               std::span<const PixelRect> hidden) const;
    /// Fills the target's depth at the near end within `hidden`, and sets it far again where the last view filled it
    /// and this one does not. `depthCleared`: the view has just cleared all of it.
    static void FillHidden(RenderTarget& target, std::span<const PixelRect> hidden, bool depthCleared);
    void SendView();
    void SendItem(const RenderQueue::Item& item);
    void SetBlendAndCull(const RenderQueue::Item& item) const;

    /// What the pixels of a draw depend on besides its triangles, for counting the draws that change it.
    struct PixelState {
        unsigned features = 0;
        const Texture* texture = nullptr;
        int textureLevel = -1;
        /// 0 opaque; 1 added; 2 blended over, 3 with its alpha added.
        int blending = 0;
        float covering = 1;
        std::array<float, 6> dissolve{};
        bool operator==(const PixelState&) const = default;
    };
    static PixelState PixelStateOf(const RenderQueue::Item& item, unsigned features, bool coverage,
                                   const PixelState& before);

    bool skipsCoveredClears;
    RenderQueue queue;
    View view;
    ProgramFamily programs;
    StreamBuffers shapes;
    StreamIndices picked;
    Rect glowArea;
    std::vector<Rect> glowParts;
};

}  // namespace vorlane::gl
