#include "engine/render/gl/PostPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

#include "base/Numbers.h"

namespace vorlane::gl {
namespace {

enum Step : unsigned {
    kCopy = 0,
    kExtract = 1 << 0,
    kBlur = 1 << 1,
    kAddBloom = 1 << 2,
    kLayer = 1 << 3,
    kNoPicture = 1 << 4,
    kVeil = 1 << 5,
    kPlain = 1 << 6,
    /// Drawn as quads from the vertex buffer, each with its place and its share of the screen, rather than as a cover.
    kQuads = 1 << 7,
};
enum Uniform { uStep, uStrength, uVeil, uPlain };

/// The halo is drawn about this many pixels high, so that it looks the same at every size of screen.
constexpr int kHaloHeight = 90;
/// How many of the halo's pixels the bloom spreads beyond what glows, along either axis, besides one of the picture's
/// pixels: the halo's pixel is made from four reads a quarter of its own pixel off its centre, each filtering the
/// picture's pixels within one; the blur's outer reads, 3.231 pixels off a centre, filter the pixels 3 and 4 away; and
/// the halo's filtered read as it is added takes the pixels within one. A quarter of a pixel more leaves room for where
/// the device rounds a read to, a 256th of a pixel. Beyond that the halo is the black that its clear left.
constexpr float kHaloSpread = 0.25f + 4 + 1 + 0.25f;

Vec2 SizeOf(const RenderTarget& target) {
    return {static_cast<float>(std::max(target.Width(), 1)), static_cast<float>(std::max(target.Height(), 1))};
}

constexpr char kVertexShader[] = R"(
#if QUADS
in vec2 aPosition;
in vec2 aUv;
#endif
SCREEN_SPACE out vec2 vUv;

void main() {
#if QUADS
    vUv = aUv;
    gl_Position = vec4(aPosition, 0.0, 1.0);
#else
    vUv = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
#endif
}
)";

void DescribeQuadVertex() {
    SetAttribute(kPosition, 2, GL_FLOAT, false, sizeof(float) * 4, 0);
    SetAttribute(kUv, 2, GL_FLOAT, false, sizeof(float) * 4, sizeof(float) * 2);
}

constexpr char kFragmentShader[] = R"(
#if !EXTRACT && !BLUR
// Texels held at full precision spare the device converting each of them to half precision and back. The plain copy
// hands its texel on as it is; where the halo or the layer is added, the sums round a little differently.
precision highp sampler2D;
#endif
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform vec2 uStep;
uniform vec3 uStrength;
uniform vec4 uVeil;
uniform vec4 uPlain;
SCREEN_SPACE in vec2 vUv;
out vec4 fragment;

vec3 At(vec2 offset) {
    vec4 color = texture(uTexture0, vUv + offset * uStep);
#if EXTRACT
    color.rgb *= color.a;
#endif
    return color.rgb;
}

void main() {
#if EXTRACT
    vec3 color = (At(vec2(-1.0, -1.0)) + At(vec2(1.0, -1.0)) + At(vec2(-1.0, 1.0)) + At(vec2(1.0, 1.0))) * 0.25;
    color *= uStrength;
#elif BLUR
    vec3 color = At(vec2(0.0)) * 0.227 + (At(vec2(1.385)) + At(vec2(-1.385))) * 0.316 +
                 (At(vec2(3.231)) + At(vec2(-3.231))) * 0.0705;
#elif NO_PICTURE
    vec3 color = vec3(0.0);
#else
    vec3 color = texture(uTexture0, vUv).rgb;
#endif
    // A texel's levels are never beyond white, so what is laid over the picture alone takes them as they are, where the
    // device could not know it and would take each to white again. The halo's sum may be beyond white, and so may the
    // layer's, whose levels are rounded apart from its alpha.
#define WITHIN_WHITE(levels) levels
#if ADD_BLOOM
    color += texture(uTexture1, vUv).rgb * (1.0 - color * 0.7);
#undef WITHIN_WHITE
#define WITHIN_WHITE(levels) min(levels, 1.0)
#endif
#if LAYER
    // The screen's own pixel of a layer of its size, whose colour is multiplied by its alpha. The layer is sampled
    // nearest, and each pixel's centre lies in the middle of its texel: this reads the texel that `texelFetch` at
    // `gl_FragCoord` would, for less on a software device. It is laid over what the screen would hold, which is never
    // beyond white, as painting the list over the screen would be: a translucent shape over the bloom would otherwise
    // show brighter in the layer than painted over the copy.
    vec4 layer = texture(uTexture2, vUv);
    color = layer.rgb + WITHIN_WHITE(color) * (1.0 - layer.a);
#undef WITHIN_WHITE
#define WITHIN_WHITE(levels) min(levels, 1.0)
#endif
#if PLAIN
    // Where the layer holds these levels in every pixel, laid as its texel would be.
    color = uPlain.rgb + WITHIN_WHITE(color) * (1.0 - uPlain.a);
#endif
#if VEIL
    // Over all of it, a colour multiplied by its alpha, as blending would lay it over what the screen held.
    color = uVeil.rgb + min(color, 1.0) * (1.0 - uVeil.a);
#endif
    fragment = vec4(color, 1.0);
}
)";

}  // namespace

