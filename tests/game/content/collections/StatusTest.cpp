/*
 * Checks that the reward ladder of the status panel pays its tiers in order and once each, whether
 * they are pressed singly or claimed together. The fixture swaps in small reward and ladder
 * tables, and gives the account enough rewarded skills to reach each tier from the start. The
 * tests then press buttons on the open panel and compare the diamonds with
 * knowledgeCollectionStatus, the account's count of tiers already paid.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/Enum.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/StatusCells.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "support/UiTest.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {
namespace {

// Types count from 1, while the panel's blocks and the account's counters count from 0, hence
// kSkills - 1 below.
constexpr int kSkills = ToInt(COLLECTION_DIFFERENT_TYPES::SKILL);

/// Three tiers of the skills' ladder at 1, 2 and 3 rewarded skills, paying 10, 20 and 30 diamonds.
class StatusTest : public UiTest {
protected:
    StatusTest() {
        SetTable("Reward", R"({"T1": {"key": "T1", "ItemKey": [2], "ItemQty": [10], "ItemRate": [1000]},
                               "T2": {"key": "T2", "ItemKey": [2], "ItemQty": [20], "ItemRate": [1000]},
                               "T3": {"key": "T3", "ItemKey": [2], "ItemQty": [30], "ItemRate": [1000]}})");
        SetTable("Collector", R"({
            "1": {"key": 1, "CollectorClassification": 1, "CollectorClassification_W": 4, "CollectorGoal": 1,
                  "CollectorRewards_Key": "T1"},
            "2": {"key": 2, "CollectorClassification": 1, "CollectorClassification_W": 4, "CollectorGoal": 2,
                  "CollectorRewards_Key": "T2"},
            "3": {"key": 3, "CollectorClassification": 1, "CollectorClassification_W": 4, "CollectorGoal": 3,
                  "CollectorRewards_Key": "T3"}})");
        auto& skills = Account().collectionKnowledgeDic[kSkills];
        skills.clear();
        for (int i = 0; i < 3; ++i) {
            // Three skills in state 1 meet the goals 1, 2 and 3, so only the order can hold a tier
            // back.
            skills.push_back(std::make_shared<CollectionData>(CollectionData{.tbKey = i + 1, .slotSate = 1}));
        }
        // One counter for each type, holding how many tiers were paid; at 0 the first tier is
        // next.
        Account().knowledgeCollectionStatus.assign(7, 0);
    }

    static UICollectionStatus& Status() { return *UICollectionStatus::Instance; }

    void OpenStatus() {
        Open(UICollectionStatus::Instance);
        RunFrames(2);
    }

    // Looks the cell up anew on each call, since a recycling grid may give a cell to another
    // position. Returns null when the position has no cell.
    static Ref<CollectionStatusRewardSlot> Tier(int position) {
        const Ref<CollectionStatusSlot> block = Status().slotList.at(kSkills - 1);
        block->grid->Refresh();
        const Ref<RecyclingCell> cell = block->grid->CellOf(position);
        return cell ? cell->node->Get<CollectionStatusRewardSlot>() : nullptr;
    }
};

TEST_F(StatusTest, TiersPayInOrderAndOnce) {
    OpenStatus();
    const std::int64_t diamonds = Account().Dia;
    ASSERT_TRUE(Tier(1));
    Tier(1)->OnClickGetRewardButton();
    EXPECT_EQ(Account().Dia, diamonds) << "the second tier waits for the first";
    EXPECT_EQ(Account().knowledgeCollectionStatus[kSkills - 1], 0);

    Tier(0)->OnClickGetRewardButton();
    EXPECT_EQ(Account().Dia, diamonds + 10);
    EXPECT_EQ(Account().knowledgeCollectionStatus[kSkills - 1], 1);
    // With the popup closed and settled, it cannot be what stops the second press from paying.
    Ui().ClosePopup(UIItemResultPopup::Instance);
    Settle();
    Tier(0)->OnClickGetRewardButton();
    EXPECT_EQ(Account().Dia, diamonds + 10) << "once";

    Tier(1)->OnClickGetRewardButton();
    // 10 from the first tier and 20 from the second, measured from the opening balance.
    EXPECT_EQ(Account().Dia, diamonds + 30);
}

TEST_F(StatusTest, ClaimAllTakesEveryReachedTierInOneGo) {
    OpenStatus();
    const std::int64_t diamonds = Account().Dia;
    Status().OnClickGetAllRewardButton();
    // 10 + 20 + 30, and the counter goes from 0 to 3 in one press.
    EXPECT_EQ(Account().Dia, diamonds + 60);
    EXPECT_EQ(Account().knowledgeCollectionStatus[kSkills - 1], 3);
    EXPECT_FALSE(UICollection::HasStatusClaimable());
    Ui().ClosePopup(UIItemResultPopup::Instance);
    Settle();
    Status().OnClickGetAllRewardButton();
    EXPECT_EQ(Account().Dia, diamonds + 60);
}

}  // namespace
}  // namespace vorlane
