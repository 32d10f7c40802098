/*
 * Checks what a product card shows for one row of the product table and what its buy button leads
 * to. The fixture fills the tables and makes one small card; a test sets the player's records
 * first and then calls SetBMSlotInfo, which works out count, price, button, lock, picture and
 * rewards from the row and the account. After a change to the records the card is filled again
 * before it is read. Filling one card repeatedly also shows whether anything from the previous
 * product is left on it. The later tests go from the button through the quantity dialog to the
 * purchase.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/content/shop/BMManager.h"
#include "game/content/shop/BMSlotBase.h"
#include "game/content/shop/BMSlotTypes.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/ui/InGameUi.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "support/UiTest.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr int kLimited = 800701;     // diamonds, 10 a day
constexpr int kThreeOnly = 800702;   // free, 3 in all
constexpr int kNoLimit = 800703;     // diamonds, no limit
constexpr int kMileage = 800704;     // mileage, no limit
constexpr int kOnce = 800705;        // diamonds, 1
constexpr int kAd = 800706;          // an ad, 5 a day
constexpr int kGuide = 800707;       // after guide mission 1050
constexpr int kAfterOther = 800708;  // after product 800705
constexpr int kStore = 800709;       // through the store
constexpr int kRich = 800710;        // through the store, gold, mileage and diamonds
constexpr int kHalf = 800832;
// Diamonds without a limit, like kNoLimit, yet this one is offered the quantity row.
constexpr int kWhitelisted = 800828;
// Diamonds, 1; once it is bought, a further try ends in a toast instead of the dialog.
constexpr int kCompanion = 800992;

class ProductCardTest : public UiTest {
protected:
    ProductCardTest() {
        // Item 8 is the mileage. In GoldAndMileage it stands between two ordinary items, so the
        // reward must be split: two item cells and a badge of 40.
        SetTable("Reward", R"({"Gold": {"ItemKey": [1], "ItemQty": [10]},
            "Costume": {"ItemKey": [1, 810301], "ItemQty": [5, 1]},
            "GoldAndMileage": {"ItemKey": [1, 8, 2], "ItemQty": [1500, 40, 30]}})");
        // BM_PurchaseCount is the number that may be bought, and a row without it shows no count.
        // BM_PurchaseLimit 1 makes that number a daily one, so 800701 reads "Daily" where 800702
        // reads "Limit". "Dia" is a text key, shown as "Diamond" in English. The second reward of
        // 800710, "Nothing", has no row in the reward table.
        SetTable("BM", R"({
            "800701": {"BM_Name_Text": "Dia", "BMFree_PriceType": 2, "BM_Price": 100, "BM_PurchaseLimit": 1,
                       "BM_PurchaseCount": 10, "BM_Rewards": ["Gold"]},
            "800702": {"BMFree_PriceType": 5, "BM_PurchaseCount": 3, "BM_Rewards": ["Gold"]},
            "800703": {"BMFree_PriceType": 2, "BM_Price": 10, "BM_Rewards": ["Gold"]},
            "800704": {"BMFree_PriceType": 3, "BM_Price": 7, "BM_Rewards": ["Gold"]},
            "800705": {"BM_Name_Text": "Dia", "BMFree_PriceType": 2, "BM_Price": 10, "BM_PurchaseCount": 1,
                       "BM_Rewards": ["Gold"]},
            "800706": {"BMFree_PriceType": 4, "BM_PurchaseLimit": 1, "BM_PurchaseCount": 5, "BM_Rewards": ["Gold"]},
            "800707": {"BMFree_PriceType": 5, "BM_Unlock_Type": 1, "BM_Unlock": 1050, "BM_Rewards": ["Gold"]},
            "800708": {"BMFree_PriceType": 5, "BM_Unlock_Type": 2, "BM_Unlock": 800705, "BM_Rewards": ["Gold"]},
            "800709": {"BM_PID": "pack.store", "BMFree_PriceType": 1, "BM_Price": 1200, "BM_PurchaseCount": 5, "BM_Rewards": ["Gold"]},
            "800710": {"BM_PID": "pack.two", "BMFree_PriceType": 1, "BM_Efficiency": 300,
                       "BM_Description_Text": "Dia", "BM_Rewards": ["GoldAndMileage", "Nothing"]},
            "800711": {"BMFree_PriceType": 2, "BM_Price": 10, "BM_PurchaseCount": 5, "BM_Rewards": ["Costume"]},
            "800202": {"BM_Description_Text": "Dia", "BMFree_PriceType": 2, "BM_Price": 10, "BM_Rewards": ["Gold"]},
            "800203": {"BM_Description_Text": "Dia", "BMFree_PriceType": 2, "BM_Price": 10, "BM_Rewards": ["Gold"]},
            "800204": {"BM_Description_Text": "Dia", "BMFree_PriceType": 2, "BM_Price": 10, "BM_Rewards": ["Gold"]},
            "800832": {"BMFree_PriceType": 5, "BM_Rewards": ["Gold"]},
            "800828": {"BMFree_PriceType": 2, "BM_Price": 10, "BM_Rewards": ["Gold"]},
            "800992": {"BMFree_PriceType": 2, "BM_Price": 10, "BM_PurchaseCount": 1, "BM_Rewards": ["Gold"]},
            "800201": {"BM_MonthlyPayment": "Gold", "BM_PID": "monthly", "BMFree_PriceType": 1}})");
        card = BMSlotBase::Create(InGameUi::PopupLayer, BMSlotType::Small, "Card");
    }

    // Replaces the whole record instead of adding to it, and grants nothing. A card that is
    // already filled must be filled again to show the new count.
    static void Bought(int key, int count) {
        Account().BoughtProductDic[key] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = count});
    }
    // A hidden label may still hold the text of an earlier product, so its visibility is asked
    // first.
    std::string CountText() const {
        return card->BMBuyCountTxt->node->ActiveSelf() ? card->BMBuyCountTxt->PlainText() : "(hidden)";
    }
    static UIChoicePopup& Choice() { return *UIChoicePopup::Instance; }

    Ref<BMSlotBase> card;
};

TEST_F(ProductCardTest, TheCountPriceAndButtonFollowTheLimitAndThePriceType) {
    // Three of three is sold out, which turns the price into "Purchased" and blocks the button.
    // Four of ten leaves the other limited product on sale.
    Bought(kThreeOnly, 3);
    Bought(kLimited, 4);
    // key, count label, price, button usable
    const std::vector<std::tuple<int, std::string, std::string, bool>> cases = {
        {kLimited, "Daily 4/10", "100", true}, {kThreeOnly, "Limit 3/3", "Purchased", false},
        {kNoLimit, "(hidden)", "10", true},    {kMileage, "(hidden)", "7", true},
        {kAd, "Daily 0/5", "Watch Ad", true},  {kGuide, "(hidden)", "Free", true},
    };
    // One card goes through the rows in turn, so a label, badge or button state that a fill
    // forgets to reset shows up in a later case.
    for (const auto& [key, count, price, usable] : cases) {
        SCOPED_TRACE(key);
        // The sold-out product blocks the button. Starting each case with a usable one means that
        // a blocked button can come from this fill alone.
        card->BuyPoroductBtn->SetInteractable(true);
        card->SetBMSlotInfo(key);
        EXPECT_TRUE(card->node->ActiveSelf());
        EXPECT_EQ(card->BmTables, Tables::BM::Get(key));
        EXPECT_EQ(CountText(), count);
        EXPECT_EQ(card->BMPriceTxt->PlainText(), price);
        EXPECT_EQ(card->BuyPoroductBtn->IsInteractable(), usable);
        EXPECT_FALSE(card->BMMiliegeObj->ActiveSelf()) << "none of them gives mileage";
    }
    // A key without a row leaves the card as it was.
    card->SetBMSlotInfo(899999);
    // The guide product was the last case of the loop, so its row must still be the card's.
    EXPECT_EQ(card->BmTables, Tables::BM::Get(kGuide));

    // The monthly payment counts its paid days instead of purchases.
    Preferences::SetInt("Local_MonthlyPay_RemainingDays", 5);
    card->SetBMSlotInfo(BMManager::MONTHLY_PAYMENT_BM);
    EXPECT_EQ(CountText(), "5 days left");
    EXPECT_FALSE(card->BMMiliegeObj->ActiveSelf()) << "a store product without mileage shows no empty badge";
    // A store product is priced in money, so there is no icon of a game currency beside the price.
    EXPECT_FALSE(card->BMCostImg->node->ActiveSelf());

    // Each layout holds its words inside its frame.
    card->node->SetLocalPosition({-420, 0, 0});
    // The three layouts are set apart side by side so that one picture can hold them without
    // overlap.
    const Ref<BMSlotBase> tall = BMSlotBase::Create(InGameUi::PopupLayer, BMSlotType::Length, "Tall");
    tall->SetBMSlotInfo(kLimited);
    tall->node->SetLocalPosition({-120, 0, 0});
    const Ref<BMSlotBase> wide = BMSlotBase::Create(InGameUi::PopupLayer, BMSlotType::Width, "Wide");
    wide->SetBMSlotInfo(kAfterOther);
    wide->node->SetLocalPosition({340, 0, 0});
    Settle();
    Shot("product-cards");
}

TEST_F(ProductCardTest, EachLayoutShowsWhatTheProductGivesOnceAcrossRefreshes) {
    // The item grid, the mileage count and the value label are reached through the concrete card
    // types, hence the casts.
    const auto tall = BMSlotBase::Create(InGameUi::PopupLayer, BMSlotType::Length, "Tall").As<BMLengthTypeSlot>();
    const auto wide = BMSlotBase::Create(InGameUi::PopupLayer, BMSlotType::Width, "Wide").As<BMWidthTypeSlot>();
    // Filled twice with the same product: a fill that added cells without removing the old ones
    // would end with four in each grid instead of two. The reward key without a row must add no
    // cell either.
    for (int refresh = 0; refresh < 2; ++refresh) {
        tall->SetBMSlotInfo(kRich);
        wide->SetBMSlotInfo(kRich);
        card->SetBMSlotInfo(kRich);
    }
    // Mileage is no item cell: it goes on the badge, which a store product shows.
    EXPECT_EQ(tall->ItemSlotGrid->node->ChildCount(), 2);
    EXPECT_EQ(wide->ItemSlotGrid->node->ChildCount(), 2);
    EXPECT_EQ(tall->BMMileageCount->PlainText(), "+40");
    EXPECT_TRUE(tall->BMMiliegeObj->ActiveSelf());
    EXPECT_TRUE(tall->BMRewardValueObj->ActiveSelf());
    // Comes from BM_Efficiency, which is 300 in this row. A row without it hides the whole value
    // badge, as the refill with kLimited below shows.
    EXPECT_EQ(tall->BMRewardValue->PlainText(), "300% value");
    EXPECT_FALSE(tall->BMRemoteDescTxt->node->ActiveSelf());
    EXPECT_EQ(wide->BMDescriptionTxt->PlainText(), "Diamond");
    EXPECT_EQ(card.As<BMSmallTypeSlot>()->RewardItemCount->PlainText(), "x30") << "the last item that is not mileage";

    card->node->SetLocalPosition({-500, 0, 0});
    tall->node->SetLocalPosition({-200, 0, 0});
    wide->node->SetLocalPosition({280, 0, 0});
    Settle();
    Shot("product-layouts");

    // The same card is used again on purpose: the value and mileage badges were on for the last
    // product and have to be switched off.
    tall->SetBMSlotInfo(kLimited);
    EXPECT_FALSE(tall->BMRewardValueObj->ActiveSelf());
    tall->SetBMSlotInfo(kStore);
    EXPECT_FALSE(tall->BMMiliegeObj->ActiveSelf()) << "a store product that gives no mileage shows no empty badge";
}

TEST_F(ProductCardTest, AnOwnedCostumeCannotBeBoughtAgainWhateverItsLimit) {
    // Five purchases are allowed and none is made, so the limit leaves the pack open and owning
    // the costume is the one thing that can block it.
    constexpr int kCostumePack = 800711;
    const Ref<BMSlotBase> tall = BMSlotBase::Create(InGameUi::PopupLayer, BMSlotType::Length, "Tall");
    for (const Ref<BMSlotBase>& each : {tall, card}) {
        // The pass for the previous card left the costume owned, so the list is emptied before the
        // next card is checked.
        Account().CostumeList.clear();
        each->SetBMSlotInfo(kCostumePack);
        EXPECT_TRUE(each->BuyPoroductBtn->IsInteractable());
        // The key is the second item of the "Costume" reward, and isGet marks the record as owned.
        Account().CostumeList.push_back(std::make_shared<InvenCostume>(InvenCostume{.key = 810301, .isGet = true}));
        each->SetBMSlotInfo(kCostumePack);
        EXPECT_FALSE(each->BuyPoroductBtn->IsInteractable());
        EXPECT_EQ(each->BMPriceTxt->PlainText(), "You already own this.");
    }
    // The tall card names what the costume does; a tap on the small card's picture tells it in full.
    const auto tallCard = tall.As<BMLengthTypeSlot>();
    EXPECT_TRUE(tallCard->BMRewardValueObj->ActiveSelf());
    // The wording is not fixed here; it is enough that the card says something about the costume.
    EXPECT_FALSE(tallCard->BMRewardValue->PlainText().empty());
    card->node->SetLocalPosition({-300, 0, 0});
    tall->node->SetLocalPosition({100, 0, 0});
    Settle();
    Shot("product-costume");
    // The handler is invoked with the picture's own node, without going through a tap on the
    // screen.
    card->BMImage->node->Get<Button>()->onClick.Invoke(card->BMImage->node);
    Settle();
    EXPECT_TRUE(player.Sees("Border Ranger"));
    Shot("product-costume-info");
}

TEST_F(ProductCardTest, ADatedPassCardCarriesItsDescriptionAndTheGoblinPassItsDiscount) {
    // Gives a null label when the card has no such node. The check below treats that like an empty
    // text, so both count as "no line".
    const auto line = [](const Ref<BMSlotBase>& cell) { return cell->node->Find<Label>("MPassDescTxt"); };
    // key, the line shown or none
    const std::vector<std::pair<int, std::string>> cases = {
        {800202, "Diamond"}, {800203, "First month at a discount\nDiamond"}, {800204, ""}, {kLimited, ""}};
    for (const auto& [key, text] : cases) {
        // A new card for each key keeps a line made for one product from being found on the next.
        // The card is filled twice because a repeated fill must not repeat the text. 800204 has a
        // description too but gets no line, so having a description is not what brings it.
        const Ref<BMSlotBase> tall = BMSlotBase::Create(InGameUi::PopupLayer, BMSlotType::Length, "Tall");
        tall->SetBMSlotInfo(key);
        tall->SetBMSlotInfo(key);
        EXPECT_EQ(line(tall) ? line(tall)->PlainText() : "", text) << key;
        // Removes the card before the next one is made in the same place.
        tall->node->Destroy();
    }
}

TEST_F(ProductCardTest, TheLockHoldsUntilTheGuideOrTheOtherProductIsDone) {
    Account().GuideQuestList.clear();
    card->SetBMSlotInfo(kGuide);
    EXPECT_FALSE(card->LockImg->ActiveSelf()) << "no guide quests left";

    // The list holds the quest the player is on, not the ones completed. At 1050 the mission is
    // still being done, so the lock stays; 1051 means that it is behind the player.
    for (const auto& [current, locked] : {std::pair{1050, true}, {1049, true}, {1051, false}}) {
        Account().GuideQuestList.clear();
        Account().GuideQuestList.push_back(std::make_shared<GuideQuestInfo>(GuideQuestInfo{.questKey = current}));
        card->SetBMSlotInfo(kGuide);
        EXPECT_EQ(card->LockImg->ActiveSelf(), locked) << current;
    }
    // The last fill was the unlocked case, so the label has its text even while the lock is
    // hidden.
    EXPECT_EQ(card->UnLockRequirementTxt->PlainText(), "Unlocks after guide mission 1050");

    card->SetBMSlotInfo(kAfterOther);
    EXPECT_TRUE(card->LockImg->ActiveSelf());
    // The other product is named by its own BM_Name_Text, looked up through the key in BM_Unlock.
    EXPECT_EQ(card->UnLockRequirementTxt->PlainText(), "Unlocks after buying Diamond");
    Bought(kOnce, 1);
    card->SetBMSlotInfo(kAfterOther);
    EXPECT_FALSE(card->LockImg->ActiveSelf());
}

TEST_F(ProductCardTest, OnlyThreeProductsShowTheirPictureAtHalfSize) {
    // Taken before the first fill, while the picture still has the size it was created with.
    const Vec3 full = card->BMImage->node->LocalScale();
    card->SetBMSlotInfo(kHalf);
    EXPECT_FLOAT_EQ(card->BMImage->node->LocalScale().x, full.x / 2);
    // The depth stays as it was; the halving concerns the picture's plane.
    EXPECT_FLOAT_EQ(card->BMImage->node->LocalScale().z, full.z);
    // The next product must bring the full size back. Scaling from the current size instead of the
    // original would leave it at half.
    card->SetBMSlotInfo(kGuide);
    EXPECT_FLOAT_EQ(card->BMImage->node->LocalScale().x, full.x);
}

TEST_F(ProductCardTest, TheQuantityRowIsOfferedForWhatMayBeBoughtSeveralTimesInGoods) {
    // Nine of ten leaves one, and a quantity to choose needs at least two.
    Bought(kLimited, 9);
    // kNoLimit and kWhitelisted are alike in the table, diamonds and no limit, so the key itself
    // makes the difference. kThreeOnly counts with none bought yet, which leaves three. Ads and
    // store products get no row although five of each are left.
    const std::vector<std::pair<int, bool>> cases = {
        {kNoLimit, false}, {kMileage, true}, {kWhitelisted, true}, {kOnce, false},
        {kAd, false},      {kStore, false},  {kThreeOnly, true},   {kLimited, false},  // one left
    };
    for (const auto& [key, offered] : cases)
        EXPECT_EQ(BMSlotBase::UseQuantitySelect(Tables::BM::Get(key)), offered) << key;
    EXPECT_FALSE(BMSlotBase::UseQuantitySelect(nullptr));
}

TEST_F(ProductCardTest, TheQuantityIsCappedByTheBalanceAndTheTotalSpeaksThePlayersLanguage) {
    // Three of ten leaves seven, while 450 diamonds at 100 each pay for four; the smaller number
    // is the cap.
    Bought(kLimited, 3);
    Account().Dia = 450;
    card->SetBMSlotInfo(kLimited);
    player.Tap("Buy");
    ASSERT_TRUE(Choice().IsOpen());
    player.Tap("MAX");
    EXPECT_EQ(Choice().CurrentQty, 4) << "450 diamonds pay for 4 of the 7 left";
    EXPECT_EQ(card->BuildTotalText(4), "Diamond 100 x 4 = [ffd700]400[-]\n(Diamond 450 held)");
    EXPECT_NE(Choice().DescTxt->PlainText().find("(Diamond 450 held)"), std::string::npos);
    Shot("product-quantity");

    player.Tap("Yes");
    RunFrames(3);
    // The three from before and the four just bought. They cost 4 * 100, which leaves 50 of the
    // 450 diamonds.
    EXPECT_EQ(BMManager::BoughtCountOf(kLimited), 7);
    EXPECT_EQ(Account().Dia, 50);

    // The card is not filled again after the switch: the text is put together in the current
    // language, with the current balance, at each call.
    SpeakKorean();
    // A total above the balance, 200 against 50, is still written out. The text does not judge
    // whether it can be paid.
    EXPECT_EQ(card->BuildTotalText(2), "다이아 100 x 2 = [ffd700]200[-]\n(다이아 50 보유)");
}

TEST_F(ProductCardTest, ABalanceBelowTwoPricesAsksWithoutARowAndACompanionAtItsLimitOnlyToasts) {
    // 150 diamonds pay for one at 100, so there is nothing to choose: the dialog asks yes or no
    // without the row.
    Account().Dia = 150;
    card->SetBMSlotInfo(kLimited);
    player.Tap("Buy");
    ASSERT_TRUE(Choice().IsOpen());
    EXPECT_FALSE(player.Sees("MAX"));
    player.Tap("No");
    EXPECT_EQ(BMManager::BoughtCountOf(kLimited), 0) << "closing the dialog buys nothing";
    Settle();

    // One of one is the limit for this product.
    Bought(kCompanion, 1);
    card->SetBMSlotInfo(kCompanion);
    // The handler is called directly, so the check does not depend on whether the button still
    // takes taps at the limit.
    card->OnClickBuyBMProduct();
    EXPECT_FALSE(Choice().IsOpen());
    EXPECT_TRUE(UISystem::Instance->SysmsgBGObj->ActiveInHierarchy());
}

}  // namespace
}  // namespace vorlane