PostPass::PostPass()
    : programs(kVertexShader, kFragmentShader,
               {"EXTRACT", "BLUR", "ADD_BLOOM", "LAYER", "NO_PICTURE", "VEIL", "PLAIN", "QUADS"},
               {"uStep", "uStrength", "uVeil", "uPlain"}) {
    // The bloom's passes draw triangles, which gain nothing blue first, and the halo is read back red first.
    halo.keepsRedFirst = true;
    scratch.keepsRedFirst = true;
}

Vec2 PostPass::PictureReach(Vec2 pictureSize, bool withHalo) {
    // The copy's own filtered read takes the picture's pixels within one, and one more leaves room for the rounding of
    // where it reads. The halo's spread counts the pixel of the picture that its first pass filters.
    if (!withHalo) return {2, 2};
    const auto [haloWidth, haloHeight] = HaloSize(RoundToInt(pictureSize.x), RoundToInt(pictureSize.y));
    return HaloSpread(haloWidth, haloHeight, pictureSize) * pictureSize + Vec2(1, 1);
}

Rect PostPass::HaloCells(const Rect& glowing, int width, int height, Vec2 pictureSize) {
    // As `SortIntoCells` marks them: the reach in whole pixels and one more on each side, and every cell that meets
    // it, the cells lying on the lines of the screen's.
    const auto [haloWidth, haloHeight] = HaloSize(RoundToInt(pictureSize.x), RoundToInt(pictureSize.y));
    const Vec2 spread = HaloSpread(haloWidth, haloHeight, pictureSize);
    const auto low = [](float at, int size) {
        const float scaled = std::clamp(at, 0.0f, 1.0f) * static_cast<float>(size);
        return std::max((static_cast<int>(std::floor(scaled)) - 1) / kCell * kCell, 0);
    };
    const auto high = [](float at, int size) {
        const float scaled = std::clamp(at, 0.0f, 1.0f) * static_cast<float>(size);
        return std::min((static_cast<int>(std::ceil(scaled)) + 1 + kCell - 1) / kCell * kCell, size);
    };
    const Vec2 from = glowing.Min() - spread, to = glowing.Max() + spread;
    return Rect::FromCorners({static_cast<float>(low(from.x, width)), static_cast<float>(low(from.y, height))},
                             {static_cast<float>(high(to.x, width)), static_cast<float>(high(to.y, height))});
}

std::pair<int, int> PostPass::HaloSize(int pictureWidth, int pictureHeight) {
    const int shrink = std::max(std::min(pictureWidth, pictureHeight) / kHaloHeight, 1);
    return {std::max(pictureWidth / shrink, 1), std::max(pictureHeight / shrink, 1)};
}

void PostPass::PrepareBloom(const RenderTarget& picture, const Rect& glowing, Color strength,
                            FrameStatistics& statistics, bool readsBack) {
    haloKnown = false;
    const auto [width, height] = HaloSize(picture.Width(), picture.Height());
    const float texelX = 1 / static_cast<float>(width);
    const float texelY = 1 / static_cast<float>(height);
    // Each pass is worth drawing only where the halo can reach: elsewhere what it reads is black, so what it writes is
    // too. Every pass reads at most a few pixels beyond that part of the one before it, where it finds the black that
    // the clear left, as it would have found it drawn.
    const Rect reach = Within(HaloReach(glowing, width, height, SizeOf(picture)), width, height);
    const auto pass = [&](const RenderTarget& from, RenderTarget& to, float stepX, float stepY) {
        to.Begin(width, height, RenderTarget::Kind::Color);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        from.BindColor(0);
        glUniform2f(programs.Location(uStep), stepX, stepY);
        Scissor(reach);
        Cover(statistics);
        glDisable(GL_SCISSOR_TEST);
    };

    programs.Use(kExtract);
    glUniform3fv(programs.Location(uStrength), 1, &strength.r);
    pass(picture, halo, texelX / 4, texelY / 4);
    programs.Use(kBlur);
    pass(halo, scratch, texelX, 0);
    pass(scratch, halo, 0, texelY);
    if (readsBack) ReadHalo(reach);
}

