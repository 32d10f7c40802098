#include "engine/render/gl/OverlayPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace vorlane::gl {
namespace {

enum Feature : unsigned {
    kPicture = 1 << 0,
    kGlyphs = 1 << 1,
    kCopy = 1 << 2,
    kVeil = 1 << 3,
    kFill = 1 << 4,
    kGrey = 1 << 5
};
enum Uniform { uPixelToClip, uVeils, uVeilCount, uFill };

constexpr char kVertexShader[] = R"(
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
in vec4 aOutlineColor;
in vec4 aStyle;
uniform vec2 uPixelToClip;
SCREEN_SPACE out vec2 vUv;
SCREEN_SPACE out vec4 vColor;
// The same in each corner of a shape: interpolated, they keep that value in every pixel, which leaves a software device
// free to draw an upright quad as one rectangle.
SCREEN_SPACE out vec4 vOutlineColor;
SCREEN_SPACE out vec4 vStyle;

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
#if COPY
// The held picture's texel as it is, into the same format; the veil's sums of levels need more than 16 bits.
precision highp sampler2D;
precision highp int;
#endif
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform highp ivec4 uVeils[3];
uniform int uVeilCount;
uniform highp vec4 uFill;
SCREEN_SPACE in vec2 vUv;
SCREEN_SPACE in vec4 vColor;
SCREEN_SPACE in vec4 vOutlineColor;
SCREEN_SPACE in vec4 vStyle;
out vec4 fragment;

void main() {
#if FILL
    // Levels that every pixel takes, each a 255th of a level as the device stores it.
    fragment = uFill;
    return;
#endif
#if COPY
    fragment = texture(uTexture0, vUv);
#if VEIL
    // Plain veils blended over the texel one after another as the software device blends them into 256 levels a
    // channel: each veil's levels, multiplied by its alpha and rounded, and what lies under them times the alpha's
    // complement, the product plus its 256th rounded down by 256. Handed on as a level, which the device stores as it
    // is.
    ivec4 held = ivec4(fragment * 255.0 + 0.5);
    for (int i = 0; i < uVeilCount; ++i) {
        ivec4 product = held * (255 - uVeils[i].a);
        held = min(uVeils[i] + ((product + (product >> 8) + 128) >> 8), ivec4(255));
    }
    fragment = vec4(held) / 255.0;
#endif
    return;
#endif
    vec4 color = vec4(vColor.rgb, 1.0);
#if PICTURE
    vec4 texel = texture(uTexture0, vUv);
    texel.rgb *= max(texel.a, vStyle.z);
    color *= vStyle.x == 0.0 ? texel : vec4(1.0);
#endif
#if GREY
    // Without a grey shape in the batch, the greyness is 0 in every pixel, and the mix would keep the colour as it is.
    color.rgb = mix(color.rgb, vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), vStyle.y);
#endif
#if GLYPHS
    vec2 inside = clamp((texture(uTexture1, vUv).a - vStyle.yz) * vStyle.x + 0.5, 0.0, 1.0);
    if (vStyle.x > 0.0) color = mix(vOutlineColor * inside.y, vec4(vColor.rgb, 1.0), inside.x);
#endif
    fragment = vec4(color.rgb, color.a * vStyle.w) * vColor.a;
}
)";

bool Overlap(const Box2D& a, const Box2D& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

void DescribeVertex() {
    using Vertex = DrawList2D::PackedVertex;
    SetAttribute(kPosition, 2, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, corner.position));
    SetAttribute(kUv, 2, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, corner.uv));
    SetAttribute(kColor, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, corner.color));
    SetAttribute(kOutlineColor, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, outlineColor));
    SetAttribute(kStyle, 4, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, style));
}

}  // namespace

OverlayPass::OverlayPass()
    : programs(kVertexShader, kFragmentShader, {"PICTURE", "GLYPHS", "COPY", "VEIL", "FILL", "GREY"},
               {"uPixelToClip", "uVeils", "uVeilCount", "uFill"}) {}

