/*
 * Puts buffs, debuffs and status effects on actors and checks the stats, timers and health that
 * follow. Each test edits rows of the buff table, hands them over with AddBuff or SetBuffToTarget,
 * and reads the outcome through BuffedStat, StatesOn or the status flags. Actors keep using the
 * row after the buff has landed, so a later edit of the row still counts. Chances are settled by
 * queued dice, and durations run in game time, which m_gameSpeed scales.
 */
#include "game/battle/hud/BuffSlot.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/ui/UiManager.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

class BuffTest : public ActorTest {
protected:
    // The base attack is 100 in these tests, so a buff of 0.25 reads as 25 more in the result.
    static double Attack(Ref<ObjectControl> actor, BUFF_TARGET_MONSTER grade = BUFF_TARGET_MONSTER::ALL) {
        return actor->BuffedStat(STAT::ATTACK, BUFF_STAT::ATTACK, grade);
    }
};

TEST_F(BuffTest, TakesHoldOnExactlyItsShareOfDraws) {
    const auto monster = Monster();
    Tables::BuffData& buff = BuffRow(1, BUFF_STAT::ATTACK);
    // As a float, 0.07 times 100 comes to slightly more than 7, so a plain comparison in double
    // precision would also let the draw 7 through and count 8.
    for (const auto [chance, expected] : {std::pair(0.0f, 0), {0.07f, 7}, {0.5f, 50}, {1.0f, 100}}) {
        buff.chanceActivation = chance;
        monster->ResetBuff();
        for (int draw = 0; draw < 100; ++draw) {
            // Queues the next roll, so the hundred draws cover 0 to 99 once each and the count is
            // exact.
            dice.integers = {draw};
            // Each draw counts as another sender; from a single sender the buff would be refreshed
            // and not counted again.
            monster->AddBuff(&buff, draw, monster, 0.1f);
        }
        EXPECT_EQ(std::ssize(monster->StatesOn(BUFF_STAT::ATTACK)), expected);
    }
}

TEST_F(BuffTest, RefreshesFromOneSenderStacksFromTwoAndRunsOutInGameTime) {
    // Twice the usual speed: 3 s of running use up 6 s of a buff's time.
    Session().m_gameSpeed = 5.8f;
    const auto pet = Actor(OBJ_TYPE::ARENA_PET);
    const Tables::BuffData& buff = BuffRow(1, BUFF_STAT::ATTACK);
    pet->AddBuff(&buff, 7, pet, 0.25f);
    pet->AddBuff(&buff, 8, pet, 0.25f);
    RunSeconds(3);
    // Sender 7 starts over with the new value while sender 8 keeps its old timer, so the sum is
    // 100 + 50 + 25.
    pet->AddBuff(&buff, 7, pet, 0.5f);
    EXPECT_EQ(Attack(pet), 175);
    // The row lasts 10 s, of which 6 are gone.
    EXPECT_NEAR(pet->BuffRemainingByKey(1, 8), 4, 0.1);

    // Another 4.2 s of game time end sender 8's share, while sender 7's refreshed one has 5.8 s to
    // go.
    RunSeconds(2.1f);
    EXPECT_EQ(Attack(pet), 150);
    RunSeconds(3);
    EXPECT_EQ(Attack(pet), 100);
}

TEST_F(BuffTest, FullResistanceStillLetsAFifthThroughForAFifthOfTheTime) {
    const auto monster = Monster();
    monster->AddBuff(&BuffRow(1, BUFF_STAT::SKILL_RESIST), 0, monster, 1);
    const Tables::BuffData& stun = StatusRow(2, ITEM_OPTION::STUN);

    // Resistance counts for at most 0.8, so a roll of 0.79 is resisted and 0.81 gets through.
    dice.fractions = {0.79f, 0.81f};
    monster->AddBuff(&stun, 0, monster, 0);
    EXPECT_FALSE(monster->isStun);
    monster->AddBuff(&stun, 0, monster, 0);
    // A fifth of the row's 10 s, shortened by the same resistance.
    EXPECT_NEAR(monster->m_stunTimer, 2, 1e-4);

    RunSeconds(2.1f);
    EXPECT_FALSE(monster->isStun);
    EXPECT_TRUE(monster->StatesOn(BUFF_STAT::HP_CURRENT).empty());
}