void PostPass::ReadHalo(const Rect& reach) {
    // The halo is bound. Beyond the reach its clear left black.
    const int x = std::max(TruncToInt(reach.x), 0), y = std::max(TruncToInt(reach.y), 0);
    const int across = std::clamp(TruncToInt(reach.width), 0, halo.Width() - x);
    const int up = std::clamp(TruncToInt(reach.height), 0, halo.Height() - y);
    haloRead = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(across), static_cast<float>(up)};
    haloBytes.resize(static_cast<std::size_t>(across) * up * 4);
    litSums.assign(static_cast<std::size_t>(across + 1) * (up + 1), 0);
    haloKnown = true;
    if (across == 0 || up == 0) return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, across, up, GL_RGBA, GL_UNSIGNED_BYTE, haloBytes.data());
    const auto at = [&](int column, int row) -> int& {
        return litSums[static_cast<std::size_t>(row) * (across + 1) + column];
    };
    for (int row = 0; row < up; ++row) {
        int inRow = 0;
        for (int column = 0; column < across; ++column) {
            // Only the colour is added.
            const std::uint8_t* texel = &haloBytes[(static_cast<std::size_t>(row) * across + column) * 4];
            inRow += (texel[0] | texel[1] | texel[2]) != 0 ? 1 : 0;
            at(column + 1, row + 1) = at(column + 1, row) + inRow;
        }
    }
}

bool PostPass::HaloLitWithin(int x0, int x1, int y0, int y1, int width, int height) const {
    if (!haloKnown) return true;
    // A screen pixel's filtered read of the halo takes the two halo pixels on either side of where its centre falls,
    // along each axis, or the edge's where it falls beyond it. The device rounds where it reads to a 256th of a halo
    // pixel: where the centre falls within a 64th of one of the halo's pixels' centres, the pixel beyond that one may
    // be read too.
    const auto range = [](int low, int high, int size, int haloSize, int readFrom, int readSize) {
        constexpr double kRounding = 1.0 / 64;
        const auto at = [&](int pixel) {
            return (static_cast<double>(pixel) + 0.5) * static_cast<double>(haloSize) / static_cast<double>(size) - 0.5;
        };
        const int first = static_cast<int>(std::floor(at(low) - kRounding));
        const int last = static_cast<int>(std::floor(at(high - 1) + kRounding)) + 1;
        return std::pair(std::max(std::clamp(first, 0, haloSize - 1) - readFrom, 0),
                         std::min(std::clamp(last, 0, haloSize - 1) - readFrom + 1, readSize));
    };
    const int across = TruncToInt(haloRead.width), up = TruncToInt(haloRead.height);
    const auto [left, right] = range(x0, x1, width, halo.Width(), TruncToInt(haloRead.x), across);
    const auto [bottom, top] = range(y0, y1, height, halo.Height(), TruncToInt(haloRead.y), up);
    if (left >= right || bottom >= top) return false;
    const auto at = [&](int column, int row) { return litSums[static_cast<std::size_t>(row) * (across + 1) + column]; };
    return at(right, top) - at(left, top) - at(right, bottom) + at(left, bottom) > 0;
}