void OverlayPass::Draw(const DrawList2D& list, int width, int height, FrameStatistics& statistics) {
    if (list.Batches().empty()) return;
    Stream(list.Vertices(), list.Indices(), list.Batches());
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
                            std::size_t batchCount, std::size_t heldBatches, bool plainTiles,
                            std::span<const Color32> heldVeils) {
    changed = true;
    laidFree.clear();
    freeLevels.reset();
    if (list.Batches().empty()) {
        // What the layer holds no longer counts: it is drawn whole when there is a list again.
        tiles.Forget();
        return false;
    }
    const auto kept = list.Batches().first(std::min(batchCount, list.Batches().size()));
    // Held, the batches must leave some to paint.
    const std::size_t split = heldBatches < kept.size() ? heldBatches : 0;
    if (split == 0 && held && ++framesWithoutHeld > kFramesHeldKept) {
        held.reset();
        GpuResources::LetGoLarge();
    }
    const bool made = layer.Framebuffer() == 0 || layer.Width() != width || layer.Height() != height;
    if (made) PrepareHeldCopy(width, height);
    layer.Begin(width, height, RenderTarget::Kind::Color, RenderTarget::Sampling::Nearest);
    if (made) tiles.Forget();
    tiles.Update(list, width, height, batchCount, split, plainTiles);
    const auto batches = tiles.Batches();
    // What the last frame painted over the copy is on the screen still: the frame that no longer paints it changes
    // the screen too, though no tile changed.
    const bool paintsOver = std::ranges::any_of(kept, &DrawList2D::Batch::overCount);
    const bool paintedBefore = std::exchange(paintedOver, paintsOver);
    changed = !batches.empty() || paintsOver || paintedBefore;
    if (batches.empty()) return true;

    // The held picture pays where the layer paints much of the screen again, as under a fading veil.
    float changedArea = 0;
    for (const Box2D& box : tiles.Changed()) changedArea += (box.max.x - box.min.x) * (box.max.y - box.min.y);
    const bool sameChanges = std::ranges::equal(tiles.Changed(), lastChanged, [](const Box2D& a, const Box2D& b) {
        return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
    });
    lastChanged.assign(tiles.Changed().begin(), tiles.Changed().end());
    heldDrawCalls = 0;
    heldTriangles = 0;
    const bool fromHeld = split > 0 &&
                          changedArea * kHeldShare >= static_cast<float>(width) * static_cast<float>(height) &&
                          DrawHeld(list, split, width, height, sameChanges ? 0 : changedArea / 2);
    // The held picture, once brought up to date, is bound in place of the layer.
    if (split > 0) layer.Begin(width, height, RenderTarget::Kind::Color, RenderTarget::Sampling::Nearest);
    // The first batch clears the changed tiles, or fills them with what the batches before the split leave there.
    // Blending colours that are multiplied by their alpha is associative, so the layer laid over a picture gives what
    // painting the list over it would.
    // Where the batch at the split holds nothing but plain veils, the copy from the held picture lays them too, as the
    // device would blend them, and the layer's changed cells are not read and written again for each. Where later
    // opaque shapes cut them, they are laid under those too, which hide them.
    const bool veiled = fromHeld && !heldVeils.empty() && heldVeils.size() <= 3 && tiles.SplitsAtItsOwn() > 0;
    if (fromHeld) {
        std::array<GLint, 12> levels{};
        // The levels in a 4-channel pixel: clear, then each veil laid over it as the copy's shader lays it.
        std::array<int, 4> filled{};
        for (std::size_t i = 0; veiled && i < heldVeils.size(); ++i) {
            const Color32 veil = heldVeils[i];
            const auto level = [&](std::uint8_t value) { return (value * veil.a + 127) / 255; };
            levels[4 * i] = level(veil.r);
            levels[4 * i + 1] = level(veil.g);
            levels[4 * i + 2] = level(veil.b);
            levels[4 * i + 3] = veil.a;
            for (std::size_t channel = 0; channel < 4; ++channel) {
                const int product = filled[channel] * (255 - veil.a);
                filled[channel] = std::min(levels[4 * i + channel] + ((product + (product >> 8) + 128) >> 8), 255);
            }
        }
        // Where nothing lies under the veils nor over them, the layer would hold those levels, as a plain tile does:
        // where whole cells of the copy's are so, the copy lays them itself, and the layer is not painted there.
        // An opaque veil makes the layer opaque there, where the copy may take the layer's texel alone.
        const bool seeThrough = std::ranges::none_of(heldVeils, [](Color32 veil) { return veil.a == 255; });
        if (veiled && plainTiles && seeThrough) {
            const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
            LeaveFreeToCopy(list, split, kept.size(), width, height,
                            Color32(byte(filled[0]), byte(filled[1]), byte(filled[2]), byte(filled[3])));
        }
        // Where no batch under the split reaches, the held picture is clear, and the copy leaves the same levels in
        // every pixel: those are filled with them, and the picture is read only where something lies under the veils.
        SortHeldCopy(width, height);
        const std::array<DrawList2D::Batch, 2> copies{
            DrawList2D::Batch{.firstIndex = 0, .indexCount = static_cast<std::uint32_t>(copyFrom)},
            DrawList2D::Batch{.firstIndex = static_cast<std::uint32_t>(copyFrom),
                              .indexCount = static_cast<std::uint32_t>(copyIndices.size() - copyFrom)}};
        Stream(copyVertices, copyIndices, copies);
        const auto drawCopies = [&](const DrawList2D::Batch& copy) {
            const auto [first, count] = StreamedOf(copy);
            for (GLsizei drawn = 0; drawn < count; drawn += kMostCorners) {
                glDrawArrays(GL_TRIANGLES, first + drawn, std::min(count - drawn, kMostCorners));
            }
        };
        if (copyFrom > 0) {
            programs.Use(kCopy | (veiled ? kVeil : 0U));
            glUniform2f(programs.Location(uPixelToClip), 2 / static_cast<float>(width), 2 / static_cast<float>(height));
            if (veiled) {
                glUniform4iv(programs.Location(uVeils), 3, levels.data());
                glUniform1i(programs.Location(uVeilCount), static_cast<GLint>(heldVeils.size()));
            }
            held->BindColor(0);
            drawCopies(copies[0]);
        }
        if (copyFrom < copyIndices.size()) {
            programs.Use(kFill);
            glUniform2f(programs.Location(uPixelToClip), 2 / static_cast<float>(width), 2 / static_cast<float>(height));
            const auto share = [](int value) { return static_cast<float>(value) / 255.0f; };
            glUniform4f(programs.Location(uFill), share(filled[0]), share(filled[1]), share(filled[2]),
                        share(filled[3]));
            drawCopies(copies[1]);
        }
        Stream(tiles.Vertices(), tiles.Indices(), batches);
    } else {
        Stream(tiles.Vertices(), tiles.Indices(), batches);
        DrawBatches(batches.first(1), width, height);
    }
    const std::size_t firstPainted = fromHeld ? tiles.Split() + (veiled ? tiles.SplitsAtItsOwn() : 0) : 1;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawBatches(batches.subspan(firstPainted), width, height, tiles.Scissors().subspan(firstPainted));
    glDisable(GL_BLEND);

    // Drawn into the layer: the first batch, then all the others or those from the split on.
    const auto painted = batches.subspan(firstPainted);
    // From the held picture, the copy and the fill are a draw each where they have any quads.
    const int firstDraws = fromHeld ? (copyFrom > 0 ? 1 : 0) + (copyFrom < copyIndices.size() ? 1 : 0) : 1;
    const std::size_t firstIndices = fromHeld ? copyIndices.size() : batches.front().indexCount;
    statistics.overlayDrawCalls = heldDrawCalls + firstDraws + static_cast<int>(painted.size());
    statistics.overlayTriangles = heldTriangles + static_cast<int>(firstIndices / 3);
    for (const DrawList2D::Batch& batch : painted)
        statistics.overlayTriangles += static_cast<int>(batch.indexCount / 3);
    statistics.drawCalls += statistics.overlayDrawCalls;
    statistics.triangles += statistics.overlayTriangles;
    return true;
}

