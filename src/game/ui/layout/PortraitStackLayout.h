#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/UiParts.h"
#include "widgets/ScrollView.h"
#include "widgets/Widget.h"

namespace vorlane {

/// Sits on a popup. In portrait it stacks the direct children that lie side by side into one column, scaled to fit,
/// and in landscape it puts them back. A popup that arranges itself adds one and disables it.
///
/// Widgets that are anchored across the screen, as a Theme::Dim is, look after themselves and are not measured.
/// A Theme::Overlay floats above the stack and is fitted on its own.
///
/// A stack stops shrinking where its smallest text would read under SMALLEST_TEXT. What then does not fit the height
/// that it may take is reached by dragging the stack, or by the wheel, within that height.
class PortraitStackLayout : public Component, public Scroller {
public:
    static constexpr float BACKDROP_RATIO = 0.85f;
    static constexpr float OVERLAP_RATIO = 0.3f;
    static constexpr float WIDTH_MARGIN = 0.95f;
    static constexpr float PORTRAIT_W = 720;
    /// The share of an upright screen's height that a stack may take, and the gap between its blocks.
    static constexpr float USABLE_HEIGHT_SHARE = 0.95f;
    static constexpr float COLUMN_GAP = 14;
    /// What the frame's bar takes from the top of an upright screen over a full-screen popup, with a margin.
    static constexpr float FRAME_BAR = UiParts::kUprightFullScreenBar + 8;
    /// The theme's least text size, which fitting a stack to the height keeps.
    static constexpr float SMALLEST_TEXT = 16;

    /// Arranges for the present orientation. Call it after showing another set of panels.
    void Refresh();
    /// The share of an upright screen's height that this stack takes; a popup whose lists grow with the screen may
    /// take more of it.
    float heightShare = USABLE_HEIGHT_SHARE;
    /// A stack that is shorter than its room starts at the room's top, under the frame's bar, rather than in its
    /// middle: for a column of tabs that leads to what lies under it.
    bool startAtTop = false;
    /// Restores the landscape design.
    void PutBack();

    std::string LastApplyInfo = "(미실행)";  ///< An account of the last arrangement, for inspection.

    /// How much taller the stack is than the height that it may take, and how far it has been moved up to show it.
    /// While an overlay that is fitted in the same way is shown, these and scrolling are the overlay's.
    float Overflow() const;
    float ScrollOffset() const;
    /// Moves the stack up by that much, within its overflow.
    void ScrollTo(float offset);

    bool CanScrollHorizontally() const override { return false; }
    bool CanScrollVertically() const override;
    void Drag(Vec2 delta) override;
    void Wheel(float notches) override;

private:
    /// A direct child and the box around what it shows.
    struct Block {
        Ref<Node> node;
        Rect bounds;
    };
    struct Column {
        std::vector<Block> blocks;
        Rect bounds;
    };

    struct SavedPose {
        Ref<Node> t;
        Vec3 pos;
        Vec3 scale;
    };
    struct SavedSize {
        Ref<Widget> w;
        Vec2 size;
    };
    struct SavedAnchors {
        Ref<UiElement> r;
        std::array<Anchor, 4> anchors;
        Vec2 size;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

    void Arrange();
    void ClearExternalAnchors();
    std::vector<Block> MeasureChildren() const;
    void StretchBackdrop(Ref<Node> backdrop, float contentWidth);
    static std::vector<Column> GroupIntoColumns(std::vector<Block> content);
    float FitToWidth(const std::vector<Block>& blocks, float width);
    void Stack(const std::vector<Column>& columns);
    /// The least fit to the height at which every text of the columns that reads at SMALLEST_TEXT or more at full
    /// size still does.
    float ReadableFit(const std::vector<Column>& columns) const;
    /// The least further scale at which the texts below a node, shown at `scale`, that read at SMALLEST_TEXT or more
    /// still do. An overlay counts the labels that it has not filled yet, as it is fitted before it is shown.
    float ReadableFit(const Ref<Node>& top, float scale, bool withEmpty) const;
    /// How much of an upright screen's top the frame's bar takes over this popup.
    float FrameBarHeight() const;
    /// Fits an overlay to the width and, when it would be cut at the top or the foot, to the height.
    void FitOverlay(const Block& overlay);
    bool IsOverlayScrolled() const;
    void ScrollOverlayTo(float offset);
    /// Scales a child about `from`, and moves that point to `to`.
    void Transform(Ref<Node> child, float scale, Vec2 from, Vec2 to);

    std::vector<SavedPose> _saved;
    std::vector<SavedSize> _savedWidgets;
    std::vector<SavedAnchors> _savedAnchors;
    bool _applied = false;            ///< Something has been changed and not yet put back.
    std::vector<Ref<Node>> _stacked;  ///< The children that scrolling moves.
    float _overflow = 0;
    float _scroll = 0;
    Ref<Node> _overlay;  ///< An overlay fitted to the height, which scrolls on its own.
    float _overlayOverflow = 0;
    float _overlayScroll = 0;
    std::optional<float> _arrangedHeight;  ///< The screen's height that the stack was fitted to.
    double _nextCheck = 0;                 ///< The unscaled time of the next width check.
};

}  // namespace vorlane