void PostPass::Compose(const RenderTarget* picture, const Rect& glowing, std::span<const Rect> glowParts,
                       const RenderTarget* layer, const std::optional<Color>& veil, int width, int height,
                       FrameStatistics& statistics, std::span<const Box2D> only, std::span<const Box2D> held,
                       std::span<const Box2D> bare, std::span<const Box2D> plain,
                       const std::optional<Color>& plainColor, std::span<const Box2D> opaque) {
    statistics.copiedPixels = width * height;
    statistics.haloPixels = 0;
    if (!picture && !only.empty()) {
        statistics.copiedPixels = 0;
        for (const Box2D& box : only) {
            statistics.copiedPixels += RoundToInt((box.max.x - box.min.x) * (box.max.y - box.min.y));
        }
    }
    const unsigned veiled = veil ? kVeil : 0U;
    const auto use = [&](unsigned bits) {
        programs.Use(bits | veiled);
        if (veil) glUniform4f(programs.Location(uVeil), veil->r, veil->g, veil->b, veil->a);
    };
    if (!picture) {
        // Black under the layer, which reads one texture fewer than a black picture would.
        if (!layer && !veil) {
            glClearColor(0, 0, 0, 1);
            return glClear(GL_COLOR_BUFFER_BIT);
        }
        if (layer) layer->BindColor(2);
        ClearPieces();
        Pieces& laid = pieces[0];
        laid.bits = kNoPicture | (layer ? kLayer : 0U);
        if (only.empty()) laid.rects.push_back({0, 0, static_cast<float>(width), static_cast<float>(height)});
        for (const Box2D& box : only) laid.rects.push_back(Rect::FromCorners(box.min, box.max));
        return DrawPieces(width, height, use, std::nullopt, statistics);
    }
    const Rect reach = glowing.IsEmpty() ? Rect{} : HaloReach(glowing, halo.Width(), halo.Height(), SizeOf(*picture));
    // Each pixel is drawn once: with the halo added where it can reach, and copied alone around that, which costs less
    // than adding it. The two meet on whole pixels. Where the layer is clear, reading it would change nothing: laid
    // over what the screen holds, which is never beyond white, a clear pixel leaves it as it is. Where it holds the
    // same levels in every pixel of a tile, as a dimmer over the whole screen leaves it, the copy lays those levels as
    // it would lay the layer's texel.
    const Rect haloPart = reach.IsEmpty() ? Rect{} : Within(reach, width, height);
    // Where the layer is opaque, as under a window, the picture and the halo do not show: the copy takes the layer's
    // texel alone, which is what laying it over them gives. Those parts are drawn by whole cells with the halo's.
    opaqueCells.clear();
    Rect opaqueBounds;
    for (const Box2D& box : layer ? opaque : std::span<const Box2D>()) {
        const auto inner = [](float low, float high, int size) {
            const int first = static_cast<int>(std::ceil(std::max(low, 0.0f) / kCell)) * kCell;
            const int last =
                high >= static_cast<float>(size) ? size : static_cast<int>(std::floor(high / kCell)) * kCell;
            return std::pair(first, last);
        };
        const auto [left, right] = inner(box.min.x, box.max.x, width);
        const auto [bottom, top] = inner(box.min.y, box.max.y, height);
        if (left >= right || bottom >= top || (right - left) * (top - bottom) < kLeastOpaque) continue;
        const Rect cells = Rect::FromCorners({static_cast<float>(left), static_cast<float>(bottom)},
                                             {static_cast<float>(right), static_cast<float>(top)});
        opaqueCells.push_back({cells.Min(), cells.Max()});
        opaqueBounds = opaqueBounds.IsEmpty() ? cells : opaqueBounds.Union(cells);
    }
    const Rect part = haloPart.IsEmpty()       ? opaqueBounds
                      : opaqueBounds.IsEmpty() ? haloPart
                                               : haloPart.Union(opaqueBounds);
    const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const Box2D whole{{0, 0}, screen.Max()};
    const std::span<const Box2D> laid = layer && plainColor ? plain : std::span<const Box2D>();
    const bool byTiles = layer && (!bare.empty() || !laid.empty());
    const std::span<const Box2D> read = byTiles ? held : std::span<const Box2D>(&whole, 1);
    const std::span<const Box2D> unread = byTiles ? bare : std::span<const Box2D>();
    const auto areaOf = [](const Box2D& box) { return Rect::FromCorners(box.min, box.max); };
    const unsigned over = layer ? kLayer : 0U;
    if (layer) layer->BindColor(2);
    picture->BindColor(0);
    // Each kind of part is drawn in one call, a quad for each of its rectangles: the picture alone, the plain levels,
    // the layer, the halo, the halo with either, and the layer alone.
    ClearPieces();
    const auto slot = [&](std::uint8_t kind) -> Pieces* {
        switch (kind) {
            case kPictureAlone: return &pieces[0];
            case kWithPlain: return &pieces[1];
            case kWithLayer: return &pieces[layer ? 2 : 0];
            case kWithHalo: return &pieces[3];
            case kWithHalo | kWithLayer: return &pieces[layer ? 4 : 3];
            case kWithHalo | kWithPlain: return &pieces[5];
            case kLayerAlone: return &pieces[6];
            default: return nullptr;
        }
    };
    pieces[0].bits = kCopy;
    pieces[1].bits = kCopy;
    pieces[1].laysPlain = true;
    pieces[2].bits = kCopy | over;
    pieces[3].bits = kAddBloom;
    pieces[4].bits = kAddBloom | over;
    pieces[5].bits = kAddBloom;
    pieces[5].laysPlain = true;
    pieces[6].bits = kNoPicture | kLayer;
    for (const Box2D& box : unread) AddAround(areaOf(box), part, width, height, pieces[0].rects);
    for (const Box2D& box : laid) {
        statistics.plainPixels += RoundToInt((box.max.x - box.min.x) * (box.max.y - box.min.y));
        AddAround(areaOf(box), part, width, height, pieces[1].rects);
    }
    for (const Box2D& box : read) AddAround(areaOf(box), part, width, height, slot(kWithLayer)->rects);
    if (part.IsEmpty()) return DrawPieces(width, height, use, plainColor, statistics);

    // Within the reach of all that glows, the halo is added only in the cells that some glowing part's reach meets:
    // things that glow apart leave much between them that no halo reaches.
    if (!haloPart.IsEmpty()) halo.BindColor(1);
    const std::span<const Rect> glowingParts = haloPart.IsEmpty()  ? std::span<const Rect>()
                                               : glowParts.empty() ? std::span<const Rect>(&glowing, 1)
                                                                   : glowParts;
    SortIntoCells(width, height, kPictureAlone,
                  {{read, layer ? kWithLayer : kPictureAlone}, {laid, kWithPlain}, {opaqueCells, kLayerAlone}}, part,
                  glowingParts, SizeOf(*picture));
    for (const auto& [box, kind] : cellAreas) {
        Pieces* into = slot(kind);
        if (!into) continue;
        const Rect area = areaOf(box);
        if ((kind & kWithHalo) != 0) statistics.haloPixels += RoundToInt(area.width * area.height);
        if (kind == kLayerAlone) statistics.opaquePixels += RoundToInt(area.width * area.height);
        into->rects.push_back(area);
    }
    DrawPieces(width, height, use, plainColor, statistics);
}