std::optional<Color> OverlayPass::PlainColor() const {
    const std::optional<Color32>& levels = freeLevels ? freeLevels : tiles.PlainLevels();
    if (!levels) return std::nullopt;
    // The copy reads a level as the level times a 255th.
    const auto level = [](std::uint8_t value) { return static_cast<float>(value) * (1.0f / 255.0f); };
    return Color(level(levels->r), level(levels->g), level(levels->b), level(levels->a));
}

int OverlayPass::CountUnlikeWhole(const DrawList2D& list, std::size_t batchCount, int width, int height) {
    if (layer.Framebuffer() == 0 || layer.Width() != width || layer.Height() != height) return 0;
    std::vector<DrawList2D::Batch> kept(
        list.Batches().begin(),
        list.Batches().begin() + static_cast<std::ptrdiff_t>(std::min(batchCount, list.Batches().size())));
    for (DrawList2D::Batch& batch : kept) {
        batch.indexCount -= batch.overCount;
        batch.overCount = 0;
    }
    if (!whole) whole = std::make_unique<RenderTarget>();
    whole->Begin(width, height, RenderTarget::Kind::Color, RenderTarget::Sampling::Nearest);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    Stream(list.Vertices(), list.Indices(), kept);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawBatches(kept, width, height);
    glDisable(GL_BLEND);
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> painted(size);
    std::vector<std::uint8_t> held(size);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, painted.data());
    layer.Begin(width, height, RenderTarget::Kind::Color, RenderTarget::Sampling::Nearest);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, held.data());
    // The cells that the copy lays itself are left unpainted in the layer.
    std::vector<std::uint8_t> free(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (const Box2D& box : laidFree) {
        for (int y = std::max(static_cast<int>(box.min.y), 0); y < std::min(static_cast<int>(box.max.y), height); ++y) {
            const int left = std::max(static_cast<int>(box.min.x), 0);
            const int right = std::min(static_cast<int>(box.max.x), width);
            std::fill_n(free.begin() + static_cast<std::ptrdiff_t>(y) * width + left, std::max(right - left, 0),
                        std::uint8_t{1});
        }
    }
    int unlike = 0;
    for (std::size_t pixel = 0; pixel < free.size(); ++pixel) {
        if (free[pixel] == 0 && std::memcmp(painted.data() + 4 * pixel, held.data() + 4 * pixel, 4) != 0) ++unlike;
    }
    return unlike;
}

