/*
 * Checks the curse and final boss rules in a running battle, as returned numbers and as labels the
 * player sees. Each test picks its stage first, since the damage helper works on whichever stage
 * is current when it is called. Simulated time must pass before label checks so that the display
 * can follow the battle.
 */
#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/battle/field/MapManager.h"
#include "game/content/stages/World7Curse.h"
#include "game/content/stages/World7Rules.h"
#include "game/content/stages/WorldAtlas.h"
#include "support/DuelTest.h"

namespace vorlane {
namespace {

class World7FieldTest : public DuelTest {
protected:
    static constexpr int kCurser = 1300021;

    // Zones count from 1 but the list from 0; at() throws for a zone the chapter lacks.
    static void MoveTo(int chapter, int zone) {
        MapManager::Instance->CurrentStageTable =
            Tables::Stage::Get(WorldAtlas::StagesOf(7, chapter).at(zone - 1)->key);
    }

    static double Dealt(double damage, Ref<ObjectControl> target,
                        Ref<ObjectControl> attacker = PlayerControl::Instance) {
        return World7Rules::ApplyMonsterTakenD(damage, &Stage(), target, attacker);
    }
};

TEST_F(World7FieldTest, ACurserWeakensThePartyUntilItIsHuntedDown) {
    MoveTo(43, 1);
    const Ref<MonsterControl> other = AddTarget({10, 0, 0});
    const double plain = Dealt(100, other);
    const Ref<MonsterControl> curser = AddMonster({15, 0, 0}, OBJ_TYPE::MONSTER, kCurser);
    curser->m_isInit = false;
    // Chapter 43's curse rate is 0.25, leaving 0.75 of the party's damage.
    EXPECT_DOUBLE_EQ(Dealt(100, other), plain * 0.75);
    EXPECT_DOUBLE_EQ(Dealt(100, curser), plain * 1.5);
    EXPECT_DOUBLE_EQ(Dealt(100, other, curser), plain);

    float distance = 0;
    EXPECT_EQ(World7Curse::PreferTarget(PlayerControl::Instance, other, 10, distance), curser);
    EXPECT_EQ(World7Curse::PreferTarget(PlayerControl::Instance, other, 8, distance), other);
    RunSeconds(0.3);
    EXPECT_TRUE(player.Sees("-25%"));
    Kill(curser);
    RunSeconds(0.3);
    EXPECT_FALSE(player.Sees("-25%"));
}

TEST_F(World7FieldTest, AFinalBossEnragesAndMakesItsLastStand) {
    // Zero resistance and growth of 1 cancel the stage's toughness, isolating the boss rules.
    World7Rules::ApplyRemote(Json::Parse(R"({"baseResist": 0, "growthAll": 1, "finalBossEnrage": [1.5],
        "enragePeriod": 1, "finalBossLastStand": [0.3], "finalBossLastStandMul": [0.5]})")
                                 .value());
    MoveTo(41, 200);
    const Ref<MonsterControl> boss = AddMonster({12, 0, 0}, OBJ_TYPE::BOSS, Stage().BossIndex);
    boss->m_isInit = false;
    Ui().StartBossMatch();
    const double full = boss->GetStat(STAT::HP);
    boss->HealthPoint = TruncToInt64(0.4 * full);
    // Health falls from 0.4 to the 0.3 threshold at full damage; the remaining 0.15 is halved, so
    // 0.1 + 0.075 = 0.175.
    EXPECT_NEAR(Dealt(0.25 * full, boss) / full, 0.175, 1e-6);

    World7Rules::AttackMul(&Stage(), true, boss);
    boss->HealthPoint = TruncToInt64(0.2 * full);
    RunSeconds(3);
    // Three one-second periods at 1.5 each give 1.5^3 = 3.375.
    EXPECT_NEAR(World7Rules::AttackMul(&Stage(), true, boss), 3.375, 0.1);
    Shot("world7-boss");
    player.Tap("-50%");
    EXPECT_TRUE(player.Sees("takes 50% less damage"));
}

}  // namespace
}  // namespace vorlane
