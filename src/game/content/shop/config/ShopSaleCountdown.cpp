/*
 * Keeps a label showing the time left in a product's sale. Apply is the way in: it attaches a
 * countdown to the label's node, or reuses the one there, and writes the first text. OnFrame then
 * refreshes the text until the sale ends and switches the component off.
 */
#include "game/content/shop/ShopSaleCountdown.h"

#include "base/Format.h"
#include "engine/Time.h"
#include "game/content/shop/ShopSaleConfig.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "widgets/Label.h"

namespace vorlane {

// Gives bought count and limit, such as "2/5". Empty when the product has no limit or no account
// exists, which makes Compose use the longer sale text.
std::string ShopSaleCountdown::BuyCountText(int key) {
    const Tables::BM* row = Tables::BM::Get(key);
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!row || row->BM_PurchaseCount < 1 || !account) return {};
    const std::shared_ptr<BMProductInfo> record = account->BoughtProductDic.ValueOr(key);
    return Format("{0}/{1}", record ? record->BuyCount : 0, row->BM_PurchaseCount);
}

// With a buy count the short wording is used, for example "Ends 01:00:00 · 2/5" in English.
std::string ShopSaleCountdown::Compose(int key, const std::string& buy) {
    if (buy.empty()) return ShopSaleConfig::RemainText(key);
    const std::int64_t remain = ShopSaleConfig::RemainMs(key);
    if (remain < 1) return {};
    return Format(UiText::Get("UiMsg_Shop_Sale_RemainShort", "종료 {0}", "Ends {0}"),
                  ShopSaleConfig::FormatRemain(remain)) +
           " · " + buy;
}

void ShopSaleCountdown::Apply(Ref<Label> target, int key) {
    if (!target) return;
    const std::string remain = ShopSaleConfig::RemainText(key);
    Ref<ShopSaleCountdown> countdown = target->node->Get<ShopSaleCountdown>();
    if (remain.empty()) {
        // The label may have been counting down for another product; without this the old
        // countdown would keep overwriting its text.
        if (countdown) countdown->SetEnabled(false);
        return;
    }
    if (!countdown) countdown = target->node->Add<ShopSaleCountdown>();
    countdown->_label = target;
    countdown->_bmKey = key;
    countdown->_next = 0;
    // Read once here, so a purchase shows up after the next Apply, not on a refresh.
    countdown->_buyText = BuyCountText(key);
    countdown->SetEnabled(true);
    target->node->SetActive(true);
    target->SetText(Compose(key, countdown->_buyText));
}

void ShopSaleCountdown::OnFrame() {
    if (!_label) {
        SetEnabled(false);
        return;
    }
    const double now = Time::RealSinceStart();
    if (now < _next) return;
    _next = now + 1;
    if (ShopSaleConfig::RemainMs(_bmKey) > 0) {
        _label->SetText(Compose(_bmKey, _buyText));
    } else {
        // The label keeps its last text; a later Apply can enable the countdown again.
        SetEnabled(false);
    }
}

}  // namespace vorlane
