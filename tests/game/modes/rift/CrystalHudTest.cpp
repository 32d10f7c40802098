/*
 * Checks the rift's pure rules for scales, gauge marks, texts, stars and ranking rows by calling
 * static functions with fixed values, without a scene, an account or a backend. Most cases sit on
 * a boundary: exact halves, the edges of a band, stages out of range, a number too large for its
 * type. The hub and the battle hud show these results, so a changed rule fails here first, with
 * its input in plain sight.
 */
#include <gtest/gtest.h>

#include "game/modes/rift/CrystalBattleHud.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalPopupCells.h"
#include "game/modes/rift/UICrystal.h"

namespace vorlane {
namespace {

TEST(CrystalBattleHudTest, TheBossGrowsByStageAndTheCameraBacksOffWithIt) {
    EXPECT_FLOAT_EQ(CrystalBattleHud::BossScale(1), 2.0f);
    EXPECT_FLOAT_EQ(CrystalBattleHud::BossScale(10), 2.9f);
    // Against the default largest scale of 4.
    const std::pair<float, float> factors[] = {{4, 2}, {2.5f, 1.5f}, {1, 1}, {0.5f, 1}, {8, 2}};
    // The pairs lie on 1 + (scale - 1) / 3, held between 1 and 2. A scale of 2.5 gives 1 + 1.5 / 3
    // = 1.5; 0.5 and 8 fall outside and give the two limits.
    for (const auto& [scale, factor] : factors) EXPECT_FLOAT_EQ(CrystalBattleHud::CameraFactor(scale), factor) << scale;
}

TEST(CrystalBattleHudTest, FeverMarksReadTheirPercentAndGreyOncePassedOrReachedByTheFever) {
    EXPECT_EQ(CrystalBattleHud::MarkLabel(0.75f), "75%");
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves and show the rounding
    // rule.
    EXPECT_EQ(CrystalBattleHud::MarkLabel(0.125f), "12%") << "a half goes to the even neighbour";
    EXPECT_EQ(CrystalBattleHud::MarkLabel(0.375f), "38%");
    // A gauge at 60 %: the 75 % mark is passed, the others not, unless the raid's fever has reached them.
    EXPECT_TRUE(CrystalBattleHud::MarkPassed(0.75f, 0, 0.6, 0));
    // A mark is passed when the gauge is below it or its index is lower than the fever phase. At
    // phase 2, index 1 is passed and index 2 is not.
    EXPECT_FALSE(CrystalBattleHud::MarkPassed(0.5f, 1, 0.6, 0));
    EXPECT_TRUE(CrystalBattleHud::MarkPassed(0.5f, 1, 0.6, 2));
    EXPECT_FALSE(CrystalBattleHud::MarkPassed(0.25f, 2, 0.6, 2));
    EXPECT_FALSE(CrystalBattleHud::MarkPassed(0.25f, 2, 1.0, 0)) << "a full boss of a new season";
}

TEST(UICrystalTextTest, KillLinesCountdownsAndButtonA) {
    EXPECT_EQ(UICrystal::KillText(false, 0, true), "[B8AE9A]Not defeated[-]");
    EXPECT_EQ(UICrystal::KillText(true, 0, true), "[9FE870]Defeated · -[-]");
    // Counts to the next full hour: at 12:00 past, 60 - 12 leaves 48 minutes. Exactly on the hour
    // the answer is 0, not 3600.
    EXPECT_EQ(UICrystal::SecondsToApply(0, 0), 0) << "on the hour the gauge applies now";
    EXPECT_EQ(UICrystal::SecondsToApply(59, 30), 30);
    EXPECT_EQ(UICrystal::SecondsToApply(12, 0), 48 * 60);
    using Phase = CrystalManager::Phase;
    // The second line holds a single space here, where the ticketless raid has its note.
    EXPECT_EQ(UICrystal::ActionAText(Phase::Grow, false, 3), "Inject\n ");
    EXPECT_EQ(UICrystal::ActionAText(Phase::Boss, false, 3), "Raid (3)");
    EXPECT_EQ(UICrystal::ActionAText(Phase::Boss, true, 0), "Raid\n[9FE870]No ticket needed[-]");
    EXPECT_EQ(UICrystal::ActionAText(Phase::Settle, false, 3), "Settling");
}

TEST(UICrystalTextTest, HealthBandsAndStars) {
    EXPECT_EQ(CrystalBossSlot::BandCode(0.51), "9FE870");
    // A limit belongs to the band below it: exactly 0.5 already has the middle colour, and exactly
    // 0.2 the last one.
    EXPECT_EQ(CrystalBossSlot::BandCode(0.5), "FFD27A");
    EXPECT_EQ(CrystalBossSlot::BandCode(0.21), "FFD27A");
    EXPECT_EQ(CrystalBossSlot::BandCode(0.2), "FF6B6B");
    EXPECT_EQ(CrystalBossSlot::BandCode(0), "FF6B6B");
    for (int stage = 1; stage <= CrystalManager::MAX_STAGE; ++stage) {
        EXPECT_GE(CrystalBossSlot::StarsOf(stage), 1);
        EXPECT_LE(CrystalBossSlot::StarsOf(stage), 5);
    }
    EXPECT_EQ(CrystalBossSlot::StarsOf(CrystalManager::MAX_STAGE), 5) << "the strongest stage";
    // Stages out of range are held to the nearest key, 1 or 10.
    EXPECT_EQ(CrystalObject::KeyOf(0), 1);
    EXPECT_EQ(CrystalObject::KeyOf(12), 10);
    EXPECT_FLOAT_EQ(CrystalObject::ScaleOf(1), 0.8f);
    EXPECT_FLOAT_EQ(CrystalObject::ScaleOf(10), 1.25f);
}

TEST(UICrystalRankingTest, ARiftRowWithoutExperienceShowsNoLevel) {
    RankerInfo other;
    other.uid = "someone";
    other.xbase->NickName = "Rook";
    EXPECT_EQ(CrystalRankSlot::NickLine(other, false), "Rook");
    other.xbase->NickName = "모험가";
    EXPECT_EQ(CrystalRankSlot::NickLine(other, false), "Adventurer") << "the starting name, in the player's language";
    // Zero experience counts like none at all, and an empty name becomes a dash.
    other.xbase->Exp = 0;
    other.xbase->NickName.clear();
    EXPECT_EQ(CrystalRankSlot::NickLine(other, false), "-");
}

TEST(UICrystalRankingTest, ALiveTotalRaisesARowOnlyUpwards) {
    auto row = std::make_shared<RankerInfo>();
    row->uid = "u";
    row->rank = 4;
    row->score = 100;
    // A live total below the row's 100 hands back the same pointer, with no copy made.
    EXPECT_EQ(UICrystal::WithLiveScore(row, 50), row);
    const auto raised = UICrystal::WithLiveScore(row, 250.5);
    ASSERT_NE(raised, row) << "a copy: the board's own row stays";
    EXPECT_EQ(row->score, 100);
    EXPECT_DOUBLE_EQ(raised->scoreD, 250.5);
    // The whole-number score drops the fraction, while scoreD keeps it.
    EXPECT_EQ(raised->score, 250);
    EXPECT_EQ(raised->rank, 4);
    // 1e19 exceeds the 64-bit maximum of about 9.22e18, and converting it directly would be
    // undefined, so the score stops at the maximum.
    EXPECT_EQ(UICrystal::WithLiveScore(row, 1e19)->score, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(UICrystal::WithLiveScore(nullptr, 5), nullptr);

    // Items are split into two parallel lists: keys[i] goes with counts[i].
    const ArenaRewardTier tier = UICrystal::TierOf({{2, 500}, {2400, 3}});
    EXPECT_EQ(tier.from, 1);
    EXPECT_EQ(tier.to, 999999);
    EXPECT_EQ(tier.keys, (std::vector<int>{2, 2400}));
    EXPECT_EQ(tier.counts, (std::vector<int>{500, 3}));
}

}  // namespace
}  // namespace vorlane
