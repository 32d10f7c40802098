/*
 * Turns the frame's input events into presses, drags, wheel turns and clicks on the widgets under
 * the pointer. One shared State holds the open gestures, the block and the guards. A pointer down
 * hit-tests the draw order and opens a gesture; moves and the release then go to that gesture's
 * area, listeners and scroller, wherever the pointer is by then. Listeners hear an event before
 * the area's own callbacks. Handlers may come back into this code, so they run on a gesture held
 * outside the list.
 */
#include "widgets/UiInput.h"

#include <algorithm>
#include <cmath>
#include <ranges>
#include <utility>
#include <vector>

#include "base/RunState.h"
#include "engine/Errors.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "widgets/DrawOrder.h"
#include "widgets/ScrollView.h"
#include "widgets/TextInput.h"
#include "widgets/TouchArea.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

/// How many units a pointer may stray before its press becomes a drag.
constexpr float kDragThreshold = 12;

/// A touch, and who is owed the end of it.
struct Gesture {
    UiTouch touch;
    Ref<TouchArea> area;
    // Collected at the press: a listener enabled later hears nothing of this gesture, and one
    // disabled meanwhile is still told of its end.
    std::vector<Ref<PointerListener>> listeners;
    // Chosen when the drag begins. Once set, the release makes no click.
    Ref<Scroller> scrolled;
};

struct State {
    // Ordered by latest event, not by press, since a move puts its gesture back at the end.
    std::vector<Gesture> gestures;
    // A copy, so it can still be read after its gesture has ended.
    UiTouch current;
    bool blocked = false;
    std::vector<Rect> guarded;  ///< In the widgets' world.
    // One end for all the guarded boxes, so a later guard can prolong those before it.
    double guardedUntil = 0;    ///< In real time.
    /// Where no picture is made, the roots whose shown buttons are guarded, and until when: a touch reads their places.
    std::vector<std::pair<Ref<Node>, double>> guardsAwaited;
    Event<Ref<Node>> anyClick;
    DrawOrder order;
};

// Built on the first call, so code that runs during static initialization finds it ready.
State& TheState() {
    static State state;
    return state;
}

// A new run starts with no touch, block, guard or listener left by the last one's screens.
const bool kForgotten = RunState::OnNewRun([] { TheState() = State(); });

std::vector<Ref<PointerListener>> ListenersOf(Ref<Node> target) {
    std::vector<Ref<PointerListener>> listeners = target->GetAll<PointerListener>();
    std::erase_if(listeners, [](const Ref<PointerListener>& listener) { return !listener.As<Component>()->Enabled(); });
    return listeners;
}

template <class... Args>
void Tell(const std::vector<Ref<PointerListener>>& listeners, void (PointerListener::*hook)(Args...), Args... args) {
    // Each reference is tested right before its call, since an earlier hook may have destroyed a
    // listener further on.
    for (const Ref<PointerListener>& listener : listeners) {
        if (listener) (listener.Get()->*hook)(args...);
    }
}

/// The nearest scroller around the area that has somewhere to go along the movement, or else the nearest scroll view
/// at all.
Ref<Scroller> ScrollerFor(const TouchArea& area, Vec2 movement) {
    if (!area.forwardsDrag) return nullptr;
    // A tie counts as vertical. A movement of (20, 5) is sideways, so a list that scrolls just
    // vertically is passed over for a sideways pager around it.
    const bool sideways = std::abs(movement.x) > std::abs(movement.y);
    Ref<Scroller> nearest;
    for (Ref<Node> at = area.dragTarget ? area.dragTarget : area.node; at; at = at->Parent()) {
        for (const Ref<Scroller>& scroller : at->GetAll<Scroller>()) {
            if (!scroller.As<Component>()->IsActiveAndEnabled()) continue;
            if (sideways ? scroller->CanScrollHorizontally() : scroller->CanScrollVertically()) return scroller;
            // Kept as the fallback while the climb goes on, as a scroller further out may still be
            // able to move this way.
            if (!nearest && scroller->KeepsEveryDrag()) nearest = scroller;
        }
    }
    return nearest;
}