void OverlayPass::PrepareHeldCopy(int width, int height) {
    // A software device builds code of its own, megabytes of it for a while, for each state that it first meets: the
    // copy from the held picture, with a veil and without, meets its state here, as the layer is made, and not amid a
    // battle's first fading veil. Three corners at one point paint no pixel. The picture goes a few frames on, as after
    // any use.
    if (!held) held = std::make_unique<RenderTarget>();
    held->Begin(width, height, RenderTarget::Kind::Color, RenderTarget::Sampling::Nearest);
    heldTiles.Forget();
    framesWithoutHeld = 0;
    constexpr std::array<DrawList2D::PackedVertex, 6> kNowhere{};
    buffers.Upload(std::as_bytes(std::span(kNowhere)), {}, DescribeVertex);
    for (const unsigned feature : {unsigned{kCopy}, kCopy | kVeil, unsigned{kFill}}) {
        programs.Use(feature);
        held->BindColor(0);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
}

bool OverlayPass::DrawHeld(const DrawList2D& list, std::size_t count, int width, int height, float most) {
    framesWithoutHeld = 0;
    if (!held) {
        held = std::make_unique<RenderTarget>();
        heldTiles.Forget();
    }
    const bool made = held->Framebuffer() == 0 || held->Width() != width || held->Height() != height;
    held->Begin(width, height, RenderTarget::Kind::Color, RenderTarget::Sampling::Nearest);
    if (made) heldTiles.Forget();
    // The picture is out of date only where the batches before the split changed since it was last brought up to
    // date, as its own tiles find; everywhere after a change of size or `Forget`.
    heldTiles.Update(list, width, height, count);
    MarkUnderReached(list, count, width, height);
    const int columns = (width + LayerTiles::kCell - 1) / LayerTiles::kCell;
    const int rows = (height + LayerTiles::kCell - 1) / LayerTiles::kCell;
    if (made || heldPainted.size() != static_cast<std::size_t>(columns) * rows) {
        heldPainted.assign(static_cast<std::size_t>(columns) * rows, 0);
    }
    // The cells of a box on the cells' grid.
    const auto cells = [&](const Box2D& box, auto&& visit) {
        const int left = static_cast<int>(box.min.x) / LayerTiles::kCell;
        const int bottom = static_cast<int>(box.min.y) / LayerTiles::kCell;
        const int right = (static_cast<int>(box.max.x) + LayerTiles::kCell - 1) / LayerTiles::kCell;
        const int top = (static_cast<int>(box.max.y) + LayerTiles::kCell - 1) / LayerTiles::kCell;
        for (int row = std::max(bottom, 0); row < std::min(top, rows); ++row) {
            for (int column = std::max(left, 0); column < std::min(right, columns); ++column) {
                visit(static_cast<std::size_t>(row) * columns + column, column, row);
            }
        }
    };
    for (const Box2D& box : heldTiles.Changed()) {
        cells(box, [&](std::size_t cell, int, int) { heldPainted[cell] = 0; });
    }
    // A cell of the layer's changed rectangles is filled from the picture where the picture was painted there since
    // what lies under the split last changed: each rectangle is painted with the whole shapes that meet it, so the
    // cell holds what painting the whole list under the split gives, whichever rectangle it was painted for. Elsewhere
    // the picture is painted again first, within boxes around those cells.
    repaints.clear();
    for (const Box2D& rectangle : tiles.Changed()) {
        std::optional<Box2D> box;
        cells(rectangle, [&](std::size_t cell, int column, int row) {
            // Where nothing lies under the veil, the copy fills the levels of the veils over clear without reading it.
            if (heldPainted[cell] != 0 || underReached[cell] == 0) return;
            const Vec2 low(static_cast<float>(column * LayerTiles::kCell), static_cast<float>(row * LayerTiles::kCell));
            const Vec2 high = low + Vec2(LayerTiles::kCell, LayerTiles::kCell);
            box = box ? Box2D{Vec2(std::min(box->min.x, low.x), std::min(box->min.y, low.y)),
                              Vec2(std::max(box->max.x, high.x), std::max(box->max.y, high.y))}
                      : Box2D{low, high};
        });
        if (box) repaints.push_back(*box);
    }
    if (repaints.empty()) return true;
    // Each box costs a draw of every batch before the split: past a few, the two whose bounds add the least join.
    const auto bounds = [](const Box2D& a, const Box2D& b) {
        return Box2D{Vec2(std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)),
                     Vec2(std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y))};
    };
    const auto area = [](const Box2D& box) { return (box.max.x - box.min.x) * (box.max.y - box.min.y); };
    while (repaints.size() > kMostHeldRepaints) {
        std::size_t first = 0;
        std::size_t second = 1;
        float least = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < repaints.size(); ++i) {
            for (std::size_t j = i + 1; j < repaints.size(); ++j) {
                const float added = area(bounds(repaints[i], repaints[j])) - area(repaints[i]) - area(repaints[j]);
                if (added < least) {
                    least = added;
                    first = i;
                    second = j;
                }
            }
        }
        repaints[first] = bounds(repaints[first], repaints[second]);
        repaints.erase(repaints.begin() + static_cast<std::ptrdiff_t>(second));
    }
    if (most > 0) {
        float repainted = 0;
        for (const Box2D& box : repaints) repainted += area(box);
        if (repainted > most) return false;
    }
    const auto batches = tiles.Batches();
    Stream(tiles.Vertices(), tiles.Indices(), batches.first(tiles.Split()));
    const auto scissors = tiles.Scissors();
    for (const Box2D& box : repaints) {
        DrawBatches(batches.first(1), width, height, {}, &box);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawBatches(batches.subspan(1, tiles.Split() - 1), width, height, scissors.subspan(1, tiles.Split() - 1), &box);
        glDisable(GL_BLEND);
        for (std::size_t i = 0; i < tiles.Split(); ++i) {
            if (!Overlap(scissors[i], box)) continue;
            ++heldDrawCalls;
            heldTriangles += static_cast<int>(batches[i].indexCount / 3);
        }
    }
    // Every cell of a changed rectangle within those boxes now holds what the whole list under the split paints.
    for (const Box2D& rectangle : tiles.Changed()) {
        cells(rectangle, [&](std::size_t cell, int column, int row) {
            const Vec2 centre((static_cast<float>(column) + 0.5f) * LayerTiles::kCell,
                              (static_cast<float>(row) + 0.5f) * LayerTiles::kCell);
            const auto within = [&](const Box2D& box) {
                return centre.x > box.min.x && centre.x < box.max.x && centre.y > box.min.y && centre.y < box.max.y;
            };
            if (std::ranges::any_of(repaints, within)) heldPainted[cell] = 1;
        });
    }
    return true;
}

