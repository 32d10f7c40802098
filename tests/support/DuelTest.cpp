/*
 * Clears the battle scene once it is set up, then places chosen monsters through the game's own
 * MonsterManager. AddTarget builds on AddMonster, and offsets are taken from where the hero stands
 * at that moment.
 */
#include "support/DuelTest.h"

#include "game/battle/field/MapManager.h"
#include "game/battle/field/MonsterManager.h"

namespace vorlane {

DuelTest::DuelTest() {
    FinishSetUp();
    MonsterManager::Instance->DestroyAll();
    RunFrames();
}

Tables::Stage& DuelTest::Stage() {
    return *MapManager::Instance->CurrentStageTable;
}

Ref<MonsterControl> DuelTest::AddMonster(Vec3 offset, OBJ_TYPE type, int key) {
    MonsterManager& spawner = *MonsterManager::Instance;
    const bool isBoss = type == OBJ_TYPE::BOSS;
    spawner.isElite = type == OBJ_TYPE::ELITE;
    spawner.CreateMonsterPool(key, Vec3::Zero, isBoss);

    // The new monster is picked up from where the manager keeps it: a boss in its own slot, any
    // other at the back of the pool list.
    const Ref<MonsterControl> monster = isBoss ? spawner.Monsterboss : spawner.MonsterPoolList.back();
    monster->node->SetActive(true);
    if (isBoss) {
        monster->SetBossMonster(Vec3::Zero);
        monster->SkipGenEffect();
        monster->ActivateBossObj();
    } else {
        spawner.MonsterPoolList.pop_back();
        spawner.MonsterList.push_back(monster);
    }
    // Placed last, since the steps above were given Vec3::Zero.
    monster->node->SetPosition(Hero().node->Position() + offset);
    return monster;
}

Ref<MonsterControl> DuelTest::AddTarget(Vec3 offset) {
    const Ref<MonsterControl> monster = AddMonster(offset);
    monster->m_isInit = false;
    monster->HealthPoint = 1'000'000'000;
    return monster;
}

void DuelTest::Kill(Ref<MonsterControl> monster) {
    // The health must be zero before CheckDead looks at it.
    monster->HealthPoint = 0;
    monster->CheckDead(PlayerControl::Instance);
}

}  // namespace vorlane