/// Removes and returns the pointer's gesture, so that handlers can do anything while it is being worked on.
std::optional<Gesture> TakeGesture(int pointer) {
    std::vector<Gesture>& gestures = TheState().gestures;
    const auto found = std::ranges::find(gestures, pointer, [](const Gesture& gesture) { return gesture.touch.id; });
    if (found == gestures.end()) return std::nullopt;
    Gesture gesture = std::move(*found);
    gestures.erase(found);
    return gesture;
}

/// Whether a tap is the second of a double tap on an area that takes only the first. Notes the first.
bool IsSecondTap(TouchArea& area) {
    const double now = Time::Unscaled();
    // A swallowed tap leaves the noted time alone. With a limit of 0.3 s, taps at 0, 0.2 and 0.4 s
    // click, do nothing and click again, as the third is measured from the first.
    if (area.lastTapClick && now - *area.lastTapClick <= area.doubleTapSeconds) return true;
    area.lastTapClick = now;
    return false;
}

// Ends the pointer's gesture in a fixed order: drag end, press end, then click, so a click handler
// finds the area already released. Without a gesture, as after a blocked or guarded press, it does
// nothing.
void Release(int pointer, Vec2 position, bool mayClick) {
    std::optional<Gesture> gesture = TakeGesture(pointer);
    if (!gesture) return;
    gesture->touch.position = position;
    TheState().current = gesture->touch;

    const Ref<TouchArea> area = gesture->area;
    // Judged first, because a release handler may move or hide the button.
    const bool clicks = mayClick && area && !gesture->scrolled && UiInput::HitTest(position) == area->node &&
                        (!gesture->touch.dragging || (area->onDrag.IsEmpty() && area->clicksAfterDrag));
    if (gesture->scrolled) gesture->scrolled->EndDrag();
    if (gesture->touch.dragging) {
        Tell(gesture->listeners, &PointerListener::OnDragEnd);
        if (area) area->onDragEnd();
    }
    Tell(gesture->listeners, &PointerListener::OnPress, false);
    if (area) area->onPress(false);
    // The area is tested again because the handlers above may have destroyed it. IsSecondTap comes
    // last, as it notes the time and a release that makes no click must not count as a first tap.
    if (clicks && area && !IsSecondTap(*area)) UiInput::SendClick(area->node);
}

bool IsGuarded(Vec2 position) {
    const State& state = TheState();
    // Lapsed boxes stay in the list until the next guard, so the time has to be checked before
    // them.
    if (Time::Unscaled() >= state.guardedUntil) return false;
    return std::ranges::any_of(state.guarded, [&](const Rect& area) { return area.Contains(position); });
}

void Press(int pointer, Vec2 position) {
    // A gesture this pointer still has open is ended first, without a click, so its area gets its
    // press end even if the new press is blocked.
    Release(pointer, position, false);
    State& state = TheState();
    // No gesture is recorded here, so the moves and the release that follow find none and do
    // nothing.
    if (state.blocked || IsGuarded(position)) return;

    const Ref<Node> pressed = UiInput::HitTest(position);
    Gesture gesture{.touch = {.id = pointer, .position = position, .start = position, .pressed = pressed}};
    if (pressed) {
        gesture.area = pressed->Get<TouchArea>();
        gesture.listeners = ListenersOf(pressed);
    }
    // Set before any handler runs, so that Current and PressedNode already tell of this press.
    state.current = gesture.touch;
    state.gestures.push_back(gesture);

    // A press on empty space takes the focus away too, as the pressed node is then empty.
    if (const Ref<TextInput> input = TextInput::Focused(); input && input->node != pressed) input->SetFocus(false);
    if (!gesture.area) return;
    // Up merely stands for a vertical movement here, as a press has no direction yet.
    if (const Ref<Scroller> view = ScrollerFor(*gesture.area, Vec2::Up)) view->Catch();
    Tell(gesture.listeners, &PointerListener::OnPress, true);
    if (gesture.area) gesture.area->onPress(true);
}

