#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "widgets/Widget.h"
#include "widgets/text/TextLayout.h"

namespace vorlane {

/// What a label does with a text that is too large for its box.
enum class Overflow {
    Shrink,      ///< Wraps, and lowers the font size until it fits.
    Clamp,       ///< Wraps, and leaves out the rest.
    GrowHeight,  ///< Wraps, and makes the box as high as the text.
    GrowFreely,  ///< Never wraps, and makes the box as large as the text.
};

enum class TextAlign { ByPivot, Left, Center, Right };

/// Shows a text in any language, with Markup. The pivot places the text in the box.
/// Every size can be read straight after a change, whether the label is active or not.
class Label : public Widget {
public:
    const std::string& Text() const { return text; }
    void SetText(std::string_view value);
    /// Shows the text of a key through the game's lookup; see SetKeyBinder.
    void SetTextKey(std::string_view key);
    /// The text as it prints, without markup.
    const std::string& PlainText() const;

    int FontSize() const { return fontSize; }
    void SetFontSize(int value) { Change(fontSize, value); }
    /// Shrinking stops here.
    Overflow GetOverflow() const { return overflow; }
    void SetOverflow(Overflow value) { Change(overflow, value); }
    int MaxLines() const { return maxLines; }
    /// 0 allows any number.
    void SetMaxLines(int value) { Change(maxLines, value); }
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value) { Change(lineSpacing, value); }
    float LetterSpacing() const { return letterSpacing; }
    void SetLetterSpacing(float value) { Change(letterSpacing, value); }
    bool UsesMarkup() const { return usesMarkup; }
    /// Switch it off for what players wrote.
    void SetUsesMarkup(bool value);

    /// The size of the text as it is laid out.
    Vec2 PrintedSize() const;
    /// Where the laid-out text lies, in the node's space; beyond the box where the text is too large for it.
    Rect PrintedBox() const;
    /// The font size after shrinking.
    int FinalFontSize() const { return Layout().FontSize(); }
    int LineCount() const { return static_cast<int>(Layout().Lines().size()); }
    /// Whether the end of the text is left out.
    bool IsCut() const { return Layout().IsCut(); }
    /// The size that another text would have in this label's font, unwrapped.
    Vec2 Measure(std::string_view other) const;

    /// The id of the [url=id] under a point of the world.
    std::optional<std::string> LinkAt(Vec2 world) const;
    std::optional<std::string> LinkAtLastTouch() const;

    /// Where, in the node's space, the middle of a caret before that byte of the plain text would be.
    Vec2 CaretPosition(std::size_t byte) const;
    /// The byte of the plain text whose caret is nearest to a point of the node's space.
    std::size_t ByteNear(Vec2 local) const;

    void Draw(UiPainter& painter) override;

    /// How the game makes a label show, and keep showing, the text of a key. Without one the key itself is shown.
    static void SetKeyBinder(void (*binder)(Ref<Label> label, std::string_view key));

    TextAlign align = TextAlign::ByPivot;
    bool bold = false;  ///< Heavier still than the typeface, which is a bold one.
    bool italic = false;
    float outlineWidth = 1.5f;  ///< In units; at most about a seventh of the font size shows.
    Color outlineColor = Color::Hex(0x0b0d16);
    /// The outline of glyphs whose own colour is dark, which the usual dark outline would swallow.
    std::optional<Color> outlineOfDarkText;
    Vec2 shadowOffset;  ///< No shadow while zero.
    Color shadowColor{0, 0, 0, 0.5f};

private:
    template <class T>
    void Change(T& setting, T value) {
        if (setting == value) return;
        setting = value;
        Invalidate();
    }
    void Invalidate();
    void OnResized() override;
    const TextLayout& Layout() const;
    /// The left end of a line's baseline.
    Vec2 LineStart(std::size_t line) const;
    /// Calls `visit(glyph, pen, advance)` for each glyph that is shown.
    template <class Visit>
    void ForEachGlyph(Visit visit) const;
    void DrawGlyphs(UiPainter& painter, Vec2 offset, std::optional<Color> plainColor) const;

    std::string text;
    int fontSize = 22;
    int minFontSize = 9;
    int maxLines = 0;
    float lineSpacing = 0;
    float letterSpacing = 0;
    Overflow overflow = Overflow::Shrink;
    bool usesMarkup = true;

    mutable TextLayout layout;
    mutable bool needsShaping = false;
    mutable bool needsWrapping = true;
};

}  // namespace vorlane
