/*
 * Pins down the arithmetic of single blows by building actors, setting a few stats by hand and
 * comparing the result with an exact number. Plain blows go through SetDamage and skills through
 * SetSkillDamage; both lower the victim's HealthPoint, which is not restored between blows. Most
 * expectations rest on a default attacker dealing 100, so a change to the default stats of the
 * base fixture shifts many numbers at once.
 */
#include <cmath>

#include "game/ui/UiManager.h"
#include "support/ActorTest.h"
#include "widgets/Slider.h"

namespace vorlane {
namespace {

constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();

class DamageTest : public ActorTest {
protected:
    // Measures the difference in health, so earlier blows in a test don't matter as long as the
    // victim has enough health left.
    static std::int64_t LossTo(Ref<ObjectControl> victim, Ref<ObjectControl> attacker) {
        const std::int64_t before = victim->HealthPoint;
        victim->SetDamage(attacker);
        return before - victim->HealthPoint;
    }
};

TEST_F(DamageTest, SaturatesInsteadOfWrapping) {
    EXPECT_EQ(ObjectControl::DClip(NAN), 0);
    EXPECT_EQ(ObjectControl::DClip(-2.9), -2);
    // 3e19 is beyond the 64-bit range yet passes unchanged here; with DmgDouble off, below, the
    // same value is cut to LONG_MAX_D.
    EXPECT_EQ(ObjectControl::DClip(3e19), 3e19);
    EXPECT_EQ(ObjectControl::DClip(INFINITY), 1e300);
    EXPECT_EQ(ObjectControl::DFinal(NAN), 1);
    EXPECT_EQ(ObjectControl::DFinal(3e19), kLongMax);
    // Twice 2^62 is 2^63, one more than the largest value, so the result must stop at the maximum.
    EXPECT_EQ(ObjectControl::SatDouble(std::int64_t{1} << 62), kLongMax);
    ObjectControl::DmgDouble = false;
    EXPECT_EQ(ObjectControl::DClip(3e19), ObjectControl::LONG_MAX_D);
}

TEST_F(DamageTest, EachHundredOfCriticalRateIsOneMoreMultiple) {
    const struct {
        float rate;
        int roll;
        // Whole hundreds of the rate are certain and the rest is rolled: 250 gives two, and a
        // third if the roll is at most 50. Even a rate of 1e9 stops at 5.
        int multiple;
    } cases[] = {{30, 30, 1}, {30.9f, 31, 0}, {0, 1, 0}, {100, 100, 1}, {250, 50, 3}, {250, 51, 2}, {1e9f, 100, 5}};

    const auto victim = Monster();
    for (const auto& [rate, roll, multiple] : cases) {
        dice.integers = {roll};
        EXPECT_EQ(victim->GetFullCriticalDamageD(rate, 20, 100), 120 * multiple) << rate;
        EXPECT_EQ(ToInt(victim->criticalType), multiple);
    }
}

TEST_F(DamageTest, DefenceAndResistanceHaveFloors) {
    const auto attacker = Actor(OBJ_TYPE::MERCENARY);
    const auto victim = Monster();
    EXPECT_EQ(LossTo(victim, attacker), 100);

    victim->defense = 12500;
    EXPECT_EQ(LossTo(victim, attacker), 80);
    // Defence alone can't take more than half of the 100; full resistance on top still leaves 10.
    victim->defense = 1000000;
    EXPECT_EQ(LossTo(victim, attacker), 50);
    victim->AddBuff(&BuffRow(1, BUFF_STAT::DMG_RESIST), 0, victim, 1);
    EXPECT_EQ(LossTo(victim, attacker), 10);

    // An attack of zero still costs the victim one point.
    attacker->stats[STAT::ATTACK] = 0;
    EXPECT_EQ(LossTo(victim, attacker), 1);
}

TEST_F(DamageTest, BlindnessQuartersTheHitRoll) {
    const auto attacker = Actor(OBJ_TYPE::PET);
    attacker->stats[STAT::HIT] = 100;
    const auto victim = Monster();
    victim->dodge = 50;

    EXPECT_EQ(LossTo(victim, attacker), 100);
    // Blinded, the hit value of 100 counts as 25, which is below the dodge of 50.
    attacker->Blind(1);
    EXPECT_EQ(LossTo(victim, attacker), 0);
}

TEST_F(DamageTest, OneBlowKillsTheHeroOnlyFromHalfHealth) {
    const auto hero = Hero();
    const auto boss = Monster({}, OBJ_TYPE::BOSS);
    boss->stats[STAT::ATTACK] = 1e30;

    for (const auto [before, after] : {std::pair(501, 1), std::pair(500, 0)}) {
        hero->HealthPoint = before;
        hero->SetDamage(boss);
        EXPECT_EQ(hero->HealthPoint, after);
    }
}

TEST_F(DamageTest, ElementsCountForHeroesSkillsAndNotForCompanions) {
    const auto opponent = Actor(OBJ_TYPE::ARENA_ENEMY);
    const auto mercenary = Actor(OBJ_TYPE::MERCENARY);
    Tables::Skill& skill = GiveSkill(opponent, 1000001, SKILL_TYPE::ONE);
    skill.SkillProperties = ToInt(PROPERTY_TYPE::WATER);
    const Tables::Party party{.skill = skill.key};
    mercenary->party = &party;
    const auto victim = Monster();
    victim->monster.MonsterProperties = ToInt(PROPERTY_TYPE::FIRE);

    victim->SetSkillDamage(opponent, 0);
    EXPECT_EQ(victim->HealthPoint, 850);
    victim->SetSkillDamage(mercenary, skill.key);
    EXPECT_EQ(victim->HealthPoint, 750);
    // With 0 instead of the key, the mercenary's skill blow takes nothing.
    victim->SetSkillDamage(mercenary, 0);
    EXPECT_EQ(victim->HealthPoint, 750);
}

TEST_F(DamageTest, AChallengeBossTotalsHitsAndBreaksIntoADoublingStun) {
    Session().CurrentGameMode = GAME_MODE::BOSS;
    const auto bar = UiManager::Instance->BreakBarSlider = Spawn<ProgressBar>();
    const auto boss = Monster({}, OBJ_TYPE::BOSS);
    boss->BossBreakBarValue = 0.05f;
    const auto pet = Actor(OBJ_TYPE::PET);
    const Tables::Party party{.skill = GiveSkill(pet, 1000001, SKILL_TYPE::ONE).key};
    pet->party = &party;

    boss->SetSkillDamage(pet, 0);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    boss->SetSkillDamage(pet, 0);
    EXPECT_TRUE(boss->isStun);
    boss->SetDamage(pet);
    // Two hits of 100 and one of 200, doubled because the boss is stunned by then.
    EXPECT_EQ(Account().BossChallengeDamage, 400);

    pet->stats[STAT::ATTACK] = 3e19;
    boss->SetDamage(pet);
    EXPECT_EQ(Account().BossChallengeDamage, kLongMax);
    // Challenge damage goes into the account's total only, so the boss keeps its full health.
    EXPECT_EQ(boss->HealthPoint, 1000);

    RunSeconds(10.1f);
    EXPECT_FALSE(boss->isStun);
    EXPECT_EQ(bar->Value(), 1);
}

}  // namespace
}  // namespace vorlane
