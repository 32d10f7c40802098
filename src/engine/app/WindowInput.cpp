/*
 * Turns one SDL event at a time into engine input events, which go out through Input::Post. Mouse
 * and finger positions are converted to screen pixels measured from the bottom, since SDL measures
 * from the top. Two pieces of state last between events: the latest mouse position, which wheel
 * events borrow, and the table of fingers that are down, which gives each touch a steady pointer
 * id.
 */
#include "engine/app/WindowInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Screen.h"

namespace vorlane {
namespace {

using Kind = InputEvent::Kind;

Key ShortcutOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_a: return Key::SelectAll;
        case SDLK_c: return Key::Copy;
        case SDLK_x: return Key::Cut;
        case SDLK_v: return Key::Paste;
        default: return Key::Other;
    }
}

Key KeyOf(const SDL_KeyboardEvent& event) {
    const SDL_Keycode code = event.keysym.sym;
    // SDL's digit codes are consecutive, so the offset carries over: SDLK_7 gives Digit0 + 7. The
    // engine's digit keys must stay consecutive and in order too.
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_m: return Key::M;
        case SDLK_n: return Key::N;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_TAB: return Key::Tab;
        case SDLK_SPACE: return Key::Space;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        // Ctrl is looked at only for codes not matched above, so Ctrl+M is still Key::M, while A
        // without Ctrl is Key::Other.
        default: return (event.keysym.mod & KMOD_CTRL) != 0 ? ShortcutOf(code) : Key::Other;
    }
}

void PostKey(Kind kind, const SDL_KeyboardEvent& event) {
    Input::Post({.kind = kind,
                 .key = KeyOf(event),
                 .shift = (event.keysym.mod & KMOD_SHIFT) != 0,
                 .repeat = event.repeat != 0});
}

}  // namespace

void WindowInput::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            PostMouse(event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp, event.button.x,
                      event.button.y);
            break;
        case SDL_MOUSEMOTION: PostMouse(Kind::PointerMove, event.motion.x, event.motion.y); break;
        case SDL_MOUSEWHEEL:
            Input::Post({.kind = Kind::Wheel, .position = mouse, .wheel = event.wheel.preciseY});
            break;
        case SDL_FINGERDOWN: PostFinger(Kind::PointerDown, event); break;
        case SDL_FINGERMOTION: PostFinger(Kind::PointerMove, event); break;
        case SDL_FINGERUP: PostFinger(Kind::PointerUp, event); break;
        case SDL_KEYDOWN: PostKey(Kind::KeyDown, event.key); break;
        case SDL_KEYUP: PostKey(Kind::KeyUp, event.key); break;
        case SDL_TEXTINPUT: Input::Post({.kind = Kind::Text, .text = event.text.text}); break;
        case SDL_TEXTEDITING: Input::Post({.kind = Kind::Composition, .text = event.edit.text}); break;
        default: break;
    }
}

void WindowInput::PostMouse(Kind kind, int x, int y) {
    const Vec2 fromTop = Vec2(static_cast<float>(x), static_cast<float>(y)) * pixelsPerUnit;
    // With 2 pixels to a unit and a screen 1080 high, a y of 100 becomes 200 from the top, so 880
    // from the bottom.
    mouse = {fromTop.x, Screen::Size().y - fromTop.y};
    Input::Post({kind, mouse});
}

void WindowInput::PostFinger(Kind kind, const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    auto place = std::ranges::find(fingers, std::optional<std::int64_t>(finger.fingerId));
    if (place == fingers.end()) {
        // A move or lift of a finger whose press was not seen is dropped.
        if (kind != Kind::PointerDown) return;
        place = std::ranges::find(fingers, std::optional<std::int64_t>());
        if (place == fingers.end()) place = fingers.emplace(fingers.end());
        *place = finger.fingerId;
    }
    // SDL gives finger positions as fractions of the window, so they scale by the screen's size
    // and not by pixelsPerUnit.
    Input::Post({kind, Vec2(finger.x, 1 - finger.y) * Screen::Size(), static_cast<int>(place - fingers.begin()) + 1});
    // The slot is emptied, not erased, so the other fingers keep their ids: if finger 1 lifts
    // while 2 stays down, the next press becomes 1.
    if (kind == Kind::PointerUp) place->reset();
}

}  // namespace vorlane
