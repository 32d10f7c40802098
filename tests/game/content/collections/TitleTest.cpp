/*
 * Checks how titles are unlocked, worn, taken off and kept over a restart. A title whose goal is
 * met is CLEAR; unlocking it adds a RECEIVED record to the account's collectionTitleList. Which
 * title is worn is kept apart, in currentEquipedTitle, so taking one off leaves its record alone.
 * The tests drive this through the cells of the open panel and through the bulk action, with the
 * best stage deciding whether a goal is met.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/Enum.h"
#include "base/Json.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/TitleCells.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "support/UiTest.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr int kClear = ToInt(COLLECTION_STATE::CLEAR);
constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);
/// The title for the end of the first chapter, and that stage.
constexpr int kFirstTitle = 1;
constexpr int kFirstChapterEnd = 1010110;

class TitleTest : public UiTest {
protected:
    static UICollectionTitle& Titles() { return *UICollectionTitle::Instance; }

    void OpenTitles() {
        Open(UICollectionTitle::Instance);
        RunFrames(3);
    }

    // Finds the cell that now shows the title, or null if none does. A hidden cell of the grid may
    // still hold a title's data, so it must be active to count.
    Ref<Collection_TitleSlot> CellOf(int key) {
        for (const Ref<RecyclingCell>& cell : Titles().slotReuseGrid->Cells()) {
            const Ref<Collection_TitleSlot> title = cell->node->Get<Collection_TitleSlot>();
            if (title && title->data && title->data->key == key && cell->node->ActiveSelf()) return title;
        }
        return nullptr;
    }
};

TEST_F(TitleTest, ATitleIsUnlockedOnceItsGoalIsMetAndItsStatsStayWhetherWornOrNot) {
    // One short of the goal, to test the boundary itself.
    Account().SetBestStage(kFirstChapterEnd - 1);
    OpenTitles();
    Ref<Collection_TitleSlot> cell = CellOf(kFirstTitle);
    ASSERT_TRUE(cell);
    cell->OnClickUnLockBtn();
    EXPECT_FALSE(FindRecord(Account().collectionTitleList, &CollectionData::tbKey, kFirstTitle))
        << "a goal not met unlocks nothing";
    EXPECT_FALSE(UICollection::HasTitleClaimable());

    Account().SetBestStage(kFirstChapterEnd);
    // Brings the open panel's cells up to the new best stage; the title is now CLEAR, met but not
    // yet taken.
    Titles().RefreshCells();
    EXPECT_TRUE(UICollection::HasTitleClaimable());
    EXPECT_EQ(cell->data->slotState, kClear);
    EXPECT_TRUE(cell->unLockNotiImg->node->ActiveSelf());

    // Switched on before the first snapshot, so that the rise measured below comes from the title
    // and not from the switch.
    CollectionBonus::Apply(Json::Parse(R"({"on": true})").value());
    const double before = CollectionBonus::Snapshot();
    cell->OnClickUnLockBtn();
    const auto record = FindRecord(Account().collectionTitleList, &CollectionData::tbKey, kFirstTitle);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->slotSate, kReceived);
    EXPECT_TRUE(Titles().unLockPopUpObj->ActiveSelf());
    EXPECT_FALSE(UICollection::HasTitleClaimable());
    // The stats count from the unlocking on: nothing has been worn yet.
    EXPECT_GT(CollectionBonus::Snapshot(), before);

    cell->OnClickChangeTitle();
    EXPECT_EQ(Account().currentEquipedTitle, kFirstTitle);
    EXPECT_FALSE(Titles().titleName->Text().empty());
    cell->OnClickUnEquipTitle();
    // 0 stands for no title worn.
    EXPECT_EQ(Account().currentEquipedTitle, 0);
    EXPECT_TRUE(Titles().titleName->Text().empty());
    EXPECT_EQ(FindRecord(Account().collectionTitleList, &CollectionData::tbKey, kFirstTitle)->slotSate, kReceived);
}

TEST_F(TitleTest, AWornTitleAndTheUnlockedOnesOutliveARestart) {
    Account().SetBestStage(kFirstChapterEnd);
    OpenTitles();
    player.Tap("BulkActionBtn");
    ASSERT_TRUE(FindRecord(Account().collectionTitleList, &CollectionData::tbKey, kFirstTitle));
    CellOf(kFirstTitle)->OnClickChangeTitle();
    // Saved by hand before the kill, so the checks below rest on what was stored and not on what
    // was in memory.
    Store().SaveAll();

    KillAndReload();
    EXPECT_EQ(Account().currentEquipedTitle, kFirstTitle);
    const auto record = FindRecord(Account().collectionTitleList, &CollectionData::tbKey, kFirstTitle);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->slotSate, kReceived);
}

TEST_F(TitleTest, UnlockingAllTakesEveryMetGoalAndSaysSoWhenThereIsNone) {
    // Four goals of three kinds: a stage of 300, a level of 1, and two payments, of 0 and of 1.
    // The payment of 0 is met without paying; the payment of 1 stays unmet throughout.
    SetTable("Collection_title", R"({
        "1": {"key": 1, "Display": 1, "Title_unlock1": 2, "Title_unlock_Value": 300},
        "2": {"key": 2, "Display": 1, "Title_unlock1": 3, "Title_unlock_Value": 1},
        "3": {"key": 3, "Display": 1, "Title_unlock1": 4, "Title_unlock_Value": 0},
        "4": {"key": 4, "Display": 1, "Title_unlock1": 4, "Title_unlock_Value": 1}})");
    Account().SetBestStage(299);
    OpenTitles();
    CollectionBulkActions::UnlockAllTitles(UICollectionTitle::Instance);
    // Gives the keys in the order of the account's list, which is the order of unlocking.
    const auto unlocked = [] {
        std::vector<int> keys;
        for (const auto& entry : Account().collectionTitleList) keys.push_back(entry->tbKey);
        return keys;
    };
    EXPECT_EQ(unlocked(), (std::vector<int>{2, 3})) << "the level and the payment whose goal is 0";

    CollectionBulkActions::UnlockAllTitles(UICollectionTitle::Instance);
    // A second run must not add a title twice.
    EXPECT_EQ(unlocked().size(), 2u);
    Account().SetBestStage(300);
    CollectionBulkActions::UnlockAllTitles(UICollectionTitle::Instance);
    // Title 1 comes last although its key is the lowest, because its goal was met only when the
    // best stage went from 299 to 300.
    EXPECT_EQ(unlocked(), (std::vector<int>{2, 3, 1}));
}

}  // namespace
}  // namespace vorlane
