/*
 * Runs the exchange shop's panel inside a live battle, with its catalogue posted through the cloud
 * as in play. A purchase goes from a tap on a cell, through a yes-or-no question, to spending the
 * currency, granting the items and raising the saved count; the tests interfere at each of these
 * points. Because the battle goes on meanwhile, balances can grow by themselves. Catalogue,
 * balances and counts are shared state, so a catalogue must have arrived before its cells are
 * looked up.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Format.h"
#include "base/Json.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/shop/ExchangeShopConfig.h"
#include "game/content/shop/UIExchangeShop.h"
#include "game/foundation/account/AccountManager.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

using Shop = ExchangeShopConfig;
// Item key of the currency that a product costs when neither it nor the catalogue names another.
constexpr int kShell = 2500;

class ExchangePanelTest : public BattleTest {
protected:
    ExchangePanelTest() {
        // Popups may open by themselves once this flag is set, so the fixture waits for it and
        // closes them; otherwise one could cover the panel or take a tap.
        player.RunUntil([] { return UiManager::Instance->isReadyOpenPopup; }, 5);
        UiManager::Instance->CloseAllPopup();
        player.Run(0.5);
        panel = Theme::Group(Ui().node, "ExchangePanel");
        UIExchangeShop::OpenMarketTab(panel);
        shop = panel->Get<UIExchangeShop>();
        // Post waits on this counter, so the handler must be added before any catalogue is posted.
        Shop::Changed().Add([this] { ++changes; });
    }

    /// Posts the catalogue as the operator does, signed in for it to arrive.
    void Post(const std::string& document) {
        if (!signedIn) SignInAsGuest();
        signedIn = true;
        // Read before the write, so an arrival during the write itself still counts as a change.
        const int before = changes;
        Cloud::Client().OperatorSet(Shop::PATH, Json::Parse(document).value());
        EXPECT_TRUE(player.RunUntil([&] { return changes > before; }, 5)) << "the catalogue arrives";
    }
    void Catalogue(std::string_view products) {
        Post(std::string(R"({"enabled": true, "products": )") + std::string(products) + "}");
    }

    static void Grant(int key, int count) {
        AsSetup([&] { GameManager::GetRewardNoSendServer({key}, {count}); });
    }
    static std::string Toast() { return UISystem::Instance->MsgTxt->PlainText(); }
    // Skips hidden cells, since one may still hold the product it showed last. Returns null when
    // no visible cell shows the id, and most callers dereference the result directly.
    Ref<ExchangeSlot> Cell(const std::string& id) const {
        for (const auto& cell : shop->_slots)
            if (cell->Product && cell->Product->id == id && cell->node->ActiveSelf()) return cell;
        return nullptr;
    }
    /// Taps the cell and answers its question with yes, after running `meanwhile`.
    void BuyWith(const std::string& id, const std::function<void()>& meanwhile = {}) {
        Settle();
        Cell(id)->OnClickBuy();
        ASSERT_TRUE(UIChoicePopup::Instance && UIChoicePopup::Instance->IsOpen());
        // Runs between the question and the answer, which is where a changed catalogue or balance
        // can make the question out of date.
        if (meanwhile) meanwhile();
        player.Tap("Yes");
    }

    Ref<Node> panel;
    Ref<UIExchangeShop> shop;
    bool signedIn = false;
    int changes = 0;
};

TEST_F(ExchangePanelTest, APurchaseSpendsGrantsAndCountsOnceWithinItsDailyLimit) {
    Grant(kShell, 250);
    Catalogue(R"({"a": {"items": [[3002, 3]], "price": 100, "limit": "daily", "max": 1},
                  "b": {"items": [[3003, 1]], "price": 10, "currency": 2}})");
    EXPECT_EQ(shop->haveTxt->PlainText().find("Have"), 0u);
    ASSERT_TRUE(Cell("a"));
    EXPECT_EQ(Cell("a")->BuyCountTxt->PlainText(), "Daily 0/1");
    EXPECT_EQ(Cell("b")->BuyCountTxt->PlainText(), "Unlimited");
    const int mineBefore = Account().GetTicketCount(1, 1);

    BuyWith("a");
    // 250 shells less the price of 100; the product names no currency.
    EXPECT_EQ(UIExchangeShop::CurrencyCount(kShell), 150);
    EXPECT_EQ(Account().GetTicketCount(1, 1), mineBefore + 3);
    EXPECT_EQ(ExchangeShopSave::Count("a", "daily"), 1);
    EXPECT_EQ(Toast(), "Exchanged");
    EXPECT_EQ(Cell("a")->BuyCountTxt->PlainText(), "Daily 1/1");
    EXPECT_FALSE(Cell("a")->IsBuyable());
    EXPECT_EQ(Cell("a")->SoldOutTxt->PlainText(), "Exchanged");

    // A second tap only says why, and the next local day sells again.
    Cell("a")->OnClickBuy();
    EXPECT_EQ(Toast(), "Limit reached");
    EXPECT_EQ(UIExchangeShop::CurrencyCount(kShell), 150);
    // A full day ahead is a new local day, under which the saved count of "a" starts again at 0.
    PassTime(TimeSpan::FromDays(1));
    shop->Refresh();
    EXPECT_TRUE(Cell("a")->IsBuyable());
}

TEST_F(ExchangePanelTest, AKillAtAnyMomentKeepsAnExchangeWithItsPriceAndItsCount) {
    Catalogue(R"({"b": {"items": [[3002, 3]], "price": 10, "currency": 2, "limit": "daily", "max": 1000}})");
    // The three values that must move together: one exchange takes 10 diamonds, adds 3 tickets and
    // raises the count by 1. A kill that kept just some of these would show as a mixed state.
    const auto state = [] {
        return std::vector<std::int64_t>{Account().Dia, Account().GetTicketCount(1, 1),
                                         ExchangeShopSave::Count("b", "daily")};
    };
    // The question is asked before the disk fails; the answer is the step.
    SweepKills(
        "an exchange",
        [this] {
            // The battle stands still: what it would drop meanwhile lands apart from the exchange.
            Session().SetGameSpeed(0);
            // Set anew for each round, so that the price of 10 stays affordable however many
            // rounds the sweep takes. The daily limit of 1000 leaves room in the same way.
            Account().Dia = 1000;
            shop->Refresh();
            Settle();
            Cell("b")->OnClickBuy();
            ASSERT_TRUE(UIChoicePopup::Instance && UIChoicePopup::Instance->IsOpen()) << Toast();
            player.Run(0.5);
            // The upload that the last exchange asked for covers the screen while it lasts.
            player.RunUntil([] { return !UISystem::Instance->LoadingObj->ActiveSelf(); }, 10);
        },
        [this] { player.Tap("Yes"); }, state, ExchangeShopSave::Invalidate);
}

TEST_F(ExchangePanelTest, BalancesThatChangeElsewhereShowWhileThePaneIsOpen) {
    Grant(kShell, 40);
    Catalogue(
        R"({"a": {"items": [[3002, 3]], "price": 100}, "b": {"items": [[3003, 1]], "price": 10, "currency": 2}})");
    EXPECT_NE(shop->haveTxt->PlainText().find("40"), std::string::npos) << shop->haveTxt->PlainText();
    // Kept with its markup, because it is the colour and not the number that changes once the
    // price can be paid.
    const std::string before = Cell("a")->CostTxt->Text();

    // Shells drop in battle and diamonds arrive by a grant, while nothing of the shop changes.
    Grant(kShell, 85);
    AsSetup([&] { Account().AddGoods(2, 1234); });
    // No event of the shop announces these gains, so the pane needs a moment to pick up the new
    // balances by itself.
    player.Run(0.6);
    EXPECT_NE(shop->haveTxt->PlainText().find("125"), std::string::npos) << shop->haveTxt->PlainText();
    EXPECT_NE(shop->haveTxt->PlainText().find(Format("{0:#,0}", Account().Dia)), std::string::npos)
        << shop->haveTxt->PlainText();
    EXPECT_NE(Cell("a")->CostTxt->Text(), before) << "the price no longer shows as out of reach";
}

TEST_F(ExchangePanelTest, ACatalogueChangeWhileTheQuestionIsOpenSpendsNothing) {
    Grant(kShell, 1000);
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::DIA, 1000); });
    const std::int64_t dia = Account().Dia;
    // Each case changes one field of the product in the question. The player holds 1000 of both
    // currencies, so even the price of 200 is affordable and the refusal comes from the change
    // alone.
    const struct {
        const char* name;
        const char* changed;
    } cases[] = {
        {"price", R"({"a": {"items": [[3002, 1]], "price": 200}})"},
        {"currency only", R"({"a": {"items": [[3002, 1]], "price": 100, "currency": 2}})"},
        {"item key", R"({"a": {"items": [[3003, 1]], "price": 100}})"},
        {"item count", R"({"a": {"items": [[3002, 9]], "price": 100}})"},
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(change.name);
        Catalogue(R"({"a": {"items": [[3002, 1]], "price": 100}})");
        BuyWith("a", [&] { Catalogue(change.changed); });
        EXPECT_EQ(Toast(), "Item changed — exchange cancelled.");
        EXPECT_EQ(UIExchangeShop::CurrencyCount(kShell), 1000);
        // At least as many and not exactly as many, since the running battle may add diamonds.
        EXPECT_GE(Account().Dia, dia);
        EXPECT_EQ(ExchangeShopSave::Count("a", "none"), 0);
    }
    // The default currency moving counts too, for a product that names none.
    Catalogue(R"({"a": {"items": [[3002, 1]], "price": 100}})");
    // The product's own entry stays the same here, but its price of 100 would now be taken in
    // diamonds instead of shells.
    BuyWith("a", [&] {
        Post(R"({"enabled": true, "currency": 2, "products": {"a": {"items": [[3002, 1]], "price": 100}}})");
    });
    EXPECT_EQ(Toast(), "Item changed — exchange cancelled.");
    EXPECT_GE(Account().Dia, dia);
    EXPECT_EQ(ExchangeShopSave::Count("a", "none"), 0);
    // A cancelled exchange must release this flag too, or later purchases would be held up.
    EXPECT_FALSE(shop->_busy);
}

TEST_F(ExchangePanelTest, WithoutTheBattleManagerItRefusesBeforeSpending) {
    Grant(kShell, 500);
    Catalogue(R"({"a": {"items": [[3002, 1]], "price": 100, "max": 1}})");
    // This reference keeps the manager alive while the static one is null.
    const Ref<GameManager> manager = GameManager::Instance;
    // As the confirmation does, with no frame run in between: the battle needs its manager.
    GameManager::Instance = nullptr;
    // Carries what the question showed: product id, currency, price and items. Calling it directly
    // skips the question.
    shop->DoBuy({"a", kShell, 100, {{3002, 1}}});
    // Put back before the checks, as the purchase below and the teardown work with the manager.
    GameManager::Instance = manager;
    EXPECT_EQ(Toast(), "Please try again shortly");
    EXPECT_EQ(UIExchangeShop::CurrencyCount(kShell), 500);
    EXPECT_EQ(ExchangeShopSave::Count("a", "none"), 0) << "the limit is not used up";
    // With a limit of 1, this purchase can succeed only if the refused one was not counted.
    BuyWith("a");
    EXPECT_EQ(UIExchangeShop::CurrencyCount(kShell), 400);
}

TEST_F(ExchangePanelTest, AnOwnedCostumeAloneIsCoveredButStaysBuyableInABundle) {
    Grant(kShell, 10);
    Grant(810311, 1);
    ASSERT_TRUE(WingCostume::Owned(810311));
    Catalogue(
        R"({"alone": {"items": [[810311, 1]], "price": 5}, "bundle": {"items": [[810311, 1], [3002, 1]], "price": 5},
                  "gold": {"items": [[3002, 1]], "price": 5, "currency": 1}})");
    EXPECT_FALSE(Cell("alone")->IsBuyable());
    EXPECT_EQ(Cell("alone")->SoldOutTxt->PlainText(), "Owned");
    EXPECT_TRUE(Cell("bundle")->IsBuyable());
    // The first item's amount, then the number of further items in the bundle.
    EXPECT_EQ(Cell("bundle")->ValueTxt->PlainText(), "x1 +1");
    // Gold is no exchange currency: it counts as none held.
    EXPECT_EQ(UIExchangeShop::CurrencyCount(1), 0);
    // None held against a price of 5, so the cost is shown in the colour for out of reach.
    EXPECT_NE(Cell("gold")->CostTxt->Text().find("[FF6060]"), std::string::npos);
    // Three currencies in use are all listed.
    const std::string have = shop->haveTxt->PlainText();
    EXPECT_NE(have.find("Seashell"), std::string::npos);
    EXPECT_NE(have.find("Gold"), std::string::npos);
}

TEST_F(ExchangePanelTest, ACatalogueThatNeverLoadsSaysComingSoonAfterSixSeconds) {
    // Offline, the catalogue never comes.
    shop->Refresh();
    EXPECT_EQ(shop->infoTxt->PlainText(), "Loading…");
    // Hiding and showing the panel opens it anew, with the wait starting over.
    panel->SetActive(false);
    panel->SetActive(true);
    player.Run(5);
    EXPECT_EQ(shop->infoTxt->PlainText(), "Loading…");
    // 5 s and then 6.5 s in all, on either side of the six-second limit.
    player.Run(1.5);
    EXPECT_EQ(shop->infoTxt->PlainText(), "Coming soon");
}

}  // namespace
}  // namespace vorlane