void Move(int pointer, Vec2 position) {
    std::optional<Gesture> gesture = TakeGesture(pointer);
    if (!gesture) return;
    UiTouch& touch = gesture->touch;
    const Ref<TouchArea> area = gesture->area;
    // With a start at (0, 0), a move to (10, 0) is no drag yet. A next move to (15, 0) begins one
    // with a delta of 15, not 5, so what is dragged catches up with the pointer.
    const bool begins = !touch.dragging && Vec2::Distance(position, touch.start) > kDragThreshold;
    const Vec2 delta = position - (begins ? touch.start : touch.position);
    touch.position = position;
    touch.dragging = touch.dragging || begins;
    if (begins && area) gesture->scrolled = ScrollerFor(*area, delta);
    touch.scrolling = static_cast<bool>(gesture->scrolled);
    TheState().current = touch;
    // Put back before the handlers run, so that one that releases or replaces this touch finds it.
    // Later changes to the local copy would not reach the list.
    TheState().gestures.push_back(*gesture);
    if (!touch.dragging) return;

    if (begins) {
        if (gesture->scrolled) gesture->scrolled->BeginDrag();
        Tell(gesture->listeners, &PointerListener::OnDragStart);
        if (area) area->onDragStart();
    }
    if (gesture->scrolled) gesture->scrolled->Drag(delta);
    Tell(gesture->listeners, &PointerListener::OnDrag, delta);
    if (area) area->onDrag(delta);
}

void Wheel(Vec2 position, float notches) {
    // The block stops the wheel as it stops a press; the guards are not asked.
    const Ref<Node> target = TheState().blocked ? nullptr : UiInput::HitTest(position);
    if (!target) return;
    const Ref<TouchArea> area = target->Get<TouchArea>();
    if (const Ref<Scroller> view = ScrollerFor(*area, Vec2::Up)) view->Wheel(notches);
    Tell(ListenersOf(target), &PointerListener::OnWheel, notches);
    if (area) area->onWheel(notches);
}

// The wheel counts as well, since it too looks for the widget under the pointer.
bool IsTouch(const InputEvent& event) {
    using enum InputEvent::Kind;
    return event.kind == PointerDown || event.kind == PointerMove || event.kind == PointerUp ||
           event.kind == PointerCancel || event.kind == Wheel;
}

void Handle(const InputEvent& event) {
    const Vec2 position = UiScreen::FromPixels(event.position);
    switch (event.kind) {
        case InputEvent::Kind::PointerDown: return Press(event.pointer, position);
        case InputEvent::Kind::PointerMove: return Move(event.pointer, position);
        case InputEvent::Kind::PointerUp: return Release(event.pointer, position, true);
        case InputEvent::Kind::PointerCancel: return Release(event.pointer, position, false);
        case InputEvent::Kind::Wheel: return Wheel(UiScreen::FromPixels(Input::PointerPosition()), event.wheel);
        default:
            // Whatever is no pointer event goes to the focused text input, and is dropped when
            // there is none.
            if (const Ref<TextInput> input = TextInput::Focused()) input->HandleKeyboard(event);
    }
}

/// Guards the buttons under `root` as they lie now.
void GuardWhatShows(Ref<Node> root, float seconds) {
    State& state = TheState();
    if (Time::Unscaled() >= state.guardedUntil) state.guarded.clear();
    // A short guard does not cut a longer one. If one lasts until 10.5, a call at 10 for 0.2 s
    // leaves the end at 10.5, and its own boxes last until then too.
    state.guardedUntil = std::max(state.guardedUntil, Time::Unscaled() + seconds);
    if (!root) return;
    for (const DrawOrder::Item& item : state.order.CollectWithin(*root)) {
        if (item.area == nullptr || !item.area->TakesTaps()) continue;
        // The part of a button that its view clips away is not guarded.
        const Rect covered = item.state.clip.Intersection(item.area->WorldBox());
        if (!covered.IsEmpty()) state.guarded.push_back(covered);
    }
}

/// The guards that waited for a touch cover the buttons of their roots that still show, where they lie now.
void SettleAwaitedGuards() {
    State& state = TheState();
    const double now = Time::Unscaled();
    // The list is emptied as it is taken, so a waiting guard is settled once.
    for (const auto& [root, until] : std::exchange(state.guardsAwaited, {})) {
        // Passes on the time that remains: a guard due to end at 10.5 and settled at 10.2 gets 0.3
        // s.
        if (root && root->ActiveInHierarchy() && now < until) GuardWhatShows(root, static_cast<float>(until - now));
    }
}

}  // namespace