void OverlayPass::MarkUnderReached(const DrawList2D& list, std::size_t count, int width, int height) {
    MarkReached(list, 0, count, width, height, underReached);
}

void OverlayPass::MarkReached(const DrawList2D& list, std::size_t first, std::size_t last, int width, int height,
                              std::vector<std::uint8_t>& into) {
    const int columns = (width + LayerTiles::kCell - 1) / LayerTiles::kCell;
    const int rows = (height + LayerTiles::kCell - 1) / LayerTiles::kCell;
    into.assign(static_cast<std::size_t>(columns) * rows, 0);
    const auto vertices = list.Vertices();
    const auto indices = list.Indices();
    const auto cell = [](float at, bool up) {
        const float scaled = at / static_cast<float>(LayerTiles::kCell);
        return static_cast<int>(up ? std::ceil(scaled) : std::floor(scaled));
    };
    const auto batches = list.Batches().first(std::min(last, list.Batches().size()));
    for (const DrawList2D::Batch& batch : batches.subspan(std::min(first, batches.size()))) {
        const std::uint32_t end = batch.firstIndex + batch.indexCount - batch.overCount;
        for (std::uint32_t index = batch.firstIndex; index + 2 < end; index += 3) {
            Vec2 low = vertices[indices[index]].corner.position;
            Vec2 high = low;
            for (std::uint32_t corner = 1; corner < 3; ++corner) {
                const Vec2 at = vertices[indices[index + corner]].corner.position;
                low = Vec2(std::min(low.x, at.x), std::min(low.y, at.y));
                high = Vec2(std::max(high.x, at.x), std::max(high.y, at.y));
            }
            const int left = std::max(cell(low.x, false), 0);
            const int right = std::min(cell(high.x, true), columns);
            const int bottom = std::max(cell(low.y, false), 0);
            const int top = std::min(cell(high.y, true), rows);
            for (int row = bottom; row < top; ++row) {
                std::fill_n(into.begin() + static_cast<std::ptrdiff_t>(row) * columns + left, std::max(right - left, 0),
                            std::uint8_t{1});
            }
        }
    }
}

