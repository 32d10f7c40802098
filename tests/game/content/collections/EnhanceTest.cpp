/*
 * Plays the mercenaries' tab of the enhancement panel, from unlocking a set to raising its level,
 * both through a single cell and through the bulk actions. The fixture hides the existing sets,
 * and each test adds its own rows, sets the balances and member levels on the account, and then
 * opens the panel. Results are read back from the account's records and its gold. Cells show a
 * state taken earlier, so a change made behind the panel's back needs RefreshCells before the next
 * click on a cell.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/Enum.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/EnhanceCells.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "platform/Files.h"
#include "support/UiTest.h"
#include "widgets/Button.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/UiInput.h"

namespace vorlane {
namespace {

constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);

/// Sets of the mercenaries' tab whose members are the account's first mercenaries, priced in one goods and paid in
/// another, as a table may have them.
class EnhanceTest : public UiTest {
protected:
    // With every existing set hidden, the bulk actions can only touch rows a test adds. Owning
    // each mercenary lets a set be unlocked, while level 1 is still too low for the default first
    // step of 5.
    EnhanceTest() {
        for (auto& row : Tables::Collection_Enhance::data()) row.Display = 0;
        for (const auto& mercenary : Account().MercenaryList) {
            mercenary->isGet = true;
            mercenary->Level = 1;
        }
    }

    // Step and cap are repeated once per member, as the condition lists run parallel to the member
    // list. The defaults allow 15 / 5 = 3 enhancements.
    static Tables::Collection_Enhance& AddSet(int key, std::vector<int> members, int step = 5, int cap = 15) {
        Tables::Collection_Enhance& set = Tables::Collection_Enhance::data().Put(key);
        set = Tables::Collection_Enhance{};
        set.key = key;
        set.Display = 1;
        // The same 2 is the page under which Record looks in collectionEnhanceDic.
        set.Collection_Enhance_Classification = 2;
        set.Collection_Enhance_Name = "UI_Collection_Classification7";
        set.Collection_Unlock_Enhance_Item = members;
        set.Collection_Enhance_Condition.assign(members.size(), step);
        set.Collection_Enhance_Condition_Mex.assign(members.size(), cap);
        // The two goods differ on purpose of the checks: gold pays for the unlock as well, so
        // testing the diamond balance instead would give a visibly different result.
        set.Collection_Enhance_Unlock_Goods = ToInt(GOODS_TYPE::DIA);
        set.Collection_Enhance_Goods = ToInt(GOODS_TYPE::GOLD);
        set.Collection_Enhance_Unlock_Goods_Count = 100;
        // An enhancement costs 100 + 10 * current level, the base being the unlock price.
        set.Collection_Enhance_Goods_Count_increase = 10;
        return set;
    }

    static int Mercenary(int i) { return Account().MercenaryList.at(i)->MercenaryKey; }

    // Returns null until the set has a record, which the tests use as the sign that nothing was
    // unlocked.
    static std::shared_ptr<CollectionEnhanceData> Record(int key) {
        return FindRecord(Account().collectionEnhanceDic[2], &CollectionEnhanceData::CollectionKey, key);
    }

    static void SetLevels(int level) {
        for (const auto& mercenary : Account().MercenaryList) mercenary->Level = level;
    }

    // The tab index is 1 although the sets carry classification 2. The frames let the grid build
    // its cells, which CellOf depends on.
    void OpenOnMercenaries() {
        Open(UICollection_Enhance::Instance);
        RunFrames(2);
        UICollection_Enhance::Instance->SetEnhanceTypeTabObj(1);
        RunFrames(1);
    }

    /// Presses the bulk button that names the handler, as the automated mode finds it.
    static void PressBulk(std::string_view handler) {
        const Ref<UICollection_Enhance> ui = UICollection_Enhance::Instance;
        for (const Ref<Button>& button : ui->node->GetAllInChildren<Button>()) {
            for (const Click& click : button->onClick.Items()) {
                if (click.handler != handler) continue;
                // The handler's name alone is not enough; the click must also be bound to this
                // very panel.
                EXPECT_EQ(click.owner, Ref<Component>(ui));
                UiInput::SendClick(button->node);
                return;
            }
        }
        ADD_FAILURE() << "no button runs " << handler;
    }

    // Grid cells are recycled, so an inactive one may still hold the data of a set it showed
    // before; hence the check for an active node. Look the cell up again after an action, since
    // the set may have moved to another one.
    static Ref<Collection_EnhanceSlot> CellOf(int key) {
        for (const Ref<RecyclingCell>& cell : UICollection_Enhance::Instance->reuseGrid->Cells()) {
            const Ref<Collection_EnhanceSlot> set = cell->node->Get<Collection_EnhanceSlot>();
            if (set && set->data && set->data->key == key && cell->node->ActiveSelf()) return set;
        }
        return nullptr;
    }
};

TEST_F(EnhanceTest, ASetIsUnlockedAndEnhancedAtItsExactPriceInTheGoodsItIsPaidIn) {
    AddSet(7001, {Mercenary(0), Mercenary(1)});
    Account().Gold = 1000;
    Account().Dia = 0;
    OpenOnMercenaries();
    Ref<Collection_EnhanceSlot> cell = CellOf(7001);
    ASSERT_TRUE(cell) << UICollection_Enhance::Instance->reuseGrid->Count() << " records, "
                      << UICollection_Enhance::Instance->reuseGrid->Cells().size() << " cells, tab "
                      << UICollection_Enhance::Instance->collection_SubType << ", mer list "
                      << UICollection_Enhance::Instance->TablieMerList.size();
    EXPECT_TRUE(cell->enoughGoods) << "gold pays, so gold is what counts";

    // Spending takes two calls: the cell's button asks and the popup's yes carries it out.
    // LeftAction holds the pending step, so it stays empty when the cell refuses.
    cell->OnClickUnLockBtn();
    UICollection_Enhance::Instance->OnClickYesBtn();
    ASSERT_TRUE(Record(7001));
    EXPECT_EQ(Record(7001)->slotState, kReceived);
    EXPECT_EQ(Account().Gold, 900u);

    cell = CellOf(7001);
    cell->OnClickEnhanceBtn();
    EXPECT_FALSE(UICollection_Enhance::Instance->LeftAction) << "the first step needs every member at level 5";
    SetLevels(5);
    // Without this the cell would still judge the members by their old levels.
    UICollection_Enhance::Instance->RefreshCells();
    cell->OnClickEnhanceBtn();
    UICollection_Enhance::Instance->OnClickYesBtn();
    EXPECT_EQ(Record(7001)->enhanceCount, 1);
    EXPECT_EQ(Account().Gold, 800u) << "the base price at level 0";

    SetLevels(10);
    UICollection_Enhance::Instance->RefreshCells();
    CellOf(7001)->OnClickEnhanceBtn();
    UICollection_Enhance::Instance->OnClickYesBtn();
    EXPECT_EQ(Record(7001)->enhanceCount, 2);
    // The second step costs 100 + 10 * 1 = 110, taking 800 down to 690.
    EXPECT_EQ(Account().Gold, 690u) << "the base price and one increase at level 1";
}

TEST_F(EnhanceTest, AShortBalanceOfThePaidGoodsUnlocksNothingHoweverRichTheOther) {
    AddSet(7001, {Mercenary(0)});
    Account().Gold = 50;
    Account().Dia = 100000;
    OpenOnMercenaries();
    CellOf(7001)->OnClickUnLockBtn();
    EXPECT_FALSE(UICollection_Enhance::Instance->LeftAction);
    // The bulk path must refuse on the same balance as the single click, 50 gold against a price
    // of 100.
    CollectionBulkActions::UnlockAllEnhance(UICollection_Enhance::Instance);
    EXPECT_FALSE(Record(7001));
    EXPECT_EQ(Account().Gold, 50u);
}

TEST_F(EnhanceTest, UnlockAllTakesTheLowerKeysFirstWhileTheGoodsLast) {
    // The rows are added out of key order. 250 gold pays for two unlocks at 100, so 7001 and 7002
    // are taken and 50 is left.
    AddSet(7003, {Mercenary(0)});
    AddSet(7001, {Mercenary(1)});
    AddSet(7002, {Mercenary(2)});
    Account().Gold = 250;
    OpenOnMercenaries();
    PressBulk("UnlockAllEnhance");
    EXPECT_TRUE(Record(7001));
    EXPECT_TRUE(Record(7002));
    EXPECT_FALSE(Record(7003));
    EXPECT_EQ(Account().Gold, 50u);
}

TEST_F(EnhanceTest, EnhanceAllRaisesTheSetsInTurnAndStopsAtAThousand) {
    // Steps of 1 up to 3000, with members at 3000 and ample gold, leave the limit per press as the
    // only thing that can stop the run.
    AddSet(7001, {Mercenary(0)}, 1, 3000);
    AddSet(7002, {Mercenary(1)}, 1, 3000);
    for (const int key : {7001, 7002}) Account().SyncCollectionEnhanceData(key, 2, kReceived, 0, false);
    SetLevels(3000);
    Account().Gold = 1'000'000'000;
    OpenOnMercenaries();

    int writes = 0;
    // The injector is used only as a counter: it returns None for every operation, so no write
    // fails.
    Files::SetFaultInjector([&writes](FileOperation operation, const std::string& path) {
        if (operation == FileOperation::Write && Files::NameOf(path) == "collection.json.tmp") ++writes;
        return FileError::None;
    });
    CollectionBulkActions::EnhanceAllInTab(UICollection_Enhance::Instance);
    // The injector refers to a local variable, so it is removed as soon as the press is over;
    // later saves must not be counted either.
    Files::SetFaultInjector({});
    EXPECT_EQ(Record(7001)->enhanceCount + Record(7002)->enhanceCount, 1000);
    EXPECT_EQ(Record(7001)->enhanceCount, 500) << "one level a pass, the sets taking turns";
    EXPECT_EQ(writes, 1) << "the press's thousand saves land as one";
    // Reading the file back shows that the one write held the final levels and not an earlier
    // state.
    Store().LoadCollection();
    EXPECT_EQ(Record(7001)->enhanceCount, 500);

    CollectionBulkActions::EnhanceAllInTab(UICollection_Enhance::Instance);
    EXPECT_EQ(Record(7001)->enhanceCount, 1000) << "a second press goes on from there";
}

TEST_F(EnhanceTest, EnhanceAllStopsWhereTheMembersOrTheCapsStop) {
    AddSet(7001, {Mercenary(0)}, 5, 15);
    Account().SyncCollectionEnhanceData(7001, 2, kReceived, 0, false);
    SetLevels(4);
    Account().Gold = 1'000'000;
    OpenOnMercenaries();
    CollectionBulkActions::EnhanceAllInTab(UICollection_Enhance::Instance);
    EXPECT_EQ(Record(7001)->enhanceCount, 0) << "level 5 first";

    SetLevels(100);
    PressBulk("EnhanceAllInTab");
    // Level 100 would allow 20 steps of 5, but the cap allows only 15 / 5 = 3, and reaching it
    // sets maxEnhance.
    EXPECT_EQ(Record(7001)->enhanceCount, 3) << "a cap of 15 in steps of 5";
    EXPECT_TRUE(Record(7001)->maxEnhance);
}

}  // namespace
}  // namespace vorlane
