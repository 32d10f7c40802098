#pragma once

#include <optional>

#include "widgets/Click.h"
#include "widgets/Panel.h"

namespace vorlane {

/// What drags and the wheel over the touch areas inside a node move. UiInput hands a drag to the nearest one around
/// the pressed area that has somewhere to go along it.
class Scroller {
public:
    virtual ~Scroller() = default;

    virtual bool CanScrollHorizontally() const = 0;
    virtual bool CanScrollVertically() const = 0;
    /// Whether a drag that it cannot follow is still its own when no scroller further out can follow it, so that
    /// a finger that strays inside a list does not press what it started on.
    virtual bool KeepsEveryDrag() const { return false; }

    // From UiInput. Deltas are in the widgets' world.
    /// A press stops the momentum, though not the spring.
    virtual void Catch() {}
    virtual void BeginDrag() {}
    virtual void Drag(Vec2 delta) = 0;
    virtual void EndDrag() {}
    /// Positive away from the player.
    virtual void Wheel(float notches) = 0;
};

/// Lets the player move the children of a clipping Panel on the same node, with momentum, a spring at the ends and
/// the wheel. Drags on any touch area inside reach it by themselves.
///
/// Scrolling moves the node and shifts the panel's clip the opposite way: y grows as a list scrolls down.
/// The content is measured whenever it is needed, so there are no bounds to refresh.
class ScrollView : public Component, public Scroller {
public:
    Ref<Panel> GetPanel() const { return node->Get<Panel>(); }
    /// The window and the content, in the node's space.
    Rect ViewBox() const { return GetPanel()->LocalBox(); }
    Rect ContentBox() const;
    /// Whether the content is larger than the window along an axis that scrolls.
    bool CanScrollHorizontally() const override;
    bool CanScrollVertically() const override;
    bool KeepsEveryDrag() const override { return true; }

    /// How far the content has been moved. Keep it, and set it later to come back to the same place.
    Vec2 Offset() const { return -GetPanel()->ClipOffset(); }
    void SetOffset(Vec2 offset);
    void MoveBy(Vec2 delta);
    /// Glides there instead of jumping.
    void GlideTo(Vec2 offset);

    /// 0 at the left and top, 1 at the right and bottom.
    Vec2 DragAmount() const;
    void SetDragAmount(Vec2 amount);
    /// Back to the start, as `contentPivot` names it.
    void ResetPosition();
    /// Jumps back if the window has left the content.
    void ClampToBounds();
    /// Moves as little as brings a node's widgets into the window.
    void Reveal(Ref<Node> target);
    /// `ResetPosition` and then `Reveal`, which read the content's bounds once: a move of the view leaves them as
    /// they are, since the content's boxes are read in the view's own space.
    void ResetPositionAndReveal(Ref<Node> target);
    /// Ends momentum, spring and glide.
    void StopMoving();
    bool IsDragging() const { return dragging; }
    bool IsMoving() const { return dragging || coasting || glideTarget; }

    void Catch() override;
    void BeginDrag() override;
    void Drag(Vec2 delta) override;
    void EndDrag() override;
    void Wheel(float notches) override;

    bool horizontal = false;
    bool vertical = true;
    Pivot contentPivot = Pivot::TopLeft;  ///< Also where content that is smaller than the window rests.
    Vec2 padding;                         ///< Room kept around the content.
    ClickList onDragStarted;
    ClickList onDragFinished;

private:
    void OnFrame() override;
    void OnDisable() override;

    /// The offsets at which the window stays on the content.
    Rect OffsetRange() const;
    Vec2 Clamped(Vec2 offset) const { return ClampedTo(OffsetRange(), offset); }
    static Vec2 ClampedTo(const Rect& range, Vec2 offset);
    void SetDragAmountWithin(const Rect& range, Vec2 amount);
    void ResetPositionWithin(const Rect& range);
    void RevealWithin(const Rect& range, Ref<Node> target);
    Vec2 AlongAxes(Vec2 delta) const { return {horizontal ? delta.x : 0, vertical ? delta.y : 0}; }
    void Coast(float seconds);
    void Glide(float seconds);

    bool dragging = false;
    bool coasting = false;
    Vec2 draggedThisFrame;
    Vec2 velocity;
    std::optional<Vec2> glideTarget;
};

}  // namespace vorlane
