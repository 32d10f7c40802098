// Granting what the shop has sold.

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "engine/Errors.h"
#include "game/actions/ActionSupport.h"
#include "game/actions/ActionViews.h"
#include "game/battle/session/GameManager.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/BMRewardRemote.h"
#include "game/content/shop/GrantedTransactions.h"
#include "game/content/shop/MileageEventConfig.h"
#include "game/content/shop/MileageLogger.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/content/shop/TimedOffers.h"
#include "game/content/shop/UIPayShop.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/foundation/save/SaveSync.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"

namespace vorlane {

using namespace actions;

namespace {

/// How many of the units asked for the product's limit still allows.
int UnitsAllowed(const Tables::BM* product, const BMProductInfo& purchases, int qty) {
    const int units = std::max(1, qty);
    if (!product || product->BM_PurchaseCount < 1) return units;
    return std::min(units, product->BM_PurchaseCount - purchases.BuyCount);
}

/// The conflict dialog shows this, so that the player can tell which save has the purchase.
void RememberLastPurchase(int productKey, const Tables::BM* product) {
    const std::string nameKey = product ? product->BM_Name_Text : std::string();
    const std::string name = UiManager::GetText(nameKey);
    Preferences::SetString("Local_LastPurchaseNameKey", nameKey);
    Preferences::SetString("Local_LastPurchaseName", name.empty() ? std::to_string(productKey) : name);
    Preferences::SetString("Local_LastPurchaseAt", Clock::Now().ToString("yyyy-MM-dd HH:mm"));
    Preferences::Flush();
}

/// What so many units give, after the remote adjustments. Also names the reason for the mileage ledger.
RewardLines ContentsOf(const Tables::BM& product, int units) {
    MileageLogger::NextReason = "iap_" + (product.BM_PID.empty() ? std::to_string(product.key) : product.BM_PID);
    BMRewardRemote::BeforeGrant();

    RewardLines lines;
    for (const std::string& rewardKey : product.BM_Rewards) {
        ForEachLine(Tables::Reward::Get(rewardKey),
                    [&](int key, int quantity) { lines.Add(key, SaturatingMul(quantity, units)); });
    }
    BMRewardRemote::AdjustGrant(product.key, lines.keys, lines.counts, units);

    if (MileageEventConfig::ApplyBonus(lines.keys, lines.counts, product.key, product.BM_PID) > 0) {
        const int percent = MileageEventConfig::RatePercentFor(product.key, product.BM_PID);
        MileageLogger::NextReason += Concat("_event+", percent, "%");
    }
    return lines;
}

/// Grants line by line, so that after a failure it is known which lines are still owed. Those are mailed.
void GrantDirectly(int productKey, const RewardLines& lines, const std::string& mailId) {
    const std::string mailTitle = UiText::Get("UI_IAP_MailTitle", "구매 상품 보상", "Purchase rewards");
    const auto route = ImmortalStats::Route(Concat("bm", productKey));
    if (!GameManager::CanInstantGrantRewards(lines.keys)) {
        return GameManager::GrantRewardOrMail(lines.keys, lines.counts, mailId, mailTitle);
    }

    RewardLines unreached;
    bool failed = false;
    for (std::size_t i = 0; i < lines.keys.size(); ++i) {
        const int key = lines.keys[i];
        const int count = lines.counts.at(i);
        if (failed) {
            unreached.Add(key, count);
            continue;
        }
        try {
            GameManager::GetRewardNoSendServer({key}, {count}, false);
        } catch (const std::exception& error) {
            // This line may be in the account already, so it is not mailed.
            Debug::LogError("[IAP] Product {0} failed at {1} x{2}: {3}", productKey, key, count, error.what());
            failed = true;
        }
    }
    if (!unreached.keys.empty()) Account().AddLocalRewardMail(mailId, mailTitle, unreached.keys, unreached.counts);
    Errors::Guard("purchase grant", GameManager::FlushRewardSideEffects);
}

void Deliver(const Tables::BM& product, int units, const std::string& transactionId) {
    const RewardLines lines = ContentsOf(product, units);
    if (lines.keys.empty()) return;

    // A mail whose id is already listed is dropped, so without a transaction the mailbox must make up its own.
    const std::string mailId = transactionId.empty() ? std::string() : "iap_" + transactionId;

    if (MonthlyPassManager::IsMonthlyPass(product.key)) {
        const std::string title = product.BM_Name_Text.empty() ? "UI_Mail_MonthlyPay_Title" : product.BM_Name_Text;
        Account().AddLocalRewardMail(mailId, title, lines.keys, lines.counts);
    } else if (product.BM_PID.starts_with("immortalpkg_") || TimedOffers::DeliverByMail(product.key)) {
        Account().AddLocalRewardMail(mailId, product.BM_Name_Text, lines.keys, lines.counts);
        Errors::Guard("purchase toast", [] {
            ActionViews::Toast(UiText::Get("UiMsg_Shop_MailSent", "구매한 상품이 우편함으로 지급되었습니다",
                                           "Your purchase has been sent to your mailbox"));
        });
        MileageLogger::NextReason.clear();
    } else {
        GrantDirectly(product.key, lines, mailId);
    }
}

}  // namespace

void NetworkManager::BuyPaidProduct(int bmTbKey, const std::string& bmReceipt, const Callback& success, int qty) {
    // A product bought with goods is charged in the reply, which lands with what it bought.
    const auto paid = SaveTransaction::Scope();
    const std::string transactionId = GrantedTransactions::IdOf(bmReceipt);
    if (GrantedTransactions::Contains(transactionId)) return Reply(success);

    const Tables::BM* product = Tables::BM::Get(bmTbKey);
    BMProductInfo& purchases = PurchasesOf(bmTbKey);
    const int units = UnitsAllowed(product, purchases, qty);
    if (units < 1) return Reply(success);

    {
        // The count, the goods, the mail and the transaction's mark reach the disk together or not at all.
        const auto whole = SaveTransaction::Scope();
        purchases.BuyCount = SaturatingAdd(purchases.BuyCount, units);
        BMManager::RecordBuyTimes(purchases, units);
        Store().SaveBoughtProducts();
        RememberLastPurchase(bmTbKey, product);

        if (product && !product->BM_Rewards.empty()) Deliver(*product, units, transactionId);
        if (const int tab = PassTabOfBmKey(bmTbKey); tab >= 0) UnlockPremiumTrack(tab);
        if (product && !product->BM_MonthlyPayment.empty()) Store().ActivateMonthlyPayment(product->BM_MonthlyPayment);
        MonthlyPassManager::OnPurchased(bmTbKey);

        Errors::Guard("save after a purchase", [] { Store().SaveAll(); });
        GrantedTransactions::Add(transactionId);
    }
    UIPayShop::RebuildListsIfPresent();
    Reply(success);
}

void NetworkManager::StampIapFixPurchaseIfNeeded(const std::string& mailId) {
    if (!mailId.starts_with("iapfix_")) return;
    const std::vector<std::string> parts = Split(mailId, '_');
    const std::optional<int> productKey = parts.size() >= 3 ? ParseInt(parts[1]) : std::nullopt;
    if (!productKey || PurchasesOf(*productKey).BuyCount > 0) return;

    PurchasesOf(*productKey).BuyCount = 1;
    Errors::Guard("purchase repair", [] {
        Store().SaveBoughtProducts();
        Store().SaveAll();
        SaveSync::UploadCritical("iapfix-claim", true);
    });
}

}  // namespace vorlane
