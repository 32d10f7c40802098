/*
 * These tests craft and reforge through the jewel panel's own button handlers, then compare the
 * account's jewels, materials and gold with what the craft should have cost and made. Chances are
 * set to 0 or 100 where a test needs a known outcome, by writing to the shared recipe row that the
 * panel also uses. Around that core they cover the retry offered after a failure and its time
 * limits, the limit on grades, labels and dots that follow the holdings, and the memory of the tab
 * and pick. A failed craft can leave a pending retry that blocks the next press, so the order of
 * presses, waits and taps matters throughout.
 */
#include <gmock/gmock.h>

#include "base/Json.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/crafting/CraftBusyGate.h"
#include "game/content/crafting/ManufactureTabMemory.h"
#include "game/content/crafting/ManufacturingSlot.h"
#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/crafting/ReforgeJewel.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIPartyManufacturing.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"

namespace vorlane {
namespace {

constexpr int kRuby = 101;  // Common ruby, the material of the next recipe.
constexpr int kUncommonRuby = 201;
constexpr int kRubyRecipe = 320201;   // Five common rubies make an uncommon one.
constexpr int kStoneRecipe = 310002;  // Five common magic stones make an uncommon one.
// The uncommon stone made from it has the next key, 2301.
constexpr int kCommonStone = 2300;
// Tab 0 holds the magic stones.
constexpr int kJewelTab = 1;

class JewelCraftingTest : public BattleTest {
protected:
    // Gold is compared to the unit in these tests, so the battle behind the panel is set to speed
    // 0. The ad-free flag starts off because it decides what a failure offers; the test that needs
    // it turns it on.
    JewelCraftingTest() {
        Session().SetGameSpeed(0);
        Account().IsBuyDeleteAdv = false;
    }

    static UIManufacturingJewel& Panel() { return *UIManufacturingJewel::Instance; }
    // Returns the table row itself and not a copy, so a chance or a price written through it is
    // the one the panel works with.
    static Tables::ProductionItem& Recipe(int key) { return *Tables::ProductionItem::Get(key); }
    // An account without a stack of that key has none of the jewel, so a missing record counts as
    // 0.
    static int Jewels(int key) {
        const auto stack = FindRecord(Account().JewelList, &InvenJewel::JewelKey, key);
        return stack ? stack->Count : 0;
    }
    static int Materials(int key) {
        const auto stack = FindRecord(Account().MaterialList, &InvenMaterial::MaterialKey, key);
        return stack ? stack->Count : 0;
    }
    static std::string ToastText() { return UISystem::Instance->MsgTxt->Text(); }
    // The instance is tested first because it may be null while no choice popup exists. It also
    // serves as the condition for RunUntil.
    static bool Asking() { return UIChoicePopup::Instance && UIChoicePopup::Instance->IsOpen(); }

