#pragma once

#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "support/UiTest.h"

namespace vorlane {

/// A new player's account with the whole game installed, just before the battle scene: for a test that prepares the
/// account first, and then calls EnterBattle.
class BareBattleTest : public ScreenTest {
protected:
    BareBattleTest();

    static GameManager& Session() { return *GameManager::Instance; }
    static PlayerControl& Hero() { return *PlayerControl::Instance; }

    /// Loads the in-game scene, also in place of itself, and runs its first frame.
    static void LoadBattleScene();
    /// The same, and dismisses the warning of an offline start.
    static void EnterBattle();
    /// Grants a mercenary or a pet and puts it in the party. Call it before EnterBattle.
    static void JoinCompanion(int partyKey);

    /// Changes to the floor with that `Tables::Dungeon` key, or with 0 to the stage field, and plays until the
    /// entrance is over.
    static void ChangeMode(int dungeonKey);
    /// Plays until no field set-up is running.
    static void FinishSetUp();
    /// Enters the battle with every button of the HUD offered (the guide passed, automatic play off) and plays until
    /// it has loaded, its first system popup closed. With `riftOpen`, signed in first with the rift open, as the
    /// shipped server has it: its button shows at the right, and upright the chat stands on it.
    static void EnterWithTheWholeHud(bool riftOpen);
};

/// Starts on the first stage of the running battle scene, whose frames are those of the game's default frame rate.
class BattleTest : public BareBattleTest {
protected:
    BattleTest() { EnterBattle(); }
};

}  // namespace vorlane
