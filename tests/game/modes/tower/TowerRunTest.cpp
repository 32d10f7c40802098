/*
 * Plays whole climbs of the tower in a simulated battle and checks how they start, advance, end
 * and give the field back. A test applies a configuration, enters, and runs frames until the fight
 * has begun; it then kills monsters or the hero directly and waits for the next floor or the
 * return to the normal mode. The live run is reached through InfiniteTowerRun::I, and what
 * outlasts it is read from InfiniteTower::PendingResult, the save and the reward toasts. Because
 * the mode changes the camera, navigation, companions and damage multiplier of the running battle,
 * several tests also check that these are restored.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/Format.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/Navigation.h"
#include "game/foundation/tables/StageTables.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/modes/tower/InfiniteTowerRewards.h"
#include "game/modes/tower/InfiniteTowerRun.h"
#include "game/modes/tower/InfiniteTowerSave.h"
#include "game/modes/tower/InfiniteTowerStage.h"
#include "game/modes/tower/TowerBalance.h"
#include "game/modes/tower/TowerRemote.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

using Phase = InfiniteTowerRun::Phase;
using Reason = InfiniteTower::EndReason;

/// A tower whose monsters are all of level 1, so that the new hero climbs it.
constexpr const char* kEasy = R"({"open": true, "mobCount": 3, "bossAdds": 2, "rewardOn": true,
    "curve": {"hp": [1, 0, 1000, 0], "atk": [1, 0, 1000, 0]}, "balance": {"on": "false"},
    "rewards": {"floor": {"1": 100}, "boss": {"2": 5}}})";

// Helpers for a climb with the hero of the battle fixture. They wait on conditions with a time
// limit in place of fixed delays, so a test does not depend on how long a transition takes.
class TowerRunTest : public BattleTest {
protected:
    // Has to run before Enter, which refuses with "closed" unless the configuration opens the
    // tower.
    static void Configure(const std::string& json) { TowerRemote::Apply(Json::Parse(json).value()); }

    // Reads the current run anew at every call, since it is empty before entry and again after the
    // climb.
    static Ref<InfiniteTowerRun> Run() { return InfiniteTowerRun::I; }

    /// Enters and plays until the first floor's fight has begun.
    static void Climb(const std::string& json = kEasy) {
        Configure(json);
        ASSERT_EQ(InfiniteTower::Enter(), "ok");
        // The run is tested first because the condition may be asked while there is none. The
        // ASSERT macros return from the function they stand in, which is why these helpers return
        // void.
        ASSERT_TRUE(RunUntil([] { return Run() && Run()->GetPhase() == Phase::Fighting; }, 30));
    }

    /// Kills every monster of the floor, as the hero would, once they are all on the field.
    static void ClearFloor() {
        // Monsters still waiting in the pool would come onto the field after the kill and keep the
        // floor open.
        ASSERT_TRUE(RunUntil([] { return MonsterManager::Instance->MonsterPoolList.empty(); }, 10));
        // Works on a copy, so the loop does not depend on the live list staying unchanged while
        // monsters die.
        const MonsterManager::Monsters alive = MonsterManager::Instance->MonsterList;
        for (const Ref<MonsterControl>& monster : alive) {
            // A monster may already be dead by its turn, for instance the adds that fall with
            // their boss.
            if (!monster || monster->m_isDead) continue;
            // The health has to be 0 before CheckDead is called, as that call is what turns it
            // into a death, with the hero passed as the other party.
            monster->HealthPoint = 0;
            monster->CheckDead(PlayerControl::Instance);
        }
    }

    // The climb is over when three things hold together: the mode is inactive, the session is back
    // in the normal mode, and the run is gone. Passed as a condition to RunUntil.
    static bool BackOnTheField() {
        return !InfiniteTower::Active() && Session().CurrentGameMode == GAME_MODE::NORMAL && !Run();
    }
};

TEST_F(TowerRunTest, AClearedFloorIsRecordedPaidOnceAndClimbedFrom) {
    Climb();
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::TOWER);
    EXPECT_EQ(Run()->Floor(), 1);
    // The label holds the floor, two spaces and the seconds left. The configuration names no
    // floorSec, so 60 is the default.
    EXPECT_EQ(UiManager::Instance->m_tStage->Text(), "Infinite Tower 1F  60");
    ASSERT_NE(Run()->Stage(), nullptr);
    // During the climb the path grid is that of the tower's stage, and the usual camera control is
    // off.
    EXPECT_EQ(Navigation::Instance->m_Map, Run()->Stage()->Grid());
    EXPECT_FALSE(CameraControl::Instance->Enabled());

    // Taken before the kill, since the reward is paid with the clear.
    const std::uint64_t gold = Account().Gold;
    ClearFloor();
    ASSERT_TRUE(RunUntil([] { return Run()->Floor() == 2; }, 5));
    EXPECT_EQ(InfiniteTowerSave::BestFloor(), 1);
    // The entry shows as used after the first clear; a death on floor 1 leaves the count
    // untouched.
    EXPECT_EQ(InfiniteTowerSave::EntriesUsedToday(), 1);
    EXPECT_EQ(InfiniteTowerRewards::Rewarded(), 1);
    // The floor reward pays 100; the comparison leaves room for gold earned in other ways while
    // the frames run.
    EXPECT_GE(Account().Gold, gold + 100);

    // The climb brings the next floor's standins into their places, and they become its monsters.
    ASSERT_TRUE(RunUntil([] { return Run()->GetPhase() == Phase::Fighting; }, 20));
    EXPECT_EQ(Run()->Slot(), 1);
    // The monsters are counted after the swap, when the standins have been replaced.
    ASSERT_TRUE(RunUntil([] { return !Run()->Swapping(); }, 5));
    // Some monsters may still wait in the pool, so list and pool are added up to the configured
    // mobCount of 3.
    EXPECT_EQ(MonsterManager::Instance->MonsterList.size() + MonsterManager::Instance->MonsterPoolList.size(), 3U);

    // Floor 3 is fought on its stair: the monsters stand at the height of the step under them.
    ClearFloor();
    ASSERT_TRUE(RunUntil([] { return Run()->Floor() == 3 && Run()->GetPhase() == Phase::Fighting; }, 30));
    // Both conditions are needed so that the loop below measures the floor's real monsters,
    // complete in number.
    ASSERT_TRUE(RunUntil([] { return MonsterManager::Instance->MonsterPoolList.empty() && !Run()->Swapping(); }, 5));
    RunFrames(2);
    const float shown = Run()->Stage()->Shown;
    // Guards against an empty check: with no monsters, or with all of them at height 0, the
    // comparison in the loop would prove nothing about the stair.
    float highest = 0;
    for (const Ref<MonsterControl>& monster : MonsterManager::Instance->MonsterList) {
        const Vec3 at = monster->node->Position();
        // A position gives an angle without its full turns, but the stair keeps rising turn after
        // turn. The angle is therefore moved to the turn nearest the slot's own direction: 90 x 2
        // + 45 = 225 for slot 2, so that -135 would be read as 225.
        const float step = InfiniteTowerStage::StairHeightAt(InfiniteTowerStage::UnwrapNear(
            InfiniteTowerStage::AngleOf(at), 90.0F * static_cast<float>(Run()->Slot()) + 45));
        // The height is on the listener's node, which carries the model, while the angle comes
        // from the monster's own node. Shown is how far the stage has been lowered, so it is taken
        // off the step's height.
        EXPECT_NEAR(monster->listener->node->Position().y, step - shown, 0.05) << monster->node->Path();
        highest = std::max(highest, step - shown);
    }
    EXPECT_GT(highest, 0.2F);
}

TEST_F(TowerRunTest, DyingOnTheFirstFloorCostsNoEntryAndGivesEverythingBack) {
    Climb(R"({"open": true, "dailyCount": 2})");
    // Kept to see the object itself go away; the static reference alone would not show that.
    const Ref<InfiniteTowerRun> run = Run();
    Hero().Dead();
    // The phase changes within the call to Dead, before another frame runs.
    EXPECT_EQ(run->GetPhase(), Phase::Ending);
    ASSERT_TRUE(RunUntil(BackOnTheField, 10));

    // The result is stored outside the run, so it can be read after the run is gone.
    ASSERT_TRUE(InfiniteTower::PendingResult.has_value());
    EXPECT_EQ(InfiniteTower::PendingResult->reason, Reason::Dead);
    EXPECT_EQ(InfiniteTower::PendingResult->cleared, 0);
    EXPECT_EQ(InfiniteTowerSave::EntriesLeft(), 2);
    // The multiplier is static and would go on weakening hits in later fights if it were not set
    // back to 1.
    EXPECT_DOUBLE_EQ(InfiniteTower::MonsterTakenMul, 1);
    EXPECT_TRUE(CameraControl::Instance->Enabled());
    EXPECT_NE(Navigation::Instance->m_Map, nullptr);
    RunSeconds(1);
    // The held reference turns false once the run's object has been destroyed, which may come
    // after the mode has ended.
    EXPECT_FALSE(run);
}

TEST_F(TowerRunTest, TheTimerEndsTheClimbAndTheLobbyShowsTheResultOnceIdle) {
    // The curve values are powers of ten: health level 10^12 keeps the one monster alive past the
    // 10 seconds, and attack level 10^0 = 1 keeps it from ending the climb by killing the hero.
    Climb(R"({"open": true, "floorSec": 10, "mobCount": 1, "balance": {"on": "false"},
              "curve": {"hp": [1, 12, 1000, 12], "atk": [1, 0, 1000, 0]}})");
    ASSERT_TRUE(RunUntil(BackOnTheField, 40));
    ASSERT_TRUE(InfiniteTower::PendingResult.has_value());
    EXPECT_EQ(InfiniteTower::PendingResult->reason, Reason::TimeOver);

    // Nothing in the test clears the result, so its becoming empty shows that the lobby has taken
    // it.
    ASSERT_TRUE(RunUntil([] { return !InfiniteTower::PendingResult; }, 20));
}

TEST_F(TowerRunTest, TheCountdownShowsWholeSecondsAndWaitsWhileStandinsAreSwapped) {
    Climb(R"({"open": true, "floorSec": 30, "mobCount": 3, "balance": {"on": "false"},
              "curve": {"hp": [1, 0, 1000, 0], "atk": [1, 0, 1000, 0]}})");
    // 30 - 1.5 = 28.5 seconds left, shown as 29.
    RunSeconds(1.5);
    EXPECT_EQ(UiManager::Instance->m_tStage->Text(), "Infinite Tower 1F  29") << "whole seconds, rounded up";

    // The second floor's monsters come from its standins: while they are swapped in, the clock stands still.
    ClearFloor();
    ASSERT_TRUE(RunUntil([] { return Run()->Floor() == 2 && Run()->GetPhase() == Phase::Fighting; }, 30));
    ASSERT_TRUE(Run()->Swapping()) << "the floor begins with its standins still in place";
    const float frozen = Run()->TimeLeft();
    // The clock of the new floor starts full and has not lost any time to the swap.
    EXPECT_FLOAT_EQ(frozen, 30);
    int swappingFrames = 0;
    // The limit of 1000 frames makes a swap that never finishes fail at the check after the loop
    // instead of hanging the test.
    while (Run()->Swapping() && swappingFrames < 1000) {
        RunFrames(1);
        // Asked again after the frame, because in the frame that ends the swap the clock may
        // already run.
        if (Run()->Swapping()) {
            EXPECT_FLOAT_EQ(Run()->TimeLeft(), frozen);
            ++swappingFrames;
        }
    }
    // Makes sure the frozen clock was really compared at least once.
    EXPECT_GT(swappingFrames, 0);
    ASSERT_FALSE(Run()->Swapping());
    RunSeconds(2);
    // Two seconds have run; half a second of slack allows for the frames around the end of the
    // swap.
    EXPECT_LT(Run()->TimeLeft(), frozen - 1.5F);
    // The label is rewritten four times a second, so it may show the second before.
    const int shown =
        std::stoi(UiManager::Instance->m_tStage->Text().substr(std::string("Infinite Tower 2F  ").size()));
    // Rebuilding the text from the parsed number proves that nothing follows the seconds, which
    // stoi would have ignored.
    EXPECT_EQ(UiManager::Instance->m_tStage->Text(), Format("Infinite Tower 2F  {0}", shown));
    // The label can lag but not run ahead: with 27.9 seconds left it shows 28, or still 29 if it
    // was last written above 28.
    EXPECT_GE(shown, static_cast<int>(std::ceil(Run()->TimeLeft())));
    EXPECT_LE(shown, static_cast<int>(std::ceil(Run()->TimeLeft())) + 1);
    EXPECT_LT(shown, 30);
}

TEST_F(TowerRunTest, ABossFloorEndsWithItsBossAndTheRunCapEndsTheClimb) {
    // A climb starts one above the best floor, so 9 leads straight to the boss on floor 10.
    Preferences::SetInt(InfiniteTowerSave::KEY_BEST, 9);
    // A boss that the hero does not fell before the test does.
    Climb(R"({"open": true, "runCap": 1, "bossAdds": 2, "curve": {"hp": [1, 9, 1000, 9], "atk": [1, 0, 1000, 0]},
              "balance": {"on": "false"}})");
    EXPECT_EQ(Run()->Floor(), 10);
    EXPECT_EQ(UiManager::Instance->m_tStage->Text(), "Infinite Tower 10F BOSS  180");
    const Ref<MonsterControl> boss = MonsterManager::Instance->Monsterboss;
    ASSERT_TRUE(boss);
    // The boss counts as a monster too: 1 + 2 adds = 3.
    ASSERT_TRUE(RunUntil([] { return MonsterManager::Instance->MonsterList.size() == 3; }, 5));
    // The floor's boss takes the whole part of its multiple: 1.5 times attack level 1 is 1, and twice level 10^9 is
    // 2 x 10^9; the entry's row rounds the attack level to 2.
    EXPECT_EQ(Run()->Row()->BossAtkLv, 1);
    EXPECT_EQ(Run()->Row()->BossLv, 2 * InfiniteTower::HpLvOf(10));
    EXPECT_EQ(InfiniteTower::BossAtkLvOf(10), 2);

    // Its attack grows smoothly over the fight: twice as strong every 12 seconds.
    const double before = TowerBalance::EnrageNow(boss);
    RunSeconds(3);
    EXPECT_NEAR(TowerBalance::EnrageNow(boss) / before, std::pow(2.0, 3.0 / 12), 0.02);
    // The last monster in the list is an add, and its attack does not grow.
    EXPECT_DOUBLE_EQ(TowerBalance::EnrageNow(MonsterManager::Instance->MonsterList.back()), 1);

    // The boss falls, and its adds with it.
    boss->HealthPoint = 0;
    boss->CheckDead(PlayerControl::Instance);
    RunFrames(2);
    EXPECT_EQ(Run()->GetPhase(), Phase::Ending);
    ASSERT_TRUE(RunUntil(BackOnTheField, 10));
    // One floor cleared in this run reaches the runCap of 1, although higher floors remain.
    EXPECT_EQ(InfiniteTower::PendingResult->reason, Reason::RunCap);
    EXPECT_EQ(InfiniteTower::PendingResult->best, 10);
}

TEST_F(TowerRunTest, TheDailyRiseAndTheTopEndTheClimb) {
    // Inserts the setting right after the opening brace of kEasy: position 1, with 0 characters
    // replaced.
    Climb(std::string(kEasy).replace(1, 0, R"("dailyMax": 1, )"));
    ClearFloor();
    // No frame runs in between: the last death of the floor ends the climb at once, as the rise of
    // 1 - 0 reaches the dailyMax of 1.
    EXPECT_EQ(Run()->GetPhase(), Phase::Ending);
    ASSERT_FALSE(InfiniteTowerRewards::Toasts.empty());
    EXPECT_NE(InfiniteTowerRewards::Toasts.back().head.find("That's all for today!"), std::string::npos);
    ASSERT_TRUE(RunUntil(BackOnTheField, 10));
    EXPECT_EQ(InfiniteTower::PendingResult->reason, Reason::DailyRise);

    Preferences::SetInt(InfiniteTowerSave::KEY_BEST, 999);
    // Emptied so that the result read at the end can come only from the second climb.
    InfiniteTower::PendingResult.reset();
    // The day's rise is used up by now, so without lifting the limit Enter would answer "rise
    // cap".
    Climb(std::string(kEasy).replace(1, 0, R"("dailyMax": 0, )"));
    EXPECT_EQ(Run()->Floor(), 1000);
    ClearFloor();
    RunFrames(2);
    ASSERT_TRUE(RunUntil(BackOnTheField, 10));
    EXPECT_EQ(InfiniteTower::PendingResult->reason, Reason::Top);
    EXPECT_EQ(InfiniteTowerSave::BestFloor(), 1000);
}

TEST_F(TowerRunTest, EntryIsRefusedWithAWordThatSaysWhy) {
    // Nothing has been configured yet, and the tower is closed by default.
    EXPECT_EQ(InfiniteTower::Enter(), "closed");
    Configure(R"({"open": true, "dailyCount": 1})");
    InfiniteTowerSave::ConsumeEntry();
    EXPECT_EQ(InfiniteTower::Enter(), "no entry");

    Configure(R"({"open": true, "dailyMax": 3})");
    // The base counts only if it was stored for today; with an older day the full rise would be
    // free again. Here 3 - 0 = 3 reaches the dailyMax.
    Preferences::SetInt(InfiniteTowerSave::KEY_RISE_DAY, InfiniteTowerSave::KstToday());
    Preferences::SetInt(InfiniteTowerSave::KEY_RISE_BASE, 0);
    Preferences::SetInt(InfiniteTowerSave::KEY_BEST, 3);
    EXPECT_EQ(InfiniteTower::Enter(), "rise cap");

    // Lifts the rise limit, which a best of 1000 would also exceed, so that the top floor is the
    // reason given.
    Configure(R"({"open": true, "dailyMax": 0})");
    Preferences::SetInt(InfiniteTowerSave::KEY_BEST, 1000);
    EXPECT_EQ(InfiniteTower::Enter(), "max floor");
    // A refused entry leaves the mode and the session as they were.
    EXPECT_FALSE(InfiniteTower::Active());
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::NORMAL);
}

TEST_F(TowerRunTest, AFloorClearedAsANewBestQueuesItsToast) {
    Configure(kEasy);
    // Floor 30 is the best but is paid only up to 29, so exactly its own reward is outstanding.
    Preferences::SetInt(InfiniteTowerSave::KEY_REWARDED, 29);
    Preferences::SetInt(InfiniteTowerSave::KEY_BEST, 30);
    AsSetup([] { ASSERT_TRUE(InfiniteTowerRewards::GrantNow(30)); });
    EXPECT_EQ(InfiniteTowerRewards::Rewarded(), 30);
    ASSERT_EQ(InfiniteTowerRewards::Toasts.size(), 1U);
    EXPECT_EQ(InfiniteTowerRewards::Toasts.front().head, "[ffc81e][b]Floor 30 cleared![/b][-]");
    // Floor 30 is a boss floor, so the toast lists key 1 of the floor reward and key 2 of the boss
    // reward.
    EXPECT_EQ(InfiniteTowerRewards::Toasts.front().keys, (std::vector<int>{1, 2}));
    // The rewarded floor now stands at 30, which keeps the same floor from being paid twice.
    EXPECT_FALSE(InfiniteTowerRewards::GrantNow(30));
}

}  // namespace
}  // namespace vorlane

namespace vorlane {
namespace {

// Climbs with a mercenary and a pet at the hero's side. Both join before the battle is entered,
// and each test calls FinishSetUp itself before it reads or changes anything.
class TowerPartyTest : public BareBattleTest {
protected:
    TowerPartyTest() {
        JoinCompanion(109005);
        JoinCompanion(201001);
        EnterBattle();
    }
    // The node of the listener carries the pet's model; its local height is what the climb
    // changes, apart from the pet's own node.
    static Ref<Node> PetModel() { return PetControl::Instance->listener->node; }
};

TEST_F(TowerPartyTest, ThePetFloatsAtTheHerosHeadAndComesBackToItsOwnHeight) {
    FinishSetUp();
    // Height and scale are noted before entry, as they are the values that must come back after
    // the climb.
    const float petHeight = PetModel()->LocalPosition().y;
    const Vec3 mercScale = MercenaryControl::Instance->listener->node->LocalScale();
    TowerRemote::Apply(Json::Parse(kEasy).value());
    ASSERT_EQ(InfiniteTower::Enter(), "ok");
    ASSERT_TRUE(RunUntil([] { return InfiniteTowerRun::I && InfiniteTowerRun::I->GetPhase() == Phase::Fighting; }, 30));
    EXPECT_TRUE(MercenaryControl::Instance->node->ActiveInHierarchy());
    // Gives the pet a few frames to rise to its new height.
    RunFrames(5);
    EXPECT_GT(PetModel()->LocalPosition().y, petHeight + 0.5F);

    Hero().Dead();
    ASSERT_TRUE(RunUntil([] { return !InfiniteTower::Active() && !InfiniteTowerRun::I; }, 10));
    // Compared with the value from before the climb, so a leftover offset would show, and would
    // add up over several climbs.
    EXPECT_NEAR(PetModel()->LocalPosition().y, petHeight, 1e-4);
    EXPECT_THAT(MercenaryControl::Instance->listener->node->LocalScale(), IsNear(mercScale));
}

TEST_F(TowerPartyTest, WithoutThePartyTheHeroClimbsAlone) {
    FinishSetUp();
    TowerRemote::Apply(Json::Parse(R"({"open": true, "party": false})").value());
    ASSERT_EQ(InfiniteTower::Enter(), "ok");
    // The companions count as hidden as soon as Enter returns, before the fight starts.
    EXPECT_TRUE(InfiniteTower::AlliesHidden());
    ASSERT_TRUE(RunUntil([] { return InfiniteTowerRun::I && InfiniteTowerRun::I->GetPhase() == Phase::Fighting; }, 30));
    // Another second of fighting shows that nothing brings the companions back while the climb
    // lasts.
    RunSeconds(1);
    EXPECT_FALSE(MercenaryControl::Instance->node->ActiveInHierarchy());
    EXPECT_FALSE(PetControl::Instance->node->ActiveInHierarchy());

    Hero().Dead();
    ASSERT_TRUE(RunUntil([] { return !InfiniteTower::Active(); }, 10));
    EXPECT_FALSE(InfiniteTower::AlliesHidden());
    // The flag is cleared with the end of the mode, but the mercenary may return to the field
    // later, so this is waited for.
    ASSERT_TRUE(RunUntil([] { return MercenaryControl::Instance->node->ActiveInHierarchy(); }, 15));
}

}  // namespace
}  // namespace vorlane
