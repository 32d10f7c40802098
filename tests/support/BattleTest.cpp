/*
 * Brings the installed game from boot to a running battle by playing real frames. The constructor
 * stops short of the scene, so that a test can change the account or join a companion before
 * EnterBattle loads it. Mode changes afterwards go through ChangeMode, which waits in FinishSetUp
 * until the session has finished setting up.
 */
#include "support/BattleTest.h"

#include "engine/Scene.h"
#include "engine/app/App.h"
#include "game/Game.h"
#include "game/foundation/account/HoldingKeys.h"
#include "game/foundation/tables/StageTables.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

BareBattleTest::BareBattleTest() {
    InstallGame();
    App::Boot("");
    Account().NickName = "Tester";
}

void BareBattleTest::EnterBattle() {
    LoadBattleScene();
    // Nobody is signed in, and the warning about that would hold other popups back.
    if (UISystemPopup::Instance->IsOpen()) Ui().ClosePopup(UISystemPopup::Instance);
}

void BareBattleTest::EnterWithTheWholeHud(bool riftOpen) {
    // Sign-in, the rift's switch and the preference all come before EnterBattle, so that they are
    // in place when the scene starts.
    if (riftOpen) {
        SignInAsGuest();
        Cloud::Client().OperatorSet("config/crystal", Json::Parse(R"({"enabled": true})").value());
    }
    Preferences::SetInt(UiManager::kAutoPlayKey, 0);
    PassGuide();  // every button of the HUD offered
    EnterBattle();
    FinishSetUp();
    RunUntil([] { return !Ui().LoadingLock->ActiveSelf(); });
    UISystemPopup::Instance->ManagerClosePopup();
}

void BareBattleTest::LoadBattleScene() {
    // The scene is swapped in at the end of one frame, and starts in the next.
    Scene::Load(kInGameScene);
    RunFrames(2);
}

void BareBattleTest::JoinCompanion(int partyKey) {
    AccountManager& account = Account();
    if (partyKey >= kFirstPetKey) {
        account.AddPet(partyKey, 1, false);
        // Looked up after the grant, since the entry has to exist before it can be marked as
        // joined.
        account.Pet = account.GetPetInfo(partyKey);
        account.Pet->isJoined = true;
    } else {
        account.AddMercenary(partyKey, 1, false);
        account.Mercenary = account.GetMerInfo(partyKey);
        account.Mercenary->isJoined = true;
        // Replaces the whole list, so a second mercenary takes the place of the first in it.
        account.JoinMercenaryKeyList = {partyKey};
    }
}

void BareBattleTest::ChangeMode(int dungeonKey) {
    Session().CurrentDungeonTb = Tables::Dungeon::Get(dungeonKey);
    // Only key 0 may go without a row. A failed assertion leaves this function before the mode
    // changes, but the calling test runs on.
    ASSERT_TRUE(dungeonKey == 0 || Session().CurrentDungeonTb) << "no floor " << dungeonKey;
    Session().ChangeGameMode();
    FinishSetUp();
}

void BareBattleTest::FinishSetUp() {
    // A set-up that outlasts the limit fails the test here without stopping it.
    EXPECT_TRUE(RunUntil([] { return !Session().isSettingGameMode; }, 20));
}

}  // namespace vorlane