void OverlayPass::SortHeldCopy(int width, int height) {
    const int columns = (width + LayerTiles::kCell - 1) / LayerTiles::kCell;
    const int rows = (height + LayerTiles::kCell - 1) / LayerTiles::kCell;
    // Each changed rectangle in runs of cells alike along its rows, each joined with the run of the same span and
    // kind in the row below.
    heldRuns.clear();
    for (const Box2D& rectangle : tiles.Changed()) {
        const int left = static_cast<int>(rectangle.min.x) / LayerTiles::kCell;
        const int right =
            std::min((static_cast<int>(rectangle.max.x) + LayerTiles::kCell - 1) / LayerTiles::kCell, columns);
        const int bottom = static_cast<int>(rectangle.min.y) / LayerTiles::kCell;
        const int top = std::min((static_cast<int>(rectangle.max.y) + LayerTiles::kCell - 1) / LayerTiles::kCell, rows);
        // The runs of the row below, in order along it, as indices of `heldRuns`.
        openRuns.clear();
        for (int row = bottom; row < top; ++row) {
            const float low = std::max(static_cast<float>(row * LayerTiles::kCell), rectangle.min.y);
            const float high = std::min(static_cast<float>((row + 1) * LayerTiles::kCell), rectangle.max.y);
            const std::uint8_t* reachedAt = underReached.data() + static_cast<std::ptrdiff_t>(row) * columns;
            rowRuns.clear();
            std::size_t below = 0;
            for (int column = left; column < right;) {
                // Reached (1), clear (0), or left to the copy to the screen (2).
                const std::uint8_t reached = reachedAt[column];
                const int from = column;
                while (column < right && reachedAt[column] == reached) ++column;
                const float x0 = std::max(static_cast<float>(from * LayerTiles::kCell), rectangle.min.x);
                const float x1 = std::min(static_cast<float>(column * LayerTiles::kCell), rectangle.max.x);
                while (below < openRuns.size() && heldRuns[openRuns[below]].first.min.x < x0) ++below;
                if (below < openRuns.size()) {
                    auto& [box, kind] = heldRuns[openRuns[below]];
                    if (box.min.x == x0 && box.max.x == x1 && kind == reached && box.max.y == low) {
                        box.max.y = high;
                        rowRuns.push_back(openRuns[below]);
                        continue;
                    }
                }
                rowRuns.push_back(heldRuns.size());
                heldRuns.emplace_back(Box2D{{x0, low}, {x1, high}}, reached);
            }
            std::swap(openRuns, rowRuns);
        }
    }
    copyVertices.clear();
    copyIndices.clear();
    const auto add = [&](const Box2D& box) {
        const auto base = static_cast<std::uint32_t>(copyVertices.size());
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        for (const Vec2 at : {box.min, Vec2(box.max.x, box.min.y), box.max, Vec2(box.min.x, box.max.y)}) {
            DrawList2D::PackedVertex vertex{};
            vertex.corner.position = at;
            vertex.corner.uv = Vec2(at.x / w, at.y / h);
            copyVertices.push_back(vertex);
        }
        for (const std::uint32_t corner : {0U, 1U, 2U, 0U, 2U, 3U}) copyIndices.push_back(base + corner);
    };
    for (const auto& [box, reached] : heldRuns) {
        if (reached == 1) add(box);
    }
    copyFrom = copyIndices.size();
    for (const auto& [box, reached] : heldRuns) {
        if (reached == 0) add(box);
    }
}