void UiInput::Process() {
    const std::span<const InputEvent> events = Input::Events();
    // A touch finds what lies under it: where the places wait for a look (no picture is made, or this frame's is not
    // drawn), they are settled first, and then the buttons that the guards awaiting a touch cover.
    if (FrameLoop::EyeWorkWaits() && std::ranges::any_of(events, IsTouch)) {
        FrameLoop::PrepareSight();
        SettleAwaitedGuards();
    }
    for (const InputEvent& event : events) Errors::Guard("widget input", [&] { Handle(event); });
}

// The reference is to shared state that the next touch event overwrites; copy it to keep a touch.
const UiTouch& UiInput::Current() {
    return TheState().current;
}

Ref<Node> UiInput::PressedNode() {
    // With several pointers down, the front gesture that met an area wins, which is the one
    // longest without an event.
    for (const Gesture& gesture : TheState().gestures) {
        if (gesture.touch.pressed) return gesture.touch.pressed;
    }
    return nullptr;
}

namespace {

Ref<Node> TopmostAt(std::span<const DrawOrder::Item> order, Vec2 world) {
    // Later items are drawn on top, so the walk goes backwards and the first match wins.
    for (const DrawOrder::Item& item : order | std::views::reverse) {
        if (item.area != nullptr && item.state.clip.Contains(world) && item.area->Contains(world)) {
            return item.area->node;
        }
    }
    return nullptr;
}

}  // namespace

Ref<Node> UiInput::HitTest(Vec2 world) {
    return TopmostAt(TheState().order.Collect(), world);
}

// The result keeps the order and length of the points, with an empty node where a point hits
// nothing.
std::vector<Ref<Node>> UiInput::HitTest(std::span<const Vec2> world) {
    const std::span<const DrawOrder::Item> order = TheState().order.Collect();
    std::vector<Ref<Node>> hits;
    hits.reserve(world.size());
    for (const Vec2 point : world) hits.push_back(TopmostAt(order, point));
    return hits;
}

bool UiInput::IsPointerOverUi() {
    return static_cast<bool>(HitTest(UiScreen::FromPixels(Input::PointerPosition())));
}

// Gestures already open go on: their moves, releases and clicks still arrive.
void UiInput::SetBlocked(bool blocked) {
    TheState().blocked = blocked;
}

bool UiInput::IsBlocked() {
    return TheState().blocked;
}

void UiInput::GuardButtons(Ref<Node> root, float seconds) {
    // The boxes are read right below, so the tree has to be in place first.
    if (root) FrameLoop::PrepareSightOf(*root);
    GuardWhatShows(root, seconds);
}

void UiInput::GuardButtonsWhileShown(Ref<Node> root, float seconds) {
    if (FrameLoop::PicturesMade()) return GuardWhatShows(root, seconds);
    State& state = TheState();
    const double now = Time::Unscaled();
    const double until = now + seconds;
    // Without a touch nothing else clears the lapsed entries, so they are dropped here.
    std::erase_if(state.guardsAwaited, [now](const auto& awaited) { return awaited.second <= now; });
    // One entry for each root: a repeated call may prolong its guard but not shorten it.
    const auto awaited = std::ranges::find(state.guardsAwaited, root, &std::pair<Ref<Node>, double>::first);
    if (awaited == state.guardsAwaited.end()) {
        state.guardsAwaited.emplace_back(root, until);
    } else {
        awaited->second = std::max(awaited->second, until);
    }
}

std::vector<Rect> UiInput::Guarded() {
    const State& state = TheState();
    return Time::Unscaled() < state.guardedUntil ? state.guarded : std::vector<Rect>{};
}

void UiInput::SendClick(Ref<Node> target) {
    // Called for an empty target too. The target is tested afterwards, as a handler may have
    // destroyed it.
    TheState().anyClick(target);
    if (!target) return;
    const Ref<TouchArea> area = target->Get<TouchArea>();
    Tell(ListenersOf(target), &PointerListener::OnClick);
    if (area) area->onClick.Invoke(target);
}

// A new run replaces the event with an empty one, so subscribers have to add themselves again.
Event<Ref<Node>>& UiInput::OnAnyClick() {
    return TheState().anyClick;
}

}  // namespace vorlane
