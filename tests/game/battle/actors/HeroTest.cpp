/*
 * Drives the hero through the real battle scene and checks targeting, attacks, stats, skills,
 * cooldowns, death and costumes. Tests set the account, table rows or hero fields directly, then
 * either call a method or let game time run until a condition holds, and read the result from the
 * hero, the session or the interface. Game state is reached through shared accessors such as
 * Hero(), Account(), Session() and Ui(), so the set-up must come before the step that reads it.
 * Failures the game is meant to survive are checked through the logged errors.
 */
#include "engine/Time.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/CircularSectorMeshRenderer.h"
#include "game/battle/actors/CostumeControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/content/cosmetics/CostumeMaker.h"
#include "game/content/hero/UISkill.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDeathPanel.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "platform/telemetry/Analytics.h"
#include "support/DuelTest.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

constexpr int kSlash = 1010101;
constexpr int kFireball = 1020101;

class HeroTest : public DuelTest {
protected:
    /// Gives the hero a permanent flat bonus.
    static void GiveBonus(BUFF_STAT stat, float amount) { Hero().JewelBuffList[stat].constantValue = amount; }

    // Goes straight to the death check without a blow, so whatever decides between death and
    // survival must be set up before the call.
    static void Fall() {
        Hero().HealthPoint = 0;
        Hero().CheckDead();
    }
};

TEST_F(HeroTest, ChangesItsTargetOnlyForOneThatIsClearlyNearer) {
    const auto first = AddTarget({7, 0, 0});
    // At 6.95 the second target is just 0.05 nearer than the first, too little to switch. The move
    // below brings it to 6.8, and a lead of 0.2 is enough.
    const auto second = AddTarget({0, 0, 6.95f});
    Hero().CheckTarget();
    EXPECT_EQ(Hero().m_TargetObject, first);

    second->node->Move({0, 0, -0.15f});
    Hero().CheckTarget();
    EXPECT_EQ(Hero().m_TargetObject, second);

    // An inactive target no longer counts, so the hero returns to the one farther away.
    second->node->SetActive(false);
    Hero().CheckTarget();
    EXPECT_EQ(Hero().m_TargetObject, first);
}

TEST_F(HeroTest, DashesOnceOnTheWayToItsTarget) {
    AddTarget({0, 0, 11});
    ASSERT_TRUE(RunUntil([] { return Hero().m_DashMultiplier == PlayerControl::DASH_SPEED_MULT; }, 1));
    ASSERT_TRUE(RunUntil([] { return Hero().m_DashMultiplier == 1; }, 0.2));
    // The long cooldown left after the dash is what rules out a second one on the same way.
    EXPECT_GT(Hero().dashCooldown, 2.5f);
}

TEST_F(HeroTest, TheAttackButtonStrikesWithoutThePauseOnceAutoIsOff) {
    AddTarget({2, 0, 0});
    // Taps the button during one attack and measures the idle time before the next, so the result
    // shows whether the tap shortened the pause.
    const auto pauseAfterPress = [this] {
        RunUntil([] { return Hero().m_ObjectState == OBJ_STATE::ATTACK; });
        player.Tap("SkillBar/Attack");
        RunUntil([] { return Hero().m_ObjectState == OBJ_STATE::IDLE; });
        const double start = Time::Now();
        RunUntil([] { return Hero().m_ObjectState == OBJ_STATE::ATTACK; });
        return Time::Now() - start;
    };
    EXPECT_TRUE(Ui().attackButton->IsGreyed());
    EXPECT_GT(pauseAfterPress(), 0.25);

    Ui().OnClickAuto();
    EXPECT_FALSE(Ui().attackButton->IsGreyed());
    EXPECT_LT(pauseAfterPress(), 0.1);
    // The press has been used up; if it stayed set, a single tap would go on asking for attacks.
    EXPECT_EQ(Ui().ClickButton, OBJ_STATE::IDLE);
}

