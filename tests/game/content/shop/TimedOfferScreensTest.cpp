/*
 * Checks the screens that present timed offers: the HUD's icons, the shop card, the offer popup
 * and the growth pack list. Tests put an offer at a chosen point of its run by writing a start in
 * the past, then refresh or open a screen and read its labels. Whether an offer still runs depends
 * on that start, its duration and the account's bought count, so a purchase or the clock alone can
 * take it off a screen. Since the clock keeps moving during a test, countdowns are compared with a
 * second's tolerance or by their beginning.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "base/Format.h"
#include "base/ScopeGuard.h"
#include "engine/FrameLoop.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/BMSlotTypes.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/content/shop/TimedOffers.h"
#include "game/content/shop/UIGrowthPackList.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "platform/store/StandInStore.h"
#include "support/Languages.h"
#include "support/UiTest.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

using TO = TimedOffers;

class TimedOfferScreensTest : public UiTest {
protected:
    TimedOfferScreensTest() {
        // Item 2 appears as diamonds and item 8 as mileage in the texts checked below. "MileFirst"
        // puts the mileage ahead of the diamonds to test the summary's order, and "Many" has 13
        // entries, one more than two lines of six.
        SetTable("Reward", R"({"Few": {"ItemKey": [2, 8], "ItemQty": [100, 30]},
            "MileFirst": {"ItemKey": [8, 1, 2], "ItemQty": [33, 5, 10000]},
            "Many": {"ItemKey": [2, 3, 1, 8, 3001, 3002, 3003, 3004, 3101, 3102, 3103, 3104, 3105], "ItemQty": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]}})");
        // The product of "prog_companion" has no row here on purpose, as a test needs an offer
        // whose popup refuses to open.
        SetTable("BM", R"({"800101": {"BM_Name_Text": "UI_ALARM", "BM_Rewards": ["Few"]},
            "800976": {"BM_Price": 5500, "BM_PID": "offer_starter", "BMFree_PriceType": 1, "BM_PurchaseCount": 1, "BM_Name_Text": "UI_ALARM", "BM_Efficiency": 900, "BM_Rewards": ["Few"]},
            "800977": {"BM_Name_Text": "UI_ALARM", "BM_Rewards": ["Many"]},
            "800989": {"BM_Name_Text": "UI_ALARM", "BM_Price": 3300, "BM_Rewards": ["MileFirst"]},
            "800990": {"BM_Name_Text": "UI_ALARM", "BM_Price": 5500}, "800991": {"BM_Name_Text": "UI_ALARM"}})");
        BMManager::Instance = Spawn<BMManager>();
        SignInAsGuest();
        // Searches inactive nodes too, so the HUD is found whether or not it is showing.
        hud = Ui().node->GetInChildren<TimedOfferHud>(Search::All);
    }

    // Moves the start into the past, so the time left is the offer's duration less agoSec. The
    // 48-hour starter begun 47 * 3600 seconds ago has one hour left.
    static void Start(const char* id, double agoSec = 60) { TO::SetStart(*TO::Get(id), TO::NowSec() - agoSec); }
    // offerIds, icons and labels run in parallel, so an id's position picks its icon here and its
    // label in Countdown. An unknown id gives null here and an empty text there. The growth packs'
    // shared icon is reached through BundleIcon instead.
    Ref<Node> Icon(const std::string& id) const {
        for (std::size_t i = 0; i < hud->offerIds.size(); ++i)
            if (hud->offerIds[i] == id) return hud->icons[i];
        return nullptr;
    }
    std::string Countdown(const std::string& id) const {
        for (std::size_t i = 0; i < hud->offerIds.size(); ++i)
            if (hud->offerIds[i] == id) return hud->labels[i]->PlainText();
        return {};
    }
    static TimedOfferPopup& Popup() { return *TimedOfferPopup::Instance; }

    Ref<TimedOfferHud> hud;
};

TEST_F(TimedOfferScreensTest, TheHudShowsARunningOfferWithItsTimeAndTheGrowthPacksUnderOneIcon) {
    ASSERT_TRUE(hud);
    // Every offer has an icon, the ad-free pack's prepared one first, and all are hidden while nothing runs.
    EXPECT_EQ(hud->offerIds.front(), "adfree");
    EXPECT_EQ(hud->offerIds.size(), TO::All().size() + 1);
    hud->Refresh();
    for (const Ref<Node>& icon : hud->icons) EXPECT_FALSE(icon->ActiveSelf());

    Start("starter", 47 * 3600);
    // The older pack goes first, so the bundle's time cannot simply be that of the first running
    // pack: the second one, an hour old, has more left.
    Start("growth_pack1", 3600 * 24 * 10);
    Start("growth_pack2", 3600);
    hud->Refresh();
    EXPECT_TRUE(Icon("starter")->ActiveSelf());
    EXPECT_TRUE(Countdown("starter") == "01:00:00" || Countdown("starter") == "00:59:59") << Countdown("starter");
    EXPECT_FALSE(Icon("growth_pack1")->ActiveSelf()) << "growth packs show under their shared icon";
    EXPECT_FALSE(Icon("growth_pack2")->ActiveSelf());
    ASSERT_TRUE(hud->BundleIcon()->ActiveSelf());
    EXPECT_EQ(hud->BundleIcon()->GetInChildren<Label>()->PlainText(), TO::RemainLabelSec(TO::GrowthBundleRemain()))
        << "the longest time of the running packs";
    EXPECT_EQ(hud->BundleIcon()->SiblingIndex(), Icon("growth_pack1")->SiblingIndex() - 1)
        << "in the first growth pack's place";

    // A purchase ends the offer, and its icon goes at once.
    Account().BoughtProductDic[800976] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 1});
    // Raises the signal by hand, as the record was written directly. The HUD is not refreshed
    // here, so the icon can go only because the HUD listens to it.
    TO::Changed()();
    EXPECT_FALSE(Icon("starter")->ActiveSelf());
}

// Where no picture is made the countdowns wait for a look, which writes each the time it was last given; a drawn
// write after it leaves nothing waiting.
TEST_F(TimedOfferScreensTest, WhereNoPictureIsMadeTheCountdownsWaitForALookWithTheTimeLastGiven) {
    const auto remain = [] { return TO::RemainLabelSec(TO::RemainSec(TO::Get("starter"))); };
    // The server's clock may pass a second while the offers are read.
    const auto refreshed = [&] {
        // Takes the text before and after the refresh; the label must match one of the two,
        // whichever side of a second's turn it was written on.
        const std::string first = remain();
        hud->Refresh();
        return std::pair{first, remain()};
    };
    Start("starter", 47 * 3600);
    hud->Refresh();
    const std::string before = Countdown("starter");
    FrameLoop::SetPicturesMade(false);
    // The switch is global, so it is put back however the test ends; otherwise later tests would
    // run with their countdowns unwritten.
    const ScopeGuard restore([] { FrameLoop::SetPicturesMade(true); });

    Start("starter", 40 * 3600);
    hud->Refresh();
    // The first refresh left 8 hours waiting and this start makes it 18. The look must write the
    // 18, so a later value replaces the waiting one.
    Start("starter", 30 * 3600);
    const auto [first, then] = refreshed();
    EXPECT_EQ(Countdown("starter"), before) << "written though nobody looked";
    FrameLoop::PrepareSight();
    EXPECT_TRUE(Countdown("starter") == first || Countdown("starter") == then) << Countdown("starter");

    // Leaves 38 hours waiting while no picture is made, then draws 43 hours. If the drawn write
    // did not drop the waiting one, PrepareSight would put the 38 back.
    Start("starter", 10 * 3600);
    hud->Refresh();
    FrameLoop::SetPicturesMade(true);
    Start("starter", 5 * 3600);
    const auto [drawnFirst, drawnThen] = refreshed();
    FrameLoop::PrepareSight();
    EXPECT_TRUE(Countdown("starter") == drawnFirst || Countdown("starter") == drawnThen)
        << Countdown("starter") << ": a drawn write is not undone by one that waited before it";
}

TEST_F(TimedOfferScreensTest, TheShopsCardTellsAnOffersTimeLeftInOneLineInEveryLanguage) {
    using enum SystemLanguage;
    Start("starter");
    const auto card = BMSlotBase::Create(InGameUi::PopupLayer, BMSlotType::Width, "Wide").As<BMWidthTypeSlot>();
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        // The language has to be set before the card is filled, because the card's texts are made
        // here. The two frames that follow let the layout settle before lines and font size are
        // measured.
        card->SetBMSlotInfo(800976);
        RunFrames(2);
        const Label& line = *card->BMDescriptionTxt;
        const std::string where = Format("{0} \"{1}\"", static_cast<int>(language), line.PlainText());
        ASSERT_NE(line.PlainText().find(TO::RemainLabel(TO::Get("starter"))), std::string::npos) << where;
        EXPECT_EQ(line.LineCount(), 1) << where;
        EXPECT_FALSE(line.IsCut()) << where;
        EXPECT_GE(ShownFontSize(line), kSmallestShownFont) << where;
    }
    // A card that shows a product with no time keeps its description's lines.
    card->SetBMSlotInfo(800101);
    // The same card has just shown an offer on a single line, so this also proves that the line
    // limit is taken off again when a card is reused.
    EXPECT_EQ(card->BMDescriptionTxt->MaxLines(), 0);
}

TEST_F(TimedOfferScreensTest, ThePopupShowsTheOfferAndClosesWithinASecondOfItsEnd) {
    // Leaves two seconds of the 48 hours: enough to read the open popup, and short enough to watch
    // it close by itself. The check for "Ends in 00:00:0" leaves out the last digit, which may
    // change meanwhile.
    Start("starter", 48 * 3600 - 2);
    ASSERT_TRUE(TimedOfferPopup::Show(*TO::Get("starter")));
    EXPECT_EQ(Popup().titleTxt->PlainText(), "Limited-Time Offer");
    EXPECT_EQ(Popup().catchPhraseTxt->PlainText(), "Limited pack to kick off your adventure!") << "the first line only";
    EXPECT_EQ(Popup().efficiencyPercentTxt->PlainText(), "900%");
    EXPECT_NE(Popup().infoTxt->PlainText().find("Ends in 00:00:0"), std::string::npos);
    EXPECT_NE(Popup().infoTxt->PlainText().find("Mileage +30"), std::string::npos);
    EXPECT_EQ(Popup().Cells().size(), 2u);

    ASSERT_TRUE(RunUntil([] { return !Popup().IsOpen(); }, 4)) << "the offer has ended";
    EXPECT_TRUE(Popup().Cells().empty());
    EXPECT_FALSE(TimedOfferPopup::Show(*TO::Get("prog_companion"))) << "no product row";
}

TEST_F(TimedOfferScreensTest, BuyingClosesThePopupFirstAndManyRewardsTakeTwoSmallerLines) {
    Start("return", 60);
    ASSERT_TRUE(TimedOfferPopup::Show(*TO::Get("return")));
    EXPECT_EQ(Popup().Cells().size(), 13u);
    // 13 rewards exceed two lines of six, so a line takes seven. Scaling the grid by 6/7 keeps
    // seven cells as wide as six full-sized ones.
    EXPECT_EQ(Popup().rewardsGrid->perLine, 7) << "more than twice a line of six";
    EXPECT_NEAR(Popup().rewardsGrid->node->LocalScale().x, 6.0f / 7, 1e-5f);
    Popup().ManagerClosePopup();
    Settle();

    // An ad-free pack has no countdown.
    ASSERT_TRUE(TimedOfferPopup::Show(TO::AdFree()));
    EXPECT_EQ(Popup().titleTxt->PlainText(), "Ad-Free Pack");
    EXPECT_EQ(Popup().infoTxt->PlainText().find("Ends in"), std::string::npos);
    // The popup is one shared instance, so the seven per line of the offer before must return to
    // six.
    EXPECT_EQ(Popup().rewardsGrid->perLine, 6);
    Popup().ManagerClosePopup();
    Settle();

    StandInStore::SetOutcome(StoreOutcome::Succeed);
    Start("starter", 60);
    ASSERT_TRUE(TimedOfferPopup::Show(*TO::Get("starter")));
    // The popup is closed as soon as the click returns, while the purchase completes later; hence
    // the check for closed comes first and the bought count is waited for.
    Popup().OnClickBuy();
    EXPECT_FALSE(Popup().IsOpen());
    ASSERT_TRUE(RunUntil([] { return BMManager::BoughtCountOf(800976) == 1; }, 10));
    EXPECT_FALSE(TO::IsActive(TO::Get("starter")));
}

TEST_F(TimedOfferScreensTest, TheGrowthPackListSellsEachRunningPackOnceAndOpensItsDetailOnce) {
    EXPECT_FALSE(UIGrowthPackList::Show()) << "no growth pack runs";
    Start("growth_pack1", 60);
    Start("growth_pack2", 120);
    // This gives the three rows three different states: the first pack is bought, the second runs,
    // and the third was never started and reads as no longer on sale.
    Account().BoughtProductDic[800989] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 1});
    ASSERT_TRUE(UIGrowthPackList::Show());
    UIGrowthPackList& list = *UIGrowthPackList::Instance;
    ASSERT_EQ(list.Rows().size(), 3u);
    // std::tie holds references, so the three names stand for the list's own rows and not for
    // copies.
    const auto& [bought, running, ended] = std::tie(list.Rows()[0], list.Rows()[1], list.Rows()[2]);
    EXPECT_EQ(bought.price->PlainText(), "Purchased");
    EXPECT_FALSE(bought.buyUi->IsInteractable());
    EXPECT_EQ(running.price->PlainText(), "₩5,500");
    EXPECT_TRUE(running.buyUi->IsInteractable());
    EXPECT_EQ(ended.price->PlainText(), "This item is no longer on sale");
    EXPECT_NE(list.remainTxt->PlainText().find("Ends in"), std::string::npos);
    // Diamonds lead the summary even where the mileage comes first, and other goods are left out.
    EXPECT_EQ(UIGrowthPackList::RewardSummary(*Tables::BM::Get(800989)), "Diamond ×10,000  ·  Mileage +33");
    EXPECT_TRUE(UIGrowthPackList::Show()) << "an open list is refreshed in place";

    list.OnDetail(1);
    EXPECT_TRUE(list.DetailBusy());
    // A second request while the first detail is still opening has to be dropped; the popup that
    // appears must show "growth_pack2", from the first request.
    list.OnDetail(0);
    ASSERT_TRUE(RunUntil([] { return TimedOfferPopup::Instance->IsOpen(); }, 3));
    EXPECT_FALSE(list.IsOpen());
    EXPECT_EQ(TimedOfferPopup::Instance->Offer()->id, std::string("growth_pack2"));
    TimedOfferPopup::Instance->ManagerClosePopup();
    Settle();

    ASSERT_TRUE(UIGrowthPackList::Show());
    // A growth pack lasts 336 hours, so this start puts its end one second in the past. The first
    // pack is bought and the third never ran, so nothing is left running and the open list closes
    // itself.
    TO::SetStart(*TO::Get("growth_pack2"), TO::NowSec() - 336 * 3600 - 1);
    ASSERT_TRUE(RunUntil([&] { return !list.IsOpen(); }, 4)) << "the last running pack has ended";
}

}  // namespace
}  // namespace vorlane