    /// Opens the panel on the jewel tab with that recipe picked.
    void OpenOn(int tab, int recipeKey) {
        // The tab is switched and given a moment before the recipe is set, so the pick is made on
        // the tab's own list. The selected key is written separately, since setting the recipe's
        // information here stands in for a tap on a row.
        Open(UIManufacturingJewel::Instance);
        Panel().OnClickSlotListTopTab(tab);
        player.Run(0.1);
        Panel().SetManufacturingInfo(&Recipe(recipeKey));
        Panel().SelectJewelKey = recipeKey;
    }
    // Rubies are added to those already held, while the gold is replaced. A test that calls this
    // twice has to allow for what the first round left.
    void Grant(int rubies, std::uint64_t gold) {
        NetworkManager::Instance()->AddJewel({kRuby}, {rubies});
        Account().Gold = gold;
    }
};

TEST_F(JewelCraftingTest, ABatchPaysForEveryAttemptAndAddsOnlyTheSuccesses) {
    Recipe(kRubyRecipe).ProductionProbability = 50;
    const std::int64_t cost = Recipe(kRubyRecipe).ProductionGoodsCost;
    // Fifty rubies at five a craft and gold for ten crafts both run out at exactly ten attempts,
    // so both must end at 0 however many succeed.
    Grant(50, 10 * cost);
    OpenOn(kJewelTab, kRubyRecipe);
    Panel().OnClickMax();
    ASSERT_EQ(Panel().manufacturingCount, 10);

    Panel().OnClickManufaturing();
    EXPECT_EQ(Jewels(kRuby), 0);
    EXPECT_EQ(Account().Gold, 0U);
    const int made = Jewels(kUncommonRuby);
    // With independent rolls at 50 percent, ten alike come up in 2 of 1024 runs. Results at either
    // end would rather point to one roll being used for the whole batch.
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 10) << "a fair coin seldom lands ten times alike";
    EXPECT_FALSE(Panel().isManufacturing);
    // The big number gives the successes and the description the failures: 6 made out of 10 shows
    // X6 and a 4.
    EXPECT_THAT(Panel().successCountTxt->Text(), testing::StrEq("X" + std::to_string(made)));
    EXPECT_THAT(Panel().successDescTxt->Text(), testing::HasSubstr(std::to_string(10 - made)));
    Shot("crafting_batch");
}

TEST_F(JewelCraftingTest, AKillAtAnyMomentKeepsACraftWithTheRubiesAndGoldItCost) {
    Recipe(kRubyRecipe).ProductionProbability = 100;
    const std::int64_t cost = Recipe(kRubyRecipe).ProductionGoodsCost;
    OpenOn(kJewelTab, kRubyRecipe);
    // A craft moves these three numbers together. From gold 2c, 5 rubies and n made, where c is
    // the cost, it must come to c, 0 and n + 1; a mixture, such as rubies gone with the gold still
    // whole, would mean the save was split.
    const auto state = [] {
        return std::vector<std::int64_t>{static_cast<std::int64_t>(Account().Gold), Jewels(kRuby),
                                         Jewels(kUncommonRuby)};
    };
    SweepKills(
        "a jewel's craft",
        [&] {
            // Tops the rubies up to five, whatever the round before left, so that the rounds start
            // with the same rubies and gold.
            Grant(5 - Jewels(kRuby), 2 * cost);
            OpenOn(kJewelTab, kRubyRecipe);
            Panel().manufacturingCount = 1;
        },
        [] { Panel().OnClickManufaturing(); }, state);
}

TEST_F(JewelCraftingTest, AShortCountIsLoweredWithANoticeAndNothingIsSpentWithoutMaterials) {
    Recipe(kRubyRecipe).ProductionProbability = 100;
    Grant(15, 1'000'000'000);
    OpenOn(kJewelTab, kRubyRecipe);
    // The count starts at 1 and 15 rubies allow three crafts, so two of the four presses count and
    // the rest change nothing.
    for (int press = 0; press < 4; ++press) Panel().OnClickPlus();
    EXPECT_EQ(Panel().manufacturingCount, 3) << "plus stops where the first material ends";
    // Written straight to the field because the buttons stop at 3. It stands for a count that was
    // valid when picked and no longer is, and the craft itself has to lower it.
    Panel().manufacturingCount = 5;

    Panel().OnClickManufaturing();
    EXPECT_EQ(Jewels(kUncommonRuby), 3);
    EXPECT_EQ(Jewels(kRuby), 0);
    EXPECT_THAT(Panel().notEnoughTxt->Text(), testing::HasSubstr("3"));

    // No rubies are left for this press. The gold is noted first, since a refused craft must not
    // charge its price either.
    const std::uint64_t gold = Account().Gold;
    Panel().OnClickCloseSuccessInfoPanel();
    Panel().OnClickManufaturing();
    EXPECT_EQ(Jewels(kUncommonRuby), 3);
    EXPECT_EQ(Account().Gold, gold);
    EXPECT_EQ(Panel().notEnoughTxt->Text(), UiManager::GetText("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL"));
}

TEST_F(JewelCraftingTest, MaxAndPlusKeepTheirBounds) {
    Tables::ProductionItem& recipe = Recipe(kRubyRecipe);
    // Enough for 2000 crafts by rubies and plenty of gold, so the panel's own limit is what stops
    // the count.
    Grant(10'000, 1'000'000'000'000);
    OpenOn(kJewelTab, kRubyRecipe);
    Panel().OnClickMax();
    EXPECT_EQ(Panel().manufacturingCount, UIManufacturingJewel::MAX_MANUFACTURE);
    Panel().OnClickPlus();
    EXPECT_EQ(Panel().manufacturingCount, UIManufacturingJewel::MAX_MANUFACTURE);

    // The count goes back to 1 so that the 1 expected below means that max raised nothing.
    Panel().OnClickMin();
    recipe.ProductionGoodsKey = 77;
    Panel().OnClickMax();
    EXPECT_EQ(Panel().manufacturingCount, 1) << "a price in goods that no one holds offers no maximum";
    recipe.ProductionGoodsKey = 1;
    recipe.ProductionGoodsCost = 0;
    Panel().OnClickMax();
    EXPECT_EQ(Panel().manufacturingCount, 1) << "a division by a price of 0 gives 0";
}

TEST_F(JewelCraftingTest, AFailedSingleCraftOffersAnAdRetryThatBlocksTheNextCraftUntilAnswered) {
    Recipe(kRubyRecipe).ProductionProbability = 0;
    // Ten rubies are two crafts: one that fails, and one to show first that it is blocked and
    // later that it is let through.
    Grant(10, 1'000'000'000);
    OpenOn(kJewelTab, kRubyRecipe);
    Panel().OnClickManufaturing();
    EXPECT_EQ(Jewels(kRuby), 5);
    // An ASSERT, because the record is dereferenced further down.
    ASSERT_TRUE(Panel().pendingRetry);

    Panel().OnClickManufaturing();
    EXPECT_EQ(Jewels(kRuby), 5) << "the offer comes first";
    EXPECT_EQ(ToastText(), UiManager::GetText("UiMsg_Craft_RetryFirst"));

    // The question comes up some time after the failure, so the test waits for it, for five
    // seconds at most.
    player.RunUntil(Asking, 5);
    ASSERT_TRUE(Asking());
    Shot("crafting_retry_ad");
    player.Tap(UiManager::GetText("UI_CLOSE"));
    EXPECT_TRUE(Panel().pendingRetry->closed);
    Panel().OnClickManufaturing();
    EXPECT_EQ(Jewels(kRuby), 0) << "a declined offer lets the next craft go at once";
    EXPECT_FALSE(Panel().isManufacturing);
}

TEST_F(JewelCraftingTest, AnAdFreeOwnerRetriesTheFailuresOfABatchForNothing) {
    Account().IsBuyDeleteAdv = true;
    Recipe(kRubyRecipe).ProductionProbability = 0;
    // Twenty rubies make a batch of four, and at a chance of 0 all four fail, which leaves four
    // failures to retry.
    Grant(20, 1'000'000'000);
    OpenOn(kJewelTab, kRubyRecipe);
    Panel().OnClickMax();
    Panel().OnClickManufaturing();
    EXPECT_EQ(Jewels(kRuby), 0);
    const std::uint64_t gold = Account().Gold;

    // The panel is closed before the question comes, so the offer must not depend on its being
    // open.
    UiManager::Instance->ClosePopup(UIManufacturingJewel::Instance);
    player.RunUntil(Asking, 5);
    ASSERT_TRUE(Asking()) << "the question comes over whatever is open";
    // The chance is raised after the batch has failed and before the retry is accepted, so the
    // four failures become four successes. The gold noted above must stay as it is.
    Recipe(kRubyRecipe).ProductionProbability = 100;
    player.Tap(UiManager::GetText("UI_Craft_RetryBtn"));
    player.RunUntil([] { return !Panel().isManufacturing; }, 3);
    EXPECT_EQ(Jewels(kUncommonRuby), 4);
    EXPECT_EQ(Account().Gold, gold);
    // The record may be dropped or kept and marked as used; in either case the same failures are
    // not on offer again.
    EXPECT_TRUE(Panel().pendingRetry == nullptr || Panel().pendingRetry->used);
}

TEST_F(JewelCraftingTest, AFailedBatchWithoutThePackOffersThePackWhereItIsSoldAndNeverBlocks) {
    Recipe(kRubyRecipe).ProductionProbability = 0;
    // The round without the sale comes first because the sign-in of the second round lasts for the
    // rest of the test.
    for (const bool onSale : {false, true}) {
        SCOPED_TRACE(onSale ? "the pack on sale" : "no pack to offer");
        // The pack is sold only to a player who is signed in.
        if (onSale) SignInAsGuest();
        Grant(10, 1'000'000'000);
        OpenOn(kJewelTab, kRubyRecipe);
        Panel().OnClickMax();
        Panel().OnClickManufaturing();
        ASSERT_EQ(Jewels(kRuby), 0);
        EXPECT_FALSE(Panel().pendingRetry) << "without the pack a batch has no retry";

        UiManager::Instance->ClosePopup(UIManufacturingJewel::Instance);
        // Waits past the time at which an offer arms, with the screen closed. Nothing may have
        // asked by then in the first round, and the question must be up in the second.
        player.Run(UIManufacturingJewel::RETRY_ARM_SEC + 0.5);
        EXPECT_EQ(Asking(), onSale) << "the question comes also with the screen closed";
        if (onSale) {
            EXPECT_THAT(UIChoicePopup::Instance->DescTxt->Text(), testing::HasSubstr("Ad-Free Pack"));
            player.Tap(UiManager::GetText("UI_CLOSE"));
        } else {
            // With nothing to sell, the failure is still reported: a toast names the jewel.
            EXPECT_THAT(ToastText(), testing::HasSubstr(UiManager::GetText(Tables::Jewel::Get(kRuby)->JewelName)));
        }

        // The chance is 100 for this single craft because a failed one would open a retry offer
        // and block the press that follows. It goes back to 0 below so that the next round's batch
        // fails again.
        Recipe(kRubyRecipe).ProductionProbability = 100;
        Grant(5, 1'000'000'000);
        OpenOn(kJewelTab, kRubyRecipe);
        Panel().OnClickManufaturing();
        EXPECT_EQ(Jewels(kRuby), 0) << "the next craft is not held back";
        Recipe(kRubyRecipe).ProductionProbability = 0;
        UiManager::Instance->ClosePopup(UIManufacturingJewel::Instance);
        player.Run(0.5);
    }
}

TEST_F(JewelCraftingTest, AnOfferThatNeverArmsStopsBlockingAfterItsTime) {
    // Two pointers share the record. The check takes the pending one by reference and clears it
    // when the offer expires, while this one remains to show that the record was closed.
    auto record = CraftRetryRules::NewRetry(1, &Recipe(kRubyRecipe), true);
    std::shared_ptr<CraftRetry> pending = record;
    EXPECT_TRUE(CraftRetryRules::BlockForPendingRetry(pending));
    player.Run(CraftRetryRules::RETRY_PREP_SEC + 0.5);
    EXPECT_FALSE(CraftRetryRules::BlockForPendingRetry(pending));
    EXPECT_TRUE(record->closed);
    EXPECT_FALSE(pending);

    record = CraftRetryRules::NewRetry(1, &Recipe(kRubyRecipe), true);
    // A running ad is marked by hand with its start time. While it runs, the ad's own longer limit
    // holds instead of the one for a stuck offer.
    record->adBusy = true;
    record->adSince = Time::Unscaled();
    pending = record;
    player.Run(CraftRetryRules::RETRY_STUCK_SEC + 1);
    EXPECT_TRUE(CraftRetryRules::BlockForPendingRetry(pending)) << "an ad may show for two minutes";
    // Both waits together come to one second past the ad's limit: with limits of 10 and 120
    // seconds, 11 + 110 = 121.
    player.Run(CraftRetryRules::RETRY_AD_SEC - CraftRetryRules::RETRY_STUCK_SEC);
    EXPECT_FALSE(CraftRetryRules::BlockForPendingRetry(pending)) << "but not for longer";
    EXPECT_FALSE(pending);
}

TEST_F(JewelCraftingTest, AnArmedOfferThatCannotShowAgainStopsBlockingAfterTenSeconds) {
    auto record = CraftRetryRules::NewRetry(1, &Recipe(kRubyRecipe), true);
    int asked = 0;
    // The callback counts the calls and shows nothing, so the offer stays unanswered and time
    // alone can end it.
    record->reopen = [&asked] { ++asked; };  // the question cannot come up: another popup holds the screen
    std::shared_ptr<CraftRetry> pending = record;
    EXPECT_TRUE(CraftRetryRules::BlockForPendingRetry(pending));
    EXPECT_EQ(ToastText(), UiManager::GetText("UiMsg_Craft_RetryFirst"));
    // The presses come at about 0, 8 and 11 seconds. The limit of ten runs from the first: if a
    // blocked press started it anew, the offer would still block three seconds after the second
    // press.
    player.Run(CraftRetryRules::RETRY_STUCK_SEC - 2);
    EXPECT_TRUE(CraftRetryRules::BlockForPendingRetry(pending)) << "still inside its ten seconds";
    EXPECT_FALSE(record->closed);
    player.Run(3);
    EXPECT_FALSE(CraftRetryRules::BlockForPendingRetry(pending));
    EXPECT_TRUE(record->closed);
    EXPECT_FALSE(pending);
    // The first two presses each asked for the question again while they were held back.
    EXPECT_GE(asked, 2);
}

TEST_F(JewelCraftingTest, ABatchReforgeWhosePlanChangedBeforeTheConfirmIsCancelled) {
    // The reforge tab depends on this switch, so it is turned on before the panel opens. The
    // account gets jewels 102 and 103 to reforge and the stones to pay with, but no ruby 101.
    ReforgeGate::Apply(Json::Parse(R"({"enabled": true})").value());
    NetworkManager::Instance()->AddJewel({102, 103}, {20, 30});
    NetworkManager::Instance()->AddMaterial({ReforgeJewel::STONE_KEY}, {10'000});
    Open(UIManufacturingJewel::Instance);
    Panel().OnClickSlotListTopTab(UIManufacturingJewel::REFORGE_TAB);
    player.Run(0.1);
    ASSERT_TRUE(Panel().IsReforgeTab());
    Panel().reforgeResultKey = kRuby;
    Panel().OnClickReforgeNav(6, 0);
    ASSERT_EQ(Panel().reforgeBatchTarget, kRuby);

    Panel().OnClickReforgeBatch();
    ASSERT_TRUE(Asking());
    // The holdings change between the question and the answer, so the confirm has to compare the
    // plan it showed with a new one and not spend by the old.
    NetworkManager::Instance()->AddJewel({103}, {10});  // the plan on screen no longer holds
    UIChoicePopup::Instance->OnClickLeftBtn();
    EXPECT_EQ(ToastText(), UiText::Get("UI_Reforge_BatchChanged", "조건이 바뀌어 취소했습니다. 다시 확인해 주세요.",
                                       "Conditions changed. Cancelled — please check again."));
    // Cancelling spends nothing: no ruby is made, 30 + 10 = 40 of jewel 103 are there and all the
    // stones remain.
    EXPECT_EQ(Jewels(kRuby), 0);
    EXPECT_EQ(Jewels(103), 40);
    EXPECT_EQ(ReforgeJewel::OwnedStone(), 10'000);

    // Gives the panel time to work out the plan from the new holdings. The target must have
    // survived the cancel, or the second press would test something else.
    player.Run(0.5);
    ASSERT_EQ(Panel().reforgeBatchTarget, kRuby);
    Panel().OnClickReforgeBatch();
    ASSERT_TRUE(Asking()) << ToastText();
    UIChoicePopup::Instance->OnClickLeftBtn();
    EXPECT_GT(Jewels(kRuby), 0) << "an unchanged plan goes ahead";
    EXPECT_LT(ReforgeJewel::OwnedStone(), 10'000);
}

TEST_F(JewelCraftingTest, OpeningGradeEightAddsItsRecipes) {
    MythicOpenConfig::Apply(Json::Parse(R"({"maxGradeV2": 7})").value());
    OpenOn(kJewelTab, kRubyRecipe);
    player.Run(0.1);
    const int shownBefore = Panel().recipeList->Count();
    // Looks through tabs 1 to 3 for recipes whose product is a jewel of grade 8. A result key with
    // no jewel row gives null and is passed over.
    const auto gradeEight = [] {
        int found = 0;
        for (int tab = 1; tab <= 3; ++tab) {
            for (const Tables::ProductionItem* recipe : Panel().RecipesOf(tab)) {
                const Tables::Jewel* product = Tables::Jewel::Get(recipe->ResultItem);
                if (product && product->JewelGrade == 8) ++found;
            }
        }
        return found;
    };
    MythicOpenConfig::Apply(Json::Parse(R"({"maxGradeV2": 7})").value());
    EXPECT_EQ(gradeEight(), 0);
    MythicOpenConfig::Apply(Json::Parse(R"({"maxGradeV2": 8})").value());
    EXPECT_GT(gradeEight(), 0) << "the open screen takes the new recipes";
    // The recipes change as soon as the limit is applied, while the list on screen is given a
    // moment to show them.
    player.Run(0.1);
    EXPECT_GT(Panel().recipeList->Count(), shownBefore) << "and lists them on the tab it shows";
    EXPECT_EQ(Panel().SelectJewelKey, kRubyRecipe) << "the pick stays";

    // Lowering the limit must take the added rows away again, back to the count noted at the
    // start.
    MythicOpenConfig::Apply(Json::Parse(R"({"maxGradeV2": 7})").value());
    player.Run(0.1);
    EXPECT_EQ(Panel().recipeList->Count(), shownBefore);
    MythicOpenConfig::Apply(Json());
}

TEST_F(JewelCraftingTest, ManaStonesAreCraftedFromMaterials) {
    Recipe(kStoneRecipe).ProductionProbability = 100;
    // Ten stones are two crafts of five, and one press of plus raises the count from 1 to 2, so
    // nothing is left over and two stones of the next key are made.
    NetworkManager::Instance()->AddMaterial({kCommonStone}, {10});
    Account().Gold = 1'000'000'000;
    OpenOn(0, kStoneRecipe);
    Panel().OnClickPlus();
    Panel().OnClickManufaturing();
    EXPECT_EQ(Materials(kCommonStone), 0);
    EXPECT_EQ(Materials(kCommonStone + 1), 2);
}

TEST_F(JewelCraftingTest, ThePriceAndTheCountTurnFromRedAsTheGoldAndTheRubiesArriveWithTheScreenOpen) {
    const std::int64_t cost = Recipe(kRubyRecipe).ProductionGoodsCost;
    Account().Gold = 0;
    OpenOn(kJewelTab, kRubyRecipe);
    EXPECT_THAT(Panel().costTxt->Text(), testing::HasSubstr("[FF0000]"));
    EXPECT_THAT(Panel().materialCountTxt->Text(), testing::HasSubstr("[FF8251]"));

    // Gold as the battle brings it, rubies as a reward grants them, neither by a tap on the screen.
    const auto whole = SaveTransaction::Scope();
    // No frame runs between a change and its check, so the labels have to follow the change of
    // holdings itself and cannot wait for an update.
    Account().AddGoods(GOODS_TYPE::GOLD, cost);
    EXPECT_THAT(Panel().costTxt->Text(), testing::Not(testing::HasSubstr("[FF0000]")));
    GameManager::GetRewardNoSendServer({kRuby}, {5}, true);
    // Five rubies are what one craft needs, so the count leaves its warning colour exactly at the
    // fifth.
    EXPECT_THAT(Panel().materialCountTxt->Text(), testing::StartsWith("[35c03b]5[-]"));

    // The balance is unsigned, so it is converted before the minus sign; negated as it is, it
    // would wrap round to a huge number.
    Account().AddGoods(GOODS_TYPE::GOLD, -static_cast<std::int64_t>(Account().Gold));
    EXPECT_THAT(Panel().costTxt->Text(), testing::HasSubstr("[FF0000]")) << "and red again once it is spent elsewhere";
}

TEST_F(JewelCraftingTest, TheDotsFollowTheHoldingsWhileTheScreenIsClosed) {
    Account().Gold = 1'000'000'000;
    // Five rubies and ample gold make one craft possible, which lights the dot on the factory
    // button as well as the one on the jewel tab.
    NetworkManager::Instance()->AddJewel({kRuby}, {5});
    player.Run(0.2);
    EXPECT_TRUE(Ui().FactoryNewObj->ActiveSelf());
    EXPECT_TRUE(Panel().JewelNotiImg->ActiveSelf());

    // Uses up all five rubies, so that the recipe can no longer be paid for and the tab's dot must
    // go out.
    UIInventory::Instance->UseJewel(Tables::Jewel::Get(kRuby), "", 5);
    player.Run(0.2);
    EXPECT_FALSE(Panel().JewelNotiImg->ActiveSelf());
    // The dots changed without the panel having been opened.
    EXPECT_FALSE(UIManufacturingJewel::Instance->IsOpen());
}

TEST_F(JewelCraftingTest, TheScreenReopensAtTheSameTabAndRecipe) {
    NetworkManager::Instance()->AddJewel({kRuby}, {5});
    Open(UIManufacturingJewel::Instance);
    Panel().OnClickSlotListTopTab(kJewelTab);
    player.Run(0.1);
    // The recipe at index 2 and the cell at index 2 must be the same entry, so this also relies on
    // the list showing the tab's recipes in their order.
    const int third = Panel().RecipesOf(kJewelTab).at(2)->key;
    const Ref<RecyclingGrid> list = Panel().recipeList;
    ManufacturingSlot* row = list->CellOf(2)->node->Get<ManufacturingSlot>().Get();
    row->OnClickSlot();
    EXPECT_EQ(Panel().SelectJewelKey, third);

    UiManager::Instance->ClosePopup(UIManufacturingJewel::Instance);
    player.Run(0.2);
    Open(UIManufacturingJewel::Instance);
    player.Run(0.2);
    EXPECT_EQ(Panel().currentTabIndex, kJewelTab);
    ASSERT_TRUE(Panel().targetProductionItemTb);
    EXPECT_EQ(Panel().targetProductionItemTb->key, third);
    // This is the cell object taken before the screen was closed, so it must carry the mark again
    // after reopening.
    EXPECT_TRUE(row->SelectObj->ActiveSelf());
}

TEST_F(JewelCraftingTest, EachListsMarkFollowsThePanelThatOwnsIt) {
    // A copy with the same key that differs in its classification alone. A mark decided by the key
    // would light it up in both lists.
    Tables::ProductionItem relic = Recipe(kRubyRecipe);
    relic.ProductionClassification = 1;
    Panel().SelectJewelKey = kRubyRecipe;

    EXPECT_TRUE(ManufacturingSlot::IsSelectedRecipe(Recipe(kRubyRecipe)));
    EXPECT_FALSE(ManufacturingSlot::IsSelectedRecipe(relic)) << "the jewel panel's pick is not the relic panel's";
    UIRelicManufacturing::Instance->targetProductionItemTb = &relic;
    EXPECT_TRUE(ManufacturingSlot::IsSelectedRecipe(relic));
    // The copy lives on this test's stack and the panel outlives it, so the pointer is cleared
    // before the test ends.
    UIRelicManufacturing::Instance->targetProductionItemTb = nullptr;
}

TEST_F(JewelCraftingTest, TabsAndRowsWaitWhileACraftRuns) {
    OpenOn(kJewelTab, kRubyRecipe);
    // The flag is set by hand to stand for a craft in progress. The gate reads it anew at each
    // call, so clearing it opens the gate at once.
    Panel().isManufacturing = true;
    Panel().OnClickSlotListTopTab(2);
    EXPECT_EQ(Panel().currentTabIndex, kJewelTab);
    EXPECT_EQ(ToastText(), UiManager::GetText("UiMsg_Craft_Busy"));
    EXPECT_TRUE(CraftBusyGate::Block());
    Panel().isManufacturing = false;
    EXPECT_FALSE(CraftBusyGate::Block());
}

TEST_F(JewelCraftingTest, TheMemoryKeepsTheNearestRowAndForgetsAPickThatIsGone) {
    Open(UIManufacturingJewel::Instance);
    Panel().OnClickSlotListTopTab(kJewelTab);
    player.Run(0.1);
    const Ref<RecyclingGrid> list = Panel().recipeList;
    const float height = list->CellSize().y;
    // The scroll offset is saved as a whole row. A half goes to the even neighbour, so 7.5 gives 8
    // and 6.5 gives 6, and a list pulled above its top gives row 0.
    const std::pair<float, int> cases[] = {{7.5F, 8}, {6.5F, 6}, {-2, 0}};
    for (const auto& [rows, saved] : cases) {
        list->View()->SetOffset({0, rows * height});
        ManufactureTabMemory::SaveJewel(kJewelTab, list, 0);
        EXPECT_EQ(ManufactureTabMemory::RowOf(kJewelTab), saved) << rows;
    }
    ManufactureTabMemory::SaveJewel(kJewelTab, list, 999999);
    EXPECT_EQ(ManufactureTabMemory::PickOf(kJewelTab), 0) << "a recipe that is not listed is not remembered";
    // The reforge tab stores no pick, even when it is handed the key of a real recipe.
    ManufactureTabMemory::SaveJewel(UIManufacturingJewel::REFORGE_TAB, list, kRubyRecipe);
    EXPECT_EQ(ManufactureTabMemory::PickOf(UIManufacturingJewel::REFORGE_TAB), 0);
}

}  // namespace
}  // namespace vorlane
