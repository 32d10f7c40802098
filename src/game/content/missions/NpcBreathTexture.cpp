#include "game/content/missions/NpcBreathTexture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "engine/Time.h"
#include "engine/render/Texture.h"
#include "game/ui/SetShown.h"
#include "widgets/Atlas.h"
#include "widgets/UiEffect.h"
#include "widgets/UiPainter.h"

namespace vorlane {
namespace {

constexpr float kInhaleShare = 0.4f;
/// The breath moves the portrait's points by whole quarters of a unit.
constexpr float kGridPerUnit = 4;
constexpr float kPhaseWrap = 1000;
constexpr std::u32string_view kQuietCharacters = U".,!?…~·。、！？";

float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

float Now() {
    return static_cast<float>(Time::Unscaled());
}

}  // namespace

float NpcBreathTexture::Smooth(float x) {
    const float t = Clamp01(x);
    return t * t * (3 - 2 * t);
}

void NpcBreathTexture::OnFrame() {
    Advance(Time::UnscaledDelta());
}

void NpcBreathTexture::Advance(float seconds) {
    _phase += (Talking ? TalkingSpeedMul : 1.0f) * seconds / std::max(Period, 0.5f);
    if (_phase > kPhaseWrap) _phase -= kPhaseWrap;
    // The portrait takes a new pose at the pace of the HUD's effects, so that the layer it lies in is not painted again
    // in every frame for a breath that moves it a fraction of a pixel.
    constexpr double kStep = 1.0 / UiEffect::kPicturesPerSecond;
    _sinceShown += seconds;
    if (_sinceShown < kStep) return;
    _sinceShown = std::fmod(_sinceShown, kStep);
    const float f = static_cast<float>(_phase - std::floor(_phase));
    Breath = f < kInhaleShare ? Smooth(f / kInhaleShare) : 1 - Smooth((f - kInhaleShare) / (1 - kInhaleShare));
}

Vec2 NpcBreathTexture::OffsetAt(float u, float v) const {
    const Vec2 size = Size();
    const Vec2 d{(u - ChestCenter.x) / std::max(ChestRadius.x, 0.01f),
                 (v - ChestCenter.y) / std::max(ChestRadius.y, 0.01f)};
    const float g = std::exp(-2.2f * (d.x * d.x + d.y * d.y));
    const float w = Clamp01((v - FixedBelow) / std::max(UpperFrom - FixedBelow, 0.01f)) * g;
    const float rise = ChestRise * w;
    const float t = Smooth((v - UpperFrom) / std::max(UpperFull - UpperFrom, 0.01f));
    const float x = Breath * ChestSwell * ChestRadius.x * std::clamp(d.x, -1.5f, 1.5f) * w * size.x;
    const float y = Breath * (rise * 0.25f * t + std::max(rise, UpperRise * t)) * size.y;
    // On a grid of a quarter unit: a pose that moves a part by less leaves its triangles as they were, and the layer's
    // cells under them with them, where every pose would paint the whole upper body again for a breath that moves it
    // a fraction of a pixel.
    const auto onGrid = [](float units) { return std::nearbyint(units * kGridPerUnit) / kGridPerUnit; };
    return {onGrid(x), onGrid(y)};
}

void NpcBreathTexture::Draw(UiPainter& painter) {
    const AtlasSprite* sprite = Shown();
    const Texture* page = sprite ? sprite->Page() : nullptr;
    if (!page) return;

    const Rect box = LocalBox();
    const Rect uv = sprite->Uv();
    const int columns = std::clamp(GridX, 1, 40);
    const int rows = std::clamp(GridY, 1, 60);
    const Paint2D paint{.texture = page, .additive = additive, .grayscale = Grayscale()};
    const Color color = PaintColor();
    // Each point of the grid once, where it is a corner of up to four quads, and again only once the pose, the box, the
    // picture or the breath's shape has changed: the portrait is painted in every frame, and takes a new pose only at
    // the pace of the HUD's effects.
    const auto stride = static_cast<std::size_t>(columns) + 1;
    const PointsOf shape{.box = box,
                         .uv = uv,
                         .columns = columns,
                         .rows = rows,
                         .breath = Breath,
                         .chestCenter = ChestCenter,
                         .chestRadius = ChestRadius,
                         .chestRise = ChestRise,
                         .chestSwell = ChestSwell,
                         .upperFrom = UpperFrom,
                         .upperFull = UpperFull,
                         .upperRise = UpperRise,
                         .fixedBelow = FixedBelow};
    if (shape != _pointsOf) {
        _pointsOf = shape;
        _points.resize(stride * (static_cast<std::size_t>(rows) + 1));
        for (int r = 0; r <= rows; ++r) {
            const float v = static_cast<float>(r) / rows;
            for (int c = 0; c <= columns; ++c) {
                const float u = static_cast<float>(c) / columns;
                const Vec2 offset = OffsetAt(u, v);
                _points[static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(c)] = {
                    {box.x + box.width * u + offset.x, box.y + box.height * v + offset.y},
                    {uv.x + uv.width * u, uv.y + uv.height * v}};
            }
        }
    }
    const ClearOf clearOf{.page = page, .stamp = page->Stamp(), .uv = uv, .columns = columns, .rows = rows};
    if (clearOf != _clearOf) {
        _clearOf = clearOf;
        FindClearQuads(*page, uv, columns, rows, sprite->piece >= 0);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (_clearQuads[static_cast<std::size_t>(r * columns + c)]) continue;
            // From the bottom left around by the top.
            const std::size_t below = static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(c);
            const std::array<const GridPoint*, 4> at{&_points[below], &_points[below + stride],
                                                     &_points[below + stride + 1], &_points[below + 1]};
            std::array<Vec2, 4> corners, texels;
            for (std::size_t i = 0; i < at.size(); ++i) {
                corners[i] = at[i]->place;
                texels[i] = at[i]->texel;
            }
            painter.DrawQuad(paint, corners, texels, color);
        }
    }
}

