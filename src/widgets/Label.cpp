/*
 * Lays out a label's text when it is needed, draws it in passes and maps between points and bytes
 * of the text. Setters only flag the shaping or wrapping as due, and Layout does that work at the
 * next read, except that a growing label is laid out and resized at once. Drawing, link lookup and
 * caret placement share LineStart and ForEachGlyph, so they agree on where a glyph is. Positions
 * are in the node's space with y upwards.
 */
#include "widgets/Label.h"

#include <algorithm>
#include <cmath>

#include "widgets/UiInput.h"
#include "widgets/UiPainter.h"
#include "widgets/text/GlyphAtlas.h"

namespace vorlane {
namespace {

// All in ems. The baseline sits so that capitals and Hangul are centred in a line one em high.
constexpr float kBaselineDrop = 0.86f;
// 0.36 em: the top of a line one em high is 0.86 em above the baseline, and its middle half an em
// lower.
constexpr float kMiddleAboveBaseline = kBaselineDrop - 0.5f;
constexpr float kItalicSlant = 0.2f;
constexpr float kBoldWeight = 0.02f;
constexpr float kStrokeThickness = 0.07f;
constexpr float kUnderlineHeight = -0.17f;
constexpr float kStrikeHeight = 0.27f;
constexpr float kFieldRange = 2.0f * GlyphField::kSpread / GlyphField::kPixelsPerEm;
/// Leaves the field's outermost values for smoothing the edge.
constexpr float kWidestOutline = kFieldRange * 0.38f;

// One binder serves all labels; while it is null, SetTextKey shows the key itself.
void (*keyBinder)(Ref<Label>, std::string_view) = nullptr;

// A style that ignores the tint still takes its alpha, so that it fades with the rest of the
// label.
Color ColorOf(const TextStyle& style, Color tint) {
    const Color own = style.rgb ? Color::Hex(*style.rgb) : Color::White;
    return style.ignoresTint ? own.WithAlpha(tint.a) : own * tint;
}

/// Below this relative luminance a colour reads no better against a dark outline than against a dark ground.
constexpr float kDarkText = 0.15f;

// Weighs the channels only after undoing the sRGB curve. A grey of 0.4 comes to about 0.13 and
// counts as dark text, while one of 0.5 comes to about 0.21 and does not.
float RelativeLuminance(Color color) {
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

void DrawGlyph(UiPainter& painter, Paint2D paint, GlyphId id, Vec2 pen, float em, bool slanted, Color color) {
    const GlyphAtlas::Entry& entry = GlyphAtlas::Get().Find(id);
    if (entry.page == nullptr) return;

    paint.texture = entry.page;
    const Rect box = Rect::FromCorners(pen + entry.box.min * em, pen + entry.box.max * em);
    const Rect uv = Rect::FromCorners(entry.uv.min, entry.uv.max);
    if (!slanted) return painter.DrawRect(paint, box, uv, color);

    std::array<Vec2, 4> corners = CornersOf(box);
    // Slants about the baseline: a corner 10 units above it moves 2 to the right, one below it
    // moves left. The texture's corners stay as they are.
    for (Vec2& corner : corners) corner.x += (corner.y - pen.y) * kItalicSlant;
    painter.DrawQuad(paint, corners, CornersOf(uv), color);
}

}  // namespace

void Label::SetKeyBinder(void (*binder)(Ref<Label>, std::string_view)) {
    keyBinder = binder;
}

void Label::SetTextKey(std::string_view key) {
    if (keyBinder != nullptr) {
        keyBinder(this, key);
    } else {
        SetText(key);
    }
}

void Label::SetText(std::string_view value) {
    if (value == text) return;
    text = value;
    // Must be set before Invalidate, which lays out a growing label at once and would measure the
    // old text.
    needsShaping = true;
    Invalidate();
}

void Label::SetUsesMarkup(bool value) {
    // Compared before Change stores the new value, and joined with the old flag so that shaping
    // already due is not forgotten.
    needsShaping = needsShaping || value != usesMarkup;
    Change(usesMarkup, value);
}

const std::string& Label::PlainText() const {
    return Layout().Text().plain;
}

void Label::OnResized() {
    needsWrapping = true;
    // The width decides how high the wrapped text is, so this mode needs its new height now. The
    // others wait for the next read.
    if (overflow == Overflow::GrowHeight) Invalidate();
}

void Label::Invalidate() {
    needsWrapping = true;
    NoteLookChange();
    // Other labels are laid out only when someone looks; a growing one must have its size at once.
    if (overflow != Overflow::GrowHeight && overflow != Overflow::GrowFreely) return;
    const Vec2 printed = PrintedSize();
    // At least one font size high, so that an empty text does not collapse the box.
    SetSize(overflow == Overflow::GrowFreely ? printed.x : Width(), std::max(printed.y, static_cast<float>(fontSize)));
}

// Shaping depends on the text and markup alone, so a new size or font setting costs only the
// wrapping. Code that reads `layout` directly must have called this first.
const TextLayout& Label::Layout() const {
    if (std::exchange(needsShaping, false)) layout.SetText(text, usesMarkup);
    if (!std::exchange(needsWrapping, false)) return layout;

    TextBox box{.fontSize = fontSize, .maxLines = maxLines, .lineSpacing = lineSpacing, .letterSpacing = letterSpacing};
    if (overflow != Overflow::GrowFreely) box.width = Width();
    if (overflow == Overflow::Shrink || overflow == Overflow::Clamp) box.height = Height();
    // With the full font size as the lower limit there is nothing to shrink; only Shrink may go
    // down to `minFontSize`.
    layout.ShrinkToFit(box, overflow == Overflow::Shrink ? minFontSize : fontSize);
    return layout;
}

// Rounded up, so that a box of this size is not a fraction too narrow for its own text.
Vec2 Label::PrintedSize() const {
    return {std::ceil(Layout().Width()), std::ceil(Layout().Height())};
}

Rect Label::PrintedBox() const {
    const TextLayout& laid = Layout();
    const Rect box = LocalBox();
    // The share of the spare room that goes to the left of and below the text. A text 140 wide in
    // a box of 100 has -40 to spare, so at 0.5 it starts 20 left of the box.
    Vec2 toward = FractionOf(GetPivot());
    if (align != TextAlign::ByPivot) toward.x = align == TextAlign::Left ? 0 : (align == TextAlign::Right ? 1 : 0.5f);
    // As the lines are placed: each line's width against the box's, and the block's height against its height.
    const float width = laid.Width();
    const float height = std::max(laid.Height(), static_cast<float>(laid.FontSize()));
    const float top = box.Max().y - (box.height - height) * (1 - toward.y);
    return {box.x + (box.width - width) * toward.x, top - height, width, height};
}

// Uses a layout of its own, so the label's text and pending flags stay untouched. It takes the
// full font size, not the shrunken one.
Vec2 Label::Measure(std::string_view other) const {
    TextLayout trial;
    trial.SetText(other, usesMarkup);
    trial.Wrap({.fontSize = fontSize, .lineSpacing = lineSpacing, .letterSpacing = letterSpacing});
    return {std::ceil(trial.Width()), std::ceil(trial.Height())};
}

Vec2 Label::LineStart(std::size_t line) const {
    const TextLayout& laid = Layout();
    const Rect box = LocalBox();
    const auto em = static_cast<float>(laid.FontSize());
    Vec2 toward = FractionOf(GetPivot());
    if (align != TextAlign::ByPivot) toward.x = align == TextAlign::Left ? 0 : (align == TextAlign::Right ? 1 : 0.5f);

    // A line that does not exist counts as empty, which gives the caret a place in an empty text.
    const float width = line < laid.Lines().size() ? laid.Lines()[line].width : 0;
    const float top = box.Max().y - (box.height - std::max(laid.Height(), em)) * (1 - toward.y);
    return {box.x + (box.width - width) * toward.x,
            top - em * kBaselineDrop - static_cast<float>(line) * laid.LineAdvance()};
}

// Walks the lines from the top and hands `pen` over by value, so a visitor may shift its copy. It
// must not change the label, whose layout is being read here.
template <class Visit>
void Label::ForEachGlyph(Visit visit) const {
    const TextLayout& laid = Layout();
    for (std::size_t line = 0; line < laid.Lines().size(); ++line) {
        Vec2 pen = LineStart(line);
        for (std::size_t i = laid.Lines()[line].begin; i < laid.Lines()[line].end; ++i) {
            const float advance = laid.AdvanceOf(laid.Glyphs()[i]);
            visit(laid.Glyphs()[i], pen, advance);
            pen.x += advance;
        }
    }
}

std::optional<std::string> Label::LinkAt(Vec2 world) const {
    const Vec2 local = node->PointToLocal(world).XY();
    const StyledText& styled = Layout().Text();
    const float lineHeight = layout.LineAdvance();
    const float middle = kMiddleAboveBaseline * static_cast<float>(layout.FontSize());

    std::optional<std::string> found;
    ForEachGlyph([&](const ShapedGlyph& glyph, Vec2 pen, float advance) {
        const int link = styled.StyleAt(glyph.byte).link;
        // As high as the whole line, so a touch just above or below a small letter still hits its
        // link.
        const Rect cell{pen.x, pen.y + middle - lineHeight / 2, advance, lineHeight};
        if (link >= 0 && cell.Contains(local)) found = styled.links.at(static_cast<std::size_t>(link));
    });
    return found;
}

std::optional<std::string> Label::LinkAtLastTouch() const {
    return LinkAt(UiInput::Current().position);
}

Vec2 Label::CaretPosition(std::size_t byte) const {
    Vec2 position = LineStart(0);
    ForEachGlyph([&](const ShapedGlyph& glyph, Vec2 pen, float advance) {
        // The last glyph before `byte` wins, and the caret stands at its right end. Before the
        // first glyph of a wrapped line it therefore stands at the end of the line above.
        if (glyph.byte < byte) position = {pen.x + advance, pen.y};
    });
    return position + Vec2(0, kMiddleAboveBaseline * static_cast<float>(layout.FontSize()));
}

std::size_t Label::ByteNear(Vec2 local) const {
    // Starts from the caret after the last glyph, then tries the left edge of each. With a single
    // glyph from 0 to 10, a point level with the caret at x = 4 gives byte 0, and one at 6 gives
    // the end.
    std::size_t nearest = PlainText().size();
    float least = Vec2::Distance(local, CaretPosition(nearest));
    const Vec2 lift(0, kMiddleAboveBaseline * static_cast<float>(layout.FontSize()));
    ForEachGlyph([&](const ShapedGlyph& glyph, Vec2 pen, float) {
        const float distance = Vec2::Distance(local, pen + lift);
        if (distance >= least) return;
        least = distance;
        nearest = glyph.byte;
    });
    return nearest;
}

void Label::Draw(UiPainter& painter) {
    if (shadowOffset != Vec2::Zero) DrawGlyphs(painter, shadowOffset, shadowColor);
    // All outlines go first, since a glyph's outline would otherwise bite into the glyph before it.
    if (outlineWidth > 0) DrawGlyphs(painter, Vec2::Zero, outlineColor);
    // Without a plain colour, each glyph takes the colour of its own style.
    DrawGlyphs(painter, Vec2::Zero, std::nullopt);
}

void Label::DrawGlyphs(UiPainter& painter, Vec2 offset, std::optional<Color> plainColor) const {
    const StyledText& styled = Layout().Text();
    const auto em = static_cast<float>(layout.FontSize());
    const float pixelsPerEm = em * painter.PixelsPerUnit();
    // Only the shadow and outline passes are widened. A width of 1.5 at font size 22 is about 0.07
    // em, unless the cap is lower.
    const float grown = plainColor ? std::min(outlineWidth / em, kWidestOutline) : 0;
    const Color tint = PaintColor();

    ForEachGlyph([&](const ShapedGlyph& glyph, Vec2 pen, float advance) {
        const TextStyle& style = styled.StyleAt(glyph.byte);
        Color color = plainColor ? plainColor->WithAlpha(plainColor->a * tint.a) : ColorOf(style, tint);
        if (plainColor && outlineOfDarkText && RelativeLuminance(ColorOf(style, tint)) < kDarkText) {
            color = outlineOfDarkText->WithAlpha(outlineOfDarkText->a * tint.a);
        }
        const Paint2D paint{.grayscale = Grayscale(),
                            .distanceRange = kFieldRange * pixelsPerEm,
                            .weight = (grown + (bold || style.bold ? kBoldWeight : 0)) * pixelsPerEm};
        pen += offset;
        DrawGlyph(painter, paint, glyph.id, pen + Vec2(glyph.offsetX, glyph.offsetY) * em, em, italic || style.italic,
                  color);

        const auto drawStroke = [&](float height) {
            // Grows by `grown` both upwards and downwards, hence the lower start and twice the
            // amount in height. Being as wide as the advance, the strokes of neighbouring glyphs
            // join into one line.
            const Rect stroke{pen.x, pen.y + (height - grown) * em, advance, (kStrokeThickness + 2 * grown) * em};
            painter.DrawRect({}, stroke, {}, color);
        };
        if (style.underline) drawStroke(kUnderlineHeight);
        // Drawn in the last pass alone, so a strike has neither shadow nor outline, unlike an
        // underline.
        if (style.strike && !plainColor) drawStroke(kStrikeHeight);
    });
}

}  // namespace vorlane
