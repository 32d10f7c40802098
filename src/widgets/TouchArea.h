#pragma once

#include <optional>

#include "base/Event.h"
#include "engine/Component.h"
#include "widgets/Click.h"

namespace vorlane {

/// Derive a component from this as well, and it hears what happens to the TouchArea on its node while it is enabled.
/// UiInput::Current tells more about the pointer.
class PointerListener {
public:
    virtual ~PointerListener() = default;

    /// The release always follows the press, even if the listener was disabled or hidden in between.
    virtual void OnPress(bool /*down*/) {}
    /// Released over the area, unless a scroll view, a drag listener or the area itself has made a drag of it.
    virtual void OnClick() {}
    virtual void OnDragStart() {}
    /// `delta` is in design units.
    virtual void OnDrag(Vec2 /*delta*/) {}
    virtual void OnDragEnd() {}
    /// Positive away from the player.
    virtual void OnWheel(float /*notches*/) {}
};

/// A box that takes touches. Only the topmost one under a pointer hears of it, so one without listeners is a cover.
/// It lies at its node's place in the drawing order, and takes nothing while disabled, faded out or clipped away.
class TouchArea : public Component {
public:
    /// The node's area, added if it has none.
    static Ref<TouchArea> Of(Ref<Node> owner) { return owner->GetOrAdd<TouchArea>(); }

    Rect LocalBox() const;
    Rect WorldBox() const;
    bool Contains(Vec2 world) const;
    /// Whether a tap on it does something: anything listens to it. One that takes no taps is a cover.
    bool TakesTaps() const;

    /// In the node's space. While unset, the area is the box of the node's element, or else of the widgets below it.
    std::optional<Rect> box;
    /// Whether drags and the wheel also move the scroll view that the area lies in.
    bool forwardsDrag = true;
    /// The scroll view to move, for an area that lies outside it.
    Ref<Node> dragTarget;
    /// Whether a release after the pointer strayed into a drag still clicks. A button does, so that a finger that
    /// slid a little still presses it; a backdrop does not, so that a swipe beside a window leaves it open.
    bool clicksAfterDrag = true;
    /// A tap this many seconds or sooner after the last one that clicked is the second of a double tap, and clicks
    /// nothing: for a button whose tap undoes itself, as joining and leaving.
    double doubleTapSeconds = 0;
    /// In real time.
    std::optional<double> lastTapClick;

    // Listeners set by code at run time. A clone starts without them.
    ClickList onClick{this};
    Event<bool> onPress;
    Event<> onDragStart;
    Event<Vec2> onDrag;
    Event<> onDragEnd;
    Event<float> onWheel;

private:
    void OnCloned() override;
};

}  // namespace vorlane