TEST_F(BuffTest, ATickThatLeavesExactlyNoHealthRunsTheDeathCheck) {
    const auto monster = Monster();
    // A tick takes half of the sender's attack of 100, so three ticks bring 150 to exactly 0. A
    // death check that waited for health below zero would miss this.
    monster->HealthPoint = 150;
    Tables::BuffData& poison = StatusRow(1, ITEM_OPTION::POISON);
    poison.durationType = ToInt(BUFF_DURATIONTYPE::TICK);
    poison.retentionTime = 3;
    poison.DotSkillTime = 1;
    monster->AddBuff(&poison, 0, Monster(), 0.5f);

    RunSeconds(2.5f);
    EXPECT_EQ(monster->HealthPoint, 50);
    EXPECT_EQ(monster->timesDrained, 0);
    // Runs past the third and last tick and on, to show that the drain is reported a single time.
    RunSeconds(3);
    EXPECT_EQ(monster->HealthPoint, 0);
    EXPECT_EQ(monster->timesDrained, 1);
}

TEST_F(BuffTest, AHealStopsAtFullHealthAndEndsWhenItsMercenaryLeaves) {
    const auto hero = Hero();
    const auto healer = Actor(OBJ_TYPE::MERCENARY);
    // The heal lasts only while the account has a mercenary, so one must be there before it is
    // cast.
    Account().Mercenary = std::make_shared<MercenaryInfo>();
    Tables::BuffData& heal = BuffRow(1, BUFF_STAT::ATTACK);
    heal.targetStat = {ToInt(BUFF_STAT::HP_CURRENT)};
    heal.durationType = ToInt(BUFF_DURATIONTYPE::TICK);
    heal.DotSkillTime = 1;
    healer->stats[STAT::ATTACK] = 300;
    hero->HealthPoint = 500;
    healer->SetBuffToTarget(&heal, {}, 0, healer, 1);

    RunSeconds(1.5f);
    // One tick heals the healer's whole attack of 300, taking 500 to 800.
    EXPECT_EQ(hero->HealthPoint, 800);
    RunSeconds(1);
    // The second tick would make 1100 and is cut to the full 1000.
    EXPECT_EQ(hero->HealthPoint, 1000);

    // The heal still has most of its 10 s left, so its end must come from the mercenary leaving.
    Account().Mercenary = nullptr;
    RunSeconds(0.1f);
    EXPECT_TRUE(hero->StatesOn(BUFF_STAT::HP_CURRENT).empty());
}

TEST_F(BuffTest, TheSumHonoursGradesAndSamplingSwitches) {
    const auto hero = Hero();
    Tables::BuffData& slayer = BuffRow(1, BUFF_STAT::ATTACK);
    slayer.targetMonRank = ToInt(BUFF_TARGET_MONSTER::BOSS);
    Tables::BuffData& flat = BuffRow(2, BUFF_STAT::ATTACK);
    // A valueType of 0 makes the value a flat amount, added before the percentages are applied.
    flat.valueType = 0;
    flat.durationType = ToInt(BUFF_DURATIONTYPE::PERMANENT);
    hero->AddBuff(&slayer, 0, hero, 1);
    hero->AddBuff(&flat, 0, hero, 60);
    // The negative sender marks the buff that PowerSkipAdBuffs leaves out further down.
    hero->AddBuff(&BuffRow(3, BUFF_STAT::ATTACK), -3, hero, 0.5f);
    hero->RetentionBuffList.Edit()[BUFF_STAT::ATTACK] = {{.buffKey = 2, .offset = 40}};
    hero->RuneBuffList[BUFF_STAT::ATTACK].percentageValue = 0.25f;

    // Flat parts first: 100 + 60 + 40 = 200. Then 1 + 0.5 + 0.25 gives 350, and against a boss the
    // slayer's 1 makes it 2.75 and 550.
    EXPECT_EQ(Attack(hero, BUFF_TARGET_MONSTER::COMMON), 350);
    EXPECT_EQ(Attack(hero, BUFF_TARGET_MONSTER::BOSS), 550);
    // The lasting parts alone: 200 x 1.25, without the two timed buffs.
    EXPECT_EQ(hero->PermanenceBuffValueCalculation(100, BUFF_STAT::ATTACK, hero), 250);
    // Now the 0.5 drops out and the slayer counts against any grade: 200 x 2.25 = 450.
    ObjectControl::PowerSkipAdBuffs = ObjectControl::ForceAllMonRanks = true;
    EXPECT_EQ(Attack(hero, BUFF_TARGET_MONSTER::COMMON), 450);
    ObjectControl::SnapshotPermOnly = true;
    EXPECT_EQ(Attack(hero, BUFF_TARGET_MONSTER::COMMON), 250);
}

