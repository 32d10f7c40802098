#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/DrawnChanges.h"
#include "widgets/Pivot.h"

namespace vorlane {

enum class Side { Left, Right, Bottom, Top };

/// Ties one side of an element to a line across a target: `relative` runs from 0 at the target's left or bottom to 1
/// at its right or top, and `absolute` units are added. A target without an element is a point.
struct Anchor {
    Ref<Node> target;
    float relative = 0;
    float absolute = 0;
    bool toScreen = false;  ///< The target is the whole screen.

    static Anchor OnScreen(float relative, float absolute) { return {nullptr, relative, absolute, true}; }
    bool IsSet() const { return toScreen || target; }
};

/// ConvertBox for a caller that asks the same question every frame: while the box is the same and neither node's
/// placement has changed (`Node::PlacementVersion`), it gives its last answer again, which is the same to the bit.
/// Most of the screen's pieces stand still, and each conversion walks both nodes' branches up to the root.
class RememberedBox {
public:
    Rect Convert(const Rect& box, Ref<Node> from, Ref<Node> to);

private:
    Rect box;
    Rect result;
    int from = 0;  ///< Instance ids, never reused; 0 for the world.
    int to = 0;
    std::uint32_t fromVersion = 0;
    std::uint32_t toVersion = 0;
    bool known = false;
};

/// When anchors are applied, besides at the moment they are set and on UpdateAnchors.
enum class AnchorUpdate { EveryFrame, OnEnable, OnStart };

/// A box on the screen: what widgets and panels have in common.
class UiElement : public Component {
public:
    /// At or below this alpha an element is neither drawn nor touched.
    static constexpr float kInvisibleAlpha = 0.001f;

    /// The node's panel, or else its widget; empty if it has neither.
    static Ref<UiElement> Of(Ref<Node> owner);

    // ---- Box ----

    Vec2 Size() const { return size; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    void SetSize(Vec2 value);
    void SetSize(float width, float height) { SetSize(Vec2(width, height)); }
    void SetWidth(float width) { SetSize(width, size.y); }
    void SetHeight(float height) { SetSize(size.x, height); }

    /// The point of the box at which the node sits.
    Pivot GetPivot() const { return pivot; }
    /// The box stays where it is, and the node moves to the new point.
    void SetPivot(Pivot value);

    /// The box in the node's own space.
    virtual Rect LocalBox() const { return BoxAround(pivot, size); }
    /// The upright box around this one in the space of another node, or of the world.
    Rect BoxIn(Ref<Node> space) const;
    Rect WorldBox() const { return BoxIn(nullptr); }
    /// False where the element's box stands for everything below it, when bounds are measured.
    virtual bool ChildrenAddToBounds() const { return true; }

    // ---- Alpha: inherited by everything below. At 0 it hides them and they take no touches. ----

    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    /// Multiplied by every element above.
    float FinalAlpha() const;
    /// Active, enabled and not faded out.
    bool IsVisible() const { return IsActiveAndEnabled() && FinalAlpha() > kInvisibleAlpha; }

    // ---- Anchors: two on one axis stretch the box, one alone moves it. ----

    const Anchor& GetAnchor(Side side) const { return anchors.at(static_cast<std::size_t>(side)); }
    void SetAnchor(Side side, Anchor anchor);
    /// Changes only the anchor's offset.
    void SetAnchorOffset(Side side, float absolute);
    /// Follows the four sides of `target`, or of the screen when it is empty, `inset` units further in.
    void AnchorTo(Ref<Node> target, float inset = 0);
    void ClearAnchors() { anchors = {}; }
    bool IsAnchored() const;
    /// Applies the anchors now, even on a hidden element.
    void UpdateAnchors();
    /// Applies every active element's anchors that follow their targets. The toolkit calls it once a frame.
    static void UpdateAllAnchors();

    AnchorUpdate anchorUpdate = AnchorUpdate::EveryFrame;

    /// Notes that the walk under way paints the element, so that a change of its looks from now on is counted.
    void MarkPainted() { paintedIn = DrawnChanges::Walk(); }

    // A subclass that overrides one of these must call it too.
    void OnCloned() override { followsAnchors = false; }
    void OnEnable() override;

protected:
    /// The size or pivot has changed.
    virtual void OnResized() {}
    /// Counts a change of what the element paints, where the walk under way painted it (`DrawnChanges::Looks`).
    void NoteLookChange() const {
        if (paintedIn == DrawnChanges::Walk()) DrawnChanges::NoteLook();
    }

private:
    void FollowAnchors();
    std::optional<float> AnchoredEdge(Side side) const;

    Vec2 size{100, 100};
    Pivot pivot = Pivot::Center;
    float alpha = 1;
    std::array<Anchor, 4> anchors;
    /// The box that each side's anchor last read its edge from, in the parent's space: made for an anchored element
    /// only, since the screen has tens of thousands of elements. A copy starts without.
    struct EdgeBoxes {
        EdgeBoxes() = default;
        EdgeBoxes(const EdgeBoxes&) {}
        EdgeBoxes& operator=(const EdgeBoxes&) { return *this; }
        RememberedBox& At(Side side);

    private:
        std::unique_ptr<std::array<RememberedBox, 4>> boxes;
    };
    mutable EdgeBoxes edgeBoxes;
    std::uint32_t paintedIn = 0;
    bool followsAnchors = false;  ///< Is in the list that UpdateAllAnchors walks.
    bool anchoredSinceStart = false;
    bool updatingAnchors = false;
};

/// The upright box around a box of one node's space, in another node's. An empty Ref stands for the world.
Rect ConvertBox(const Rect& box, Ref<Node> from, Ref<Node> to);

/// The box around the enabled widgets at and below `top`, in the space of `space` (the world's when empty).
/// Children that are switched off count only with Search::All. With no widget it is an empty box at `top`.
Rect WidgetBounds(Ref<Node> top, Ref<Node> space, Search search = Search::ActiveOnly);

/// The alpha that the elements at and above a node give it.
float FinalAlphaOf(Ref<Node> target);

}  // namespace vorlane
