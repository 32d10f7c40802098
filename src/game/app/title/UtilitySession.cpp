/*
 * Ends the player's session, by quitting, restarting or signing out. Restarting and signing out
 * share InitInfo, which stops a running battle, turns the network off and forgets the player's
 * token. Signing out first blanks the stored login, so that the next start does not find it.
 */
#include "engine/Scene.h"
#include "game/Game.h"
#include "game/actions/NetworkManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/battle/field/PoolManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/Utility.h"
#include "platform/Application.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace {

void HaltBattle() {
    if (GameManager::Instance) GameManager::Instance->m_gameSpeed = 0;
}

}  // namespace

void Utility::QuitApplication() {
    Application::Quit();
}

void Utility::RestartApplication() {
    InitInfo();
    Application::Restart();
}

void Utility::InitInfo() {
    if (nowScene == SCENE::INGAME) {
        // These belong to a running battle, while the network state below is reset in every scene.
        AccountManager::Instance()->NickName.clear();
        HaltBattle();
        PoolManager::Instance()->ResetBossGenEffect();
    }
    NetworkManager::Instance()->canUseNetwork = false;
    NetworkManager::Instance()->PlayerToken.clear();
}

Routine Utility::SignOut(std::function<void()> after) {
    if (Scene::ActiveName() == kInGameScene) HaltBattle();

    Preferences::SetString("LOGIN_PLATFORM", "");
    Preferences::SetString("GUID", "");
    AuthHelper::ClearEverSocialLinked();
    InitInfo();
    SignOutFlatform();

    // The wait gives the steps above a second of real time before the callback, which may be
    // empty.
    co_await RealSeconds(1);
    if (after) after();
}

void Utility::SignOutFlatform() {
    // The backend keeps the providers' identities itself, so its session is the only one there is.
    Cloud::Auth().SignOut();
}

}  // namespace vorlane