void NpcBreathTexture::FindClearQuads(const Texture& page, Rect uv, int columns, int rows, bool alone) {
    _clearQuads.assign(static_cast<std::size_t>(columns) * rows, false);
    // A picture of one channel is drawn as white, and a mipmapped one reads texels far from its quad.
    if (page.PixelFormat() != Texture::Format::Rgba || page.filter == Texture::Filter::Mipmapped) return;
    // The 2D shader multiplies a picture's colour by its alpha unless it is premultiplied, so a texel of no alpha adds
    // nothing there, whatever its colour; a premultiplied one adds its colour.
    const bool premultiplied = page.premultiplied;
    const auto adds = [premultiplied](const std::uint8_t* texel) {
        return premultiplied ? texel[0] | texel[1] | texel[2] | texel[3] : texel[3];
    };
    page.ReadBytes([&](std::span<const std::uint8_t> bytes) {
        const int width = page.Width(), height = page.Height();
        if (bytes.size() != static_cast<std::size_t>(width) * height * 4) return;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // The texels between the quad's corners' places on the page, and one more around them each way, which
                // the filter blends in at their edge; one more again for the rounding of the places.
                const auto column = [&](int at) { return uv.x + uv.width * static_cast<float>(at) / columns; };
                const auto row = [&](int at) { return uv.y + uv.height * static_cast<float>(at) / rows; };
                const auto reach = [](float from, float to, int size, int margin) {
                    const float low = std::min(from, to) * size, high = std::max(from, to) * size;
                    return std::pair(static_cast<int>(std::floor(low)) - margin,
                                     static_cast<int>(std::ceil(high)) + margin);
                };
                auto [left, right] = reach(column(c), column(c + 1), width, 2);
                auto [bottom, top] = reach(row(r), row(r + 1), height, 2);
                // A sprite packed onto a page that takes others beside it later, which leave the page's stamp as it
                // was, knows only its own pixels.
                const auto [ownLeft, ownRight] = alone ? reach(uv.x, uv.x + uv.width, width, 0) : std::pair(0, width);
                const auto [ownBottom, ownTop] =
                    alone ? reach(uv.y, uv.y + uv.height, height, 0) : std::pair(0, height);
                left = std::max(left, 0), right = std::min(right, width);
                bottom = std::max(bottom, 0), top = std::min(top, height);
                if (left < ownLeft || right > ownRight || bottom < ownBottom || top > ownTop) continue;
                bool clear = left < right && bottom < top;
                for (int y = bottom; clear && y < top; ++y) {
                    const std::uint8_t* texel = &bytes[(static_cast<std::size_t>(y) * width + left) * 4];
                    for (int x = left; clear && x < right; ++x, texel += 4) clear = adds(texel) == 0;
                }
                _clearQuads[static_cast<std::size_t>(r * columns + c)] = clear;
            }
        }
    });
}

// ---- The mouth ----

void NpcTalkMouth::Pulse(char32_t ch) {
    if (ch == U' ' || ch == U'\n' || ch == U'\t' || kQuietCharacters.find(ch) != std::u32string_view::npos) {
        Set(0);
        _beat = 0;
        return;
    }
    const float now = Now();
    if (now < _beatUntil) return;
    _beat = (_beat + 1) % 4;
    Set(BEAT[_beat]);
    _beatUntil = now + BeatSec;
    _until = now + BeatSec * 1.6f;
}

void NpcTalkMouth::Set(int frame) {
    if (!Patch || frame == _frame) return;
    _frame = frame;
    const bool shown = frame > 0 && frame < static_cast<int>(Frames.size()) && !Frames[frame].empty();
    if (shown) Patch->SetSprite(Frames[frame]);
    SetShown(Patch->node, shown);
}

void NpcTalkMouth::OnLateFrame() {
    if (!Body || !Patch) return;
    const Vec2 size = Body->Size();
    const Vec2 patch{std::max(2.0f, std::nearbyint(size.x / SourcePx.x * PatchPx.x)),
                     std::max(2.0f, std::nearbyint(size.y / SourcePx.y * PatchPx.y))};
    if (Patch->Size() != patch) Patch->SetSize(patch);
    const Rect box = Body->LocalBox();
    const Vec2 at{box.x + box.width * Clamp01(CenterUV.x), box.y + box.height * Clamp01(CenterUV.y)};
    Patch->node->SetLocalPosition(at + Body->OffsetAt(CenterUV.x, CenterUV.y));
    if (_frame >= 1 && Now() >= _until) Set(0);
}

}  // namespace vorlane
