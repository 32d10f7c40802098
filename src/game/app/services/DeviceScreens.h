#pragma once

namespace vorlane {

/// The screens of the services that a phone would draw itself: the two kinds of ad, the consent form and the web page.
/// Each has a UI root of its own, above every scene and unaffected when the scene's is switched off.
class DeviceScreens {
public:
    static void Install();
    /// Whether one of them covers the game, which must then leave the back key alone.
    static bool IsCoveringGame();
};

}  // namespace vorlane