void PostPass::ClearPieces() {
    for (Pieces& kind : pieces) {
        kind.laysPlain = false;
        kind.rects.clear();
    }
}

void PostPass::DrawPieces(int width, int height, const std::function<void(unsigned)>& use,
                          const std::optional<Color>& plainColor, FrameStatistics& statistics) {
    quadVertices.clear();
    const float across = 1 / static_cast<float>(std::max(width, 1)), up = 1 / static_cast<float>(std::max(height, 1));
    for (const Pieces& kind : pieces) {
        for (const Rect& rect : kind.rects) {
            // Two triangles a rectangle that share two corners and wind alike, which a software device draws as one
            // rectangle, with no diagonal.
            const Vec2 corners[] = {rect.Min(), {rect.Max().x, rect.y}, {rect.x, rect.Max().y}, rect.Max()};
            for (const int corner : {0, 1, 2, 2, 1, 3}) {
                const float u = corners[corner].x * across, v = corners[corner].y * up;
                quadVertices.insert(quadVertices.end(), {u * 2 - 1, v * 2 - 1, u, v});
            }
        }
    }
    if (quadVertices.empty()) return;
    quads.Upload(std::as_bytes(std::span(quadVertices)), {}, DescribeQuadVertex);
    glDisable(GL_SCISSOR_TEST);
    GLint drawn = 0;
    for (const Pieces& kind : pieces) {
        if (kind.rects.empty()) continue;
        if ((kind.bits & kLayer) != 0) {
            for (const Rect& rect : kind.rects) statistics.layerPixels += RoundToInt(rect.width * rect.height);
        }
        use(kind.bits | (kind.laysPlain ? kPlain : 0U) | kQuads);
        if (kind.laysPlain) {
            glUniform4f(programs.Location(uPlain), plainColor->r, plainColor->g, plainColor->b, plainColor->a);
        }
        quads.Bind();
        for (auto left = static_cast<GLsizei>(kind.rects.size()); left > 0;) {
            const GLsizei count = std::min(left, kMostQuads);
            glDrawArrays(GL_TRIANGLES, drawn, count * 6);
            drawn += count * 6;
            left -= count;
            ++statistics.drawCalls;
            statistics.triangles += count * 2;
        }
    }
}

