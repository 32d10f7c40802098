/*
 * Turns posted input events into one steady picture per frame. Post only appends to a queue;
 * BeginFrame takes events from its front until one has to wait, folds them into the touches, keys,
 * wheel and pointer, and lists the ones taken. Touches and keys therefore change at BeginFrame
 * alone, while the text field changes at once. The spans from Events and Touches view vectors that
 * the next BeginFrame alters, so they must not be kept beyond it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "base/RunState.h"
#include "engine/internal/Lasting.h"

namespace vorlane {
namespace {

using Kind = InputEvent::Kind;

/// How far two fingers would move apart to zoom as much as one notch of the wheel.
constexpr float kPinchPerNotch = 40;

// Sizes the key bitsets, so Digit9 has to stay the last key in the enum.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Digit9) + 1;

bool IsOver(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

class InputState {
public:
    void BeginFrame() {
        std::erase_if(touches, IsOver);
        // Began turns Stationary here, before the queue is read, which is what lets a release that
        // waited be taken.
        for (Touch& touch : touches) touch = {touch.pointer, TouchPhase::Stationary, touch.position, {}};
        keysPressed.reset();
        pointerDelta = {};
        wheel = 0;
        events.clear();

        // Stops at the first event that must wait, so order is kept. Those before it were consumed
        // and may be moved from, hence the erase.
        const auto firstWaiting = std::ranges::find_if_not(queue, [this](InputEvent& event) { return Take(event); });
        queue.erase(queue.begin(), firstWaiting);
    }

    std::vector<InputEvent> queue;
    std::vector<InputEvent> events;
    std::vector<Touch> touches;
    std::bitset<kKeyCount> keysPressed;
    std::bitset<kKeyCount> keysHeld;
    Vec2 pointerPosition;
    Vec2 pointerDelta;
    float wheel = 0;
    std::optional<Rect> textField;

private:
    /// Returns false if the event, and so all after it, must wait for the next frame.
    bool Take(InputEvent& event) {
        const auto found = std::ranges::find(touches, event.pointer, &Touch::pointer);
        Touch* touch = found != touches.end() ? &*found : nullptr;
        switch (event.kind) {
            case Kind::PointerDown:
                // A second press of a finger still down is dropped; if its touch ended in this
                // frame, the press waits so that the end is seen.
                if (touch != nullptr) return !IsOver(*touch);
                Press(event);
                break;
            case Kind::PointerMove: Move(touch, event); break;
            case Kind::PointerUp:
            case Kind::PointerCancel:
                if (touch == nullptr || IsOver(*touch)) return true;
                // With down and up posted together, the first frame shows Began, the second Ended,
                // and the third no touch.
                if (touch->phase == TouchPhase::Began) return false;
                Release(*touch, event);
                break;
            case Kind::Wheel: wheel += event.wheel; break;
            case Kind::KeyDown:
                keysHeld.set(static_cast<std::size_t>(event.key));
                // Stays set for the frame even if the key's release is taken in the same one.
                if (!event.repeat) keysPressed.set(static_cast<std::size_t>(event.key));
                break;
            case Kind::KeyUp: keysHeld.reset(static_cast<std::size_t>(event.key)); break;
            case Kind::Text:
            case Kind::Composition: break;
        }
        events.push_back(std::move(event));
        return true;
    }

    void Press(const InputEvent& event) {
        // Set without touching the delta, so a first finger landing elsewhere is no movement.
        if (touches.empty()) pointerPosition = event.position;
        touches.push_back({event.pointer, TouchPhase::Began, event.position, {}});
    }

    void Move(Touch* touch, const InputEvent& event) {
        if (touches.empty() || touch == &touches.front()) {
            pointerDelta += event.position - pointerPosition;
            pointerPosition = event.position;
        }
        if (touch == nullptr || IsOver(*touch) || touch->position == event.position) return;
        touch->delta += event.position - touch->position;
        touch->position = event.position;
        // A touch that began in this frame stays Began, though its delta grows.
        if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
    }

    void Release(Touch& touch, InputEvent& event) {
        // The cancels from CancelAll carry no position; without this the touch would jump to the
        // default one.
        if (event.kind == Kind::PointerCancel) event.position = touch.position;
        Move(&touch, event);
        touch.phase = event.kind == Kind::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
    }
};

InputState& State() {
    return Lasting<InputState>();
}

// A new run starts with no touch, key or event of the last one.
const bool kForgotten = RunState::OnNewRun([] { State() = {}; });

}  // namespace

void Input::Post(InputEvent event) {
    State().queue.push_back(std::move(event));
}

void Input::CancelAll() {
    InputState& state = State();
    // Gathered before posting, since Post appends to the queue being walked. A pointer listed
    // twice is harmless: Take drops the second cancel.
    std::vector<int> pointers;
    for (const Touch& touch : state.touches) pointers.push_back(touch.pointer);
    for (const InputEvent& event : state.queue) {
        if (event.kind == Kind::PointerDown) pointers.push_back(event.pointer);
    }
    for (const int pointer : pointers) Post({.kind = Kind::PointerCancel, .pointer = pointer});
    for (std::size_t key = 0; key < kKeyCount; ++key) {
        if (state.keysHeld[key]) Post({.kind = Kind::KeyUp, .key = static_cast<Key>(key)});
    }
}

void Input::BeginFrame() {
    State().BeginFrame();
}

std::span<const InputEvent> Input::Events() {
    return State().events;
}

std::span<const Touch> Input::Touches() {
    return State().touches;
}

Vec2 Input::PointerPosition() {
    return State().pointerPosition;
}

Vec2 Input::PointerDelta() {
    return State().pointerDelta;
}

bool Input::PointerPressed() {
    return TouchCount() > 0 && Touches().front().phase == TouchPhase::Began;
}

bool Input::PointerHeld() {
    return !std::ranges::all_of(Touches(), IsOver);
}

bool Input::PointerReleased() {
    return TouchCount() > 0 && IsOver(Touches().front());
}

float Input::Wheel() {
    return State().wheel;
}

float Input::Pinch() {
    const float byWheel = Wheel() * kPinchPerNotch;
    if (TouchCount() != 2) return byWheel;
    const Touch& a = Touches()[0];
    const Touch& b = Touches()[1];
    // Position less delta is where a finger stood before this frame: 100 pixels apart then and 130
    // now gives 30, and a wheel notch adds 40.
    return byWheel + Vec2::Distance(a.position, b.position) -
           Vec2::Distance(a.position - a.delta, b.position - b.delta);
}

bool Input::KeyPressed(Key key) {
    return State().keysPressed[static_cast<std::size_t>(key)];
}

bool Input::KeyHeld(Key key) {
    return State().keysHeld[static_cast<std::size_t>(key)];
}

bool Input::AnyPressed() {
    const auto began = [](const Touch& touch) { return touch.phase == TouchPhase::Began; };
    return State().keysPressed.any() || std::ranges::any_of(Touches(), began);
}

void Input::BeginTextEntry(Rect field) {
    State().textField = field;
}

void Input::EndTextEntry() {
    State().textField.reset();
}

std::optional<Rect> Input::TextEntryField() {
    return State().textField;
}

}  // namespace vorlane
