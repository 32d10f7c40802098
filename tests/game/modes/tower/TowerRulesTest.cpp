/*
 * Checks the tower's rules without playing a fight: the level curves, the damage multiplier, the
 * daily counts, and the choice of monster groups and bosses. The curve tests call static functions
 * directly, and the multiplier test also switches static state that it shares with the rest of the
 * program. The save tests steer two inputs, the configuration given to TowerRemote and the
 * fixture's clock, then read the outcome from InfiniteTowerSave or from the stored preference
 * keys. The spawn tests fill the Monster, StageSpawn and Dungeon tables before Ensure builds the
 * lookup from them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/DateTime.h"
#include "game/foundation/tables/StageTables.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/modes/tower/InfiniteTowerSave.h"
#include "game/modes/tower/InfiniteTowerSpawnTable.h"
#include "game/modes/tower/TowerRemote.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"
#include "support/TestTables.h"

namespace vorlane {
namespace {

TEST(TowerCurveTest, FloorsFollowTheDefaultCurves) {
    struct Case {
        int floor;
        double progress;
        std::int64_t hpLv, atkLv;
        double taken;
    };
    // Floors 10 and 11 straddle the first boss floor, where progress jumps by 2.6 (6.4 to 9.0);
    // the nine steps from floor 1 to floor 10 add 0.6 each on average.
    for (const Case& c : {Case{1, 1.0, 10, 1, 1}, Case{10, 6.4, 14, 1, 1}, Case{11, 9.0, 17, 1, 1},
                          Case{51, 51.0, 282, 7, 1}, Case{100, 88.4, 3437, 27, 1}}) {
        SCOPED_TRACE(c.floor);
        EXPECT_NEAR(InfiniteTower::Progress(c.floor), c.progress, 1e-9);
        EXPECT_EQ(InfiniteTower::HpLvOf(c.floor), c.hpLv);
        EXPECT_EQ(InfiniteTower::AtkLvOf(c.floor), c.atkLv);
        EXPECT_DOUBLE_EQ(InfiniteTower::TakenMulOf(c.floor), c.taken);
    }
    // Levels this large are compared as a ratio to the expected value, so the tolerance means one
    // percent instead of an absolute distance.
    EXPECT_NEAR(InfiniteTower::HpLvOf(500) / 1.39e15, 1, 0.01);
    EXPECT_NEAR(InfiniteTower::AtkLvOf(500) / 9.29e11, 1, 0.01);
    EXPECT_NEAR(InfiniteTower::TakenMulOf(540), 0.22, 0.01);
    EXPECT_NEAR(InfiniteTower::HpLvOf(1000) / 7.94e15, 1, 0.01);
    // An absolute tolerance such as the 0.01 used for floor 540 would accept zero here, hence the
    // ratio again.
    EXPECT_NEAR(InfiniteTower::TakenMulOf(1000) / 3.4e-6, 1, 0.05);

    // Out of range floors take the nearest end; the boss levels stay under the cap.
    EXPECT_DOUBLE_EQ(InfiniteTower::Progress(-5), 1.0);
    // 988.4 is the progress of floor 1000, the top of the tower, so floor 4000 counts as that one.
    EXPECT_DOUBLE_EQ(InfiniteTower::Progress(4000), 988.4);
    EXPECT_EQ(InfiniteTower::BossHpLvOf(1000), static_cast<std::int64_t>(InfiniteTower::LV_CAP));
    EXPECT_EQ(InfiniteTower::BossAtkLvOf(100), 40);  // 1.5 x 27 = 40.5, to even
    // Samples floors 1, 8, 15 and so on up to 498: the multiplier stays exactly 1 there and falls
    // only further up.
    for (int floor = 1; floor <= 500; floor += 7) EXPECT_EQ(InfiniteTower::TakenMulOf(floor), 1) << floor;
}

TEST(TowerCurveTest, TheTakenMultiplierOnlyLowersDamage) {
    // The multiplier has an effect only while the tower is active, so the mode is switched on
    // first.
    InfiniteTower::SetActive(true);
    InfiniteTower::MonsterTakenMul = 0.1;
    // A hit that did damage keeps at least 1: 1 x 0.1 and 5 x 0.1 both come out as 1, while 25 x
    // 0.1 = 2.5 gives 2. A hit of 0 stays 0 and is not lifted to 1.
    EXPECT_EQ(InfiniteTower::ApplyMonsterTaken(1), 1);
    EXPECT_EQ(InfiniteTower::ApplyMonsterTaken(0), 0);
    EXPECT_EQ(InfiniteTower::ApplyMonsterTaken(5), 1);
    EXPECT_EQ(InfiniteTower::ApplyMonsterTaken(25), 2);
    // The floating-point variant keeps the same minimum of 1: 0.5 becomes 1, and 250 becomes 25.
    EXPECT_DOUBLE_EQ(InfiniteTower::ApplyMonsterTakenD(5), 1);
    EXPECT_DOUBLE_EQ(InfiniteTower::ApplyMonsterTakenD(250), 25);

    // A multiplier above 1 is ignored, so 25 does not become 75.
    InfiniteTower::MonsterTakenMul = 3;
    EXPECT_EQ(InfiniteTower::ApplyMonsterTaken(25), 25);
    // Back to a value that would lower the hit, so that the unchanged 25 below can come only from
    // the mode being off.
    InfiniteTower::MonsterTakenMul = 0.1;
    InfiniteTower::SetActive(false);
    EXPECT_EQ(InfiniteTower::ApplyMonsterTaken(25), 25);
}

TEST(TowerCurveTest, OnlyMultiplesOfTenAreBossFloors) {
    // Zero divides by ten as well, but it is no floor and must not count as a boss floor.
    EXPECT_FALSE(InfiniteTower::IsBossFloor(0));
    EXPECT_FALSE(InfiniteTower::IsBossFloor(9));
    EXPECT_TRUE(InfiniteTower::IsBossFloor(10));
    EXPECT_TRUE(InfiniteTower::IsBossFloor(1000));
}

class TowerSaveTest : public GameTest {
protected:
    static void Configure(std::string_view json) { TowerRemote::Apply(Json::Parse(json).value()); }
    // Takes UTC; the Korean day that the save works with is nine hours ahead.
    void At(int year, int month, int day, int hour, int minute) {
        clock.SetUtcNow(DateTime(year, month, day, hour, minute, 0, DateTimeKind::Utc));
    }
};

TEST_F(TowerSaveTest, DaysTurnAtMidnightInKorea) {
    At(2025, 1, 15, 14, 59);  // 23:59 UTC+9
    EXPECT_EQ(InfiniteTowerSave::KstToday(), 20250115);
    At(2025, 1, 15, 15, 0);
    EXPECT_EQ(InfiniteTowerSave::KstToday(), 20250116);

    // The device's own zone does not matter.
    clock.SetUtcOffset(TimeSpan::FromHours(-8));
    // At UTC-8 the device reads 07:00 on the 15th, yet the day stays the 16th.
    EXPECT_EQ(InfiniteTowerSave::KstToday(), 20250116);
}

TEST_F(TowerSaveTest, EntriesCountPerDayAndAreUnlimitedWithoutACount) {
    Configure(R"({"open": true, "dailyCount": 0})");
    // A count of 0 means no limit, reported as the largest int; the entry is still counted, so a
    // limit set later that day finds it.
    EXPECT_EQ(InfiniteTowerSave::EntriesLeft(), std::numeric_limits<int>::max());
    InfiniteTowerSave::ConsumeEntry();
    EXPECT_EQ(InfiniteTowerSave::EntriesUsedToday(), 1);

    Configure(R"({"open": true, "dailyCount": 3})");
    At(2025, 1, 31, 14, 0);  // the last day of the month, in Korea
    InfiniteTowerSave::ConsumeEntry();
    InfiniteTowerSave::ConsumeEntry();
    // 3 - 2 = 1: the entry consumed before the clock was set belongs to another day and is not
    // counted.
    EXPECT_EQ(InfiniteTowerSave::EntriesLeft(), 1);

    At(2025, 1, 31, 15, 0);  // 1 February
    // The new day reads as 0 before anything is written. The next entry then stores 1 with the new
    // date, instead of adding to the 2 of the day before.
    EXPECT_EQ(InfiniteTowerSave::EntriesUsedToday(), 0);
    InfiniteTowerSave::ConsumeEntry();
    EXPECT_EQ(Preferences::GetInt(InfiniteTowerSave::KEY_ENTER), 1);
    EXPECT_EQ(Preferences::GetInt(InfiniteTowerSave::KEY_DAY), 20250201);
}

TEST_F(TowerSaveTest, OnlyNewBestFloorsUseTheDailyRise) {
    Configure(R"({"open": true})");  // a rise of 50 a day
    Preferences::SetInt(InfiniteTowerSave::KEY_BEST, 120);
    EXPECT_EQ(InfiniteTowerSave::RiseLeft(), 50);

    // The first new best of a day stores the best before it as the day's base. The rise is then
    // 121 - 120 = 1, which leaves 50 - 1 = 49.
    EXPECT_TRUE(InfiniteTowerSave::RecordClear(121));
    EXPECT_EQ(Preferences::GetInt(InfiniteTowerSave::KEY_RISE_BASE), 120);
    EXPECT_EQ(InfiniteTowerSave::RiseLeft(), 49);
    EXPECT_EQ(InfiniteTowerSave::RiseToday(), 1);

    // A floor below the best returns false and changes neither the best nor the rise.
    EXPECT_FALSE(InfiniteTowerSave::RecordClear(100));
    EXPECT_EQ(InfiniteTowerSave::BestFloor(), 121);
    EXPECT_EQ(InfiniteTowerSave::RiseLeft(), 49);

    // Tomorrow the base is fixed again by the first new best.
    clock.AdvanceSeconds(24 * 3600);
    EXPECT_EQ(InfiniteTowerSave::RiseLeft(), 50);
    EXPECT_EQ(InfiniteTowerSave::RiseToday(), 0);

    Configure(R"({"open": true, "dailyMax": 0})");
    EXPECT_EQ(InfiniteTowerSave::RiseLeft(), std::numeric_limits<int>::max());
}

TEST_F(TowerSaveTest, TheSpawnTableTakesCompleteGroupsOnceAndBossesInOrder) {
    SetTable("Monster", R"({"1": {"key": 1}, "2": {"key": 2}, "7": {"key": 7}, "8": {"key": 8}, "9": {"key": 9}})");
    SetTable("StageSpawn", R"({"11": {"key": 11, "MonsterIndex": [1, 2]}, "12": {"key": 12, "MonsterIndex": [1, 5]},
                               "13": {"key": 13, "MonsterIndex": [2]}})");
    // Dungeons of type 2 are passed over: otherwise boss 9 of dungeon 2 would come before boss 8.
    // Group 11 and boss 7 appear twice but are taken once, and the group index 0 adds nothing.
    SetTable("Dungeon", R"({"1": {"key": 1, "Type": 1, "BossIndex": 7, "SpawnGroup": [11, 12, 0]},
                            "2": {"key": 2, "Type": 2, "BossIndex": 9, "SpawnGroup": [13]},
                            "3": {"key": 3, "Type": 1, "BossIndex": 8, "SpawnGroup": [11, 13]},
                            "4": {"key": 4, "Type": 1, "BossIndex": 9},
                            "5": {"key": 5, "Type": 1, "BossIndex": 7}})");
    ASSERT_TRUE(InfiniteTowerSpawnTable::Ensure());
    EXPECT_EQ(InfiniteTowerSpawnTable::GroupCount(), 2);  // 12 names a monster that does not exist
    // The two groups alternate by floor, in the order in which the dungeons first name them.
    EXPECT_EQ(InfiniteTowerSpawnTable::GroupOf(1)->key, 11);
    EXPECT_EQ(InfiniteTowerSpawnTable::GroupOf(2)->key, 13);
    EXPECT_EQ(InfiniteTowerSpawnTable::GroupOf(3)->key, 11);

    ASSERT_EQ(InfiniteTowerSpawnTable::BossCount(), 3);
    // A boss covers the floors that share the same tens, and the three repeat: 45 / 10 = 4, and 4
    // % 3 = 1, the second boss, 8. Floors 1 to 9 get the first.
    for (const auto [floor, boss] : {std::pair{1, 7}, {9, 7}, {10, 8}, {19, 8}, {20, 9}, {30, 7}, {45, 8}}) {
        EXPECT_EQ(InfiniteTowerSpawnTable::BossOf(floor), boss) << floor;
    }
}

TEST_F(TowerSaveTest, NoBossMeansNoSpawnTable) {
    SetTable("Monster", R"({"1": {"key": 1}})");
    SetTable("StageSpawn", R"({"11": {"key": 11, "MonsterIndex": [1]}})");
    // Group 11 is complete, but monster 70 is not in the Monster table, which leaves no boss and
    // makes Ensure fail.
    SetTable("Dungeon", R"({"1": {"key": 1, "Type": 1, "BossIndex": 70, "SpawnGroup": [11]}})");
    EXPECT_FALSE(InfiniteTowerSpawnTable::Ensure());
}

}  // namespace
}  // namespace vorlane