void PostPass::SortIntoCells(int width, int height, std::uint8_t elsewhere, std::initializer_list<Marked> marked,
                             const Rect& part, std::span<const Rect> glowParts, Vec2 pictureSize) {
    // The part's edges, and every few pixels between them on the lines of the layer's tiles.
    const auto edges = [](std::vector<int>& into, int low, int high) {
        into.assign(1, low);
        for (int at = (low / kCell + 1) * kCell; at < high; at += kCell) into.push_back(at);
        into.push_back(high);
    };
    const int left = std::clamp(RoundToInt(part.x), 0, width),
              right = std::clamp(RoundToInt(part.Max().x), left, width);
    const int bottom = std::clamp(RoundToInt(part.y), 0, height);
    const int top = std::clamp(RoundToInt(part.Max().y), bottom, height);
    cellAreas.clear();
    if (left == right || bottom == top) return;
    edges(cellColumns, left, right);
    edges(cellRows, bottom, top);
    const auto columns = static_cast<std::ptrdiff_t>(cellColumns.size()) - 1;
    const auto rows = static_cast<std::ptrdiff_t>(cellRows.size()) - 1;
    // For each pixel of the part along an axis, the cell that holds it.
    const auto look = [](std::vector<int>& cellOf, const std::vector<int>& edges) {
        cellOf.resize(static_cast<std::size_t>(edges.back() - edges.front()));
        std::size_t cell = 0;
        for (int at = edges.front(); at < edges.back(); ++at) {
            while (edges[cell + 1] <= at) ++cell;
            cellOf[at - edges.front()] = static_cast<int>(cell);
        }
    };
    look(cellOfColumn, cellColumns);
    look(cellOfRow, cellRows);
    std::array<int, 4> lastMarked{};
    // Marks the cells that the whole pixels from `x0` to `x1` across and `y0` to `y1` up meet, within the part.
    const auto mark = [&](int x0, int x1, int y0, int y1, std::uint8_t kind) {
        x0 = std::max(x0, left), x1 = std::min(x1, right), y0 = std::max(y0, bottom), y1 = std::min(y1, top);
        if (x0 >= x1 || y0 >= y1) return;
        const int from = cellOfColumn[x0 - left], to = cellOfColumn[x1 - 1 - left] + 1;
        const int low = cellOfRow[y0 - bottom], high = cellOfRow[y1 - 1 - bottom] + 1;
        // Glowing parts come in clusters, such as the triangles of a burst of sparks, many in the same cells.
        if (std::exchange(lastMarked, {from, to, low, high}) == std::array{from, to, low, high}) return;
        for (int row = low; row < high; ++row) {
            for (int column = from; column < to; ++column) cellKinds[row * columns + column] |= kind;
        }
    };
    cellKinds.assign(static_cast<std::size_t>(columns * rows), elsewhere);
    for (const Marked& areas : marked) {
        // The areas of each kind lie apart from those of every other, on whole pixels.
        for (const Box2D& box : areas.areas) {
            mark(RoundToInt(box.min.x), RoundToInt(box.max.x), RoundToInt(box.min.y), RoundToInt(box.max.y),
                 areas.kind);
        }
        lastMarked = {};
    }
    // Each part's reach as `HaloReach` finds it, in whole pixels and one more on each side, for the rounding.
    const Vec2 spread = HaloSpread(halo.Width(), halo.Height(), pictureSize);
    const auto pixel = [](float at, int size, bool up) {
        const float scaled = (at > 0 ? (at < 1 ? at : 1) : 0) * static_cast<float>(size);
        return static_cast<int>(up ? std::ceil(scaled) : std::floor(scaled));
    };
    for (const Rect& glowing : glowParts) {
        const Vec2 low = glowing.Min() - spread, high = glowing.Max() + spread;
        mark(pixel(low.x, width, false) - 1, pixel(high.x, width, true) + 1, pixel(low.y, height, false) - 1,
             pixel(high.y, height, true) + 1, kWithHalo);
    }

    for (std::uint8_t& kind : cellKinds) {
        if ((kind & kLayerAlone) != 0) kind = kLayerAlone;
    }
    // Where the halo was read back, the cells whose reads of it find only black are left without it.
    if (haloKnown) {
        for (std::ptrdiff_t row = 0; row < rows; ++row) {
            for (std::ptrdiff_t column = 0; column < columns; ++column) {
                std::uint8_t& kind = cellKinds[row * columns + column];
                if ((kind & kWithHalo) != 0 && !HaloLitWithin(cellColumns[column], cellColumns[column + 1],
                                                              cellRows[row], cellRows[row + 1], width, height)) {
                    kind &= ~kWithHalo;
                }
            }
        }
    }

    // Runs of cells alike along each row, each joined with the run of the same span and kind in the row below.
    std::size_t rowBegins = 0;
    for (std::ptrdiff_t row = 0; row < rows; ++row) {
        const std::size_t rowEnds = cellAreas.size();
        std::size_t below = rowBegins;
        const auto low = static_cast<float>(cellRows[row]), high = static_cast<float>(cellRows[row + 1]);
        for (std::ptrdiff_t column = 0; column < columns;) {
            const std::uint8_t kind = cellKinds[row * columns + column];
            const std::ptrdiff_t first = column;
            while (column < columns && cellKinds[row * columns + column] == kind) ++column;
            const Box2D run{{static_cast<float>(cellColumns[first]), low},
                            {static_cast<float>(cellColumns[column]), high}};
            // The row below's runs lie in order along it, so each of this row's looks on from where the last stopped.
            while (below < rowEnds && cellAreas[below].first.min.x < run.min.x) ++below;
            if (below < rowEnds && cellAreas[below].first.min.x == run.min.x &&
                cellAreas[below].first.max.x == run.max.x && cellAreas[below].second == kind &&
                cellAreas[below].first.max.y == low) {
                // Taken on among this row's, in order.
                auto joined = std::exchange(cellAreas[below].second, kMerged);
                cellAreas.emplace_back(Box2D{cellAreas[below].first.min, {run.max.x, high}}, joined);
            } else {
                cellAreas.emplace_back(run, kind);
            }
        }
        rowBegins = rowEnds;
    }
    std::erase_if(cellAreas, [](const auto& area) { return area.second == kMerged; });
}

