#pragma once

#include "game/app/title/TitleManager.h"
#include "support/UiTest.h"

namespace vorlane {

/// The whole game and its embedded backend, just before the title scene.
class TitleTest : public ScreenTest {
protected:
    static constexpr const char* kStartButton = "Start/StartBtn";

    TitleTest();

    static TitleManager& Title() { return *TitleManager::Instance; }

    /// Loads the title scene, also in place of itself, and plays until the backend has answered what it asks.
    static void OpenTitle();
    /// The title of a device that has chosen to be a guest before. Gives the user's id.
    static std::string OpenTitleAsGuest();
    /// Fills in the open sign-in form, and plays until that is answered.
    void AnswerSignInForm(const std::string& name, const std::string& password);
    /// From the start button into the battle.
    void StartGame();
};

}  // namespace vorlane