TEST_F(HeroTest, StatsAddUpgradesToTheBaseAndRoundHalvesToEven) {
    Tables::Character::Get(1)->Attack = 100;
    Tables::StatReinforce::Get(1)->StatValue = 0.5f;
    // Each level adds 0.5 to 100: level 1 gives 100.5, rounded to the even 100, and level 3 gives
    // 101.5, rounded to the even 102.
    for (const auto [level, attack] : {std::pair{0, 100.0f}, {1, 100.0f}, {3, 102.0f}, {4, 102.0f}}) {
        Account().StatList.at(ToInt(UPGRADE_TYPE::ATTACK)) = level;
        EXPECT_EQ(Hero().GetStat(STAT::ATTACK), attack) << "level " << level;
    }

    const auto sword = std::make_shared<InvenItem>(InvenItem{.ItemKey = 10001, .Count = 1});
    Account().EquipList.at(0) = sword;
    // The upgrade is still at level 4 from the loop, so 102 is the attack without the sword.
    EXPECT_GT(Hero().GetStat(STAT::ATTACK), 102);
}

TEST_F(HeroTest, TheGoldUpgradeCountsOnlyInAFever) {
    // Rows of this table are keyed one above the upgrade's enum value, while StatList is indexed
    // by the value itself.
    Tables::StatReinforce::Get(ToInt(UPGRADE_TYPE::GET_GOLD) + 1)->StatCoefficient = 0.1f;
    Account().StatList.at(ToInt(UPGRADE_TYPE::GET_GOLD)) = 2;
    EXPECT_EQ(Hero().GetStat(STAT::ADD_GOLD), 1);
    Session().isFever = true;
    EXPECT_FLOAT_EQ(Hero().GetStat(STAT::ADD_GOLD), 1.5f);
}

