#include "widgets/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/Missing.h"
#include "engine/render/Texture.h"
#include "widgets/Atlas.h"
#include "widgets/UiPainter.h"

namespace vorlane {
namespace {

/// Where a picture is cut along one axis: its two ends, and the inner edges of its borders.
struct Cuts {
    std::array<float, 4> at;
    std::array<float, 4> uv;

    void Mirror() {
        const float sum = at.front() + at.back();
        for (float& cut : at) cut = sum - cut;
        std::ranges::reverse(at);
        std::ranges::reverse(uv);
    }
};

/// The lengths of a picture along one axis, in units.
struct Slicing {
    float length;
    float lowBorder;
    float highBorder;
};

Cuts CutAxis(float start, float length, float uvStart, float uvLength, Slicing picture, float borderScale) {
    const float end = start + length;
    const float uvEnd = uvStart + uvLength;
    const float uvPerUnit = uvLength / picture.length;
    return {{start, start + picture.lowBorder * borderScale, end - picture.highBorder * borderScale, end},
            {uvStart, uvStart + picture.lowBorder * uvPerUnit, uvEnd - picture.highBorder * uvPerUnit, uvEnd}};
}

float ScaleToHold(float borders, float length) {
    return borders > length ? length / borders : 1;
}

/// The part of `uv` that lies where `part` lies in `box`.
Rect PartOf(const Rect& uv, const Rect& box, const Rect& part) {
    const Vec2 scale(uv.width / box.width, uv.height / box.height);
    return Rect::FromCorners(uv.Min() + (part.Min() - box.Min()) * scale, uv.Min() + (part.Max() - box.Min()) * scale);
}

/// The part of `box`, drawn with `uv`, whose texture coordinates lie within `inside`.
Rect WhereWithin(const Rect& box, const Rect& uv, const Rect& inside) {
    if (inside.IsEmpty()) return {};
    const auto axis = [](float start, float length, float uvStart, float uvLength, float low, float high) {
        if (uvLength == 0) return uvStart >= low && uvStart <= high ? Vec2(start, start + length) : Vec2();
        const float from = start + (low - uvStart) / uvLength * length;
        const float to = start + (high - uvStart) / uvLength * length;
        return Vec2(std::max(std::min(from, to), start), std::min(std::max(from, to), start + length));
    };
    const Vec2 across = axis(box.x, box.width, uv.x, uv.width, inside.x, inside.Max().x);
    const Vec2 upward = axis(box.y, box.height, uv.y, uv.height, inside.y, inside.Max().y);
    return Rect::FromCorners({across.x, upward.x}, {across.y, upward.y});
}

Rect FilledPart(Rect box, FillDirection direction, float amount) {
    if (direction == FillDirection::RightToLeft) box.x += box.width * (1 - amount);
    if (direction == FillDirection::TopToBottom) box.y += box.height * (1 - amount);
    const bool across = direction == FillDirection::LeftToRight || direction == FillDirection::RightToLeft;
    (across ? box.width : box.height) *= amount;
    return box;
}

Rect LargestInside(const Rect& box, Vec2 shape) {
    return Rect::FromCenter(box.Center(), shape * std::min(box.width / shape.x, box.height / shape.y));
}

/// The point of the unit square's edge that a clock's hand points at.
Vec2 ClockPoint(float turns) {
    const Vec2 hand(std::sin(turns * 2 * Math::kPi), std::cos(turns * 2 * Math::kPi));
    return Vec2(0.5f, 0.5f) + hand / (2 * std::max(std::abs(hand.x), std::abs(hand.y)));
}

/// Draws a clock's sweep as triangles of at most an eighth of a turn, which never cross a corner.
void DrawSweep(UiPainter& painter, const Paint2D& paint, const Rect& box, const Rect& uv, float turns, Color color) {
    constexpr float kEighth = 0.125f;
    const float sign = Math::Sign(turns);
    for (float done = 0; done < std::abs(turns); done += kEighth) {
        const Vec2 last = ClockPoint(sign * std::min(done + kEighth, std::abs(turns)));
        std::array<Vec2, 4> corners{Vec2(0.5f, 0.5f), ClockPoint(sign * done), last, last};
        std::array<Vec2, 4> uvs = corners;
        for (Vec2& corner : corners) corner = box.Min() + corner * box.Size();
        for (Vec2& corner : uvs) corner = uv.Min() + corner * uv.Size();
        painter.DrawQuad(paint, corners, uvs, color);
    }
}

/// The cuts along one axis that are drawn apart, at most four. A border and its neighbour that the picture is
/// spread over alike, as where a box is as long as its picture, are one piece: the same pixels in fewer triangles,
/// which a software device sets up one by one and shades twice along each seam.
Cuts Joined(const Cuts& cuts, std::size_t& pieces) {
    // Texture units a unit of length, which agree to within the rounding of the cuts where nothing is stretched.
    constexpr float kAlike = 1e-4F;
    const auto spread = [&](std::size_t from, std::size_t to) {
        return (cuts.uv[to] - cuts.uv[from]) / (cuts.at[to] - cuts.at[from]);
    };
    pieces = 3;
    // A middle squeezed to nothing between borders that fill the box jumps in the picture where it stands.
    for (std::size_t end = 1; end < 4; ++end) {
        if (cuts.at[end] == cuts.at[end - 1] && cuts.uv[end] != cuts.uv[end - 1]) return cuts;
    }
    Cuts joined{{cuts.at[0]}, {cuts.uv[0]}};
    std::size_t start = 0;
    pieces = 0;
    for (std::size_t end = 1; end < 4; ++end) {
        if (cuts.at[end] == cuts.at[end - 1]) continue;
        if (pieces > 0 && std::abs(spread(end - 1, end) - spread(start, end - 1)) <=
                              kAlike * std::max(std::abs(spread(start, end - 1)), 1e-6F)) {
            joined.at[pieces] = cuts.at[end];
            joined.uv[pieces] = cuts.uv[end];
            continue;
        }
        start = end - 1;
        ++pieces;
        joined.at[pieces] = cuts.at[end];
        joined.uv[pieces] = cuts.uv[end];
    }
    return joined;
}

void DrawSlices(UiPainter& painter, const Paint2D& paint, const Cuts& sliced, const Cuts& slicedUp, const Rect& shown,
                const Rect& opaque, Color color) {
    std::size_t columns = 0;
    std::size_t rows = 0;
    const Cuts across = Joined(sliced, columns);
    const Cuts upward = Joined(slicedUp, rows);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            const Rect slice =
                Rect::FromCorners({across.at[column], upward.at[row]}, {across.at[column + 1], upward.at[row + 1]});
            const Rect part = slice.Intersection(shown);
            if (slice.IsEmpty() || part.IsEmpty()) continue;
            const Rect uv =
                Rect::FromCorners({across.uv[column], upward.uv[row]}, {across.uv[column + 1], upward.uv[row + 1]});
            const Rect partUv = PartOf(uv, slice, part);
            painter.DrawRect(paint, part, partUv, color, WhereWithin(part, partUv, opaque));
        }
    }
}

