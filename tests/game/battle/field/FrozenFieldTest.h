#pragma once

#include "game/battle/actors/MonsterControl.h"
#include "game/battle/field/MonsterManager.h"
#include "support/BattleTest.h"

namespace vorlane {

/// The battle scene on its first stage, in which nobody moves or fights: whatever dies, the test kills.
class FrozenFieldTest : public BattleTest {
protected:
    FrozenFieldTest() { Freeze(); }

    static MonsterManager& Field() { return *MonsterManager::Instance; }

    static void Freeze() { Session().SetGameSpeed(0); }

    static void Enter(int dungeonKey) {
        ChangeMode(dungeonKey);
        Freeze();
    }

    /// Builds the waves anew, as a field set-up does.
    static void RestartWaves() {
        Field().DestroyAll();
        Session().StageStep = 0;
        Field().CheckStageStep();
    }

    /// Lets the wave that is coming in finish doing so, and takes all of it off the field, without rewards.
    static void ClearWave() {
        RunSeconds(0.3);
        for (const Ref<MonsterControl>& monster : MonsterManager::Monsters(Field().MonsterList)) {
            monster->DestroyMonster();
            Field().RemoveMonsterList(monster);
        }
    }
};

}  // namespace vorlane
