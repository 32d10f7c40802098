/*
 * Checks the sum the retention panel shows for a stat over everything the account has collected,
 * and the side tabs it offers for the truths. The fixture ties one collection entry and one set to
 * the same buff row, all under key 990001, and empties the account's collections so that only the
 * records a test adds can count. Each test changes the account, has the panel compute or select
 * again, and reads the result from its labels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/Format.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/ui/UiManager.h"
#include "support/UiTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr int kAttack = 101;

class RetentionTest : public UiTest {
protected:
    RetentionTest() {
        Tables::BuffData& buff = Tables::BuffData::data().Put(990001);
        // One stat only: attack 10, plus 2 for each level where levels apply. An entry gives 10, a
        // set at level 3 gives 10 + 2 x 3 = 16.
        buff.Buff_List = {kAttack};
        buff.coefficientMax = {10};
        buff.AddcoefficientValue = {2};
        Tables::Collection_knowledge& entry = Tables::Collection_knowledge::data().Put(990001);
        entry.Retained_Status_Count = {990001};
        Tables::Collection_Enhance& set = Tables::Collection_Enhance::data().Put(990001);
        set.Retained_Enhance_Status = {990001};
        // Only the lists are emptied here; the kinds keep their keys.
        for (auto& [kind, list] : Account().collectionKnowledgeDic) list.clear();
        Account().collectionMemoryDic.clear();
        Account().collectionTruthDic.clear();
        Account().collectionTitleList.clear();
        Account().collectionEnhanceDic.clear();
    }

    static std::string AttackTotal() {
        // The tests change records while the panel is open, so the sum is made afresh before the
        // label is read.
        UICollectionRetentionEffect::Instance->SetAllValue();
        return UICollectionRetentionEffect::Instance->allCollectionOptionListSlots.at(0)->optionValue->Text();
    }
};

TEST_F(RetentionTest, OnlyClaimedEntriesCountAndASetCountsItsLevels) {
    Open(UICollectionRetentionEffect::Instance);
    // The account shares this record, so setting slotSate below changes what the account holds.
    auto entry = std::make_shared<CollectionData>(CollectionData{.tbKey = 990001, .slotSate = 0});
    Account().collectionKnowledgeDic[4].push_back(entry);
    EXPECT_EQ(AttackTotal(), "0") << "registered but not claimed";
    entry->slotSate = 1;
    EXPECT_EQ(AttackTotal(), "10");

    Account().collectionEnhanceDic[1].push_back(std::make_shared<CollectionEnhanceData>(
        CollectionEnhanceData{.CollectionKey = 990001, .slotState = 1, .enhanceCount = 3}));
    EXPECT_EQ(AttackTotal(), "26") << "10, and 10 + 2 x 3 for the set at level 3";

    // This type tab counts the set alone, so the entry's 10 is left out of the 26.
    UICollectionRetentionEffect::Instance->SetCollectionTypeTabObj(4);
    EXPECT_EQ(UICollectionRetentionEffect::Instance->collectionOptionListSlots.at(0)->optionValue->Text(), "16");
}

TEST_F(RetentionTest, TheTruthsShowALabelledTabForEachClassificationTheyHaveAndNoOther) {
    // The truths keep five classifications, 101 to 105, under seven tabs; this player has the first and the third.
    for (const int key : {101, 103}) {
        // The classification is the key, and its tab is the key less 101: 101 is tab 0, 103 is tab
        // 2.
        Account().collectionTruthDic[key].push_back(std::make_shared<CollectionData>(CollectionData{.tbKey = 990001}));
    }
    Open(UICollectionRetentionEffect::Instance);
    UICollectionRetentionEffect& view = *UICollectionRetentionEffect::Instance;
    view.SetCollectionTypeTabObj(2);
    const auto label = [&view](int tab) { return view.sideTabOffObj.at(tab)->Find("Label")->Get<Label>()->Text(); };
    for (int tab = 0; tab < static_cast<int>(view.sideTabOffObj.size()); ++tab) {
        SCOPED_TRACE(tab);
        const bool kept = tab == 0 || tab == 2;
        EXPECT_EQ(view.sideTabOffObj[tab]->ActiveSelf(), kept);
        // Text keys count from 1 and tabs from 0, so tab 2 takes Classification3. A hidden tab
        // must have an empty label as well.
        EXPECT_EQ(label(tab),
                  kept ? UiManager::GetText(Format("UI_Collection_Combination_T_Classification{0}", tab + 1)) : "");
    }

    const std::string third = UiManager::GetText("UI_Collection_Retention_Stat_T_Combination3");
    view.OnClickSideTab(view.sideTabOffObj.at(2));
    EXPECT_EQ(view.currentCollectionTitleText->Text(), third);
    EXPECT_TRUE(view.sideTabOnObj.at(2)->ActiveSelf());
    // A hidden tab, as the second, neither lights nor shows the classification of a tab before it.
    view.OnClickSideTab(view.sideTabOffObj.at(1));
    // The title is still that of the last tab that could be chosen.
    EXPECT_EQ(view.currentCollectionTitleText->Text(), third);
    EXPECT_FALSE(view.sideTabOnObj.at(1)->ActiveSelf());
    // The texts that every tab asked for are all in the tables (the fixture fails on a missing one).
}

}  // namespace
}  // namespace vorlane
