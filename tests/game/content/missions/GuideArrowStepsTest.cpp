/*
 * Runs the guide's arrow steps against a bare popup and reads back which arrow is lit. Lead
 * rewrites the quest's table row, hands the popup to the guide and starts its step checker; the
 * cases then send tab or cell clicks, with frames run in between where the guide's routine has to
 * act. Shown reads the outcome from the popup's own lists, and GuideMissionArrowPosStep tells the
 * step reached. The last case leaves arrows aside and asks which item a selling quest picks.
 */
#include <gmock/gmock.h>

#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/ProgressTables.h"
#include "support/BattleTest.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// A popup with four arrows in each of its six lists, and nothing else.
class ArrowBoard : public UIPopup {
    void BuildLayout() override {
        for (std::vector<Ref<Node>>* list :
             {&GuideMissionArrowList, &GuideMission2ndArrowList, &GuideMission3ndArrowList, &GuideMission4ndArrowList,
              &GuideMission5ndArrowList, &GuideMission6ndArrowList}) {
            // Arrows start hidden, so one that Shown finds was lit after the board was built.
            for (int arrow = 0; arrow < 4; ++arrow) list->push_back(Theme::Group(this, "Arrow").Hidden());
        }
    }
};

class GuideArrowStepsTest : public BareBattleTest {
protected:
    GuideArrowStepsTest() {
        // Key 2 is the table row that Lead and the selling case edit, so their changes reach the
        // current quest.
        Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{2, 0, 0})};
        EnterBattle();
        Session().SetGameSpeed(0);
    }
    static UIGuideMisstion& Guide() { return *UIGuideMisstion::Instance; }

    /// The index of the shown arrow of a list from 1, or -1 for none.
    static int Shown(const UIPopup& popup, int list) {
        // Same order as in BuildLayout. The list number must lie in 1 to 6, while the result
        // counts from 0: the second arrow reads as 1.
        const std::vector<Ref<Node>>* lists[] = {&popup.GuideMissionArrowList,    &popup.GuideMission2ndArrowList,
                                                 &popup.GuideMission3ndArrowList, &popup.GuideMission4ndArrowList,
                                                 &popup.GuideMission5ndArrowList, &popup.GuideMission6ndArrowList};
        const std::vector<Ref<Node>>& arrows = *lists[list - 1];
        for (int i = 0; i < std::ssize(arrows); ++i) {
            if (arrows[i]->ActiveSelf()) return i;
        }
        return -1;
    }

    /// Leads the quest into the board with these location entries, and opens it.
    Ref<ArrowBoard> Lead(std::vector<int> location, int target) {
        Tables::GuideQuest& row = *Tables::GuideQuest::Get(2);
        // Index 2 holds step 1's arrow, index 3 step 2's and so on, counted from 1, with 0 for
        // none: {1, 12, 2, 0, 3} gives arrow 2, no arrow, arrow 3. The row must be filled before
        // the checker starts below.
        row.GuideQuestIconlocation = std::move(location);
        row.GuideQuestIconlocation_Add = target;
        const Ref<ArrowBoard> board = UIPopup::Create<ArrowBoard>(InGameUi::PopupLayer);
        Ui().guideMissionOpenPopUp = board;
        Guide().StartGuideMissionStepChecker(board);
        RunFrames(3);
        return board;
    }
};

TEST_F(GuideArrowStepsTest, AStepWithoutAnArrowIsPassedAndATabLeadsOn) {
    const Ref<ArrowBoard> board = Lead({1, 12, 2, 0, 3}, 0);
    EXPECT_EQ(Shown(*board, 1), 1) << "step 1 shows arrow 2";

    Guide().TabClickArrow(board, 2, 1);  // the wrong tab
    RunFrames(2);
    EXPECT_EQ(Shown(*board, 1), 1) << "back on the right tab";
    EXPECT_EQ(Shown(*board, 2), -1);

    Guide().TabClickArrow(board, 2, 2);
    RunFrames(3);
    EXPECT_EQ(Shown(*board, 2), -1) << "step 2 has no arrow";
    EXPECT_EQ(Shown(*board, 3), 2) << "and leads at once to step 3's arrow 3";
}

TEST_F(GuideArrowStepsTest, TappingTheTargetCellAgainKeepsItsStepAndItsArrow) {
    constexpr int kCell = 10001;
    const Ref<ArrowBoard> board = Lead({1, 12, 1, 2, 3}, kCell);
    ASSERT_EQ(Guide().GuideMissionArrowPosStep, 1);

    // No frame runs before the two checks, so the tap itself must move the step and light the
    // arrow.
    Guide().CilckSlotChecker(kCell);
    EXPECT_EQ(Guide().GuideMissionArrowPosStep, 2);
    EXPECT_EQ(Shown(*board, 2), 1) << "step 2's own arrow, the second";
    RunFrames(2);
    // A frame after each tap gives the routine its chance to move the step on as well.
    for (int tap = 0; tap < 3; ++tap) {
        Guide().CilckSlotChecker(kCell);
        RunFrames(1);
        EXPECT_EQ(Guide().GuideMissionArrowPosStep, 2);
        EXPECT_EQ(Shown(*board, 2), 1);
    }

    Guide().CilckSlotChecker(kCell + 1);
    EXPECT_EQ(Shown(*board, 2), -1) << "another cell hides the step's arrow";
}

TEST_F(GuideArrowStepsTest, AZeroEntryAfterACellShowsNothingAndLeavesTheStepToTheRoutine) {
    constexpr int kCell = 10001;
    const Ref<ArrowBoard> board = Lead({1, 12, 1, 0}, kCell);
    Guide().currentCorountine.Stop();  // the cell alone
    Guide().CilckSlotChecker(kCell);
    EXPECT_EQ(Guide().GuideMissionArrowPosStep, 2);
    EXPECT_EQ(Shown(*board, 2), -1);
}

TEST_F(GuideArrowStepsTest, NoStepsOutsideNormalStagePlay) {
    // Set before Lead, which starts the checker; in normal play the same kind of lead reaches step
    // 1.
    Session().CurrentGameMode = GAME_MODE::BOSS;
    const Ref<ArrowBoard> board = Lead({1, 12, 2, 0, 3}, 0);
    EXPECT_EQ(Guide().GuideMissionArrowPosStep, 0);
    EXPECT_EQ(Shown(*board, 1), -1);
    Session().CurrentGameMode = GAME_MODE::NORMAL;
}

TEST_F(GuideArrowStepsTest, TheSellingQuestPointsAtTheLowestUnwornStack) {
    Tables::GuideQuest& row = *Tables::GuideQuest::Get(2);
    row.GuideQuestType = {ToInt(GUIDE_MISSION_TYPE::SELL_ITEM), 1};
    // Granted from the highest key down, so picking the first one granted would give 10105.
    for (const int key : {10105, 10003, 10002}) AsSetup([&] { GameManager::GetReward({key}, {1}, ""); });
    Open(UIInventory::Instance);
    EXPECT_EQ(Guide().GetSellGuideTargetItemKey(), 10002);
}

}  // namespace
}  // namespace vorlane