void OverlayPass::LeaveFreeToCopy(const DrawList2D& list, std::size_t split, std::size_t count, int width, int height,
                                  Color32 levels) {
    // The copy lays one plain colour a frame.
    if (tiles.PlainLevels() && *tiles.PlainLevels() != levels) return;
    const int columns = (width + LayerTiles::kCell - 1) / LayerTiles::kCell;
    const int rows = (height + LayerTiles::kCell - 1) / LayerTiles::kCell;
    if (underReached.size() != static_cast<std::size_t>(columns) * rows) return;
    MarkReached(list, split + 1, count, width, height, overReached);
    // Only the changed cells hold this frame's veils; the held picture is up to date only in them too.
    changedCells.assign(underReached.size(), 0);
    for (const Box2D& box : tiles.Changed()) {
        const int left = static_cast<int>(box.min.x) / LayerTiles::kCell;
        const int right = std::min((static_cast<int>(box.max.x) + LayerTiles::kCell - 1) / LayerTiles::kCell, columns);
        const int bottom = static_cast<int>(box.min.y) / LayerTiles::kCell;
        const int top = std::min((static_cast<int>(box.max.y) + LayerTiles::kCell - 1) / LayerTiles::kCell, rows);
        for (int row = bottom; row < top; ++row) {
            std::fill_n(changedCells.begin() + static_cast<std::ptrdiff_t>(row) * columns + left,
                        std::max(right - left, 0), std::uint8_t{1});
        }
    }
    constexpr int kCellsABlock = kCopyCell / LayerTiles::kCell;
    const int blockColumns = (width + kCopyCell - 1) / kCopyCell;
    const int blockRows = (height + kCopyCell - 1) / kCopyCell;
    freeBlocks.assign(static_cast<std::size_t>(blockColumns) * blockRows, 0);
    // Visits the layer's cells of a cell of the copy's, within the screen, until `visit` says no.
    const auto cellsOf = [&](int blockColumn, int blockRow, auto&& visit) {
        for (int row = blockRow * kCellsABlock; row < std::min((blockRow + 1) * kCellsABlock, rows); ++row) {
            for (int column = blockColumn * kCellsABlock; column < std::min((blockColumn + 1) * kCellsABlock, columns);
                 ++column) {
                if (!visit(static_cast<std::size_t>(row) * columns + column)) return false;
            }
        }
        return true;
    };
    bool any = false;
    for (int blockRow = 0; blockRow < blockRows; ++blockRow) {
        for (int blockColumn = 0; blockColumn < blockColumns; ++blockColumn) {
            const bool free = cellsOf(blockColumn, blockRow, [&](std::size_t cell) {
                return changedCells[cell] != 0 && underReached[cell] == 0 && overReached[cell] == 0;
            });
            freeBlocks[static_cast<std::size_t>(blockRow) * blockColumns + blockColumn] = free ? 1 : 0;
            any = any || free;
        }
    }
    if (!any) return;
    // The layer's cells in the free cells of the copy's are neither filled nor copied.
    for (int blockRow = 0; blockRow < blockRows; ++blockRow) {
        for (int blockColumn = 0; blockColumn < blockColumns; ++blockColumn) {
            if (freeBlocks[static_cast<std::size_t>(blockRow) * blockColumns + blockColumn] == 0) continue;
            cellsOf(blockColumn, blockRow, [&](std::size_t cell) { return (underReached[cell] = 2) != 0; });
        }
    }
    const std::array<std::vector<Box2D>*, 2> lists{nullptr, &laidFree};
    JoinCellRuns(freeBlocks, blockColumns, kCopyCell, width, height, lists);
    // What the layer holds there goes out of date: the first frame that paints them again paints all of their tiles.
    tiles.ForgetWithin(laidFree);
    freeLevels = levels;
    SortAreasAroundFree(width, height);
}

