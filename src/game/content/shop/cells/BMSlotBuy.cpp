// The purchase from a product card: the confirmation, its quantity row and the hand-over to the shop's manager.

#include <algorithm>
#include <iterator>

#include "base/Format.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/BMRewardRemote.h"
#include "game/content/shop/BMSlotBase.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/GuildPackage.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {

namespace {

// Companion packages that refuse at once, without a dialog, once their limit is used up.
constexpr int kLimitToastFirst = 800992;
constexpr int kLimitToastLast = 800993;

constexpr int kPriceDiamonds = 2;
constexpr int kPriceMileage = 3;
constexpr int kPriceAd = 4;

}  // namespace

// Only mileage rows are measured against Mileage; any other price type, ad rows included, gets the
// Dia figure. A missing account or row reads as 0.
std::int64_t BMSlotBase::Balance(const Tables::BM* row) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || !row) return 0;
    return row->BMFree_PriceType == kPriceMileage ? account->Mileage : account->Dia;
}

// A row with its own BM_PID or an ad price is bought one at a time. Otherwise a limit of 2 or more
// allows a quantity, a limit of exactly 1 does not, and a row with no limit needs a mileage price
// or a place in the whitelist. Even then more than one purchase must remain: a limit of 5 with 4
// used gives false.
bool BMSlotBase::UseQuantitySelect(const Tables::BM* row) {
    if (!row || !row->BM_PID.empty() || row->BMFree_PriceType == kPriceAd) return false;
    const bool whitelisted = std::ranges::find(UNLIMITED_QTY_WHITELIST, row->key) != std::end(UNLIMITED_QTY_WHITELIST);
    const bool manyAllowed = (row->BM_PurchaseCount <= 0 && (row->BMFree_PriceType == kPriceMileage || whitelisted)) ||
                             row->BM_PurchaseCount >= 2;
    return manyAllowed && BMManager::RemainingBuyCount(row) > 1;
}

std::string BMSlotBase::CostName() const {
    if (!BmTables) return {};
    if (BmTables->BMFree_PriceType == kPriceMileage) return Utility::GetText("Mileage");
    if (BmTables->BMFree_PriceType == kPriceDiamonds) return Utility::GetText("Dia");
    return {};
}

// With a price of 300, a quantity of 3 and 12,000 held, the first line reads 300 x 3 = 900 and the
// second shows 12,000, each after the currency's name. The total is multiplied in 64 bits.
std::string BMSlotBase::BuildTotalText(int qty) const {
    if (!BmTables) return {};
    const std::int64_t price = BmTables->BM_Price;
    // The word for what the player holds follows the language, like the rest of the dialog.
    return Format("{0} {1:#,0} x {2} = [ffd700]{3:#,0}[-]\n({0} {4:#,0} {5})", CostName(), price, qty,
                  price * static_cast<std::int64_t>(qty), Balance(BmTables),
                  UiText::Get("UI_Shop_Held", "보유", "held"));
}

void BMSlotBase::OnClickBuyBMProduct() {
    const Tables::BM* row = BmTables;
    if (!row || !UISystem::Instance) return;
    const int key = row->key;
    if (key >= kLimitToastFirst && key <= kLimitToastLast && row->BM_PurchaseCount > 0 &&
        BMManager::RemainingBuyCount(row) < 1) {
        UISystem::Instance->SetMsg(Utility::GetText("UI_Store_Buy_Limit_Description1"));
        return;
    }

    const std::string title = Utility::GetText("UI_Store_Buy_Title");
    std::string desc =
        Utility::FmtSafe(Utility::GetText("UI_Store_Buy_Description1"), Utility::GetText(row->BM_Name_Text));
    // Each helper takes the text built so far and returns the text to go on with, so the order of
    // these calls is the order in which their additions appear.
    desc = GuildPackage::BuyDesc(key, desc);
    desc = CostumeRevealGate::PartyBuyDesc(key, desc);
    desc = BMRewardRemote::BuyDesc(key, desc);

    const Ref<BMSlotBase> self = this;
    // The dialog runs this after the click handler has returned, so it holds its own reference to
    // the card and tests it again.
    const auto confirm = [self] {
        if (self) self->BuyProduction();
    };

    if (UseQuantitySelect(row)) {
        int most = BMManager::RemainingBuyCount(row);
        // The row offers no more than the player can pay for: 10 purchases left, a price of 300
        // and a balance of 1,000 give min(10, 3) = 3. A free product skips the division, and the
        // minimum is taken in 64 bits so that a huge quotient is not cut when narrowed to int.
        if (row->BM_Price > 0) most = static_cast<int>(std::min<std::int64_t>(most, Balance(row) / row->BM_Price));
        // With 0 or 1 affordable the plain dialog below opens instead, so a short balance does not
        // stop the confirmation here.
        if (most > 1) {
            UISystem::Instance->OpenChoicePopup(title, desc, confirm, nullptr, {}, {});
            if (const Ref<UIChoicePopup> dialog = UIChoicePopup::Instance) {
                dialog->SetQuantityRow(most, QTY_MINUS_POS, QTY_LABEL_POS, QTY_PLUS_POS, QTY_MAX_POS, QTY_BTN_W,
                                       QTY_BTN_H, QTY_BTN_FONT, QTY_LABEL_FONT, QTY_DESC_Y, [self, desc](int qty) {
                                           const Ref<UIChoicePopup> open = UIChoicePopup::Instance;
                                           // The captured desc stays the base text, so each change
                                           // of quantity replaces the total instead of adding
                                           // another one under it.
                                           if (self && open) open->SetDescOnly(desc + "\n" + self->BuildTotalText(qty));
                                       });
            }
            return;
        }
    }
    UISystem::Instance->OpenChoicePopup(title, desc, confirm, nullptr, {}, {});
}

void BMSlotBase::BuyProduction() {
    if (!BmTables) return;
    const Ref<UIChoicePopup> dialog = UIChoicePopup::Instance;
    // The quantity is read when the purchase is confirmed, from the dialog that is current then.
    // No dialog, or a CurrentQty below 1, buys one.
    const int qty = dialog ? std::max(1, dialog->CurrentQty) : 1;
    BMManager::BuyPaidProduct(BmTables->key, qty);
}

}  // namespace vorlane
