#pragma once

#include "game/ui/InGameUi.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "support/GameTest.h"
#include "widgets/UiPlayer.h"

namespace vorlane {

class Label;

/// The size at which a label's text shows on the screen: its own, after any shrinking to fit, times its node's scale.
float ShownFontSize(const Label& label);
/// No text shows smaller than the theme's smallest, but for the rounding of the scales.
inline constexpr float kSmallestShownFont = 16 - 0.01f;

/// A new player's account, and the means to play and photograph the battle scene's screens once they are built.
/// The test fails if it has asked for a text or a sprite that does not exist.
class ScreenTest : public GameTest {
protected:
    ~ScreenTest() override;

    static UiManager& Ui() { return *UiManager::Instance; }

    /// Also lifts the locks of the screens built so far.
    static void PassGuide();

    /// Opens a popup, and plays until the next one may be opened.
    static void Open(Ref<UIPopup> popup);
    /// Plays until no opening is in progress or waiting.
    static void Settle();
    /// Resizes the window, and lets the screens follow: `Resize(720, 1600)`.
    static void Resize(int width, int height);
    static void SpeakKorean();

    /// Saves the screen as `name`.png in the folder that the variable VORLANE_SHOTS names; without it, nothing.
    static void Shot(const std::string& name);

    UiPlayer player;
};

/// Starts under the battle scene's whole UI root, with no battle behind it. For the battle too, see BattleTest.
class UiTest : public ScreenTest {
protected:
    UiTest();
};

}  // namespace vorlane
