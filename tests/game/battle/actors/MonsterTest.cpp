/*
 * Drives monsters through spawning, waking, dashing, dying and paying out in a duel scene, and
 * compares the result with stage, table and account data. The tests first edit that shared data
 * through Stage(), Session(), Account() and the tables, then spawn with AddMonster and often
 * finish with Kill, so the numbers expected are their own. Delays are checked by stepping the
 * clock to just before and just after the moment in question. Monster shells come from a pooled
 * queue, which is why some tests follow one shell through its death into its next use.
 */
#include "base/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/CustomMonsterSize.h"
#include "game/battle/actors/monsters/MonsterDissolveEffect.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/PoolManager.h"
#include "game/foundation/account/RecordLists.h"
#include "support/DuelTest.h"

namespace vorlane {
namespace {

/// Every draw gives its lowest value.
class LowestDraws final : public RandomStream {
public:
    // Installs itself for as long as it lives. The destructor clears the stream instead of putting
    // a former one back, so two of these must not overlap.
    LowestDraws() { Random::SetStream(this); }
    ~LowestDraws() override { Random::SetStream(nullptr); }

    int Range(int min, int) override { return min; }
    float Range(float min, float) override { return min; }
};

class MonsterTest : public DuelTest {
protected:
    // Hands out the table row itself, so what a test writes here reaches whatever reads the row
    // afterwards.
    static Tables::Monster& Slime() { return *Tables::Monster::Get(kSlime); }

