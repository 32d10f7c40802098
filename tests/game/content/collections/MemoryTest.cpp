/*
 * Covers unlocking a memory through its panel and the names generated for rows that have none. A
 * memory can be unlocked once its members appear in the account's knowledge records and the goods
 * named by its row cover the price. Tests add rows and register members first, then open the panel
 * and click the cell. Generated names depend on the other rows in the table, so they have to be
 * dropped whenever a row changes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/Enum.h"
#include "game/content/collections/CollectionAutoName.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/MemoryCells.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/ItemTables.h"
#include "support/UiTest.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {
namespace {

constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);

/// Keys of equipment of one type, one job and one grade, and of a pet, from the shipped items.
std::vector<int> ItemsWhere(int type, int job, int count) {
    // Keys come in table order, and there may be fewer than count if the table has too few
    // matches.
    std::vector<int> keys;
    for (const Tables::Item& item : Tables::Item::data()) {
        if (item.ItemType == type && item.Job == job && static_cast<int>(keys.size()) < count) keys.push_back(item.key);
    }
    return keys;
}

// Puts all the things into the listKey of a single record. Its state is 0, so members count as
// registered even before that entry is claimed.
void Register(const std::vector<int>& things) {
    auto& list = AccountManager::Instance()->collectionKnowledgeDic[1];
    list.push_back(std::make_shared<CollectionData>(CollectionData{.tbKey = 999999, .listKey = things, .slotSate = 0}));
}

class MemoryTest : public UiTest {
protected:
    static Tables::Collection_Combination& AddMemory(int key, std::vector<int> members, int goods, int price) {
        Tables::Collection_Combination& row = Tables::Collection_Combination::data().Put(key);
        row = Tables::Collection_Combination{};
        row.key = key;
        row.Collection_Sortation = 1;
        row.Collection_Classification = 1;
        row.Display = 1;
        row.Collection_Unlock_Item = std::move(members);
        row.Collection_Unlock_Goods = goods;
        row.Collection_Unlock_Goods_Count = price;
        // Names already generated were numbered against the old set of rows and would be stale.
        CollectionAutoName::Invalidate();
        return row;
    }

    // Hides every row with a key below 90000, so a memory that should appear needs a key from
    // there up, such as 90001.
    void OpenMemories() {
        for (auto& row : Tables::Collection_Combination::data()) {
            if (row.key < 90000) row.Display = 0;
        }
        Open(UICollection_Memory::Instance);
        RunFrames(2);
    }

    static Ref<Collection_MemorySlot> CellOf(int key) {
        for (const Ref<RecyclingCell>& cell : UICollection_Memory::Instance->reuseGrid->Cells()) {
            const Ref<Collection_MemorySlot> memory = cell->node->Get<Collection_MemorySlot>();
            if (memory && memory->data && memory->data->key == key && cell->node->ActiveSelf()) return memory;
        }
        return nullptr;
    }
};

TEST_F(MemoryTest, AMemoryIsTestedAgainstTheGoodsItIsPaidInAndUnlocksWithItsNameAndStory) {
    const std::vector<int> rings = ItemsWhere(1, 1, 2);
    ASSERT_EQ(rings.size(), 2u);
    AddMemory(90001, rings, ToInt(GOODS_TYPE::DIA), 50);
    Register(rings);
    Account().MemoryPiece = 100000;
    // 10 diamonds do not cover the price of 50, while the memory pieces would cover it many times
    // over. A check against the wrong goods would let the unlock through.
    Account().Dia = 10;
    OpenMemories();

    Ref<Collection_MemorySlot> cell = CellOf(90001);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->data->slotState, 0) << "every member is in the codex";
    cell->OnClickUnLockBtn();
    EXPECT_FALSE(FindRecord(Account().collectionMemoryDic[1], &CollectionData::tbKey, 90001))
        << "diamonds are short, however many memory pieces there are";
    EXPECT_EQ(Account().Dia, 10);

    Account().Dia = 80;
    cell = CellOf(90001);
    cell->OnClickUnLockBtn();
    const auto record = FindRecord(Account().collectionMemoryDic[1], &CollectionData::tbKey, 90001);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->slotSate, kReceived);
    // 80 - 50 = 30, and the memory pieces stay untouched.
    EXPECT_EQ(Account().Dia, 30);
    EXPECT_EQ(Account().MemoryPiece, 100000);
    const auto& popup = *UICollection_Memory::Instance;
    EXPECT_TRUE(popup.unLockSuccessPanel->ActiveSelf());
    // AddMemory gives the row neither a name nor a story, so both texts in the popup are generated
    // ones.
    EXPECT_NE(popup.unLockPopupCollectionName->Text().find("Memories of"), std::string::npos);
    EXPECT_EQ(popup.collectionStoryTxt->Text(), "You gathered every scattered record and revived this memory.");

    cell->OnClickUnLockBtn();
    EXPECT_EQ(Account().Dia, 30) << "once";
}

TEST_F(MemoryTest, GeneratedNamesAreNumberedWithinTheirGroupAndTruthsAlways) {
    // The table is emptied because any other row in the same group would shift the numbers.
    SetTable("Collection_Combination", "{}");
    const std::vector<int> rings = ItemsWhere(1, 1, 3);
    // Added in the order 3, 1, 2, yet numbered by key: row 1 ends in 1 and row 3 in 3.
    AddMemory(3, {rings[2]}, 6, 1);
    AddMemory(1, {rings[0]}, 6, 1);
    AddMemory(2, {rings[1]}, 6, 1);
    Tables::Collection_Combination& truth = AddMemory(10, {rings[0]}, 7, 1);
    // These fields change after AddMemory has dropped the cached names. That works because no name
    // is requested until all the rows are in place.
    truth.Collection_Sortation = 2;
    truth.Collection_Classification = 101;
    Tables::Collection_Combination& alone = AddMemory(20, {rings[0]}, 6, 1);
    alone.Collection_Classification = 2;

    const std::string first = CollectionAutoName::Name(Tables::Collection_Combination::Get(1));
    // An empty name would make size() - 2 wrap around, and substr would throw.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.substr(first.size() - 2), " 1");
    const std::string third = CollectionAutoName::Name(Tables::Collection_Combination::Get(3));
    EXPECT_EQ(third.substr(third.size() - 2), " 3");
    EXPECT_EQ(CollectionAutoName::Name(Tables::Collection_Combination::Get(10)), "Record of Truth 1");
    const std::string single = CollectionAutoName::Name(Tables::Collection_Combination::Get(20));
    // Cutting the last two characters removes the space and a single digit, leaving the group's
    // plain name. The truth above keeps its number even though it is alone.
    EXPECT_EQ(single, first.substr(0, first.size() - 2)) << "one alone in its tab has no number";
}

}  // namespace
}  // namespace vorlane