void OverlayPass::SortAreasAroundFree(int width, int height) {
    const int blockColumns = (width + kCopyCell - 1) / kCopyCell;
    const int blockRows = (height + kCopyCell - 1) / kCopyCell;
    // Bare (0), held (1) or plain (2), by the copy's cells; the tiles are made of them.
    blockKinds.assign(static_cast<std::size_t>(blockColumns) * blockRows, 0);
    const auto markAll = [&](const std::vector<Box2D>& boxes, std::uint8_t kind) {
        for (const Box2D& box : boxes) {
            const int left = static_cast<int>(box.min.x) / kCopyCell;
            const int right = std::min((static_cast<int>(box.max.x) + kCopyCell - 1) / kCopyCell, blockColumns);
            const int bottom = static_cast<int>(box.min.y) / kCopyCell;
            const int top = std::min((static_cast<int>(box.max.y) + kCopyCell - 1) / kCopyCell, blockRows);
            for (int row = bottom; row < top; ++row) {
                std::fill_n(blockKinds.begin() + static_cast<std::ptrdiff_t>(row) * blockColumns + left,
                            std::max(right - left, 0), kind);
            }
        }
    };
    markAll(tiles.Held(), 1);
    markAll(tiles.Plain(), 2);
    markAll(laidFree, 2);
    heldLeft.clear();
    bareLeft.clear();
    plainWith.clear();
    const std::array<std::vector<Box2D>*, 3> lists{&bareLeft, &heldLeft, &plainWith};
    JoinCellRuns(blockKinds, blockColumns, kCopyCell, width, height, lists);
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
    Stream(list.Vertices(), list.Indices(), over);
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

void OverlayPass::DrawBatches(std::span<const DrawList2D::Batch> batches, int width, int height,
                              std::span<const Box2D> scissors, const Box2D* within) {
    std::optional<Box2D> scissor;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const DrawList2D::Batch& batch = batches[i];
        // Later shapes may hide all of a batch.
        if (batch.indexCount == 0) continue;
        if (!scissors.empty() || within) {
            Box2D box = scissors.empty() ? *within : scissors[i];
            if (within) {
                box = {Vec2(std::max(box.min.x, within->min.x), std::max(box.min.y, within->min.y)),
                       Vec2(std::min(box.max.x, within->max.x), std::min(box.max.y, within->max.y))};
            }
            if (!(box.min.x < box.max.x && box.min.y < box.max.y)) continue;
            if (!scissor || scissor->min != box.min || scissor->max != box.max) {
                if (!scissor) glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<int>(box.min.x), static_cast<int>(box.min.y),
                          static_cast<int>(box.max.x - box.min.x), static_cast<int>(box.max.y - box.min.y));
                scissor = box;
            }
        }
        // Only text leaves out the grey's mix: without it, a software device draws some pictures and plain shapes
        // with other levels.
        const bool grey = batch.grey || !batch.glyphs;
        programs.Use((batch.picture ? kPicture : 0U) | (batch.glyphs ? kGlyphs : 0U) | (grey ? kGrey : 0U));
        glUniform2f(programs.Location(uPixelToClip), 2 / static_cast<float>(width), 2 / static_cast<float>(height));
        if (batch.picture) GpuResources::Bind(*batch.picture, 0);
        if (batch.glyphs) GpuResources::Bind(*batch.glyphs, 1);
        const auto [first, count] = StreamedOf(batch);
        for (GLsizei drawn = 0; drawn < count; drawn += kMostCorners) {
            glDrawArrays(GL_TRIANGLES, first + drawn, std::min(count - drawn, kMostCorners));
        }
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
}

void OverlayPass::Stream(std::span<const DrawList2D::PackedVertex> vertices, std::span<const std::uint32_t> indices,
                         std::span<const DrawList2D::Batch> batches) {
    DrawList2D::Stream(vertices, indices, batches, streamed, streamedBatches);
    buffers.Upload(std::as_bytes(std::span(streamed)), {}, DescribeVertex);
}

std::pair<GLint, GLsizei> OverlayPass::StreamedOf(const DrawList2D::Batch& batch) const {
    const auto found = std::ranges::find(streamedBatches, batch.firstIndex, &DrawList2D::Streamed::firstIndex);
    if (found == streamedBatches.end()) return {0, 0};
    return {static_cast<GLint>(found->firstCorner), static_cast<GLsizei>(found->cornerCount)};
}

}  // namespace vorlane::gl
