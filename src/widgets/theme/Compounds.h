#pragma once

#include <string>
#include <string_view>

#include "widgets/Button.h"
#include "widgets/Toggle.h"

namespace vorlane {

/// Marks a Theme::Frame, a window's among them: a bordered pane that reads as one piece of the screen.
class Framed : public Component {};

/// The parts of a Theme::Window. Its node is the window's centre, and the parent of what the window shows.
class WindowFrame : public Component {
public:
    /// The free room under the title bar, inside the margins.
    Rect ContentBox() const;

    Ref<Label> label;  ///< The title.
    Ref<Button> closeButton;
};

/// A row or column of tabs. Its node's children are the tabs and nothing else, so a tab's sibling index is its number.
class TabStrip : public Component {
public:
    int Count() const { return node->ChildCount(); }
    /// -1 when none is.
    int Selected() const;
    /// Changes the look and calls no handler. A tap does this before its handler, which may select another.
    void Select(int index);

    Ref<Button> Tab(int index) const { return node->Child(index)->Get<Button>(); }
    /// The picture that is active while the tab is selected.
    Ref<Node> Mark(int index) const { return node->Child(index)->Get<Toggle>()->onMark; }
    /// Lays the shown tabs of a row across the strip's width, `gap` apart: each as wide as its caption needs at its
    /// font, with the width to spare shared out evenly, or all as wide where the captions need more than the width.
    void FitToCaptions(float gap);
    /// The tab's red dot, hidden at first.
    Ref<Node> Dot(int index) const { return node->Child(index)->Find("RedDot"); }
};

/// Keeps a tab's word short of the small padlock on its corner while that shows (`Theme::CornerPadlock`), and gives
/// the word its whole width again once the padlock goes. A strip that fits its tabs to their captions then makes room
/// for the padlock beside the word.
class TabPadlock : public Component {
public:
    /// The word's box as the tab lays it, or short of the padlock's left edge.
    void Arrange(bool shown);

    Ref<Node> tab;
    Ref<Label> label;
    float inset = 0;  ///< The tab's width less its word's, as the tab lays them.
    Vec3 labelAt;

private:
    void OnEnable() override { Arrange(true); }
    void OnLateFrame() override { Arrange(true); }
    void OnDisable() override { Arrange(false); }
    /// Whether the word still shows at the theme's least size in a box cut so far; a cut that would shrink it under
    /// that is not taken, and the mark then hangs over the word's corner as it would without a keeper.
    bool CutReads(float whole, float cut);

    /// The last cut weighed, so that a frame that changes nothing measures nothing.
    struct Tried {
        float whole = -1;
        float cut = -1;
        std::string text;
        bool reads = true;
    } tried;
};

/// An icon with a number beside it, which stay together as the number's length changes.
class IconAmount : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    void Set(std::string_view spriteName, std::string_view amount);

    Ref<Sprite> icon;
    Ref<Label> label;

private:
    void OnLateFrame() override { Arrange(); }
    void Arrange();
};

/// A button that shows a price under or beside its caption.
class PriceButton : public Button {
public:
    /// Shows the amount in red when the player cannot pay it; the button still takes taps.
    void SetCost(std::string_view spriteName, std::string_view amount, bool affordable = true);
    /// Without a price, as for something that is complete, the caption stands alone in the middle, with no empty
    /// ground under it.
    void ShowPrice(bool shown);

    Ref<IconAmount> cost;
    Ref<Sprite> costBack;  ///< The dark ground of the price.
    Vec3 captionBesidePrice, captionAlone;
};

}  // namespace vorlane
