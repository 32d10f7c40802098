#pragma once

#include <span>
#include <vector>

#include "base/Event.h"
#include "engine/Node.h"
#include "widgets/Click.h"

namespace vorlane {

/// A finger, or the mouse with its button down.
struct UiTouch {
    int id = 0;
    Vec2 position;  ///< In the widgets' world.
    Vec2 start;
    Ref<Node> pressed;  ///< Empty when the press met no TouchArea.
    bool dragging = false;
    bool scrolling = false;  ///< The drag moves a scroll view.
};

/// Hands the pointers' presses, drags and clicks to the touch areas under them.
class UiInput {
public:
    /// The touch whose event is being handled, or else the latest one.
    static const UiTouch& Current();
    /// The node that a pointer is holding down now, if any.
    static Ref<Node> PressedNode();
    /// The node of the topmost touch area at a point of the widgets' world.
    static Ref<Node> HitTest(Vec2 world);
    /// The same for each point, from one look at what is drawn.
    static std::vector<Ref<Node>> HitTest(std::span<const Vec2> world);
    static bool IsPointerOverUi();

    /// While blocked, no new press reaches a widget.
    static void SetBlocked(bool blocked);
    static bool IsBlocked();

    /// For a moment from now, a press where a node's buttons lie now reaches nothing. A popup that closes by itself
    /// calls it as it goes: a tap aimed at one of its buttons that lands just after it has gone then presses nothing,
    /// rather than what lay under it. Its covers, as a dim over the whole screen, guard nothing: a tap there was not
    /// meant for the popup.
    /// Where no picture is made, it first does the eye's work that places the node's tree, and that alone
    /// (`FrameLoop::PrepareSightOf`): nothing that `FrameLoop::Sight` calls may place that tree.
    static void GuardButtons(Ref<Node> root, float seconds);
    /// The same guard, for buttons that have just appeared and stay: a press on them while they show, for a moment
    /// from now, reaches nothing, as a tap already on its way when they came. Where no picture is made, where they lie
    /// is read only when a touch comes.
    static void GuardButtonsWhileShown(Ref<Node> root, float seconds);
    /// Where the guards that still last lie, in the widgets' world.
    static std::vector<Rect> Guarded();

    /// Clicks a node as a tap would, without appearing as input.
    static void SendClick(Ref<Node> target);
    /// Hears of every click, before the clicked node does.
    static Event<Ref<Node>>& OnAnyClick();

    /// Reads this frame's input. The toolkit calls it.
    static void Process();
};

}  // namespace vorlane
