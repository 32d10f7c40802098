/*
 * Boots the game with its backend and steers the title scene, from signing in to the battle.
 */
#include "support/TitleTest.h"

#include "engine/app/App.h"
#include "game/Game.h"
#include "game/app/title/LoginKeys.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

TitleTest::TitleTest() {
    Cloud::Open();
    InstallGame();
    App::Boot("");
}

void TitleTest::OpenTitle() {
    Scene::Load(kTitleScene);
    RunSeconds(1);
}

std::string TitleTest::OpenTitleAsGuest() {
    const std::string uid = SignInAsGuest();
    // Stored before the scene loads, so that the title finds a guest's choice already made.
    Preferences::SetString(LoginKeys::kPlatform, LoginKeys::kGuest);
    Preferences::SetString(LoginKeys::kGuid, uid);
    OpenTitle();
    return uid;
}

void TitleTest::AnswerSignInForm(const std::string& name, const std::string& password) {
    player.Tap("Window/Name");
    player.Type(name + '\n');
    // Only the name field is tapped: the password relies on the newline before it to move on.
    player.Type(password + '\n');
    RunSeconds(1);
}

void TitleTest::StartGame() {
    player.Tap(kStartButton);
    ASSERT_TRUE(RunUntil([] { return Scene::ActiveName() == kInGameScene; }));
    RunSeconds(0.5);
}

}  // namespace vorlane
