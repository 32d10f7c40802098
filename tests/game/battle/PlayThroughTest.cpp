// Whole fights, left to run by themselves in the real scene.

#include <algorithm>

#include "base/Format.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/DestroyObjectControl.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/SafeObjectControl.h"
#include "game/content/stages/UIDeathPanel.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/UiManager.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

using ::testing::IsEmpty;

// Both helpers are static so that the lambdas without captures, and RunUntil(IsBossShown) itself,
// can use them as plain functions.
class PlayThroughTest : public BareBattleTest {
protected:
    static MonsterManager& Field() { return *MonsterManager::Instance; }

    // The tests wait first for Monsterboss to have the BOSS type and then for this, because the
    // type can be set while the boss's node is still inactive. The null check comes first, so this
    // may be polled while there is no boss.
    static bool IsBossShown() {
        const Ref<MonsterControl> boss = Field().Monsterboss;
        return boss && boss->ObjectType == OBJ_TYPE::BOSS && boss->listener->node->ActiveInHierarchy();
    }
};

TEST_F(PlayThroughTest, ANewHeroFightsANewStageToItsBoss) {
    // Two slots are filled and four are left at 0, before the battle is entered.
    Account().joinDictionary[Account().SkillSetNum] = {1010101, 1020101, 0, 0, 0, 0};
    const int stage = Account().GetNextStage();
    // The stage is kept in a local because GetNextStage may answer differently once the stage is
    // won, and BestStage is compared with it at the end.
    Account().GameStage = stage;
    const std::uint64_t gold = Account().Gold;
    EnterBattle();

    ASSERT_TRUE(RunUntil([] { return Account().KillCount > 0; }, 30));
    // The condition holds from the moment of the kill; the short run moves the scene a little past
    // it before the picture is taken.
    RunSeconds(0.2);
    Shot("stage-first-kill");
    ASSERT_TRUE(RunUntil([] { return IsSkillState(Hero().m_ObjectState); }, 60));
    RunSeconds(0.25);
    Shot("stage-skill");

    ASSERT_TRUE(RunUntil([] { return Field().Monsterboss->ObjectType == OBJ_TYPE::BOSS; }, 120));
    ASSERT_TRUE(RunUntil(IsBossShown));
    const Ref<MonsterControl> boss = Field().Monsterboss;
    // Read once the boss is shown and before the wait, so that any loss of health from here on
    // ends the wait.
    const std::int64_t fullHealth = boss->HealthPoint;
    ASSERT_TRUE(RunUntil([&] { return boss->HealthPoint < fullHealth; }, 60));
    Shot("stage-boss");

    // The win flag comes before its effects: the hero's WIN state is checked 1.2 s later, and the
    // reward panel gets a wait of its own.
    ASSERT_TRUE(RunUntil([] { return Session().isWin; }, 60));
    RunSeconds(0.2);
    Shot("stage-boss-falls");
    RunSeconds(1);
    Shot("stage-won");
    EXPECT_EQ(Hero().m_ObjectState, OBJ_STATE::WIN);
    EXPECT_EQ(Account().BestStage(), stage);
    EXPECT_GT(Account().Gold, gold);
    EXPECT_GT(Account().GetPlayerLevel(), 1);
    EXPECT_TRUE(RunUntil([] { return UIStageReward::Instance->IsOpen(); }));
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

TEST_F(PlayThroughTest, AnOutmatchedHeroDiesAndStartsOver) {
    // The levels are written through the pointer that Get returns, before EnterBattle, so that the
    // field is built from the raised values.
    Tables::Stage::Get(Account().GameStage)->MonsterLv = 100'000;
    Tables::Stage::Get(Account().GameStage)->MonsterAtkLv = 100'000;
    EnterBattle();

    ASSERT_TRUE(RunUntil([] { return Hero().m_isDead; }, 60));
    RunSeconds(1);
    Shot("stage-lost");
    EXPECT_TRUE(UIDeathPanel::Instance->IsOpen());

    // Coming back takes two steps: the death flag clears, then the hero's node is active again.
    // Each has its own wait, so a failure shows which step was missed.
    ASSERT_TRUE(RunUntil([] { return !Hero().m_isDead; }, 30));
    ASSERT_TRUE(RunUntil([] { return Hero().node->ActiveSelf(); }));
    RunSeconds(0.4);
    Shot("stage-portal");
    // The checks below concern the field the hero starts over on, so its set-up is finished first.
    FinishSetUp();
    EXPECT_FALSE(Ui().isEnd);
    EXPECT_FALSE(Field().MonsterList.empty());
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

TEST_F(PlayThroughTest, TheTimeAttackEndsWithItsBossAndIsRecorded) {
    EnterBattle();
    ChangeMode(1001);
    // If the dungeon had as many waves as the stage, the "Waves left" text could not show which of
    // the two it was counting, so the numbers must differ before the text is checked.
    ASSERT_NE(Field().GenMonsterStep, Tables::Stage::Get(Account().GameStage)->SpawnCount);
    EXPECT_TRUE(player.Sees(Concat("Waves left: ", Field().GenMonsterStep)));
    // The entrance picture is taken 0.3 s after the type changes and before the wait for the
    // boss's node to be active.
    ASSERT_TRUE(RunUntil([] { return Field().Monsterboss->ObjectType == OBJ_TYPE::BOSS; }, 90));
    RunSeconds(0.3);
    Shot("time-attack-entrance");
    ASSERT_TRUE(RunUntil(IsBossShown));
    RunSeconds(2);
    Shot("time-attack-boss");

    ASSERT_TRUE(RunUntil([] { return Session().isWin; }, 90));
    EXPECT_EQ(Account().dungeonClearStageList.at(0), 1);
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

TEST_F(PlayThroughTest, TheHeroBreaksBoxesDownTheCorridor) {
    EnterBattle();
    ChangeMode(4001);
    const DestroyObjectControl& box = *Field().DestroyObjectControl;
    // A copy of the position, taken before any box is broken; the distance travelled is measured
    // from it later.
    const Vec3 start = box.node->Position();
    EXPECT_GT(Vec3::Distance(Hero().node->Position(), start), 4) << "the portal stands clear of the first box";

    ASSERT_TRUE(RunUntil([] { return Ui().ClearCount == 1; }, 30));
    RunSeconds(0.15);
    Shot("boxes");
    // One box has been counted as broken, yet this control is at full health: the same object
    // serves again as the next box.
    EXPECT_EQ(box.HealthPoint, box.maxHP);
    Field().DestroyObjectControl->SetDamage(PlayerControl::Instance);
    EXPECT_EQ(box.HealthPoint, box.maxHP) << "the next box is out of reach";

    // The fifth box is the first one, come round again.
    ASSERT_TRUE(RunUntil([] { return Ui().ClearCount == 4; }, 60));
    // After four broken boxes the object has moved on by four gaps, 4 * gapMapSize, allowing 0.01
    // for rounding.
    EXPECT_NEAR(Vec3::Distance(box.node->Position(), start), 4 * DestroyObjectControl::gapMapSize, 0.01);
    Shot("boxes-later");
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

TEST_F(PlayThroughTest, ABoxTakesOnlyTheBlowsThatReachIt) {
    constexpr int kChick = 201001;
    constexpr int kSlash = 1010101;
    JoinCompanion(kChick);
    EnterBattle();
    ChangeMode(4001);
    DestroyObjectControl& box = *Field().DestroyObjectControl;
    // The slash goes into slot 0, so that slot number 0 and the key 1010101 name the same skill in
    // the checks below.
    Hero().Skills[0] = Tables::Skill::Get(kSlash);
    // Hero and pet stand on the box itself, so distance cannot be the reason when a blow does no
    // harm.
    Hero().node->SetPosition(box.node->Position());
    PetControl::Instance->node->SetPosition(box.node->Position());

    // Health is refilled before each blow, so each result depends on that blow alone and not on
    // those before it.
    const auto hurts = [&box](const std::function<void()>& blow) {
        box.HealthPoint = box.maxHP;
        blow();
        return box.HealthPoint < box.maxHP;
    };
    const int petSkill = PetControl::Instance->PartyRow()->skill;
    EXPECT_TRUE(hurts([&] { box.SetDamage(PetControl::Instance); }));
    EXPECT_FALSE(hurts([&] { box.SetSkillDamage(PetControl::Instance, petSkill); })) << "a pet's skill";
    EXPECT_TRUE(hurts([&] { box.SetSkillDamage(PlayerControl::Instance, 0); })) << "by slot";
    EXPECT_TRUE(hurts([&] { box.SetSkillDamage(PlayerControl::Instance, kSlash); })) << "by key";
    EXPECT_FALSE(hurts([&] { box.SetSkillDamage(PlayerControl::Instance, 1020101); })) << "a skill not in a slot";

    // The box that reaches the goal stays broken.
    Ui().stageClearCount = Ui().ClearCount + 1;
    // The goal is set one above the current count, so this clear reaches it. A health of 1 works
    // as a marker: a refill would raise it to maxHP.
    box.HealthPoint = 1;
    box.SetClearBox();
    EXPECT_EQ(box.HealthPoint, 1);
}

// A bleeding option can land on the box, as on any monster, and must bleed and stop as it does there.
TEST_F(PlayThroughTest, ABleedOnTheBoxTicksAndRunsOut) {
    constexpr int kBleedOption = 10303;
    EnterBattle();
    ChangeMode(4001);
    DestroyObjectControl& box = *Field().DestroyObjectControl;
    // A copy of the table's row, so that a certain activation can be set without changing the
    // table. It lives until the test ends, longer than the buff made from its address.
    Tables::BuffData bleed = *Tables::BuffData::Get(kBleedOption);
    bleed.chanceActivation = 1;
    ASSERT_EQ(bleed.durationType, ToInt(BUFF_DURATIONTYPE::TICK));

    RunSeconds(0.1);
    box.SetBuffToTarget(&bleed, std::vector{Ref<ObjectControl>(&box)}, kBleedOption, PlayerControl::Instance, 0.5f);
    // Counted before any more time runs, so that the empty list after the retention time means a
    // bleed that ended, not one that failed to land.
    ASSERT_EQ(box.StatesOn(BUFF_STAT::HP_CURRENT).size(), 1);
    RunSeconds(bleed.retentionTime + 0.5f);
    EXPECT_TRUE(box.StatesOn(BUFF_STAT::HP_CURRENT).empty());
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

TEST_F(PlayThroughTest, AutoAdvanceClimbsStageAfterStage) {
    Account().joinDictionary[Account().SkillSetNum] = {1020101, 1030101, 1040201, 1090101, 1060101, 1010101};
    const int first = Account().GameStage;
    EnterBattle();
    player.Tap("AutoStage");

    // A win sets BestStage to the stage fought, so first + 2 takes three wins in a row: from stage
    // 1, that is stages 1, 2 and 3.
    EXPECT_TRUE(RunUntil([&] { return Account().BestStage() == first + 2; }, 180));
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

// The skill-set buttons lie under the result's Next button. When the result closes by itself, a tap meant for Next
// that comes just after finds the field's set-up cover, not the button under it.
TEST_F(PlayThroughTest, ATapJustAfterTheResultClosedByItselfLeavesTheSkillSet) {
    Account().joinDictionary[Account().SkillSetNum] = {1020101, 1030101, 1040201, 1090101, 1060101, 1010101};
    EnterBattle();
    ASSERT_TRUE(RunUntil([] { return UIStageReward::Instance->IsOpen(); }, 180));
    RunSeconds(0.5);

    const auto sights = UiPlayer::Look();
    // Gives the rectangle of the first sight whose path ends with the given text, or an empty one
    // if there is none. Both lookups use the same look at the screen.
    const auto find = [&](std::string_view end) {
        const auto sight =
            std::ranges::find_if(sights, [&](const UiPlayer::Sight& seen) { return seen.node->Path().ends_with(end); });
        return sight != sights.end() ? sight->rect : Rect{};
    };
    const Vec2 second = find("Presets/Preset2").Center();
    // The premise of the test: if the preset button's centre did not lie within Next, the taps
    // below would prove nothing.
    ASSERT_TRUE(find("Buttons/Next").Contains(second));
    const int held = Account().SkillSetNum;

    ASSERT_TRUE(RunUntil([] { return !UIStageReward::Instance->IsOpen(); }, 5));
    // The waits add up, so the taps come at about 0, 0.1, 0.4 and 1.4 s after the result closes,
    // besides any time the taps take.
    for (const double after : {0.0, 0.1, 0.3, 1.0}) {
        RunSeconds(after);
        player.TapAt(second, 0.08);
        EXPECT_EQ(Account().SkillSetNum, held) << "the tap after a further " << after << " s";
    }
    // Once the new field is up, the same tap is the player's own.
    RunSeconds(4);
    player.TapAt(second, 0.08);
    // Sets are numbered from zero, so Preset2 selects 1.
    EXPECT_EQ(Account().SkillSetNum, 1);
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

// A new field ends the hero's buffs and readies its skills together, so a buff is cast again as the fight begins.
TEST_F(PlayThroughTest, ABuffEndedByANewFieldIsCastAgainAtItsStart) {
    constexpr int kWarCry = 1060101;
    const Tables::Skill* cry = Tables::Skill::Get(kWarCry);
    Account().joinDictionary[Account().SkillSetNum] = {kWarCry, 0, 0, 0, 0, 0};
    EnterBattle();
    ASSERT_TRUE(RunUntil([&] { return Hero().SkillBuffRemaining(cry) > 0; }, 60));

    ChangeMode(0);
    // The first cast was given 60 s, this one gets 1 s: the buff has to return at the start of the
    // field, not at some later point in the fight.
    EXPECT_TRUE(RunUntil([&] { return Hero().SkillBuffRemaining(cry) > 0; }, 1));
    // The war cry is in slot 0. Its running timer shows a fresh cast, since the new field had made
    // the skill ready.
    EXPECT_GT(UiManager::Instance->SkillTimerValue[0], 0);
}

TEST_F(PlayThroughTest, AutoAdvanceResumesOnOneFieldAfterADungeonIsGivenUp) {
    EnterBattle();
    player.Tap("AutoStage");
    ChangeMode(1001);
    // Back asks for confirmation, so the dungeon is left only after the dialog has settled and Yes
    // is tapped.
    player.Back();
    Settle();
    player.Tap("Yes");
    FinishSetUp();

    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::NORMAL);
    EXPECT_EQ(Account().GameStage, Account().GetNextStage());
    // Monsters in play and in the pool must together equal the sum over the waves: waves of 3 and
    // 4 would give 7. A field set up twice would hold more.
    int expected = 0;
    for (const Tables::StageSpawn* wave : Field().stageSpawns) expected += wave->MonsterCount;
    EXPECT_EQ(std::ssize(Field().MonsterList) + std::ssize(Field().MonsterPoolList), expected);
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

TEST_F(PlayThroughTest, ADungeonLeavesNothingBehindInTheNext) {
    EnterBattle();
    ChangeMode(2001);
    // Seen active first, so that its being inactive after the next change means it was put away.
    EXPECT_TRUE(Field().SafeObject->node->ActiveSelf());
    ChangeMode(4001);
    EXPECT_FALSE(Field().SafeObject->node->ActiveSelf());
    ChangeMode(3001);
    EXPECT_FALSE(Field().DestroyObjectControl->node->ActiveSelf());
}

TEST_F(PlayThroughTest, TheFarmCountdownIsSeenInTheChallengeThatItRepeats) {
    EnterBattle();
    // The window is already open on the ordinary stage, where the countdown must stay hidden; the
    // two frames give the screen time to show it if it were going to.
    Account().OpenBossFarmWindow(300);
    RunFrames(2);
    EXPECT_FALSE(player.Sees("Endless Farming"));

    ChangeMode(5001);
    Shot("boss-farm");
    EXPECT_TRUE(player.Sees("Endless Farming"));
}

}  // namespace
}  // namespace vorlane
