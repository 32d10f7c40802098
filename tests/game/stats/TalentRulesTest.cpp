/*
 * Checks the rules of investing talent points, what the invested points yield, and how they
 * survive on disk. Points go in through GrowthPointSave for the skill set that the account has
 * selected, and GrowthPointEffects turns them into percentages, rest hours and stacks. Several
 * tests rewrite, block or delete the save file between those two steps to see which state is read
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/stats/talents/GrowthPointGate.h"
#include "game/stats/talents/GrowthPointSave.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using Result = GrowthPointSave::InvestResult;

class TalentRulesTest : public GameTest {
protected:
    Result Invest(std::string_view id, std::int64_t amount, int level) {
        return GrowthPointSave::Invest(GrowthPointDefs::FindNode(id), amount, level, added);
    }

    static void LoadFile(std::string_view text) {
        std::ofstream(GrowthPointSave::FilePath()) << text;
        GrowthPointSave::ReloadFromDisk();
    }

    std::int64_t added = 0;
};

TEST_F(TalentRulesTest, InvestingStopsAtLocksCapsAndTheBudget) {
    EXPECT_EQ(Invest("hunt_boss", 1, 1599), Result::Locked);
    EXPECT_EQ(Invest("destroy", 1000, 1200), Result::Ok);
    // Only what the node can still take is accepted: 105 of the 1000 points offered. The result is
    // still Ok, and one more point then gives Maxed.
    EXPECT_EQ(added, 105);
    EXPECT_EQ(Invest("destroy", 1, 1200), Result::Maxed);
    EXPECT_DOUBLE_EQ(GrowthPointEffects::Percent(BUFF_STAT::TOTAL_DMG), 0.05);

    EXPECT_EQ(Invest("transcend", 1'000'000, 4000), Result::Ok);
    // The budget at level 4000 is 16,000 points over all nodes, so 15,895 remain after the 105
    // spent above, and the next node gets NoPoints.
    EXPECT_EQ(added, 16'000 - 105);
    EXPECT_EQ(Invest("iron", 1, 4000), Result::NoPoints);
}

TEST_F(TalentRulesTest, EachSkillSetHasItsOwnPresetAndTheSwitchSilencesAll) {
    Invest("rest_time", 30, 1200);
    EXPECT_EQ(GrowthPointEffects::RestCapHoursText(), "8.5");
    Account().SkillSetNum = 1;
    EXPECT_EQ(GrowthPointEffects::RestCapHoursText(), "8");
    // Resets while set 1 is selected; set 0 must keep its 30 points through the reload and still
    // give 510 minutes, 30 above the base of 480.
    GrowthPointSave::ResetAll();

    GrowthPointSave::ReloadFromDisk();
    Account().SkillSetNum = 0;
    EXPECT_EQ(GrowthPointEffects::RestCapMinutes(), 510);
    GrowthPointGate::Open = false;
    EXPECT_EQ(GrowthPointEffects::RestCapMinutes(), 480);
}

TEST_F(TalentRulesTest, AFileFromBeforePresetsFillsAllThree) {
    Account().SkillSetNum = 2;
    // Without a presets list, the invested list serves every set, here set 2. The unknown id, the
    // null and the negative entry are skipped, leaving 30.
    LoadFile(
        R"({"v": 1, "invested": [{"id": "iron", "pts": 30}, {"id": "gone", "pts": 5}, null, {"id": "spirit", "pts": -1}]})");
    EXPECT_EQ(GrowthPointSave::UsedPoints(), 30);
    // Once presets are listed, the outer list no longer counts: set 2 has no entry, so it reads 0
    // and not 30.
    LoadFile(R"({"invested": [{"id": "iron", "pts": 30}], "presets": [{"idx": 1, "invested": []}]})");
    EXPECT_EQ(GrowthPointSave::UsedPoints(), 0);
}

TEST_F(TalentRulesTest, AnInvestmentWhoseWriteFailedSurvivesAReload) {
    // A directory with something in it occupies the temporary file's path, so the save cannot be
    // written there.
    std::filesystem::create_directories(GrowthPointSave::FilePath() + ".tmp/in the way");
    Invest("iron", 10, 1000);
    GrowthPointSave::ReloadFromDisk();
    EXPECT_EQ(GrowthPointSave::GetInvested("iron"), 10);
    EXPECT_FALSE(TakeLoggedErrors().empty());
}

TEST_F(TalentRulesTest, SaveFilesReplacedWholesaleAreReadAgain) {
    Invest("rest_time", 30, 1200);
    ASSERT_EQ(GrowthPointEffects::RestCapMinutes(), 510);
    // As a restore or a wipe leaves them.
    std::filesystem::remove(GrowthPointSave::FilePath());
    // The second copy has to go as well, or the points could be restored from it. No explicit
    // reload follows: the next read must notice the change by itself.
    std::filesystem::remove(LocalDataManager::SecondCopyPath(GrowthPointSave::FilePath()));
    LocalDataManager::InvalidateSaveHashCache();
    EXPECT_EQ(GrowthPointSave::GetInvested("rest_time"), 0);
    EXPECT_EQ(GrowthPointEffects::RestCapMinutes(), 480);
}

TEST_F(TalentRulesTest, SeventhsCountAsTheRowsStoreThem) {
    Invest("rest_reward", GrowthPointDefs::CostToRank(*GrowthPointDefs::FindNode("rest_reward"), 7), 1200);
    // The step is a float widened to double, slightly under 8/7, so seven ranks give a little less
    // than 8. Computing in exact sevenths would fail the equality.
    EXPECT_EQ(GrowthPointEffects::Raw("rest_reward"), 7 * double{1.1428571f});
    EXPECT_LT(GrowthPointEffects::Raw("rest_reward"), 8);

    Invest("luck_reset", 1'000'000, 2000);
    EXPECT_EQ(GrowthPointEffects::Raw("luck_reset"), 25 * double{0.5714285f});
}

TEST_F(TalentRulesTest, RageBuildsToItsLimitAndLapses) {
    Invest("exec_rage", 35, 3200);
    for (int kill = 0; kill < 11; ++kill) GrowthPointEffects::OnAllyKill();
    EXPECT_EQ(GrowthPointEffects::RageStack(), 10);
    // Six seconds without a kill end the stack, so the next kill counts from 1 instead of staying
    // at the limit of 10.
    RunSeconds(6);
    GrowthPointEffects::OnAllyKill();
    EXPECT_EQ(GrowthPointEffects::RageStack(), 1);
}

}  // namespace
}  // namespace vorlane
