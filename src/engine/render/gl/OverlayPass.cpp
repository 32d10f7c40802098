#include "engine/render/gl/OverlayPass.h"

#include <algorithm>
#include <utility>

namespace vorlane::gl {
namespace {

enum Feature : unsigned { kPicture = 1 << 0, kGlyphs = 1 << 1 };
enum Uniform { uPixelToClip };

constexpr char kVertexShader[] = R"(
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
in vec4 aOutlineColor;
in vec4 aStyle;
uniform vec2 uPixelToClip;
SCREEN_SPACE out vec2 vUv;
SCREEN_SPACE out vec4 vColor;
flat out vec4 vOutlineColor;
flat out vec4 vStyle;

void main() {
    gl_Position = vec4(aPosition * uPixelToClip - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vOutlineColor = vec4(aOutlineColor.rgb * aOutlineColor.a, aOutlineColor.a);
    vStyle = aStyle;
}
)";

// See DrawList2D::PackedVertex for the style. A batch holds pictures or glyphs, never both, so each pixel samples one
// texture at most. The result is premultiplied, so that one blend mode serves for all.
constexpr char kFragmentShader[] = R"(
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
SCREEN_SPACE in vec2 vUv;
SCREEN_SPACE in vec4 vColor;
flat in vec4 vOutlineColor;
flat in vec4 vStyle;
out vec4 fragment;

void main() {
    vec4 color = vec4(vColor.rgb, 1.0);
#if PICTURE
    vec4 texel = texture(uTexture0, vUv);
    texel.rgb *= max(texel.a, vStyle.z);
    color *= vStyle.x == 0.0 ? texel : vec4(1.0);
#endif
    color.rgb = mix(color.rgb, vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), vStyle.y);
#if GLYPHS
    vec2 inside = clamp((texture(uTexture1, vUv).a - vStyle.yz) * vStyle.x + 0.5, 0.0, 1.0);
    if (vStyle.x > 0.0) color = mix(vOutlineColor * inside.y, vec4(vColor.rgb, 1.0), inside.x);
#endif
    fragment = vec4(color.rgb, color.a * vStyle.w) * vColor.a;
}
)";

void DescribeVertex() {
    using Vertex = DrawList2D::PackedVertex;
    SetAttribute(kPosition, 2, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, corner.position));
    SetAttribute(kUv, 2, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, corner.uv));
    SetAttribute(kColor, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, corner.color));
    SetAttribute(kOutlineColor, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, outlineColor));
    SetAttribute(kStyle, 4, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, style));
}

}  // namespace

OverlayPass::OverlayPass() : programs(kVertexShader, kFragmentShader, {"PICTURE", "GLYPHS"}, {"uPixelToClip"}) {}

void OverlayPass::Draw(const DrawList2D& list, int width, int height, FrameStatistics& statistics) {
    if (list.Batches().empty()) return;
    buffers.Upload(std::as_bytes(list.Vertices()), std::as_bytes(list.Indices()), DescribeVertex);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawBatches(list.Batches(), width, height);
    glDisable(GL_BLEND);

    statistics.overlayDrawCalls = static_cast<int>(list.Batches().size());
    statistics.overlayTriangles = static_cast<int>(list.Indices().size() / 3);
    statistics.drawCalls += statistics.overlayDrawCalls;
    statistics.triangles += statistics.overlayTriangles;
}

bool OverlayPass::DrawLayer(const DrawList2D& list, int width, int height, FrameStatistics& statistics,
                            std::size_t batchCount) {
    changed = true;
    if (list.Batches().empty()) {
        // What the layer holds no longer counts: it is drawn whole when there is a list again.
        tiles.Forget();
        return false;
    }
    const bool made = layer.Framebuffer() == 0 || layer.Width() != width || layer.Height() != height;
    layer.Begin(width, height, RenderTarget::Kind::Color, RenderTarget::Sampling::Nearest);
    if (made) tiles.Forget();
    tiles.Update(list, width, height, batchCount);
    const auto batches = tiles.Batches();
    const auto kept = list.Batches().first(std::min(batchCount, list.Batches().size()));
    // What the last frame painted over the copy is on the screen still: the frame that no longer paints it changes
    // the screen too, though no tile changed.
    const bool paintsOver = std::ranges::any_of(kept, &DrawList2D::Batch::overCount);
    const bool paintedBefore = std::exchange(paintedOver, paintsOver);
    changed = !batches.empty() || paintsOver || paintedBefore;
    if (batches.empty()) return true;

    buffers.Upload(std::as_bytes(tiles.Vertices()), std::as_bytes(tiles.Indices()), DescribeVertex);
    // The first batch clears the changed tiles. Blending colours that are multiplied by their alpha is associative, so
    // the layer laid over a picture gives what painting the list over it would.
    DrawBatches(batches.first(1), width, height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawBatches(batches.subspan(1), width, height);
    glDisable(GL_BLEND);

    statistics.overlayDrawCalls = static_cast<int>(batches.size());
    statistics.overlayTriangles = static_cast<int>(tiles.Indices().size() / 3);
    statistics.drawCalls += statistics.overlayDrawCalls;
    statistics.triangles += statistics.overlayTriangles;
    return true;
}

void OverlayPass::DrawOver(const DrawList2D& list, std::size_t firstBatch, int width, int height,
                           FrameStatistics& statistics) {
    const auto all = list.Batches();
    const std::size_t whole = std::min(firstBatch, all.size());
    over.clear();
    for (const DrawList2D::Batch& batch : all.first(whole)) {
        if (batch.overCount == 0) continue;
        DrawList2D::Batch part = batch;
        part.firstIndex = batch.firstIndex + batch.indexCount - batch.overCount;
        part.indexCount = batch.overCount;
        over.push_back(part);
    }
    over.insert(over.end(), all.begin() + static_cast<std::ptrdiff_t>(whole), all.end());
    if (over.empty()) return;
    buffers.Upload(std::as_bytes(list.Vertices()), std::as_bytes(list.Indices()), DescribeVertex);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawBatches(over, width, height);
    glDisable(GL_BLEND);
    for (const DrawList2D::Batch& batch : over) {
        ++statistics.overlayDrawCalls;
        ++statistics.drawCalls;
        statistics.overlayTriangles += static_cast<int>(batch.indexCount / 3);
        statistics.triangles += static_cast<int>(batch.indexCount / 3);
    }
}

void OverlayPass::DrawBatches(std::span<const DrawList2D::Batch> batches, int width, int height) {
    for (const DrawList2D::Batch& batch : batches) {
        // Later shapes may hide all of a batch.
        if (batch.indexCount == 0) continue;
        programs.Use((batch.picture ? kPicture : 0U) | (batch.glyphs ? kGlyphs : 0U));
        glUniform2f(programs.Location(uPixelToClip), 2 / static_cast<float>(width), 2 / static_cast<float>(height));
        if (batch.picture) GpuResources::Bind(*batch.picture, 0);
        if (batch.glyphs) GpuResources::Bind(*batch.glyphs, 1);
        DrawTriangles(batch.firstIndex, batch.indexCount);
    }
}

}  // namespace vorlane::gl