TEST_F(BuffTest, TheSumFollowsEveryChangeOfTheBonusesOfWhatIsOwned) {
    // A sum adds the owned bonuses as it read them last, while they stand: each way they change reaches the next.
    using enum BUFF_TARGET_MONSTER;
    constexpr int kHolder = 990007;
    const auto hero = Hero();
    Tables::BuffData& held = BuffRow(1, BUFF_STAT::ATTACK);
    held.coefficientMax = {0.5f};
    Tables::BuffData& slayer = BuffRow(2, BUFF_STAT::ATTACK);
    slayer.valueType = 0;
    slayer.coefficientMax = {20};
    slayer.targetMonRank = ToInt(BOSS);
    // Ties the item to the held bonus through its key.
    Tables::Item::data().Put(kHolder).Retenion_Effect_Index = held.key;
    AccountManager& account = Account();
    EXPECT_EQ(Attack(hero, BOSS), 100);

    account.InputRetentionOptionFunc(&held, kHolder, 0, 1);
    EXPECT_EQ(Attack(hero, BOSS), 150);
    // The second call replaces the first for the same holder: twice 0.5 makes 200, where adding
    // both calls would give 250.
    account.InputRetentionOptionFunc(&held, kHolder, 0, 2);
    EXPECT_EQ(Attack(hero, BOSS), 200);

    account.InputCollectionRetentionOptionFunc(&slayer);
    EXPECT_EQ(Attack(hero, COMMON), 200);
    // The flat 20 goes in before the percentage: (100 + 20) x 2 = 240.
    EXPECT_EQ(Attack(hero, BOSS), 240);
    // A collection bonus, unlike the held one, adds up with each call.
    account.InputCollectionRetentionOptionFunc(&slayer);
    EXPECT_EQ(Attack(hero, BOSS), 280);
    EXPECT_EQ(Attack(hero, COMMON), 200);
    ObjectControl::ForceAllMonRanks = true;
    EXPECT_EQ(Attack(hero, COMMON), 280);
    ObjectControl::ForceAllMonRanks = false;
    EXPECT_EQ(Attack(hero, COMMON), 200);

    // The item is not held, so its holding bonus goes.
    account.CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::ITEM, false);
    EXPECT_EQ(Attack(hero, BOSS), 140);
    EXPECT_EQ(Attack(hero, COMMON), 100);

    // Writes through Edit, past the account, and the next sum must still notice it: 40 becomes 30.
    hero->RetentionBuffList.Edit()[BUFF_STAT::ATTACK].front().offset = 30;
    EXPECT_EQ(Attack(hero, BOSS), 130);
    // Swapping the whole set for an empty one has to be noticed as well, not just an edit in
    // place.
    hero->RetentionBuffList = OwnedBonuses();
    EXPECT_EQ(Attack(hero, BOSS), 100);
    account.InputCollectionRetentionOptionFunc(&slayer);
    EXPECT_EQ(Attack(hero, BOSS), 120);
    // A table loaded again is read again: here one without the bonus's row.
    Tables::BuffData::Install();
    EXPECT_EQ(Attack(hero, BOSS), 100);
}