Vec2 SizeOf(const Texture& texture) {
    return {static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
}

}  // namespace

void PictureWidget::Draw(UiPainter& painter) {
    const Source source = PictureSource();
    if ((source.texture == nullptr && !source.plain) || source.size.x <= 0 || source.size.y <= 0 || fillAmount == 0)
        return;

    const Rect box = keepsAspect ? LargestInside(LocalBox(), source.size) : LocalBox();
    const auto [left, top, right, bottom] = source.border;
    // A box smaller than its borders shrinks them alike on both axes, so that round corners stay round.
    const float borderScale = std::min(ScaleToHold(left + right, box.width), ScaleToHold(top + bottom, box.height));
    Cuts across = CutAxis(box.x, box.width, source.uv.x, source.uv.width, {source.size.x, left, right}, borderScale);
    Cuts upward = CutAxis(box.y, box.height, source.uv.y, source.uv.height, {source.size.y, bottom, top}, borderScale);
    if (flipX) across.Mirror();
    if (flipY) upward.Mirror();

    // A plain picture reads nothing from its texture that its tint does not give: without it, a software device
    // spares a texture read at each of its pixels, and a large one, such as a dimmer, is drawn untextured.
    const Paint2D paint{
        .texture = source.plain ? nullptr : source.texture, .additive = additive, .grayscale = Grayscale()};
    const bool sweeps = fillDirection == FillDirection::Clockwise || fillDirection == FillDirection::CounterClockwise;
    if (sweeps && fillAmount < 1) {
        const Rect uv = Rect::FromCorners({across.uv.front(), upward.uv.front()}, {across.uv.back(), upward.uv.back()});
        const float turns = fillDirection == FillDirection::Clockwise ? fillAmount : -fillAmount;
        DrawSweep(painter, paint, box, uv, turns, PaintColor());
    } else {
        DrawSlices(painter, paint, across, upward, FilledPart(box, fillDirection, fillAmount), source.opaque,
                   PaintColor());
    }
}

void PictureWidget::SetFillAmount(float amount) {
    amount = Math::Clamp01(amount);
    if (amount == fillAmount) return;
    fillAmount = amount;
    NoteLookChange();
}

void TextureWidget::SetTexture(std::shared_ptr<Texture> value) {
    if (value == texture) return;
    texture = std::move(value);
    NoteLookChange();
}

void Sprite::SetSprite(std::string_view name) {
    if (name == spriteName && sprite != nullptr) return;
    spriteName = name;
    NoteLookChange();
    sprite = spriteName.empty() ? nullptr : Atlas::FindSprite(spriteName);
    if (sprite == nullptr && !spriteName.empty()) Missing::Report("sprite", spriteName);
}

const Atlas* Sprite::GetAtlas() const {
    return sprite != nullptr ? sprite->atlas : nullptr;
}

Vec2 Sprite::NativeSize() const {
    return sprite != nullptr ? sprite->NativeSize() : Vec2::Zero;
}

PictureWidget::Source Sprite::PictureSource() const {
    if (sprite != nullptr && sprite->plain) {
        return {.uv = {0, 0, 1, 1},
                .size = sprite->NativeSize(),
                .border = sprite->border * (1 / sprite->pixelsPerUnit),
                .plain = true};
    }
    if (sprite == nullptr) return {};
    const AtlasSprite::Placed placed = sprite->Place();
    if (placed.page == nullptr) return {};
    return {.texture = placed.page,
            .uv = placed.uv,
            .size = sprite->NativeSize(),
            .border = sprite->border * (1 / sprite->pixelsPerUnit),
            .opaque = placed.opaque};
}

Vec2 TextureWidget::NativeSize() const {
    return texture ? SizeOf(*texture) * Vec2(std::abs(uvRect.width), std::abs(uvRect.height)) : Vec2::Zero;
}

PictureWidget::Source TextureWidget::PictureSource() const {
    return {.texture = texture.get(), .uv = uvRect, .size = NativeSize(), .border = border};
}

}  // namespace vorlane