void PostPass::AddAround(const Rect& area, const Rect& part, int width, int height, std::vector<Rect>& into) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const Rect bands[] = {{0, 0, w, part.y},
                          {0, part.Max().y, w, h - part.Max().y},
                          {0, part.y, part.x, part.height},
                          {part.Max().x, part.y, w - part.Max().x, part.height}};
    for (const Rect& band : part.IsEmpty() ? std::span<const Rect>(&area, 1) : std::span<const Rect>(bands)) {
        const Rect piece = band.Intersection(area);
        if (!piece.IsEmpty()) into.push_back(piece);
    }
}

void PostPass::Scissor(const Rect& pixels) {
    glScissor(TruncToInt(pixels.x), TruncToInt(pixels.y), TruncToInt(pixels.width), TruncToInt(pixels.height));
    glEnable(GL_SCISSOR_TEST);
}

Vec2 PostPass::HaloSpread(int haloWidth, int haloHeight, Vec2 pictureSize) {
    return {kHaloSpread / static_cast<float>(std::max(haloWidth, 1)) + 1 / pictureSize.x,
            kHaloSpread / static_cast<float>(std::max(haloHeight, 1)) + 1 / pictureSize.y};
}

Rect PostPass::HaloReach(const Rect& glowing, int haloWidth, int haloHeight, Vec2 pictureSize) {
    const Vec2 spread = HaloSpread(haloWidth, haloHeight, pictureSize);
    return Rect::FromCorners(glowing.Min() - spread, glowing.Max() + spread).Intersection({0, 0, 1, 1});
}

Rect PostPass::Within(const Rect& share, int width, int height) {
    const auto low = [](float part, int size) { return std::floor(part * static_cast<float>(size)); };
    const auto high = [](float part, int size) { return std::ceil(part * static_cast<float>(size)); };
    return Rect::FromCorners({low(share.x, width), low(share.y, height)},
                             {high(share.Max().x, width), high(share.Max().y, height)});
}

void PostPass::Cover(FrameStatistics& statistics) {
    glBindVertexArray(0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++statistics.drawCalls;
    statistics.triangles += 2;
}

}  // namespace vorlane::gl
