#pragma once

#include <functional>
#include <string>

namespace vorlane {

/// The game in a small floating window, where the battle goes on beside other programs.
///
/// On a desktop the game's own window shrinks and stays on top until it is clicked, and minimising
/// it counts as going to the home screen. With no window only the state changes.
class SmallWindow {
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 270;

    /// Hears each entry and exit, to show or hide a hint on how to come back.
    using Presenter = std::function<void(bool active)>;

    /// Decides the outcomes, for tests and scripted runs.
    struct Script {
        bool supported = true;
        bool failCalls = false;
    };
    static Script& Scripted();
    static void SetPresenter(Presenter presenter);
    /// Shows a short text after the game's name in the window's title bar; an empty text shows the name alone.
    static void SetTitleHint(const std::string& hint);

    static bool IsSupported();
    static bool IsActive();

    /// Whether going home enters the small window. False when the setting could not be applied.
    static bool SetAutoEnter(bool enabled);
    static bool AutoEnter();

    /// False when the small window could not be entered.
    static bool Enter();
    static void Leave();
    /// The player leaves for the home screen. True when that entered the small window.
    static bool GoHome();
};

}  // namespace vorlane