TEST_F(HeroTest, PowerCapsTheCriticalRateAndSaturates) {
    Tables::Character& row = *Tables::Character::Get(1);
    // Assigning the whole row sets the fields not named here to their defaults, so no other stat
    // of the table enters the sum.
    row = {.key = 1, .Attack = 100, .HealthPoint = 1000, .DefencePoint = 50, .AttackSpeed = 2, .Hit = 1};
    // 700 counts as 500, hence the 5 x 100 below. Offence is then 600 x 2 x 0.1 = 120, and with
    // 100, 20 and 10 the sum is 250.
    row.CriticalRate = 700;
    Account().Level = 0;
    Hero().RetentionBuffList.Edit().clear();
    // Offence (100 + 5 x 100) x 2 x 0.1, toughness 100, guard 20, and 10 for having accuracy.
    EXPECT_EQ(Hero().GetPower(), 9 * 250);

    GiveBonus(BUFF_STAT::ATTACK, 1e30f);
    EXPECT_EQ(Hero().GetPower(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(HeroTest, RegeneratesOnceASecondAndShowsHealthAgainstTheBuffedMaximum) {
    const float base = Hero().GetStat(STAT::HP);
    // A bonus as large as the base doubles the maximum, so health equal to the base fills half the
    // gauge.
    GiveBonus(BUFF_STAT::HP_MAX, base);
    Hero().HealthPoint = static_cast<std::int64_t>(base);
    const std::int64_t before = Hero().HealthPoint;
    // One and a half seconds hold exactly one regeneration step, clear of the moments when a step
    // falls due.
    RunSeconds(1.5);
    EXPECT_EQ(Hero().HealthPoint - before, static_cast<std::int64_t>(Hero().GetStat(STAT::HP_GEN)));
    EXPECT_NEAR(Hero().tagControl.hpGaugeTag->gaugeSpr->FillAmount(), 0.5, 0.02);
}

TEST_F(HeroTest, AQueuedSkillOutOfReachLetsTheNextOneGoFirst) {
    PassGuide();  // for the second slot
    Hero().Skills = {Tables::Skill::Get(kSlash), Tables::Skill::Get(kFireball)};
    // The target at 8 is within this attack range, so the hero has no need to walk up to it, which
    // would bring the slash within reach.
    Hero().AttackRange = 9;
    AddTarget({0, 0, 8});

    ASSERT_TRUE(RunUntil([] { return IsSkillState(Hero().m_ObjectState); }));
    EXPECT_EQ(Hero().currentSkillIndex, kFireball);
    // The slash keeps its place at the head of the queue, while the fireball that was cast has
    // left it, shown by -1.
    EXPECT_EQ(Hero().QueuePositionOf(0), 0);
    EXPECT_EQ(Hero().QueuePositionOf(1), -1);
    EXPECT_GT(Ui().SkillTimerValue[1], 6);
    EXPECT_FLOAT_EQ(Hero().ManaPoint, 100 - 14);
}

TEST_F(HeroTest, CastsItsBuffAtOnceAndItsHealOnlyWhenHurt) {
    PassGuide();  // for the second slot
    // Takes the first player skill of the wanted kind from the table and dereferences the search
    // result at once, so the table must hold one.
    const auto firstSkill = [](bool (*isOfKind)(const Tables::Skill*)) {
        const auto fits = [&](const auto& row) { return row.SkillUse == ToInt(SKILL_USE::PLAYER) && isOfKind(&row); };
        return &*std::ranges::find_if(Tables::Skill::data(), fits);
    };
    const Tables::Skill* buff = firstSkill(ObjectControl::IsInstantAllyBuffSkill);
    Hero().Skills = {firstSkill(ObjectControl::IsAllyHealSkill), buff};
    // Without regeneration, a rise in health further down can only come from the heal.
    Tables::Character::Get(1)->HealthPointRegen = 0;
    AddTarget({2, 0, 0});

    Hero().HealthPoint = Hero().MaxHealthPointForHeal() * 95 / 100;
    RunSeconds(0.2);
    EXPECT_GT(Hero().SkillBuffRemaining(buff), 0);
    RunSeconds(3);
    // At 95 percent the heal stays unused: its timer is still zero after three seconds. At 85
    // percent, below, it is cast.
    EXPECT_EQ(Ui().SkillTimerValue[0], 0);

    const std::int64_t wounded = Hero().HealthPoint = Hero().MaxHealthPointForHeal() * 85 / 100;
    EXPECT_TRUE(RunUntil([&] { return Hero().HealthPoint > wounded; }));
    EXPECT_GT(Ui().SkillTimerValue[0], 0);
}

TEST_F(HeroTest, ACastNeedsManaAVoiceAndAFreeHand) {
    Hero().Skills = {Tables::Skill::Get(kSlash), Tables::Skill::Get(kFireball)};
    // Tells a cast from a refusal by the mana spent, so the hero's mana must not change for other
    // reasons during the call.
    const auto casts = [](int slot) {
        const float mana = Hero().ManaPoint;
        Hero().UseSkill(slot);
        return Hero().ManaPoint < mana;
    };
    Hero().ManaPoint = 9;
    EXPECT_FALSE(casts(0));
    Hero().ManaPoint = 100;
    Hero().Silence(1);
    EXPECT_FALSE(casts(0));
    // Lifts the silence, so that the next refusal is due to the empty slot alone.
    Hero().ClearStatusEffects();
    EXPECT_FALSE(casts(2)) << "an empty slot";

    EXPECT_TRUE(casts(0));
    EXPECT_FALSE(casts(1)) << "in the middle of a cast";
    Hero().SkillIndicatorOn();
    EXPECT_TRUE(Hero().SkillIndicator->node->ActiveSelf());
    EXPECT_EQ(Hero().SkillIndicator->radius, 5);

    // Ending the cast by force leaves the running cooldown as the reason for the refusal.
    Hero().ChangeState(OBJ_STATE::IDLE);
    EXPECT_FALSE(casts(0)) << "cooling down";
}

TEST_F(HeroTest, TheSectorMarkCoversBothSidesOfTheSkillsWidth) {
    // Works on a copy, so changing the width doesn't alter the shared table row.
    Tables::Skill skill = *Tables::Skill::Get(kSlash);
    Hero().Skills[0] = &skill;
    Hero().currentSkillIndex = skill.key;
    // Up to a half turn a sector never reaches behind the caster.
    for (const auto [width, degree] : {std::pair{70, 140.0f}, {90, 180.0f}, {120, 180.0f}, {360, 360.0f}}) {
        // The width counts to each side: 70 makes 140 degrees. 120 would make 240 but is held at
        // 180, and 360 is drawn as one full circle.
        skill.SkillWidth = width;
        Hero().SkillIndicatorOn();
        EXPECT_EQ(Hero().SkillIndicator->degree, degree) << "width " << width;
    }
}

TEST_F(HeroTest, CooldownsAreReducedAndRoundedDown) {
    Tables::Skill skill{.CoolTime = 7};
    // A quarter off 7 seconds leaves 5.25.
    Hero().JewelBuffList[BUFF_STAT::COOLTIME].percentageValue = 0.25f;
    EXPECT_FLOAT_EQ(Hero().GetSkillCoolTime(&skill), 5.25f);
    EXPECT_EQ(Hero().GetSkillCoolTime(nullptr), 0);

    // The reduction is taken in single precision: 1 - 0.8 falls just short of 0.2, and so 2 s becomes 1.99.
    skill.CoolTime = 10;
    for (const bool capRules : {false, true}) {
        Json remote = Json::Object({{"enabled", true}, {"convOn", capRules}});
        ZrBalanceConfig::ApplyRemote(remote);
        for (const auto [reduction, capped, uncapped] : {std::tuple{0.8f, 3.0f, 1.99f}, {1.5f, 3.0f, 0.0f}}) {
            Hero().JewelBuffList[BUFF_STAT::COOLTIME].percentageValue = reduction;
            // With the cap rules on, 10 seconds never drop below 3, whether the reduction is 0.8
            // or 1.5. With them off, 1.5 ends at 0 and not below it.
            EXPECT_FLOAT_EQ(Hero().GetSkillCoolTime(&skill), capRules ? capped : uncapped)
                << "reduction " << reduction << ", cap rules " << capRules;
        }
    }
}

TEST_F(HeroTest, APresetWithAnUnknownSkillLeavesItsSlotAlone) {
    Hero().Skills = {Tables::Skill::Get(kSlash), Tables::Skill::Get(kSlash)};
    // The three entries show the three cases: an unknown key keeps the old skill and logs an
    // error, 0 empties the slot, and a known key fills it.
    Account().joinDictionary[Account().SkillSetNum] = {42, 0, kFireball};
    Hero().GetSkillInfo();
    EXPECT_EQ(Hero().Skills[0]->key, kSlash);
    EXPECT_EQ(Hero().Skills[1], nullptr);
    EXPECT_EQ(Hero().Skills[2]->key, kFireball);
    EXPECT_THAT(TakeLoggedErrors(), Contains(HasSubstr("Table Skill is Null Key : 42")));
}

TEST_F(HeroTest, DyingOnANewStageFallsBackAndReportsThatStage) {
    const int first = Account().GameStage;
    const int second = AccountManager::GetNextStageOf(first);
    // The best stage stays one behind the current one, which is what makes the current stage new.
    Account().SetBestStage(first);
    Account().GameStage = second;
    Fall();

    EXPECT_TRUE(Hero().m_isDead);
    EXPECT_EQ(Account().GameStage, first);
    // The account has already fallen back, so the failed stage is kept in the preferences.
    EXPECT_EQ(Preferences::GetInt("ChallengeStage"), second);
    ASSERT_EQ(Analytics::Recorded("Stage_Fail").size(), 1U);
    EXPECT_TRUE(RunUntil([] { return UIDeathPanel::Instance->IsOpen(); }));
}

TEST_F(HeroTest, TheDeathPanelWaitsForAnOpenPopup) {
    Open(UISkill::Instance);
    Fall();
    RunSeconds(1);
    // A second has passed since the fall and the panel is still held back; closing the popup is
    // what releases it.
    EXPECT_FALSE(UIDeathPanel::Instance->IsOpen());
    Ui().ClosePopup(UISkill::Instance);
    EXPECT_TRUE(RunUntil([] { return UIDeathPanel::Instance->IsOpen(); }));
}

TEST_F(HeroTest, AFallThatWaitsBehindAPopupIsForgottenOnceTheHeroLeavesForADungeon) {
    constexpr int kFirstTrainingFloor = 1001;
    Open(UIDungeon::Instance);
    Fall();
    RunSeconds(1);

    // As the dungeon's enter button does: the mode changes, then the popup closes.
    Session().CurrentDungeonTb = Tables::Dungeon::Get(kFirstTrainingFloor);
    Session().ChangeGameMode();
    Ui().ClosePopup(UIDungeon::Instance);
    FinishSetUp();
    // Leaves time for a delayed death panel to show up, since checking at once would prove little.
    RunSeconds(3);
    EXPECT_FALSE(UIDeathPanel::Instance->IsOpen());
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::TIME_ATTACK);
    EXPECT_FALSE(Hero().m_isDead);
}

/// How the last of the hero's health is taken.
enum class Blow { Attack, Skill, Poison };

// Runs the same test for each kind of blow, since attack, skill and poison take health by
// different calls.
class HeroFallTest : public HeroTest, public ::testing::WithParamInterface<Blow> {
protected:
    /// A poison that ticks every second for half the caster's attack.
    static const Tables::BuffData* Poison() {
        constexpr int kPoisonRow = 990001;
        Tables::BuffData& row = Tables::BuffData::data().Put(kPoisonRow);
        row.targetType = ToInt(BUFF_TARGET_TYPE::ENEMY_ALL);
        row.targetMonRank = ToInt(BUFF_TARGET_MONSTER::ALL);
        row.durationType = ToInt(BUFF_DURATIONTYPE::TICK);
        row.chanceActivation = 1;
        row.retentionTime = 3;
        row.DotSkillTime = 1;
        row.valueType = 1;
        // The caster's attack sets the size of a tick and the victim's current health pays for it.
        // The half is not in this row but is the 0.5 passed to AddBuff.
        row.referenceStat = {ToInt(BUFF_STAT::ATTACK)};
        row.targetStat = {ToInt(BUFF_STAT::HP_CURRENT)};
        row.Buff_List = {ToInt(ITEM_OPTION::POISON)};
        return &row;
    }
};

TEST_P(HeroFallTest, TheHealthBarShowsTheBlowThatFellsTheHero) {
    Tables::Monster::Get(kSlime)->Skill = kSlash;
    const auto monster = AddMonster({2, 0, 0});
    // With one point left, any blow that does damage is fatal.
    Hero().HealthPoint = 1;
    switch (GetParam()) {
        case Blow::Attack: Hero().SetDamage(monster); break;
        case Blow::Skill: Hero().SetSkillDamage(monster, kSlash); break;
        case Blow::Poison:
            // From one that outlives the poison, which ends with its caster.
            Hero().AddBuff(Poison(), 0, AddTarget({4, 0, 0}), 0.5f);
            // The first tick is due after about a second, so two seconds are enough for it.
            RunUntil([] { return Hero().m_isDead; }, 2);
            break;
    }

    ASSERT_TRUE(Hero().m_isDead);
    // Nothing here asks for a redraw, so the text is right only if the fatal blow itself refreshes
    // the bar.
    EXPECT_THAT(Ui().HpGaugeTxt->Text(), ::testing::StartsWith("0/"));
}

// The health bar writes its amounts as the rest of the game writes such numbers ("8,081", never "8K 81"), and takes the
// short form of big numbers only where the whole ones would not fit its bar at the theme's least size.
TEST_F(HeroTest, TheHealthBarWritesItsAmountsAsTheGameWritesNumbers) {
    GiveBonus(BUFF_STAT::HP_MAX, 20000);
    Hero().HealthPoint = 8081;
    Ui().SetPlayerHpUI();
    ASSERT_EQ(Hero().HealthPoint, 8081) << "the bonus raises the most health above it";
    EXPECT_THAT(Ui().HpGaugeTxt->Text(), ::testing::StartsWith("8,081/"));
    EXPECT_THAT(Ui().HpGaugeTxt->Text(), ::testing::Not(HasSubstr("K")));

    GiveBonus(BUFF_STAT::HP_MAX, 9e14f);
    Hero().HealthPoint = 876'543'210'987'654;
    Ui().SetPlayerHpUI();
    // The exact wording is left open; what counts is that the largest amounts stay on one line,
    // uncut and at a size of 16 or more.
    EXPECT_EQ(Ui().HpGaugeTxt->LineCount(), 1) << Ui().HpGaugeTxt->Text();
    EXPECT_FALSE(Ui().HpGaugeTxt->IsCut()) << Ui().HpGaugeTxt->Text();
    EXPECT_GE(Ui().HpGaugeTxt->FinalFontSize(), 16) << Ui().HpGaugeTxt->Text();
}

// The kinds are listed by hand, so a new value of Blow is tested only once it is added here and to
// the switch.
INSTANTIATE_TEST_SUITE_P(EveryKind, HeroFallTest, ::testing::Values(Blow::Attack, Blow::Skill, Blow::Poison));

TEST_F(HeroTest, SurvivesTheExchangeInWhichTheBossFell) {
    const auto boss = AddMonster({3, 0, 0}, OBJ_TYPE::BOSS);
    // Marks the boss dead before the hero's own death check, which then leaves the hero standing
    // with one point.
    boss->m_isDead = true;
    Fall();
    EXPECT_FALSE(Hero().m_isDead);
    EXPECT_EQ(Hero().HealthPoint, 1);
}

TEST_F(HeroTest, AMetBossChallengeEndsInAWinEvenWithoutARewardRow) {
    constexpr int kChallenge = 5001;
    ChangeMode(kChallenge);
    // The popup holds its own pointer to the dungeon row, so it is given the same one as the
    // session.
    UIBoss::Instance->CurrentDungeonTb = Session().CurrentDungeonTb;
    Session().CurrentDungeonTb->ClearReward = {"NoSuchReward"};
    // Reaching the goal exactly is enough for a win.
    Account().BossChallengeDamage = Account().BossChallengeGoal;
    Fall();

    EXPECT_FALSE(Hero().m_isDead);
    EXPECT_EQ(Hero().HealthPoint, 1);
    EXPECT_TRUE(Session().isWin);
    EXPECT_THAT(TakeLoggedErrors(), Contains(HasSubstr("no reward row")));
}

TEST_F(HeroTest, ACostumeWaitsForTheEndOfACastAndKeepsThePose) {
    CostumeControl& wardrobe = *Hero().costumeControl;
    const Ref<Node> basic = Hero().listener->node;
    // The turn makes the pose recognisable: a costume that takes it over faces right.
    basic->SetLocalEulerAngles({0, 90, 0});
    Hero().Skills[0] = Tables::Skill::Get(kSlash);
    Hero().UseSkill(0);

    wardrobe.ChangeCostume("810313");
    // In the middle of the cast the request is only remembered, so the old name must still stand.
    EXPECT_EQ(wardrobe.currentCostumeName, "0");
    ASSERT_TRUE(RunUntil([&] { return wardrobe.currentCostumeName == "810313"; }));
    EXPECT_FALSE(basic->ActiveSelf());
    EXPECT_THAT(Hero().listener->node->Forward(), IsNear(Vec3::Right));
    EXPECT_THAT(Hero().listener->node->LocalScale(), IsNear(Vec3::One * 1.5f));
    EXPECT_FALSE(Hero().listener->EffectList.empty());

    wardrobe.ChangeCostume("");
    // An empty name brings back the very same node: the basic body is hidden under a costume, not
    // destroyed.
    EXPECT_EQ(Hero().listener->node, basic);
    EXPECT_TRUE(basic->ActiveSelf());
}

TEST_F(HeroTest, ACostumeThatCannotBeLoadedLeavesTheOldOneOn) {
    Hero().costumeControl->costumeMaker->costumePaths["7"] = "Model/Nowhere";
    Hero().costumeControl->ChangeCostume("7");
    EXPECT_TRUE(Hero().listener->node->ActiveSelf());
    // A failed load must not leave the wardrobe blocked for the next change.
    EXPECT_TRUE(Hero().costumeControl->CanChangeCostume());
    EXPECT_THAT(TakeLoggedErrors(), Contains(HasSubstr("7's costume is null!!")));
}

TEST_F(HeroTest, EquippingTheWornCostumeTakesItOff) {
    constexpr int kCostume = 810302;
    const auto costume = FindOrAppendRecord(Account().CostumeList, &InvenCostume::key, kCostume);
    costume->isGet = true;
    // Both lists share one record, so the flag set above holds in either.
    Account().GotCostumeList = {costume};

    Hero().costumeControl->SetEquipCostume(kCostume);
    EXPECT_EQ(Account().equippedCostume, kCostume);
    EXPECT_EQ(Hero().costumeControl->currentCostumeName, "810302");
    // The same call works as a switch: for the costume already worn it goes back to 0.
    Hero().costumeControl->SetEquipCostume(kCostume);
    EXPECT_EQ(Account().equippedCostume, 0);
    EXPECT_EQ(Hero().costumeControl->currentCostumeName, "0");
}

TEST_F(GameTest, GemDebuffsMultiplyUpToTheirCaps) {
    Tables::BuffData::data().Put(53703).coefficientMin = {0.2f};
    Tables::BuffData::data().Put(53705).coefficientMin = {0.6f};
    Tables::BuffData::data().Put(53801).coefficientMin = {0.2f};
    const auto ring = std::make_shared<InvenItem>();
    // 336 and 536 feed the first debuff and the two 137 the second, while 36, 1036 and 935 add
    // nothing to either.
    for (const int key : {336, 536, 137, 137, 36, 1036, 935}) ring->GemOptionList.push_back({.OptionKey = key});
    Account().EquipList.at(0) = ring;

    PlayerControl::RecalcGemDebuffGrade();
    EXPECT_EQ(PlayerControl::GemAtkDownGrade, 5);
    // The remainders multiply: 1 - 0.8 x 0.4 is 0.68, which the rate then caps at 0.6. The other
    // debuff gives 1 - 0.8 x 0.8 = 0.36 and stays under its cap.
    EXPECT_FLOAT_EQ(PlayerControl::GemAtkDownRaw, 0.68f);
    EXPECT_FLOAT_EQ(PlayerControl::GemDebuffRate(true), 0.6f);
    EXPECT_FLOAT_EQ(PlayerControl::GemDebuffRate(false), 0.36f);
}

TEST_F(GameTest, AGemsNoteNamesItsCapAsAPlainPercentage) {
    constexpr int kSappingGem = 136;
    constexpr int kSunderingGem = 137;
    constexpr int kFuryGem = 134;
    for (const auto& [gem, note] : {std::pair{kSappingGem, " 60%"}, {kSunderingGem, " 75%"}, {kFuryGem, ""}}) {
        const Tables::BuffData* buff = Tables::BuffData::Get(Tables::Jewel::Get(gem)->JewelryBuff);
        const std::string shown = PlayerControl::GemEnemyStackNote(buff);
        // Every string contains the empty one, so the substring check alone would accept any note
        // for the last gem.
        EXPECT_EQ(shown.empty(), std::string_view(note).empty()) << gem;
        EXPECT_THAT(shown, HasSubstr(note)) << gem;
    }
}

TEST_F(BareBattleTest, AnUnfinishedBossRunGivesItsTicketBackOnce) {
    const int before = Account().GetTicketCount(ToInt(TICKET_TYPE::BOSS), 0);
    Preferences::SetInt("BossRunPending", 1);
    EnterBattle();
    // The second entry must find the pending mark already used up, or the ticket would be given
    // back twice.
    EnterBattle();
    EXPECT_EQ(Account().GetTicketCount(ToInt(TICKET_TYPE::BOSS), 0), before + 1);
}

}  // namespace
}  // namespace vorlane
