// The tasks of the market's earned rewards and the shop's free products.

#include "base/Format.h"
#include "engine/Node.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/BMSlotBase.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/automation/AiTapper.h"
#include "game/modes/market/UIBingoGame.h"
#include "game/modes/market/UIDiceGame.h"
#include "game/modes/market/UIRoultteGame.h"
#include "game/modes/market/UIShop.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "widgets/Button.h"

namespace vorlane {
namespace {

// Upper bound on repeated claims from one widget or product. The loops normally stop earlier, when
// the badge goes out or a claim changes nothing; this bound ends a loop whose badge and counter
// never settle.
constexpr int kClaimGuard = 100;
constexpr int kPriceFree = 5;
// A product of this type counts as free only while the account's IsBuyDeleteAdv is set; otherwise
// FreeShopReward turns it down.
constexpr int kPriceAdvert = 4;
// Used twice in ShopRewards: as the longest wait for the popup system to be ready before a press,
// and as the pause between two claims of one product.
constexpr float kShopClaimGap = 3;
/// How often a free product's button is pressed when its confirmation did not open.
constexpr int kBuyPresses = 2;

/// The card of a product, shown on the page that is up.
Ref<BMSlotBase> CardOf(const Ref<UIPayShop>& shop, int key) {
    // Cards of pages that are not up are ignored, so the caller has to switch to the product's tab
    // first. Null means the shop is gone or the page does not show this key.
    if (!shop) return nullptr;
    for (const Ref<BMSlotBase>& card : shop->node->GetAllInChildren<BMSlotBase>(Search::All)) {
        if (card->BmTables && card->BmTables->key == key && card->node->ActiveInHierarchy()) return card;
    }
    return nullptr;
}

}  // namespace

// The one test that keeps automated play to products without a price. It is asked when the rows
// are gathered, before each claim and again as the condition of the presses, because the remaining
// count falls as claims succeed. A row with price type 4 and one purchase left passes with
// IsBuyDeleteAdv set, and fails without it or once that purchase is used.
bool AiDailyMode::FreeShopReward(const Tables::BM* row) {
    if (!row) return false;
    const bool priceless = row->BMFree_PriceType == kPriceFree ||
                           (row->BMFree_PriceType == kPriceAdvert && AccountManager::Instance()->IsBuyDeleteAdv);
    return row->BM_PID.empty() && row->BM_Price == 0 && row->BM_PurchaseCount > 0 && priceless &&
           BMManager::RemainingBuyCount(row) > 0;
}

// Goes through tabs 0, 1 and 3, and claims whatever roulette, dice or bingo rewards the tab's
// panel holds. A press by itself is not counted: each claim is confirmed by a counter that fell or
// a slot that reports itself taken, and only then raises the total for the log.
Routine AiDailyMode::MarketRewards() {
    const Ref<UIShop> market = UIShop::Instance;
    if (!market) co_return;
    int got = 0;
    const AccountManager& account = *AccountManager::Instance();
    for (int tab = 0; tab <= 3 && !_cancel; ++tab) {
        // Tested before the screen is opened, so a market with nothing waiting is never brought
        // up.
        if (tab == 2 || UIShop::IsTabOff(tab) || !UIShop::RewardWaiting(tab)) continue;
        // The market's games are made when it first opens.
        co_await OpenScreen(market);
        // The lists can be shorter than the tab number even after opening, so both are checked
        // before they are indexed.
        if (tab >= static_cast<int>(market->gamePanels.size()) || tab >= static_cast<int>(market->SideTabList.size()))
            continue;
        const Ref<Node> root = market->gamePanels[static_cast<std::size_t>(tab)];
        if (!root) continue;
        const Ref<UIRoultteGame> roulette = root->GetInChildren<UIRoultteGame>(Search::All);
        const Ref<UIDiceGame> dice = root->GetInChildren<UIDiceGame>(Search::All);
        const Ref<Node> side = market->SideTabList[static_cast<std::size_t>(tab)];
        co_await TapOn(market, "OnclickSideTab", AiTapper::Find(market, "OnclickSideTab", side), [market, side] {
            if (market) market->OnclickSideTab(side);
        });
        // The press on the side tab may not have taken effect. The widgets of a panel that is
        // still hidden are left alone.
        if (!root->ActiveInHierarchy()) continue;

        if (roulette) {
            for (int guard = 0; guard < kClaimGuard && !_cancel && Dot(roulette->costumeBoxNoti); ++guard) {
                // The claim spends this counter. If it goes from 3 to 2, the claim is counted and
                // the loop asks the badge again; if it is still 3 after the windows close, the
                // loop ends instead of pressing a button that gives nothing.
                const int before = account.SpinRouletteCount;
                co_await Tap(roulette, "OnClickOpenCostumeBox", [roulette] {
                    if (roulette) roulette->OnClickOpenCostumeBox();
                });
                co_await CloseWindows(true);
                if (account.SpinRouletteCount >= before) break;
                ++got;
            }
        }
        if (dice) {
            for (int guard = 0; guard < kClaimGuard && !_cancel && Dot(dice->lapRewardNoti); ++guard) {
                // Same rule as the roulette's box: only a lap count that fell below this value
                // proves that the reward was paid.
                const int before = account.diceGameLapCount;
                co_await TapOn(dice, "OnClickLapReward", dice->lapRewardSlotObj, [dice] {
                    if (dice) dice->OnClickLapReward();
                });
                co_await CloseWindows(true);
                if (account.diceGameLapCount >= before) break;
                ++got;
            }
        }
        for (const Ref<BingoRewardSlot>& slot : root->GetAllInChildren<BingoRewardSlot>(Search::All)) {
            if (_cancel) break;
            if (!slot || !Dot(slot->notiImage) || slot->IsGet()) continue;
            // The slot's state is asked again through this condition, since it can change between
            // the check above and the press.
            const auto claimable = [slot] { return slot && Dot(slot->notiImage) && !slot->IsGet(); };
            co_await TapOn(
                slot, "OnClickBingoCompleteReward", slot->node,
                [slot] {
                    if (slot) slot->OnClickBingoCompleteReward();
                },
                claimable);
            // The slot turns to taken some time after the press. If that does not happen within
            // the wait, the slot is not counted and the next one gets its turn.
            co_await WaitUntil([slot] { return !slot || slot->IsGet(); }, WAIT_MAX);
            if (slot && slot->IsGet()) ++got;
            co_await CloseWindows(true);
        }
        const Ref<UIBingoGame> bingo = market->bingoGame;
        for (const Ref<CompleteBingoCountRewardSlot>& slot :
             root->GetAllInChildren<CompleteBingoCountRewardSlot>(Search::All)) {
            // Unlike the slots above, one of these can pay several times, so it is pressed until
            // its badge goes out, the count stops falling or the guard runs out.
            for (int guard = 0; guard < kClaimGuard && !_cancel && slot && slot->Enabled() && Dot(slot->notiImage);
                 ++guard) {
                // Without a bingo game there is no count to compare: the wait below ends at once
                // and the loop leaves after a single press.
                const int before = bingo ? bingo->completeBingoCount() : 0;
                co_await Tap(
                    slot, "OnClickReward",
                    [slot] {
                        if (slot) slot->OnClickReward();
                    },
                    nullptr, [slot] { return slot && Dot(slot->notiImage); });
                // Any change ends the wait, but only a fall counts as a claim. From 5 to 4 is
                // counted and tried again; from 5 to 6, or no change in time, leaves the loop.
                co_await WaitUntil([bingo, before] { return !bingo || bingo->completeBingoCount() != before; },
                                   WAIT_MAX);
                co_await CloseWindows(true);
                if (!bingo || bingo->completeBingoCount() >= before) break;
                ++got;
            }
        }
    }
    if (got > 0) LogLine(Concat("이벤트 달성 ", got));
}

// Collects the free rows first, then for each one switches to its tab, finds its card, presses the
// button and answers the confirmation. Success is read from the remaining purchase count, not from
// the press.
Routine AiDailyMode::ShopRewards() {
    const Ref<UIPayShop> shop = UIPayShop::Instance;
    if (!shop || !ContentOpen("OpenBMstore")) co_return;
    std::vector<const Tables::BM*> rows;
    for (const auto* list : {&shop->NormalTableList, &shop->PackageBMTableList, &shop->StepUpBMTableList}) {
        for (const Tables::BM* row : *list) {
            // A row that stands in two lists is collected twice; by its second turn the claim loop
            // finds no purchases left and does nothing.
            if (FreeShopReward(row)) rows.push_back(row);
        }
    }
    if (rows.empty()) co_return;
    co_await OpenScreen(shop);
    int got = 0;

    for (const Tables::BM* row : rows) {
        if (_cancel) break;
        // The first entry picks the page and the second the tab within it, counted from 1. {1, 3}
        // leads to OnClickPackageGoodsTab3; an empty list gives page 0, which has no branch below
        // and is skipped.
        const int place = row->BM_SalesLocation_Tep.empty() ? 0 : row->BM_SalesLocation_Tep[0];
        const int sub = row->BM_SalesLocation_Tep.size() > 1 ? row->BM_SalesLocation_Tep[1] : 1;
        if (place == 1) {
            co_await Tap(shop, "OnClickPackageTab", [shop] {
                if (shop) shop->OnClickPackageTab();
            });
            // The handler's name carries the tab number, so it is put together here and called by
            // name.
            const std::string method = Concat("OnClickPackageGoodsTab", sub);
            co_await Tap(shop, method, [shop, method] {
                if (shop) Call(&*shop, method);
            });
        } else if (place == 2) {
            co_await Tap(shop, "OnClickStepUpTab", [shop] {
                if (shop) shop->OnClickStepUpTab();
            });
            // Tab numbers start at 1 and the list at 0: tab 2 reads entry 1. A number of 0 or less
            // falls back to the first entry, and one past the end gives no mark, which skips the
            // row.
            const std::size_t index = static_cast<std::size_t>(std::max(0, sub - 1));
            const Ref<Node> mark = index < shop->StepUpTabOnList.size() ? shop->StepUpTabOnList[index] : nullptr;
            const Ref<Node> group = mark ? mark->Parent() : nullptr;
            if (!group || !group->ActiveInHierarchy()) continue;
            // The handler tells the tabs apart by the name of the mark, while the press itself
            // goes to the click target of the mark's parent.
            const std::string name = mark->Name();
            co_await TapOn(shop, "OnClickStepUpGoodsTab", AiTapper::ClickTarget(group), [shop, name] {
                if (shop) shop->OnClickStepUpGoodsTab(name);
            });
        } else if (place == 4) {
            co_await Tap(shop, "OnClickFreeTab", [shop] {
                if (shop) shop->OnClickFreeTab();
            });
        } else {
            continue;
        }

        const Ref<BMSlotBase> card = CardOf(shop, row->key);
        // The row passed the test before the screen opened, so the card is tested by itself now:
        // it must be on the page, unlocked, still free and have a button that can be pressed.
        if (!card || Dot(card->LockImg) || !card->BuyPoroductBtn || !FreeShopReward(card->BmTables) ||
            !AiTapper::Usable(card->BuyPoroductBtn->node)) {
            continue;
        }
        for (int guard = 0; !_cancel && FreeShopReward(row); ++guard) {
            // Taken before the press; each later check compares against it to see whether the
            // purchase went through.
            const int before = BMManager::RemainingBuyCount(card->BmTables);
            const Ref<UiManager> ui = UiManager::Instance;
            // The press opens its confirmation as a window, which the game does not open while another window is
            // opening (the stage's result, which the battle opens by itself): it is pressed again once that is over.
            for (int press = 0; press < kBuyPresses && !_cancel && card; ++press) {
                co_await WaitUntil([ui] { return !ui || ui->isReadyOpenPopup; }, kShopClaimGap);
                co_await TapOn(
                    card, "OnClickBuyBMProduct", card->BuyPoroductBtn->node,
                    [card] {
                        if (card) card->OnClickBuyBMProduct();
                    },
                    [card] { return card && !Dot(card->LockImg) && FreeShopReward(card->BmTables); });
                // A second press is made only when the first had no effect at all. An open
                // confirmation, a card that is gone or a count that already fell each end the
                // pressing.
                if (AiTapper::IsOpen(UIChoicePopup::Instance) || !card ||
                    BMManager::RemainingBuyCount(card->BmTables) < before) {
                    break;
                }
            }
            // A choice dialog that belongs to the player is not answered. Otherwise the left
            // button is pressed, on the condition that the card's product still passes the free
            // test.
            if (AiTapper::IsOpen(UIChoicePopup::Instance) && !PlayersOwn(UIChoicePopup::Instance)) {
                const Ref<UIChoicePopup> choice = UIChoicePopup::Instance;
                co_await Tap(
                    choice, "OnClickLeftBtn",
                    [choice] {
                        if (choice) choice->OnClickLeftBtn();
                    },
                    nullptr, [card] { return card && FreeShopReward(card->BmTables); });
            }
            co_await WaitUntil(
                [card, before] { return !card || BMManager::RemainingBuyCount(card->BmTables) < before; }, WAIT_MAX);
            if (card && BMManager::RemainingBuyCount(card->BmTables) < before) ++got;
            co_await CloseWindows(true);
            // Asked of the row and not of the card, because the card may be gone by now. A count
            // that did not fall ends this product, so a refused claim is not repeated.
            if (BMManager::RemainingBuyCount(row) >= before) break;
            co_await RealSeconds(kShopClaimGap);
            // Checked at the end of the turn, so a product gets at most 100 claims in one pass.
            if (guard >= kClaimGuard - 1) break;
        }
    }
    if (got > 0) LogLine(Concat("무료·광고 상점 ", got));
}

}  // namespace vorlane
