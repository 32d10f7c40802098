/*
 * Puts one guide quest into the account, enters a battle and checks how the quest tracker counts,
 * completes, pays and stores it. Actions are reported straight to the tracker, and the results are
 * read from the count, completion flag, step index, diamonds and preferences. Table rows are
 * edited in place, so a quest of several steps is set up before the battle starts. The restart
 * tests save first, then kill and reload the game, and enter the battle again before they read the
 * tracker.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "base/ScopeGuard.h"
#include "engine/FrameLoop.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Utility.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

using Type = GUIDE_MISSION_TYPE;

class GuideTrackerTest : public BareBattleTest {
protected:
    static UIGuideMisstion& Guide() { return *UIGuideMisstion::Instance; }
    // Gives the live table row, not a copy, so a test can reshape a quest by writing to it. The
    // key must exist, since the result of Get is dereferenced unchecked.
    static Tables::GuideQuest& Row(int key) { return *Tables::GuideQuest::Get(key); }

    /// Enters the battle on that quest, with the field frozen so that no kill counts by itself.
    static void StartAt(int key, std::int64_t count = 0) {
        // The list is replaced, so this quest is the sole record. It has to be there before the
        // battle is entered, because the tests read the tracker's quest and first count right
        // afterwards.
        Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{key, count, 0})};
        EnterBattle();
        Session().SetGameSpeed(0);
    }
    // The claim goes on after the click, so this waits until the tracker is no longer busy and the
    // screen has settled. Reading the balance or the next step sooner could catch a half-finished
    // claim.
    static void Claim() {
        Guide().OnClickSlot();
        RunUntil([] { return !Guide().isNetwarking; });
        Settle();
    }
    static std::int64_t Count() { return Guide().targetQuestInfo->count; }
    /// Makes quest 1 a quest of three steps of 5 kills, each paying 50 diamonds.
    static void MakeThreeSteps() {
        // The four lists run in parallel with one entry per step, so they must keep the same
        // length. The step index runs from 0 to 2.
        Tables::GuideQuest& row = Row(1);
        row.GuideQuestValue = {5, 5, 5};
        row.GuideQuestNextValue = {0, 0, 0};
        row.GuideQuestName = {"GuideQuest_1_n", "GuideQuest_3_n", "GuideQuest_8_n"};
        row.GuideQuestRewardString = {"Guide_3", "Guide_3", "Guide_3"};
    }
    static void Kill(int count) { Guide().UpdateGuideMissionCount(Type::KILL_MONSTER, 1, count); }
};

TEST_F(GuideTrackerTest, CountsOnlyItsOwnActionAndStopsAtTheGoal) {
    StartAt(1);
    ASSERT_EQ(Guide().targetQuestTb->key, 1);
    EXPECT_EQ(Count(), 0);

    // Type and subtype must both match quest 1: the first report has the right type with the wrong
    // subtype, the second the reverse.
    Guide().UpdateGuideMissionCount(Type::KILL_MONSTER, 2, 3);
    Guide().UpdateGuideMissionCount(Type::STAGE_CLEAR, 1, 3);
    EXPECT_EQ(Count(), 0) << "another action is neither counted nor kept for later";
    Kill(3);
    EXPECT_EQ(Count(), 3);
    EXPECT_FALSE(Guide().isComplete);
    Guide().RaiseGuideMissionCountTo(Type::KILL_MONSTER, 1, 2);
    EXPECT_EQ(Count(), 3) << "a raise never lowers";
    // 3 + 10 would be 13, but the count stops at the goal of 5.
    Kill(10);
    EXPECT_EQ(Count(), 5);
    EXPECT_TRUE(Guide().isComplete);
    EXPECT_EQ(Guide().MissionProgressTxt->Text(), "5/5");
}

// Where no picture is made the slot's words wait, and a look, or whatever reads them first, shows the last progress;
// the count, the bar and the completion go on at each kill.
TEST_F(GuideTrackerTest, WhereNoPictureIsMadeTheProgressWordsWaitForALookAtTheLastProgress) {
    MakeThreeSteps();
    StartAt(1);
    const auto words = [] {
        return std::vector<std::string>{Guide().MissionProgressTxt->Text(), Guide().smallSlotMissionProgressTxt->Text(),
                                        Guide().MissionPercentTxt->Text()};
    };
    const std::vector<std::string> before = words();
    FrameLoop::SetPicturesMade(false);
    // The switch outlives this test, so the guard turns pictures back on however the test ends.
    ScopeGuard restore([] { FrameLoop::SetPicturesMade(true); });

    // Two reports, 2 + 1 = 3 of 5, should appear as one update to 3/5 and 60% and never show the 2
    // in between.
    Kill(2);
    Kill(1);
    EXPECT_EQ(words(), before) << "laid out though nobody looked";
    EXPECT_EQ(Count(), 3);
    FrameLoop::PrepareSight();
    EXPECT_EQ(words(), (std::vector<std::string>{"3/5", "3/5", Utility::PercentText("60")}));

    Kill(1);
    // Stands for a reader that needs the words before any look: it brings out the waiting 4/5 by
    // itself.
    Guide().ShowAwaitedProgress();
    EXPECT_EQ(Guide().MissionProgressTxt->Text(), "4/5");
    Kill(1);
    EXPECT_TRUE(Guide().isComplete);
    FrameLoop::SetPicturesMade(true);
    RunFrames(1);
    EXPECT_EQ(words(), (std::vector<std::string>{"5/5", "5/5", Utility::PercentText("100")})) << "the next drawn frame";
}

TEST_F(GuideTrackerTest, AKeyedReportCountsOnlyForItsTarget) {
    struct Case {
        Type type;
        int subType;
        int target;
        int reported;
        std::int64_t counted;
    };
    // For MANUFACTURE with target 4, a reported 5 counts and 3 does not. EQUIPMENT wants the exact
    // key: with target 2, 2 counts and 3 does not.
    const Case cases[] = {
        {Type::MANUFACTURE, 3, 4, 5, 1},  // a better crafted result counts
        {Type::MANUFACTURE, 3, 4, 3, 0}, {Type::EQUIPMENT, 90, 2, 2, 1},
        {Type::EQUIPMENT, 90, 2, 3, 0},  {Type::EQUIPMENT, 11, 0, 777, 1},  // no target: any key
    };
    StartAt(1);
    for (const Case& c : cases) {
        Tables::GuideQuest& row = Row(1);
        row.GuideQuestType = {ToInt(c.type), c.subType};
        // The target key that a report is compared with is read from this column; 0 stands for no
        // target.
        row.GuideQuestIconlocation_Add = c.target;
        // One record serves all the cases, so without this reset the counts of earlier cases would
        // add up.
        Guide().targetQuestInfo->count = 0;
        Guide().UpdateGuideMissionCount(c.type, c.subType, 1, c.reported);
        EXPECT_EQ(Count(), c.counted) << ToInt(c.type) << " target " << c.target << " reported " << c.reported;
    }
}

TEST_F(GuideTrackerTest, AQuestOfStepsPaysEachStepOnceAcrossARestart) {
    MakeThreeSteps();
    StartAt(1);
    const std::int64_t diamonds = Account().Dia;

    Kill(5);
    Claim();
    EXPECT_EQ(Guide().index, 1);
    EXPECT_EQ(Count(), 0) << "the next step starts from nothing";
    EXPECT_EQ(Account().Dia, diamonds + 50);
    Kill(2);
    // The count lives in the quest record and the paid step in a preference, so both are written
    // out before the kill.
    Store().SaveAll();
    Preferences::Flush();

    KillAndReload();
    EnterBattle();
    // StartAt is not used after the reload, so the field has to be frozen again here.
    Session().SetGameSpeed(0);
    EXPECT_EQ(Guide().index, 1) << "the step paid stays paid";
    EXPECT_EQ(Count(), 2);
    EXPECT_FALSE(Guide().isComplete);
    EXPECT_EQ(Account().Dia, diamonds + 50);

    // 2 kills from before the restart and 3 now make the goal of 5. With the last step, three
    // claims have paid 3 x 50 = 150 diamonds.
    Kill(3);
    Claim();
    Kill(5);
    Claim();
    EXPECT_EQ(Account().Dia, diamonds + 150);
    EXPECT_EQ(Guide().targetQuestTb->key, 2);
    EXPECT_EQ(Guide().index, 0);
    // With the last step paid, the stored step is removed, the list holds just the following
    // quest, and quest 1 is noted as the last one done.
    EXPECT_FALSE(Preferences::HasKey("GuideStep_1"));
    EXPECT_EQ(Account().GuideQuestList.size(), 1U);
    EXPECT_EQ(Preferences::GetInt(UIGuideMisstion::kLastKeyPref), 1);
}

TEST_F(GuideTrackerTest, AStoredStepOutsideTheQuestIsClamped) {
    MakeThreeSteps();
    // Three steps allow the indexes 0 to 2, so a stored 9 becomes 2.
    Preferences::SetInt("GuideStep_1", 9);
    StartAt(1);
    EXPECT_EQ(Guide().index, 2);
}

TEST_F(GuideTrackerTest, AStartingQuestMeasuresTheStateItAsksFor) {
    // Level 12 is past the goal of 10, so the measured count is held at 10 and the quest is
    // complete without any report.
    Account().StatList.at(ToInt(UPGRADE_TYPE::ATTACK)) = 12;
    StartAt(9);  // Attack to level 10
    EXPECT_EQ(Count(), 10);
    EXPECT_TRUE(Guide().isComplete);
}

// The state that a goal describes counts at the quest's start, whatever brought it about; an action does not, and what
// a quest has counted is still there after a restart.
TEST_F(GuideTrackerTest, AQuestCountsTheStateItFindsButNoActionFromBeforeAndKeepsItsCountAcrossARestart) {
    struct Case {
        int quest;
        const char* state;
        std::function<void()> reach;
        std::int64_t counted;
    };
    const Case cases[] = {
        {34, "the hero's level 25 for a goal of 20", [] { Account().Exp = Tables::Exp::Get(25)->NeedExp; }, 20},
        {10, "health upgraded to 4 of 10", [] { Account().StatList.at(ToInt(UPGRADE_TYPE::HP)) = 4; }, 4},
        {6, "a skill in slot 1", [] { PlayerControl::Instance->Skills.at(0) = Tables::Skill::Get(1010101); }, 1},
        {7, "a nickname of the player's own", [] { Account().IsChangedNickName = true; }, 1},
        {8, "monsters killed before the quest", [] { Account().KillCount = 500; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Starts on the quest before, so that the state is reached while the quest under test is
        // not yet the target.
        StartAt(c.quest - 1);
        c.reach();
        // The new record starts at 0, so whatever count SetQuest leaves must come from measuring
        // the state. The state has to be reached before that call.
        Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{c.quest, 0, 0})};
        Guide().SetQuest();
        EXPECT_EQ(Count(), c.counted);
    }

    // Quest 8 counts kills from its start, and keeps them through a restart.
    Kill(7);
    EXPECT_EQ(Count(), 7);
    Store().SaveAll();
    KillAndReload();
    EnterBattle();
    ASSERT_EQ(Guide().targetQuestTb->key, 8);
    EXPECT_EQ(Count(), 7);
}

TEST_F(GuideTrackerTest, SummonsCountFromTheQuestsFirstMeasureAlsoAfterARestart) {
    Account().SummonCountList.at(0) = 37;
    StartAt(17);  // 30 weapon summons
    EXPECT_EQ(Count(), 0);
    // The total at the first measure, 37, is stored as the base that later counts start from.
    EXPECT_EQ(Preferences::GetInt("GuideSummonBase_17"), 37);

    // The total rises by the same 5 that is reported, so the count is 42 - 37 = 5. Taking a new
    // base of 42 after the restart would bring it back to 0.
    Account().SummonCountList.at(0) = 42;
    Guide().UpdateGuideMissionCount(Type::SUMMON, 1, 5);
    EXPECT_EQ(Count(), 5);
    Store().SaveAll();
    KillAndReload();
    EnterBattle();
    EXPECT_EQ(Count(), 5);
}

TEST_F(GuideTrackerTest, CompletingQuestFourSwitchesToAdvancing) {
    StartAt(4);
    // Cleared first, so that a true value afterwards can only come from completing the quest.
    UIStageReward::Instance->SetIsNextStage(false);
    Guide().UpdateGuideMissionCount(Type::CLICK_BUTTON, 1, 1);
    EXPECT_TRUE(UIStageReward::Instance->IsNextStage());
}

TEST_F(GuideTrackerTest, ClaimingTheLastQuestEndsTheChain) {
    // Quest keys run from 1 without gaps, so the number of rows is also the last key.
    const int last = Tables::GuideQuest::data().size();
    StartAt(last);
    Guide().targetQuestInfo->count = Guide().CurrentGoal();
    // A report of 0 adds nothing, but makes the tracker compare the count just set with the goal
    // and mark the quest complete.
    Guide().UpdateGuideMissionCount(static_cast<Type>(Row(last).GuideQuestType[0]), Row(last).GuideQuestType[1], 0);
    ASSERT_TRUE(Guide().isComplete);
    Claim();
    EXPECT_TRUE(Account().isFinishGuideMission);
    EXPECT_EQ(Preferences::GetInt(UIGuideMisstion::kFinishedPref), 1);
    EXPECT_FALSE(Guide().node->ActiveSelf());
}

}  // namespace
}  // namespace vorlane
