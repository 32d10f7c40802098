/*
 * Tests how monsters are let into stages and dungeons wave by wave, and how drops and souls come
 * and go. Tests edit the spawn tables or session first and then restart the waves, because a
 * restart builds monsters from what the tables hold at that moment. Monsters of the current wave
 * are in MonsterList and later ones wait in MonsterPoolList; ClearWave moves the game on to the
 * next. Where chance decides who fills a place, scripted draws replace the random ones.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "FrozenFieldTest.h"
#include "base/Random.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/field/SafeObjectControl.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/foundation/tables/Tables.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::SizeIs;

constexpr int kTimeAttack = 1001;
constexpr int kDefence = 2001;
constexpr int kPartyTraining = 3001;
constexpr int kBossChallenge = 5001;

/// Scripts the draws from 0 to 100 that fill a wave's places, in turn; every other draw stays random.
class PlaceRolls : public RandomStream {
public:
    explicit PlaceRolls(std::vector<float> scripted) : rolls(std::move(scripted)) { Random::SetStream(this); }
    // A copy must not exist: Random is given the address of this object, and the destructor of a
    // copy would take the stream away while the first is still in use.
    PlaceRolls(const PlaceRolls&) = delete;
    PlaceRolls& operator=(const PlaceRolls&) = delete;
    // Gives up the stream, so that no later test draws from an object that is gone.
    ~PlaceRolls() override { Random::SetStream(nullptr); }

    using RandomStream::Range;
    float Range(float min, float max) override {
        // Once the script is used up, draws from 0 to 100 are random again, so a script has to
        // cover each place that a test wants to pin down.
        if (min != 0 || max != 100 || next == rolls.size()) return RandomStream::Range(min, max);
        return rolls.at(next++);
    }

private:
    std::vector<float> rolls;
    std::size_t next = 0;
};

/// Gives every spawn group three kinds of monster, the last of them its elite, at thresholds of 40, 70 and 100.
/// Returns the three keys.
std::array<int, 3> GiveEveryGroupThreeKinds(int places) {
    const std::vector<int>& roster = Tables::StageSpawn::data().at(0).MonsterIndex;
    EXPECT_GE(roster.size(), 3U);
    // The elite is the last of a roster, whatever its length, so it is taken from the back and not
    // by number.
    const std::array kinds{roster.at(0), roster.at(1), roster.back()};
    for (const auto& each : Tables::StageSpawn::data()) {
        Tables::StageSpawn& group = *Tables::StageSpawn::Get(each.key);
        // The groups all get the same kinds, so it does not matter which group a spawn point
        // names.
        group.MonsterIndex = {kinds.begin(), kinds.end()};
        group.MonsterSpawnRate = {40, 70, 100};
        group.MonsterCount = places;
    }
    return kinds;
}

/// The monsters made for the waves but the boss, in the order of their places, each with whether it is an elite.
std::vector<std::pair<int, bool>> MonstersMade() {
    const MonsterManager& field = *MonsterManager::Instance;
    std::vector<std::pair<int, bool>> made;
    // The released wave comes before the waiting ones; reading the lists in this order keeps the
    // order of the places.
    for (const auto* list : {&field.MonsterList, &field.MonsterPoolList}) {
        for (const Ref<MonsterControl>& monster : *list) {
            // The boss may be in either list, so it is told apart by identity and not by its type.
            if (monster != field.Monsterboss)
                made.emplace_back(monster->m_MonsterIndex, monster->ObjectType == OBJ_TYPE::ELITE);
        }
    }
    return made;
}

class WavesTest : public FrozenFieldTest {
protected:
    /// Gives the stage three waves of four.
    WavesTest() {
        // The tables must be changed before RestartWaves, which makes the monsters of the waves
        // from them.
        Stage().SpawnCount = 3;
        for (const int key : Stage().SpawnGroup) Tables::StageSpawn::Get(key)->MonsterCount = 4;
        RestartWaves();
    }

    static Tables::Stage& Stage() { return *Tables::Stage::Get(Account().GameStage); }
    static Ref<Outline> OutlineOf(Ref<MonsterControl> monster) { return monster->listener->node->Get<Outline>(); }
};

TEST_F(WavesTest, AStageLetsInWavesThatEndInAnEliteAndThenItsBoss) {
    RunSeconds(0.2);
    ASSERT_THAT(Field().MonsterList, SizeIs(4));
    // Three waves of four make twelve monsters: four are let in and eight wait.
    EXPECT_THAT(Field().MonsterPoolList, SizeIs(8));
    for (const Ref<MonsterControl>& monster : Field().MonsterList) {
        const bool last = monster == Field().MonsterList.back();
        EXPECT_EQ(monster->ObjectType, last ? OBJ_TYPE::ELITE : OBJ_TYPE::MONSTER);
        EXPECT_EQ(OutlineOf(monster)->Enabled(), last);
        // A monster is in the list before it can be seen. Code that goes through MonsterList must
        // expect inactive nodes.
        EXPECT_FALSE(monster->node->ActiveSelf());
    }
    RunSeconds(0.5);
    EXPECT_TRUE(Field().MonsterList.back()->node->ActiveSelf());

    ClearWave();
    // Nothing has come 0.9 seconds after the clear, and 0.2 seconds later the next wave is there.
    // One wave of three is a share of 0.33, just past 0.3, which gives the pause of one second.
    RunSeconds(0.9);
    EXPECT_THAT(Field().MonsterList, IsEmpty());
    RunSeconds(0.2);
    ClearWave();
    EXPECT_THAT(Field().MonsterList, SizeIs(1)) << "the last wave comes without a pause";

    const Ref<MonsterControl> boss = Field().Monsterboss;
    ASSERT_TRUE(RunUntil([&] { return boss->listener->node->ActiveInHierarchy(); }));
    EXPECT_EQ(boss->ObjectType, OBJ_TYPE::BOSS);
    EXPECT_EQ(OutlineOf(boss)->color, Color::Red);
    // The boss must not be listed twice, or it would count as two monsters to beat.
    EXPECT_EQ(std::ranges::count(Field().MonsterList, boss), 1);
}

TEST_F(WavesTest, TheEarlyWavesOfALongStageComeAfterTheLongestPauses) {
    Stage().SpawnCount = 10;
    for (const int key : Stage().SpawnGroup) Tables::StageSpawn::Get(key)->MonsterCount = 1;
    RestartWaves();

    std::vector<long> pauses;
    for (int wave = 0; wave < 9; ++wave) {
        ClearWave();
        const double cleared = Time::Now();
        ASSERT_TRUE(RunUntil([] { return !Field().MonsterList.empty(); }, 3));
        // The wave is seen only on the first frame after its pause, so the time is rounded to
        // whole seconds.
        pauses.push_back(std::lround(Time::Now() - cleared));
    }
    // By the share of the waves cleared: 0.3 and 0.6 already have the shorter pauses.
    EXPECT_THAT(pauses, ElementsAre(2, 2, 1, 1, 1, 0, 0, 0, 0));
}

TEST_F(WavesTest, ARestartDuringThePauseBetweenWavesBuildsThemOnlyOnce) {
    ClearWave();
    RestartWaves();
    // Longer than the longest pause of 2 seconds, so a release left over from before the restart
    // would show up in the counts.
    RunSeconds(2.5);
    EXPECT_THAT(Field().MonsterList, SizeIs(4));
    EXPECT_THAT(Field().MonsterPoolList, SizeIs(8));
}

TEST_F(WavesTest, WavesWithoutMonstersDoNotHoldTheStageUp) {
    for (const int key : Stage().SpawnGroup) Tables::StageSpawn::Get(key)->MonsterIndex = {-1};
    RestartWaves();
    EXPECT_TRUE(RunUntil([] { return !Field().MonsterList.empty(); }, 3));
    EXPECT_THAT(Field().MonsterList, ElementsAre(Field().Monsterboss));
    EXPECT_THAT(TakeLoggedErrors(), ::testing::Contains("-1 is not Exist in Monster Table"));
}

TEST_F(WavesTest, AMapWithoutSpawnPointsOrAnUnknownGroupReleasesNothing) {
    std::vector<SpawnPoint>& points = MapManager::Instance->currentMapData->MonsterSpawnPoints;
    // First a spawn point whose group is in no table, then no spawn points at all.
    for (const auto& broken : {std::vector<SpawnPoint>{{{}, 987654}}, {}}) {
        points = broken;
        RestartWaves();
        RunFrames(5);
        EXPECT_THAT(Field().MonsterList, IsEmpty());
    }
    // Exactly one error for both rounds: the unknown group is reported, and the empty list of
    // points passes in silence.
    EXPECT_THAT(TakeLoggedErrors(), ElementsAre(::testing::StartsWith("StageSpawnTable is Null MapName")));
}

TEST_F(WavesTest, ADueGoblinJoinsTheNextWaveAtOnce) {
    Ui().IsCreateTreasureGoblin = true;
    RestartWaves();
    // No frame has run since the restart, so the goblin has to be in the list by the time the call
    // returns.
    const Ref<MonsterControl> goblin = Field().MonsterList.at(0);
    EXPECT_EQ(goblin->ObjectType, OBJ_TYPE::TREASURE_GOBLIN);
    EXPECT_TRUE(goblin->TreasureGoblinGlowEffect->ActiveInHierarchy());
    // The request is used up, or the next wave would bring another goblin.
    EXPECT_FALSE(Ui().IsCreateTreasureGoblin);
}

TEST_F(WavesTest, AStagesLastPlaceIsItsEliteAndNoRolledPlaceCanBe) {
    Stage().SpawnCount = 1;
    const auto [a, b, elite] = GiveEveryGroupThreeKinds(5);
    // Four rolls for five places, as the last goes to the elite whatever is drawn. 10 is below 40
    // and gives the first kind, 50 is below 70 and gives the second. The object has a name so that
    // it stays installed during the restart.
    const PlaceRolls rolls({10, 50, 80, 100});
    RestartWaves();
    EXPECT_THAT(MonstersMade(), ElementsAre(Pair(a, false), Pair(b, false), Pair(b, false), Pair(elite, true)))
        << "the third threshold falls to the second kind, and a roll of 100 leaves its place empty";
}

TEST_F(WavesTest, APointInViewIsPushedOutOfItAwayFromTheHero) {
    const Vec3 near = Hero().node->Position() + Vec3::Right;
    ASSERT_FALSE(MonsterManager::IsOutsideCamera(near));
    const Vec3 pushed = MonsterManager::GetOffScreenSpawnPos(near);
    EXPECT_TRUE(MonsterManager::IsOutsideCamera(pushed));
    // The point is pushed just past the edge of the view: 1.5 units back it would be visible
    // again.
    EXPECT_FALSE(MonsterManager::IsOutsideCamera(pushed - Vec3::Right * 1.5F));
    EXPECT_NEAR(pushed.z, near.z, 0.01F);
}

using DungeonWavesTest = FrozenFieldTest;

TEST_F(DungeonWavesTest, TimeAttackCallsItsBossAfterTheLastWave) {
    Enter(kTimeAttack);
    const int waves = Field().GenMonsterStep;
    // The offset counts the waves already built, here one full round.
    EXPECT_EQ(Field().offset, waves);
    for (int wave = 0; wave < waves; ++wave) {
        EXPECT_FALSE(Field().Monsterboss->node->ActiveSelf());
        ClearWave();
    }
    EXPECT_EQ(Session().targetWave, waves);
    EXPECT_EQ(Field().Monsterboss->ObjectType, OBJ_TYPE::BOSS);
}

TEST_F(DungeonWavesTest, EveryPlaceOfAFloorIsRolledAndMayFallToTheElite) {
    Enter(kTimeAttack);
    // Leaves one group and so one wave of five places, to match the five rolls.
    Session().CurrentDungeonTb->SpawnGroup.resize(1);
    const auto [a, b, elite] = GiveEveryGroupThreeKinds(5);
    const PlaceRolls rolls({10, 50, 80, 100, 39.9F});
    RestartWaves();
    // Unlike in a stage, the roll of 80 gives the elite and no place is kept for it. 39.9 is still
    // below the first threshold of 40, and the roll of 100 again leaves its place empty.
    EXPECT_THAT(MonstersMade(), ElementsAre(Pair(a, false), Pair(b, false), Pair(elite, true), Pair(a, false)));
}

TEST_F(DungeonWavesTest, DefenceWavesGoForTheCrystalAndStartOver) {
    Enter(kDefence);
    EXPECT_FALSE(Field().Monsterboss);
    EXPECT_EQ(Field().MonsterList.at(0)->m_TargetObject, Field().SafeObject);

    // Puts the session where it stands after the last wave. The check then sets the step back to 0
    // and builds a second round, which doubles the offset.
    Session().StageStep = Field().GenMonsterStep;
    Field().CheckStageStep();
    EXPECT_EQ(Session().StageStep, 0);
    EXPECT_EQ(Field().offset, 2 * Field().GenMonsterStep);
}

TEST_F(DungeonWavesTest, TheCrystalTakesTheHeroWithItButNotAfterAWin) {
    Enter(kDefence);
    Field().SetSafeObject();
    const Ref<SafeObjectControl> crystal = Field().SafeObject;
    const auto strike = [&] {
        crystal->HealthPoint = 1;
        // The limit of 20 ends the loop when blows have no effect, as after a win, where the
        // health stays at 1.
        for (int i = 0; i < 20 && crystal->HealthPoint > 0; ++i) crystal->SetDamage(Field().MonsterList.at(0));
    };

    // A blow takes one point, whatever the monster's attack, and the crystal shows the point it lost.
    crystal->HealthPoint = 100;
    crystal->SetDamage(Field().MonsterList.at(0));
    EXPECT_EQ(crystal->HealthPoint, 99);
    const Ref<CharacterInfoTag> gauge = crystal->tagControl.hpGaugeTag;
    ASSERT_TRUE(gauge);
    // The index is that of the label to be used next, so the one just shown is the one before it.
    // Adding the size before the modulo wraps round: with 5 labels, index 0 leads to (0 + 5 - 1) %
    // 5 = 4.
    const int shown = gauge->damageTextListIndex;
    EXPECT_EQ(
        gauge->DamageTextList.at((shown + std::ssize(gauge->DamageTextList) - 1) % std::ssize(gauge->DamageTextList))
            ->Text(),
        "1");

    Session().isWin = true;
    strike();
    EXPECT_EQ(crystal->HealthPoint, 1);

    Session().isWin = false;
    strike();
    EXPECT_FALSE(crystal->node->ActiveSelf());
    EXPECT_TRUE(Hero().m_isDead);

    // Setting up the crystal again must give it full health even after it was destroyed.
    Field().SetSafeObject();
    EXPECT_EQ(crystal->HealthPoint, crystal->GetSafeObjectMaxHP());
}

TEST_F(DungeonWavesTest, PartyTrainingIsWonWithItsLastWave) {
    Enter(kPartyTraining);
    for (int wave = 0; wave < Field().GenMonsterStep; ++wave) {
        EXPECT_FALSE(Session().isWin);
        ClearWave();
    }
    EXPECT_TRUE(Session().isWin && Ui().isEnd);
}

TEST_F(DungeonWavesTest, ABossChallengeHasOnlyItsBoss) {
    Enter(kBossChallenge);
    EXPECT_TRUE(RunUntil([] { return !Field().MonsterList.empty(); }));
    EXPECT_THAT(Field().MonsterList, ElementsAre(Field().Monsterboss));
    EXPECT_THAT(Field().MonsterPoolList, IsEmpty());
}

using DropsTest = FrozenFieldTest;

TEST_F(DropsTest, OnlyABoxOfAHighGradeGlowsAndBoxesAreReused) {
    Tables::Define::data().Put("Box_Remove_Time").value = 1;
    Field().CreateDropObj(610003, Hero().node, 1);
    Field().CreateDropObj(610007, Hero().node, 1);
    RunSeconds(0.8);
    // Two boxes and one glow.
    ASSERT_THAT(Field().effectList, SizeIs(3));
    EXPECT_THAT(Field().effectList.back()->Name(), ::testing::StartsWith("DropGrade7"));

    RunSeconds(1);
    EXPECT_THAT(Field().effectList, IsEmpty());
    Field().CreateDropObj(610003, Hero().node, 1);
    Field().SetRandomDropBox(Hero().node);
    // The item reuses one of the two old item boxes and the gold needs a new one, which makes
    // three. The pool also counts boxes that are in use.
    EXPECT_THAT(Field().DropBoxPool, SizeIs(3)) << "an item box is no use as a gold box";
}

TEST_F(DropsTest, AClearedDropDoesNotHideTheNextOneInItsBox) {
    Field().SetRandomDropBox(Hero().node);
    RunSeconds(3);
    Field().StopCor();
    EXPECT_THAT(Field().effectList, IsEmpty());

    Field().SetRandomDropBox(Hero().node);
    // A timer left over from the first drop would be 5 seconds old by now, and would have hidden
    // the box.
    RunSeconds(2);
    EXPECT_THAT(Field().effectList, SizeIs(2));
}

TEST_F(DropsTest, ASoulRisesFliesToTheHeroAndGoesBack) {
    const Ref<Node> corpse = Node::Create("Corpse");
    corpse->SetPosition({5, 0, 5});
    Field().FeverSoul(corpse);
    const Ref<Node> soul = Field().effectList.at(0);

    RunSeconds(0.95);
    // The soul first rises to a height of 2, and only then sets off for the hero.
    EXPECT_NEAR(soul->Position().y, 2, 0.1F);
    RunSeconds(0.7);
    EXPECT_THAT(soul->Position(), IsNear(Hero().node->Position() + Vec3::Up));
    RunSeconds(1);
    EXPECT_THAT(Field().SoulPool, SizeIs(6));
    EXPECT_THAT(Field().effectList, IsEmpty());
}

}  // namespace
}  // namespace vorlane
