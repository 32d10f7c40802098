#pragma once

#include "game/battle/actors/MonsterControl.h"
#include "game/foundation/tables/Tables.h"
#include "support/BattleTest.h"

namespace vorlane {

/// The running battle scene with its waves taken away, for a test that places its own monsters.
class DuelTest : public BattleTest {
protected:
    static constexpr int kSlime = 1300001;

    DuelTest();

    /// The row of the stage on the field.
    static Tables::Stage& Stage();
    /// Puts a real monster on the field, at that offset from the hero.
    static Ref<MonsterControl> AddMonster(Vec3 offset, OBJ_TYPE type = OBJ_TYPE::MONSTER, int key = kSlime);
    /// The same for one that neither acts nor dies.
    static Ref<MonsterControl> AddTarget(Vec3 offset);
    /// Empties its health and has it notice.
    static void Kill(Ref<MonsterControl> monster);
};

}  // namespace vorlane
