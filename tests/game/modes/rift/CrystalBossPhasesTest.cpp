/*
 * Checks the table that turns JSON text into rows of boss phases, and the functions that turn a
 * boss's health into a skill phase, a stat step and a stat factor. No game is started: rows and
 * percentages are passed in directly, and StatMulFor takes a step count such as StatPhaseIndex
 * returns. The shipped table is reached through Get.
 */
#include <gtest/gtest.h>

#include "game/modes/rift/CrystalBossPhaseControl.h"

namespace vorlane {
namespace {

TEST(CrystalBossPhaseTableTest, ReadsBossesByKeySkipsOthersAndSortsPhasesDownwards) {
    // Boss 7 lists its marks as 30, none and 60 and must come out as 100, 60, 30, the order
    // PhaseIndex is given below. Bosses 8 and 9 keep a row without phases, so finding a row does
    // not promise a phase.
    const auto rows = CrystalBossPhaseTable::Parse(R"({"value": {
        "boss": {"phases": [{"hpPct": 50, "skill": 1}]},
        "7": {"phases": [{"hpPct": 30, "skill": 3}, {"skill": 1}, {"hpPct": 60, "skill": 2}]},
        "8": {},
        "9": {"phases": "none"}
    }, "other": 1})");
    ASSERT_EQ(rows.size(), 3u) << "the member that is not a number is left out";
    const auto& phases = rows.at(7).phases;
    ASSERT_EQ(phases.size(), 3u);
    EXPECT_EQ(phases[0].hpPct, 100) << "a phase without a mark applies from full health";
    EXPECT_EQ(phases[0].skill, 1);
    EXPECT_EQ(phases[1].skill, 2);
    EXPECT_EQ(phases[2].skill, 3);
    EXPECT_TRUE(rows.at(8).phases.empty());
    EXPECT_TRUE(rows.at(9).phases.empty());
    EXPECT_TRUE(CrystalBossPhaseTable::Parse("not json").empty());
    EXPECT_TRUE(CrystalBossPhaseTable::Parse(R"({"value": []})").empty());
}

TEST(CrystalBossPhaseTableTest, TheShippedTableNamesEveryRiftBoss) {
    for (int key = 2200001; key <= 2200005; ++key) {
        const CrystalBossPhaseTable::Row* row = CrystalBossPhaseTable::Get(key);
        ASSERT_NE(row, nullptr) << key;
        EXPECT_EQ(row->phases.size(), 3u) << key;
    }
    EXPECT_EQ(CrystalBossPhaseTable::Get(1), nullptr);
}

TEST(CrystalBossPhaseControlTest, SkillPhasesAndStatStepsFollowTheHealth) {
    // The phase is the last one whose mark is at or above the health: at 45 % the marks 100 and 60
    // are passed and 30 is not, which gives 1. Health above the first mark stays at 0.
    CrystalBossPhaseTable::Row row{{{100, 1}, {60, 2}, {30, 3}}};
    const std::pair<float, int> skills[] = {{100, 0}, {60, 1}, {45, 1}, {30, 2}, {5, 2}, {120, 0}};
    for (const auto& [pct, phase] : skills) EXPECT_EQ(CrystalBossPhaseControl::PhaseIndex(row, pct), phase) << pct;

    // The stat steps have marks of their own, 75, 50, 25 and 10, apart from the row's phases. A
    // mark counts from equality on.
    const std::pair<float, int> steps[] = {{100, 0}, {75.1f, 0}, {75, 1}, {50.1f, 1}, {50, 2},
                                           {25, 3},  {10.1f, 3}, {10, 4}, {0, 4}};
    for (const auto& [pct, step] : steps) EXPECT_EQ(CrystalBossPhaseControl::StatPhaseIndex(pct), step) << pct;
}

TEST(CrystalBossPhaseControlTest, TheStatFactorGrowsByTheClampedStepPerThreshold) {
    // The factor compounds as (1 + step)^n: two steps of 0.1 give 1.21, and four give 1.4641, or
    // 46.41 % more. The step is held between 0 and 1, so -1 changes nothing.
    EXPECT_FLOAT_EQ(CrystalBossPhaseControl::StatMulFor(0, 0.1f), 1);
    EXPECT_FLOAT_EQ(CrystalBossPhaseControl::StatMulFor(2, 0.1f), 1.21f) << "a raid entered at 40 %";
    EXPECT_NEAR((CrystalBossPhaseControl::StatMulFor(3, 0.1f) - 1) * 100, 33.1, 1e-3);
    EXPECT_NEAR((CrystalBossPhaseControl::StatMulFor(4, 0.1f) - 1) * 100, 46.41, 1e-3);
    EXPECT_FLOAT_EQ(CrystalBossPhaseControl::StatMulFor(4, 0), 1) << "a step of 0 changes nothing";
    EXPECT_FLOAT_EQ(CrystalBossPhaseControl::StatMulFor(3, 2), 8) << "a step above 1 is taken as 1";
    EXPECT_FLOAT_EQ(CrystalBossPhaseControl::StatMulFor(2, -1), 1);
}

TEST(CrystalBossPhaseControlTest, NoMonsterOutsideAPhaseIsMultiplied) {
    EXPECT_EQ(CrystalBossPhaseControl::StatMulOf(nullptr), 1);
}

}  // namespace
}  // namespace vorlane