TEST_F(BuffTest, DebuffsLandByGradeAndLeaveAFloor) {
    const auto hero = Hero();
    const Ref<ObjectControl> targets[] = {Monster(), Monster({}, OBJ_TYPE::ELITE), Monster({}, OBJ_TYPE::ELITE)};
    for (const auto& target : targets) target->defense = 1000;
    Tables::BuffData& sunder = BuffRow(1, BUFF_STAT::DEFENSE);
    sunder.targetType = ToInt(BUFF_TARGET_TYPE::ENEMY_ONE);
    sunder.targetMonRank = ToInt(BUFF_TARGET_MONSTER::ELITE);
    // A cut of 500 percent aimed at one elite: the common monster is passed over and the second
    // elite is spared.
    hero->SetBuffToTarget(&sunder, targets, 0, hero, 5);

    // A sum leaves out a row bound to another grade, as the 350 and 550 above show, so the row is
    // opened to all before the defence is read.
    sunder.targetMonRank = ToInt(BUFF_TARGET_MONSTER::ALL);
    EXPECT_EQ(targets[0]->Defense(), 1000);
    // Even this oversized cut leaves 30 percent of 1000.
    EXPECT_EQ(targets[1]->Defense(), 300);
    EXPECT_EQ(targets[2]->Defense(), 1000);
}

TEST_F(BuffTest, InTheArenaSidesMirrorAndDebuffsMultiply) {
    Session().CurrentGameMode = GAME_MODE::ARENA;
    const auto hero = Hero();
    const auto opponent = Actor<ArenaEnemyControl>(OBJ_TYPE::ARENA_ENEMY);
    // The hero's debuff is cast without a target list and finds the opponent here, so this must be
    // set first.
    ArenaEnemyControl::Instance = opponent;
    Tables::BuffData& weaken = BuffRow(2, BUFF_STAT::ATTACK);
    weaken.targetType = ToInt(BUFF_TARGET_TYPE::ENEMY_ONE);

    opponent->SetBuffToTarget(&BuffRow(1, BUFF_STAT::ATTACK), {}, 0, opponent, 1);
    hero->SetBuffToTarget(&weaken, {}, 0, hero, 0.25f);
    // 100 x 2 x 0.75 = 150; adding up 1 and -0.25 would give 175 instead.
    EXPECT_EQ(Attack(opponent), 150);
    EXPECT_EQ(Attack(hero), 100);

    const auto pet = Actor(OBJ_TYPE::ARENA_PET);
    pet->AddBuff(&StatusRow(3, ITEM_OPTION::STUN), 0, hero, 0);
    // A stun must not take hold on an arena pet.
    EXPECT_FALSE(pet->isStun);
}

TEST_F(BuffTest, ASkillsIconSurvivesARefreshAndGoesWithItsBuff) {
    const auto hero = Hero();
    UiManager& hud = *UiManager::Instance;
    hud.BuffSlotTrans = Node::Create("Bar");
    hero->BuffSlotPrefab = BuffSlot::Make(Node::Create("Template"))->node;
    Tables::BuffData& buff = BuffRow(1, BUFF_STAT::ATTACK);
    // The buff now changes two stats but must still show a single icon.
    buff.targetStat.push_back(ToInt(BUFF_STAT::DEFENSE));
    Tables::Skill& skill = GiveSkill(hero, 1000001, SKILL_TYPE::BUFF);
    skill.BuffKey = buff.key;

    hero->listener->BuffOrDeBuff(&skill, {}, hero);
    hero->listener->BuffOrDeBuff(&skill, {}, hero);
    EXPECT_EQ(hud.BuffSlotTrans->ChildCount(), 1);
    EXPECT_EQ(hud.BuffSlotList.size(), 1U);

    hero->ResetBuff();
    // Both the node in the bar and its entry in BuffSlotList must go, or the list would keep a
    // dead slot.
    EXPECT_EQ(hud.BuffSlotTrans->ChildCount(), 0);
    EXPECT_TRUE(hud.BuffSlotList.empty());
}

}  // namespace
}  // namespace vorlane
