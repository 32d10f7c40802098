#pragma once

#include <span>
#include <string>

#include "engine/Math.h"

namespace vorlane {

/// The keys that have a meaning. The digits are consecutive.
enum class Key {
    Other,
    Back,  ///< Escape on a keyboard.
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    SelectAll,
    Copy,
    Cut,
    Paste,
    M,
    N,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
};

/// One thing that the player did. Positions are screen pixels from the BOTTOM left.
struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,  ///< For the mouse, also while no button is held.
        PointerUp,
        PointerCancel,  ///< The press ended without a release: the focus was lost, say.
        Wheel,
        KeyDown,
        KeyUp,
        Text,         ///< Finished text.
        Composition,  ///< Text still being composed, which replaces the last such text.
    };

    /// The left mouse button acts as a finger with this id. Real fingers count from 1.
    static constexpr int kMouse = 0;

    Kind kind = Kind::PointerMove;
    Vec2 position;
    int pointer = kMouse;
    /// Notches, positive away from the player.
    float wheel = 0;
    Key key = Key::Other;
    bool shift = false;
    /// A KeyDown that comes from holding the key.
    bool repeat = false;
    std::string text;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen, or the held mouse button. Every touch shows Began for one frame and
/// Ended or Canceled for a later one, however short it was.
struct Touch {
    int pointer = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    /// The movement since the last frame.
    Vec2 delta;
};

/// What the player is doing in this frame.
class Input {
public:
    /// Queues an event for the next frame. The window and scripted players both come through here.
    static void Post(InputEvent event);
    /// Queues the end of every press and held key.
    static void CancelAll();

    /// This frame's events, in order.
    static std::span<const InputEvent> Events();
    /// Oldest first.
    static std::span<const Touch> Touches();
    static int TouchCount() { return static_cast<int>(Touches().size()); }

    /// Where the mouse or the oldest finger last was.
    static Vec2 PointerPosition();
    static Vec2 PointerDelta();
    static bool PointerPressed();
    static bool PointerHeld();
    static bool PointerReleased();

    static float Wheel();
    /// By how many pixels two fingers moved apart in this frame. The wheel counts as a pinch too.
    static float Pinch();

    static bool KeyPressed(Key key);
    static bool KeyHeld(Key key);
    static bool BackPressed() { return KeyPressed(Key::Back); }
    /// Whether any key or pointer went down in this frame.
    static bool AnyPressed();

    /// Asks for text events, with an on-screen keyboard or a composition window beside `field` (screen pixels).
    static void BeginTextEntry(Rect field);
    static void EndTextEntry();
    /// The field that is being edited, if any.
    static std::optional<Rect> TextEntryField();

private:
    friend class FrameLoop;

    /// Takes the queued events in.
    static void BeginFrame();
};

}  // namespace vorlane