    static int MaterialCount(int key) {
        // A material without a stack counts as zero, so a test can subtract before from after
        // whether or not the stack existed.
        const auto stack = FindRecord(Account().MaterialList, &InvenMaterial::MaterialKey, key);
        return stack ? stack->Count : 0;
    }
};

TEST_F(MonsterTest, StatsGrowWithTheLevelOfTheirKind) {
    Slime().HealthPoint = Slime().Attack = 100;
    Slime().MonsterType = 6;
    // The common monster and the boss grow by row 6, the elite by the row after it. The increase
    // is a percentage per level: at level 10 the common one has 100 * (1 + 10 * 10 / 100) = 200.
    Tables::MonsterIncrease::data().Put(6) = {.key = 6, .AttackIncrease = 10, .HealthPointIncrease = 10};
    Tables::MonsterIncrease::data().Put(7) = {.key = 7, .HealthPointIncrease = 20};
    Stage().MonsterLv = 10;
    // At 0 the attack follows MonsterLv, here 10. The 5 set further down gives 100 * (1 + 5 * 10 /
    // 100) = 150, and the living monster shows it at once because the stat is worked out when
    // asked for.
    Stage().MonsterAtkLv = 0;
    Stage().BossLv = 30;

    const auto monster = AddMonster({5, 0, 0});
    EXPECT_NEAR(monster->GetStat(STAT::HP), 200, 0.01);
    EXPECT_NEAR(monster->GetStat(STAT::ATTACK), 200, 0.01);
    Stage().MonsterAtkLv = 5;
    EXPECT_NEAR(monster->GetStat(STAT::ATTACK), 150, 0.01);
    // Row 7 adds 20 per level, so 100 * (1 + 10 * 20 / 100) = 300.
    EXPECT_NEAR(AddMonster({5, 0, 0}, OBJ_TYPE::ELITE)->GetStat(STAT::HP), 300, 0.01);

    const auto boss = AddMonster({5, 0, 0}, OBJ_TYPE::BOSS);
    // Level 30 gives 100 * (1 + 30 * 10 / 100) = 400. The stage then weights it, by 0.35 here and
    // by 20 once the stage is of the boss type.
    EXPECT_NEAR(boss->GetStat(STAT::HP), 400 * 0.35, 0.01);
    Stage().Stage_Type = ToInt(STAGE_TYPE::BOSS);
    EXPECT_NEAR(boss->GetStat(STAT::HP), 400 * 20, 0.01);

    // In this mode the levels come from the floor: 10 + 2 * 5 = 20 makes the monster's 300. The
    // boss stays at level 30, and its 400 gets no stage factor although the stage is still of the
    // boss type.
    Tables::Dungeon floor{.MonsterLv = 10, .MonsterLvIncrease = 5, .BossLv = 30};
    Session().CurrentGameMode = GAME_MODE::TIME_ATTACK;
    Session().CurrentDungeonTb = &floor;
    MonsterManager::Instance->offset = 2;
    EXPECT_NEAR(monster->GetStat(STAT::HP), 300, 0.01);
    EXPECT_NEAR(boss->GetStat(STAT::HP), 400, 0.01);

    // Adding the increase of 10 to this level would overflow 64 bits, and the plain formula would
    // give about 9.2e19. The stat has to stop at exactly 9e18.
    floor.MonsterLv = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(monster->GetStat(STAT::HP), 9e18f);
}

TEST_F(MonsterTest, TheHardVariantAppearsFromTheFourthWorld) {
    constexpr int kHardSlime = kSlime + MonsterControl::HARD_MONSTER_KEY_OFFSET;
    Tables::Monster::data().Put(kHardSlime).Monster_Name = Slime().Monster_Name;
    // The switch lies between 3 and 4: the same spawn call takes the plain row at 3 and the row at
    // the key offset at 4.
    Stage().Dfficulty = 3;
    EXPECT_EQ(AddMonster({5, 0, 0})->Stat->key, kSlime);
    Stage().Dfficulty = 4;
    EXPECT_EQ(AddMonster({5, 0, 0})->Stat->key, kHardSlime);
}

TEST_F(MonsterTest, ACustomSizeEnlargesTheModelAndItsReach) {
    const auto monster = AddMonster({5, 0, 0});
    const Ref<Node> model = monster->listener->node;
    const Vec3 scale = model->LocalScale();
    const float radius = monster->GetDistanceBodyRenderer();
    ASSERT_GT(radius, 0);

    // A size of 1 means "leave as is": the model keeps the scale it had, even if that scale is not
    // 1.
    model->Add<CustomMonsterSize>(1);
    RunFrames(1);
    EXPECT_EQ(model->LocalScale(), scale);
    EXPECT_FLOAT_EQ(monster->distanceRenderer, radius);

    // Any other size replaces the scale instead of multiplying it, so the reach grows by the ratio
    // of new to old. From a scale of 0.5, for instance, a size of 2 would make it four times as
    // long.
    model->Add<CustomMonsterSize>(2);
    RunFrames(1);
    EXPECT_EQ(model->LocalScale(), Vec3::One * 2);
    EXPECT_NEAR(monster->distanceRenderer, radius * 2 / scale.x, 1e-3);
}

TEST_F(MonsterTest, AHitWakesThePackButNotThePacksNeighbours) {
    Hero().SetEnabled(false);
    // The three stand 19 apart in a row. The far one is 38 from the monster that is hit but only
    // 19 from the one woken by it, so it would wake too if waking were passed on.
    const auto hit = AddMonster({0, 0, -100});
    const auto near = AddMonster({0, 0, -119});
    const auto far = AddMonster({0, 0, -138});
    RunSeconds(0.2);
    EXPECT_FALSE(hit->isFindPlayer);
    EXPECT_EQ(hit->m_ObjectState, OBJ_STATE::IDLE);

    hit->SetDamage(PlayerControl::Instance);
    RunSeconds(0.2);
    EXPECT_TRUE(Hero().isBattleStart);
    EXPECT_EQ(near->m_ObjectState, OBJ_STATE::MOVE);
    EXPECT_FALSE(far->isFindPlayer);
}

TEST_F(MonsterTest, ADashLastsAQuarterSecondAndComesBackThreeSecondsAfterItStarted) {
    Hero().SetEnabled(false);
    const auto monster = AddMonster({6, 0, 0});
    monster->FindPlayer(false);
    // Without speed the monster stays 6 away from the hero, so only time can start or end a dash.
    monster->movespeed = 0;

    RunSeconds(0.1);
    EXPECT_EQ(monster->m_DashMultiplier, MonsterControl::DASH_SPEED_MULT);
    RunSeconds(0.2);
    EXPECT_EQ(monster->m_DashMultiplier, 1);
    // This reaches 2.9 s and the next step 3.1 s. Counted from the end of the first dash, the wait
    // would last until 3.25 s and the final check would fail.
    RunSeconds(2.6);
    EXPECT_EQ(monster->m_DashMultiplier, 1);
    RunSeconds(0.2);
    EXPECT_EQ(monster->m_DashMultiplier, MonsterControl::DASH_SPEED_MULT);
}

TEST_F(MonsterTest, TheBossShowsHalfWayThroughItsSpawnEffect) {
    struct Case {
        bool withEffect;
        float effectSeconds;  ///< The longest lifetime of the effect's particles.
        double revealSeconds;
    };
    Hero().SetEnabled(false);
    const Ref<Node> effect = PoolManager::Instance()->BossGenEffectPrefab;
    // Without an effect the boss shows after a fixed 0.5 s. With one it takes half of the longest
    // particle lifetime, so 4 s gives 2 s.
    for (const Case& c : {Case{false, 0, 0.5}, Case{true, 4, 2}}) {
        SCOPED_TRACE(c.revealSeconds);
        MonsterManager& spawner = *MonsterManager::Instance;
        spawner.DestroyAll();
        RunFrames();
        PoolManager::Instance()->BossGenEffectPrefab = c.withEffect ? effect : nullptr;
        spawner.CreateMonsterPool(kSlime, Vec3::Zero, true);
        const Ref<MonsterControl> boss = spawner.Monsterboss;
        boss->node->SetActive(true);
        boss->SetBossMonster(Vec3::Zero);
        // Has to be set before ActivateBossObj, which starts the wait that is derived from it.
        if (c.withEffect) boss->secondsMaxGenEffectBoss = c.effectSeconds;
        boss->ActivateBossObj();

        EXPECT_FALSE(boss->listener->node->ActiveSelf());
        EXPECT_FALSE(boss->m_isAutoPlay);
        RunSeconds(c.revealSeconds - 0.1);
        EXPECT_FALSE(boss->listener->node->ActiveSelf());
        RunSeconds(0.2);
        EXPECT_TRUE(boss->listener->node->ActiveSelf());
        EXPECT_TRUE(boss->m_isAutoPlay);
        EXPECT_EQ(Hero().m_TargetObject, boss);
        EXPECT_NE(std::ranges::find(spawner.MonsterList, boss), spawner.MonsterList.end());
    }
    // The pool manager is shared, so the prefab that the loop swapped out is put back.
    PoolManager::Instance()->BossGenEffectPrefab = effect;
}

TEST_F(MonsterTest, AKillPaysOnceAndTheBodyComesBackClean) {
    AddTarget({0, 0, -100});
    Hero().SetEnabled(false);
    Stage().DropItem = {1};
    Stage().DropItemRate = {100};
    // Both rates are 100, so the drop is certain and the count of 3 can be checked exactly.
    Tables::Drops::data().Put(1) = {.key = 1, .DropsItemIndex = {2001}, .DropsItemCount = {3}, .DropsItemRate = {100}};
    const std::uint64_t gold = Account().Gold;
    const std::int64_t diamonds = Account().Dia;
    const int ore = MaterialCount(2001);

    const auto monster = AddMonster({5, 0, 0});
    const Ref<SkinnedMeshRenderer> body = monster->bodyRenderer;
    const MaterialPtr skin = body->SharedMaterial();
    // A prop on a part that is hidden is hidden by the death as well, and shown again with the body.
    const Ref<Node> stowed = monster->node->AddChild("Stowed");
    const Ref<MeshRenderer> prop = stowed->Add<MeshRenderer>();
    // The outlines go with the glow, the one under the hidden part too, and come back with the body; one that was off
    // stays off.
    const Ref<Outline> traced = body->node->Add<Outline>();
    const Ref<Outline> stowedTrace = stowed->Add<Outline>();
    const Ref<Outline> unlit = monster->node->AddChild("Unlit")->Add<Outline>();
    unlit->SetEnabled(false);
    stowed->SetActive(false);
    Kill(monster);
    // The second kill hits a monster that is already dying. Rewards, kill count and material must
    // stay those of a single death.
    Kill(monster);
    EXPECT_NEAR(static_cast<double>(Account().Gold - gold), Stage().MonsterGold, 2);
    EXPECT_EQ(Account().Exp, static_cast<std::uint64_t>(Stage().MonsterExp));
    EXPECT_EQ(Account().Dia - diamonds, Stage().BossDia);
    EXPECT_EQ(MaterialCount(2001) - ore, 3);
    EXPECT_EQ(Account().KillCount, 1);
    EXPECT_GT(Account().Fever, 0);
    EXPECT_TRUE(monster->MonsterCoin->GetInChildren<ParticleRenderer>()->IsActiveAndEnabled());

    // The dissolve runs on a material that stands in for the skin. The body stays enabled so that
    // it can be seen fading, while shadow, prop and outlines are off by now; the skin is back once
    // the shell has been given up.
    ASSERT_TRUE(RunUntil([&] { return body->SharedMaterial()->values.dissolve > 0.2f; }));
    EXPECT_FALSE(monster->node->GetInChildren<BlobShadow>()->Enabled());
    EXPECT_FALSE(prop->Enabled());
    EXPECT_TRUE(body->Enabled());
    EXPECT_FALSE(traced->Enabled());
    EXPECT_FALSE(stowedTrace->Enabled());
    ASSERT_TRUE(RunUntil([&] { return monster->isAlreadyDestroy; }));
    EXPECT_EQ(body->SharedMaterial(), skin);

    // The pool is a queue: take shells until this one comes round.
    while (AddMonster({0, 0, -100}) != monster) {
    }
    EXPECT_TRUE(monster->IsReadyBattle());
    EXPECT_FALSE(monster->MonsterCoin->ActiveSelf());
    EXPECT_FALSE(monster->node->Get<MonsterDissolveEffect>());
    EXPECT_TRUE(monster->node->GetInChildren<BlobShadow>()->Enabled());
    EXPECT_TRUE(prop->Enabled());
    EXPECT_TRUE(traced->Enabled());
    EXPECT_TRUE(stowedTrace->Enabled());
    EXPECT_FALSE(unlit->Enabled());
}

TEST_F(MonsterTest, AShellReusedDuringItsDeathDelayIsNotTakenBackAgain) {
    Hero().SetEnabled(false);
    const auto monster = AddMonster({5, 0, 0});
    // Starts a death whose delay is still running when DestroyAll takes the shell back. The later
    // DestroyMonster finds it already in the pool and must not add it a second time, or two spawns
    // could share one shell.
    monster->ClickDead();
    MonsterManager::Instance->DestroyAll();
    const int free = PoolManager::Instance()->FreeCount(PoolManager::MonsterController);
    monster->DestroyMonster();
    EXPECT_EQ(PoolManager::Instance()->FreeCount(PoolManager::MonsterController), free);

    while (AddMonster({0, 0, -100}) != monster) {
    }
    // Long enough for the old death delay to run out. What was left of it must not touch the
    // shell's new life, nor count as a kill.
    RunSeconds(2);
    EXPECT_TRUE(monster->IsReadyBattle());
    EXPECT_EQ(Account().KillCount, 0);
}

TEST_F(MonsterTest, AStragglerAfterTheLastWaveDiesAndCountsButPaysNothing) {
    AddTarget({0, 0, -100});
    const auto monster = AddMonster({5, 0, 0});
    // Puts the stage past its last wave while the monster is still alive. The kill still counts
    // for the season pass, once despite two calls, but no gold is paid.
    Session().StageStep = Stage().SpawnCount;
    const std::uint64_t gold = Account().Gold;
    Kill(monster);
    Kill(monster);
    EXPECT_TRUE(monster->m_isDead);
    EXPECT_EQ(Account().Gold, gold);
    EXPECT_EQ(Account().SeasonPassData.at(ToInt(PassTicketTab::Monster)), 1);
}

TEST_F(MonsterTest, InAFeverAKillPaysStonesInsteadOfASoul) {
    AddTarget({0, 0, -100});
    Session().isFever = true;
    const std::int64_t stones = Account().PurifiedStone;
    Kill(AddMonster({5, 0, 0}, OBJ_TYPE::ELITE));
    // The elite's amount stands at index 1 of the list. The gauge stays at 0, since a kill in a
    // fever does not fill it.
    EXPECT_EQ(Account().PurifiedStone - stones, Stage().GetPurifiedStone.at(1));
    EXPECT_EQ(Account().Fever, 0);
}

TEST_F(MonsterTest, TheGoblinPaysItsOwnRewardWithinTheSpread) {
    AddTarget({0, 0, -100});
    Tables::Reward& reward = Tables::Reward::data().Put("Hoard");
    reward.ItemKey = {2001};
    reward.ItemQty = {10};
    Stage().GoblinReward = "Hoard";
    Session().GoblinReward_MInMax_Value = 0.2f;
    const int ore = MaterialCount(2001);
    const auto goblin = AddMonster({5, 0, 0}, OBJ_TYPE::TREASURE_GOBLIN, MonsterManager::Instance->indexTreasureGoblin);

    // Made after the spawn, so only the kill draws its lowest values: 10 pieces with a spread of
    // 0.2 give 10 * (1 - 0.2) = 8.
    const LowestDraws draws;
    Kill(goblin);
    EXPECT_EQ(MaterialCount(2001) - ore, 8);
    EXPECT_EQ(Account().Exp, 0U);
}

TEST_F(MonsterTest, TheBossFallsWinsTheStageAndGivesNoSoulAtAChanceOfZero) {
    // With the lowest draws in force below, a chance of zero must still refuse the soul, so a draw
    // that equals the chance may not count as a success.
    Stage().SoulGaugeProb = {0, 0, 0};
    Stage().BossDropItemRate.clear();
    const int stage = Account().GetNextStage();
    Account().GameStage = stage;
    const auto boss = AddMonster({5, 0, 0}, OBJ_TYPE::BOSS);
    const auto minion = AddMonster({-5, 0, 0});

    const LowestDraws draws;
    Kill(boss);
    EXPECT_EQ(boss->m_ObjectState, OBJ_STATE::DEAD);
    EXPECT_TRUE(minion->m_isDead);
    EXPECT_EQ(Hero().m_ObjectState, OBJ_STATE::WIN);
    EXPECT_EQ(Account().BestStage(), stage);
    // The minion falls together with the boss but is not counted as a kill of its own.
    EXPECT_EQ(Account().KillCount, 1);
    EXPECT_EQ(Account().Fever, 0);
}

TEST_F(MonsterTest, TheBossOutlivesADeadHero) {
    const auto boss = AddMonster({5, 0, 0}, OBJ_TYPE::BOSS);
    Hero().Dead();
    Kill(boss);
    // With the hero dead, the blow leaves the boss at 1 health instead of killing it, so a lost
    // fight cannot turn into a win.
    EXPECT_EQ(boss->HealthPoint, 1);
    EXPECT_FALSE(Session().isWin);
}

TEST_F(MonsterTest, TheBossCastsItsSkillWhenItsCooldownHasRun) {
    const auto casts = [](const Tables::Monster& row) { return row.Skill != 0; };
    const int key = std::ranges::find_if(Tables::Monster::data(), casts)->key;
    Hero().SetEnabled(false);
    // Enough health for the hero to last through the boss's attacks until the skill is cast.
    Hero().HealthPoint = 1'000'000'000;
    const auto boss = AddMonster({3, 0, 0}, OBJ_TYPE::BOSS, key);

    // The timer counts up towards the cooldown. One second short of it, nothing may be cast within
    // 0.9 s; the cast then sets the timer back to about zero.
    boss->SkillTimer = static_cast<float>(boss->Skills[0]->CoolTime) - 1;
    RunSeconds(0.9);
    EXPECT_NE(boss->m_ObjectState, OBJ_STATE::SKILL1);
    EXPECT_TRUE(RunUntil([&] { return boss->m_ObjectState == OBJ_STATE::SKILL1; }, 3));
    EXPECT_LT(boss->SkillTimer, 0.1f);
}

}  // namespace
}  // namespace vorlane
