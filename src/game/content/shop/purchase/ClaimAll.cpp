// Claim-all of ad rewards, and the product that the pop-up store advertises.

#include <algorithm>
#include <memory>

#include "base/DateTime.h"
#include "base/ScopeGuard.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/title/TouchManager.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/content/shop/ShopSaleConfig.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {
namespace {

constexpr int kAdPrice = 4;
constexpr float kClaimGuardSec = 3;
constexpr float kStuckGuardSec = 30;
// Bounds the wait for each product, because a refused payment does not call back.
constexpr double kGrantWaitSec = 10;

void SetBackKey(bool usable) {
    TouchManager::Instance()->canUseBackTouch = usable;
}

}  // namespace

// A limit is required because claim-all takes everything that remains, and an unlimited product
// has no such amount. RemainingBuyCount comes last, after the cheaper row checks have ruled out
// other products.
bool BMManager::CanClaimAdv(const Tables::BM* t) {
    return t && t->BM_PID.empty() && t->BMFree_PriceType == kAdPrice && t->BM_PurchaseCount > 0 &&
           !ShopSaleConfig::IsHidden(t->key) && !ShopBlockConfig::IsBlocked(t->key) && RemainingBuyCount(t) >= 1;
}

// Needs the ad removal, since otherwise each product would have to show its ad; without it the
// player is offered that product instead. onDone is called just when a run has started and reached
// its end.
void BMManager::ClaimAllAdv(const std::vector<const Tables::BM*>& tabList, Callback onDone) {
    if (ClaimingAllAdv) return;
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || !account->IsBuyDeleteAdv) {
        if (UISystem::Instance) {
            UISystem::Instance->OpenChoicePopup(
                UiManager::GetText("UI_Shop_ClaimAll_Btn"), UiManager::GetText("UI_Shop_ClaimAll_NeedAdFree"),
                [] { BuyPaidProduct(ToInt(BM_PRODUCT::DELETE_ADV), 1); }, nullptr,
                UiManager::GetText("UI_Shop_ClaimAll_BuyAdFree"), UiManager::GetText("UI_Shop_ClaimAll_Close"));
        }
        return;
    }

    // Keys are kept rather than row pointers, and the routine looks each row up again when its
    // turn comes.
    std::vector<int> keys;
    for (const Tables::BM* row : tabList) {
        if (CanClaimAdv(row)) keys.push_back(row->key);
    }
    if (keys.empty()) {
        if (UISystem::Instance) UISystem::Instance->SetMsg(UiManager::GetText("UI_Shop_ClaimAll_None"));
        return;
    }
    if (Instance) Instance->Start(ClaimAllAdvRoutine(std::move(keys), std::move(onDone)));
}

Routine BMManager::ClaimAllAdvRoutine(std::vector<int> keys, Callback onDone) {
    ClaimingAllAdv = true;
    SetBackKey(false);
    int got = 0;
    // However the run ends, shop purchases and the back key work again.
    ScopeGuard ending([] {
        ClaimingAllAdv = false;
        _claimAllCurKey = 0;
        if (UISystem::Instance) UISystem::Instance->SetLoading(false, false);
        SetBackKey(true);
    });

    for (const int key : keys) {
        const Tables::BM* row = Tables::BM::Get(key);
        // Earlier claims can take many frames, so a product that qualified at the start is checked
        // again.
        if (!CanClaimAdv(row)) continue;
        // Shares the guards of BuyPaidProduct, so a product tapped moments ago is skipped and the
        // run moves on.
        double& guard = GuardUntil()[key];
        if (guard > Time::RealSinceStart()) continue;
        guard = Time::RealSinceStart() + kClaimGuardSec;

        // The flag is shared with the callback because a late grant may arrive after the routine
        // has stopped waiting or ended.
        const auto fin = std::make_shared<bool>(false);
        if (UISystem::Instance) UISystem::Instance->SetLoading(true, true);
        SetBackKey(false);
        // Set before PayBMItem, as OnGranted compares it with the granted key to hold back the
        // single popup.
        _claimAllCurKey = key;
        // Claims all that remains in one request: limit 3 with 1 taken asks for 2 units.
        PayBMItem(key, "", [fin] { *fin = true; }, RemainingBuyCount(row));
        const double started = Time::RealSinceStart();
        while (!*fin && Time::RealSinceStart() - started < kGrantWaitSec) co_await NextFrame();
        // No grant within 10 seconds ends the whole run, not just this product. The longer guard
        // blocks a new request for 30 seconds, while the first may still be answered.
        if (!*fin) {
            GuardUntil()[key] = Time::RealSinceStart() + kStuckGuardSec;
            break;
        }
        ++got;
    }
    // The normal ending does the same cleanup by hand, so the scope guard is dismissed first. The
    // flags and the back key are thus restored before the popup and onDone, not after them.
    ending.Dismiss();
    ClaimingAllAdv = false;
    _claimAllCurKey = 0;
    if (UISystem::Instance) UISystem::Instance->SetLoading(false, false);
    SetBackKey(true);

    if (got >= 1 && UISystem::Instance)
        UISystem::Instance->OpenInformationPopup("UI_ALARM", "UI_Store_Buy_Description2");
    if (onDone) onDone();
}

// Returns the first row in table order that is inside its dates and can still be bought, or null.
// The pointer refers to the table's own row.
const Tables::PopUpStore* BMManager::GetBmADPopup() {
    const Ref<NetworkManager> network = NetworkManager::Existing();
    if (!network || network->ServerAdd != SERVER_ADDRESS::Dev) return nullptr;
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return nullptr;
    const DateTime now = account->ServerTime();
    for (const Tables::PopUpStore& row : Tables::PopUpStore::data()) {
        if (Trim(row.postringStartDate).empty() || Trim(row.postringEndDate).empty()) continue;
        const Tables::BM* product = Tables::BM::Get(row.bmKey);
        if (!product) continue;
        const std::optional<DateTime> start = DateTime::Parse(row.postringStartDate);
        const std::optional<DateTime> end = DateTime::Parse(row.postringEndDate);
        // Both dates take on the kind of the server time so that they compare on the same basis.
        // The limits are inclusive: a row is valid at its exact start and end.
        if (!start || !end || now < start->WithKind(now.Kind()) || now > end->WithKind(now.Kind())) continue;
        // Products without a limit are passed over. With limit 2, the row is returned after 1
        // purchase but not after 2.
        if (product->BM_PurchaseCount >= 1 && BoughtCountOf(row.bmKey) < product->BM_PurchaseCount) return &row;
    }
    return nullptr;
}

}  // namespace vorlane
