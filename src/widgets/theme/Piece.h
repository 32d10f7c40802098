#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "widgets/Label.h"

namespace vorlane {

/// Two lengths of a layout. Unlike Vec2 it takes any mix of whole and fractional numbers.
struct Pair2 : Vec2 {
    constexpr Pair2() = default;
    constexpr Pair2(Vec2 value) : Vec2(value) {}
    template <class X, class Y>
    constexpr Pair2(X first, Y second) : Vec2(static_cast<float>(first), static_cast<float>(second)) {}
};

/// Where a piece goes: `{x, y, width, height}`, with x and y the box's CENTRE relative to the parent's node, y up.
struct Place {
    template <class X, class Y, class W, class H>
    constexpr Place(X x, Y y, W width, H height) : center(x, y), size(width, height) {}
    constexpr Place(Vec2 middle, Vec2 extent) : center(middle), size(extent) {}

    Pair2 center;
    Pair2 size;
};

/// The text of a piece: a plain string, or a text key written as `"UI_OK"_key` or `Wording::Key(key)`.
struct Wording {
    Wording(const char* text) : value(text) {}
    Wording(std::string text) : value(std::move(text)) {}

    static Wording Key(std::string key) {
        Wording wording(std::move(key));
        wording.isKey = true;
        return wording;
    }
    void ShowIn(Label& label) const { isKey ? label.SetTextKey(value) : label.SetText(value); }

    std::string value;
    bool isKey = false;
};

inline Wording operator""_key(const char* key, std::size_t length) {
    return Wording::Key(std::string(key, length));
}

/// The node that a piece is added to: given as a node, a component or another piece.
struct Under {
    Under(Ref<Node> parent) : node(parent) {}
    Under(const Component* parent) : node(parent->node) {}
    template <std::derived_from<Component> T>
    Under(const Ref<T>& parent) : node(parent->node) {}

    Ref<Node> node;
};

namespace detail {

/// Keeps the node at its present distance from a side of the 1280 x 720 design, whatever the screen's size.
void PinToScreen(Ref<Node> target, Pivot side);
void SetPieceColor(Ref<Node> target, Color color);
void MakeCover(Ref<Node> target);

}  // namespace detail

/// What a theme function returns. It is a Ref to the new component and also converts to a Ref to its node, so assign
/// it to a field of either kind. Its modifiers chain: `nameTxt = Theme::Body(row, "Name", "", box).Left().Font(18);`
template <class T>
class Piece : public Ref<T> {
public:
    Piece(Ref<T> made) : Ref<T>(made) {}

    operator Ref<Node>() const { return Object(); }
    Ref<Node> Object() const { return (*this)->node; }

    Piece Hidden() const {
        Object()->SetActive(false);
        return *this;
    }
    /// Colours the piece's own widget. The colour's alpha is not passed on to its children.
    Piece Tint(Color color) const {
        detail::SetPieceColor(Object(), color);
        return *this;
    }
    Piece Alpha(float alpha) const {
        UiElement::Of(Object())->SetAlpha(alpha);
        return *this;
    }
    Piece Depth(int depth) const {
        if constexpr (std::derived_from<T, UiElement>) {
            (*this)->SetDepth(depth);
        } else {
            Object()->template GetOrAdd<Widget>()->SetDepth(depth);
        }
        return *this;
    }
    /// Anticlockwise.
    Piece Turned(float degrees) const {
        Object()->SetLocalEulerAngles({0, 0, degrees});
        return *this;
    }
    Piece Scaled(float scale) const {
        Object()->SetLocalScale(scale);
        return *this;
    }
    /// Swallows the touches in its box.
    Piece Cover() const {
        detail::MakeCover(Object());
        return *this;
    }
    /// For a piece placed in a 1280 x 720 design: keeps its distance from that side or corner on every screen.
    Piece Pin(Pivot side) const {
        detail::PinToScreen(Object(), side);
        return *this;
    }
    /// Moves the node to that point of the box, which stays put. A label's text goes there too.
    Piece Align(Pivot pivot) const {
        UiElement::Of(Object())->SetPivot(pivot);
        return *this;
    }
    Piece Left() const { return Align(Pivot::Left); }
    Piece Right() const { return Align(Pivot::Right); }

    // ---- For labels, and for pieces with a caption ----

    Piece Font(int size) const {
        Caption().SetFontSize(size);
        return *this;
    }
    Piece Lines(int maxLines) const {
        Caption().SetMaxLines(maxLines);
        return *this;
    }
    Piece Fit(Overflow overflow) const {
        Caption().SetOverflow(overflow);
        return *this;
    }
    /// Prints brackets as they are: for nicknames and other texts that players wrote.
    Piece Literal() const {
        Caption().SetUsesMarkup(false);
        return *this;
    }

private:
    Label& Caption() const {
        if constexpr (std::derived_from<T, Label>) {
            return **this;
        } else {
            return *(*this)->label;
        }
    }
};

}  // namespace vorlane
