/*
 * Takes a shop product from the buy request to its reward and keeps the account's purchase counts.
 * BuyPaidProduct checks a request and hands it to StorePurchase::Request, which comes back through
 * PayBMItem once a store payment, if one is needed, has succeeded. PayBMItem picks the goods to
 * charge or shows an ad, GetRewardFunc asks NetworkManager for the grant, and OnGranted then takes
 * the charge and refreshes the shop. These steps are static and share GoodType, the repeat guards
 * and the claim-all fields, so each way out has to leave them ready for the next purchase.
 * GrantOwnedProduct and ApplyOperatorReset change the counts outside that path, one upwards and
 * the other downwards.
 */
#include "game/content/shop/BMManager.h"
#include "game/content/shop/GrowthPackRecord.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

#include "base/Format.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/AdMobManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/services/MilestoneEvents.h"
#include "game/app/services/PurchaseAnalytics.h"
#include "game/app/services/UIAdvBuff.h"
#include "game/app/title/TouchManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/shop/MileageLogger.h"
#include "game/content/shop/MileageStoneConfig.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/content/shop/PassRounds.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/content/shop/ShopSaleConfig.h"
#include "game/content/shop/StorePurchase.h"
#include "game/content/shop/TimedOffers.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/GuildPackage.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr int kDiaPrice = 2;
constexpr int kMileagePrice = 3;
constexpr int kAdPrice = 4;
constexpr int kFreePrice = 5;
constexpr int kDeleteAdv = ToInt(BM_PRODUCT::DELETE_ADV);
constexpr int kSeasonPassTabs = 5;

// Without a UISystem the text is dropped, so a refusal can pass with no message on screen.
void Toast(std::string_view text) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text);
}

void HideLoading() {
    if (UISystem::Instance) UISystem::Instance->SetLoading(false, false);
}

void SetBackKey(bool usable) {
    TouchManager::Instance()->canUseBackTouch = usable;
}

std::string SaleEndedText() {
    return UiText::Get("UiMsg_Shop_Sale_Ended", "판매가 종료된 상품입니다", "This item is no longer on sale");
}

// Both factors are widened to 64 bits before the multiplication: a price of 2,000,000 for 2,000
// units gives 4,000,000,000, which a 32-bit int could not hold.
std::int64_t PriceOf(const Tables::BM& bm, int units) {
    return SaturatingMul(std::int64_t{bm.BM_Price}, std::int64_t{units});
}

// Gives a record to write to, creating it when the key is new or holds a null pointer. Code that
// merely reads uses ValueOr and checks for null instead, so looking at a count needs no record.
BMProductInfo& RecordOf(AccountManager& account, int bmKey) {
    std::shared_ptr<BMProductInfo>& record = account.BoughtProductDic[bmKey];
    if (!record) record = std::make_shared<BMProductInfo>();
    return *record;
}

// A popup counts as open when it stands in UiManager's list; holding a reference to it is not
// enough.
bool IsOpen(const Ref<UIPopup>& popup) {
    return popup && UiManager::Instance && std::ranges::count(UiManager::Instance->PopupList, popup) > 0;
}

}  // namespace

// Maps a product key to the Time::RealSinceStart() second until which another request for it is
// ignored. A key seen for the first time starts at 0, which lies in the past, so its first request
// passes. The static bool makes the Keep call run once, on first use.
std::map<int, double>& BMManager::GuardUntil() {
    static std::map<int, double> guards;
    [[maybe_unused]] static const bool kept = RunState::Keep(guards);
    return guards;
}

void BMManager::OnCreate() {
    if (!Instance) Instance = this;
}

void BMManager::OnStart() {
    CheckBoughtPaidProduct();
    CheckOperatorReset();
}

// A claim-all flag left at true would make BuyPaidProduct return at once for every product, so it
// is cleared together with the key being claimed.
void BMManager::OnDisable() {
    ClaimingAllAdv = false;
    _claimAllCurKey = 0;
}

// OnCreate lets the first object hold Instance; the comparison keeps a later duplicate from
// clearing it when that duplicate is destroyed.
void BMManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// A missing account or record reads as 0, the same as a product never bought.
int BMManager::BoughtCountOf(int bmTbKey) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    const std::shared_ptr<BMProductInfo> record = account->BoughtProductDic.ValueOr(bmTbKey);
    return record ? record->BuyCount : 0;
}

// Units that may still be bought now, from 0 to MAX_QTY_PER_BUY. The weekly reset runs first
// because it can concern the count read further down. A monthly payment allows 1 unit once fewer
// than 1 day is left, and a pass allows 1.
int BMManager::RemainingBuyCount(const Tables::BM* bm) {
    if (!bm) return 0;
    GuildPackage::WeeklyResetIfNeeded(bm->key);
    if (!bm->BM_MonthlyPayment.empty()) {
        return Preferences::GetInt(LocalDataManager::KEY_MONTHLY_PAY_DAYS) < 1 ? 1 : 0;
    }
    if (MonthlyPassManager::IsPass(bm->key)) return 1;
    // A limit below 1 means unlimited, so only the cap per purchase applies. With a limit, the
    // clamp also covers counts above it: limit 2 with 3 bought gives -1, returned as 0.
    if (bm->BM_PurchaseCount < 1) return MAX_QTY_PER_BUY;
    return std::clamp(bm->BM_PurchaseCount - BoughtCountOf(bm->key), 0, MAX_QTY_PER_BUY);
}

// Tells whether the balance covers the whole quantity: at a price of 300, 4 units need 1,200. A
// product with a BM_PID is paid through the store, and ad or free prices need no balance, so these
// return true. PayBMItem compares the balance again before the grant.
bool BMManager::HasEnoughCost(const Tables::BM* bmTb, int qty) {
    if (!bmTb || !bmTb->BM_PID.empty()) return true;
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    if (bmTb->BMFree_PriceType == kDiaPrice) return account->Dia >= PriceOf(*bmTb, qty);
    if (bmTb->BMFree_PriceType == kMileagePrice) return account->Mileage >= PriceOf(*bmTb, qty);
    return true;
}

// The refusals below come before the guard is set and the back key is locked, so a refused request
// leaves nothing to undo. An unknown key still goes to Request, which reports it and releases the
// back key.
void BMManager::BuyPaidProduct(int bmTbKey, int qty) {
    if (ClaimingAllAdv) return;
    const Tables::BM* bm = Tables::BM::Get(bmTbKey);
    if (!bm) {
        SetBackKey(false);
        StorePurchase::Request(bmTbKey, qty);
        return;
    }
    PurchaseAnalytics::BeginCheckout(bmTbKey);

    const Ref<AccountManager> account = AccountManager::Existing();
    const bool adFree = account && account->IsBuyDeleteAdv;
    // Store products stay at 1 unit whatever qty says. An ad product also counts as 1, unless ads
    // are removed and it has a limit; then one tap takes all that remains.
    int wanted = 1;
    if (bm->BMFree_PriceType == kAdPrice) {
        wanted = adFree && bm->BM_PurchaseCount >= 1 ? RemainingBuyCount(bm) : 1;
    } else if (bm->BM_PID.empty()) {
        wanted = std::max(1, qty);
    }

    if (ShopSaleConfig::IsHidden(bmTbKey) || ShopBlockConfig::IsBlocked(bmTbKey) || MythicOpenConfig::IsHiddenBM(bm)) {
        return Toast(SaleEndedText());
    }
    if (CostumeRevealGate::XmasOwned(bmTbKey)) return Toast(UiManager::GetText("UI_Hallows_Possession"));
    if (TimedOffers::IsEndedOffer(bmTbKey)) return Toast(SaleEndedText());
    if (!GuildPackage::CanBuy(bmTbKey)) return;

    const int remaining = RemainingBuyCount(bm);
    if (remaining < 1) return Toast(UiManager::GetText("UI_Store_Buy_Limit_Description1"));
    // The quantity is cut before the cost is checked: a request for 10 with 3 remaining is judged,
    // and later charged, as 3.
    const int units = std::min(wanted, remaining);
    if (!HasEnoughCost(bm, units)) return Toast(UiManager::GetText("UI_NOT_ENOUGH_COST"));

    // Products without a store payment reach PayBMItem directly, so a quick second tap would start
    // a second grant. The guard drops such taps silently for REPEAT_GUARD_SEC; a failed attempt
    // erases it in PayBMItem.
    if (bm->BM_PID.empty()) {
        const double now = Time::RealSinceStart();
        double& guard = GuardUntil()[bmTbKey];
        if (guard > now) return;
        guard = now + REPEAT_GUARD_SEC;
    }
    // The back key stays locked while the purchase is under way. OnGranted, Refuse or the failure
    // branch in Request unlocks it again.
    SetBackKey(false);
    StorePurchase::Request(bmTbKey, units);
}

// Shared ending for a payment that stops in PayBMItem: it removes the loading screen and unlocks
// the back key. An empty text key does this without a message, as after an ad that gave no reward.
void BMManager::Refuse(std::string_view textKey) {
    if (!textKey.empty()) Toast(UiManager::GetText(textKey));
    HideLoading();
    SetBackKey(true);
}

// Entered from StorePurchase and directly from the claim-all routine, so the remaining count is
// worked out again here. onGranted runs after a grant and not on refusal, which means a caller
// waiting for it needs its own time limit.
void BMManager::PayBMItem(int bmTbKey, const std::string& receipt, Callback onGranted, int qty) {
    // GoodType is static and may hold the choice of an earlier payment. NONE is what store, ad and
    // free purchases keep, and it makes OnGranted charge nothing.
    IsGetReward = false;
    GoodType = GOODS_TYPE::NONE;
    const Tables::BM* bm = Tables::BM::Get(bmTbKey);
    if (!bm) return Refuse({});

    const int remaining = RemainingBuyCount(bm);
    if (remaining < 1) return Refuse("UI_Store_Buy_Limit_Description1");
    const int units = std::min(remaining, bm->BM_PID.empty() ? std::max(1, qty) : 1);

    if (bm->BM_PID.empty()) {
        const Ref<AccountManager> account = AccountManager::Existing();
        bool enough = false;
        switch (bm->BMFree_PriceType) {
            case kAdPrice:
                // Without the ad removal, the grant has to wait for the ad, so this call ends here
                // and GetRewardCallback continues with 1 unit. The callbacks copy their values
                // because they can run after this function has returned. The second one also
                // erases the guard, so the player can try again at once.
                if (!(account && account->IsBuyDeleteAdv)) {
                    if (!AdMobManager::Instance) return Refuse({});
                    AdMobManager::Instance->ShowAd(
                        [bmTbKey, receipt, onGranted] { GetRewardCallback(bmTbKey, receipt, onGranted); },
                        [bmTbKey] {
                            Refuse({});
                            GuardUntil().erase(bmTbKey);
                        });
                    return;
                }
                enough = true;
                break;
            case kFreePrice: enough = true; break;
            case kDiaPrice:
                GoodType = GOODS_TYPE::DIA;
                enough = account && account->Dia >= PriceOf(*bm, units);
                break;
            case kMileagePrice:
                GoodType = GOODS_TYPE::MILEAGE;
                enough = account && account->Mileage >= PriceOf(*bm, units) && !MileageStoneConfig::IsHidden(bmTbKey) &&
                         !CostumeRevealGate::HidePartyBM(bmTbKey);
                break;
            // A price type not listed here leaves enough at false and ends in the refusal below.
            default: break;
        }
        // Nothing has been charged yet, so clearing the choice and the guard is all it takes to
        // allow a new attempt straight away.
        if (!enough) {
            GoodType = GOODS_TYPE::NONE;
            GuardUntil().erase(bmTbKey);
            return Refuse("UI_NOT_ENOUGH_COST");
        }
    }
    GetRewardFunc(bmTbKey, receipt, std::move(onGranted), units);
}

// Counts the view before granting, under the last two digits of the key: 800912 is kept as
// "Ad_item 12". The flush writes the count out before the grant is requested.
void BMManager::GetRewardCallback(int bmTbKey, const std::string& receipt, Callback onGranted) {
    const std::string countKey = Format("Ad_item {0}", bmTbKey % 100);
    const int views = Preferences::GetInt(countKey) + 1;
    Preferences::SetInt(countKey, views);
    Preferences::Flush();
    FirebaseManager::LogEvent("Ad_View", countKey, Json(views));
    const Tables::BM* bm = Tables::BM::Get(bmTbKey);
    FirebaseManager::LogEvent("AD", "place", Json("shop_" + (bm ? bm->BM_PID : std::string())));
    FirebaseManager::LogEvent("AD");
    GetRewardFunc(bmTbKey, receipt, std::move(onGranted), 1);
}

void BMManager::GetRewardFunc(int bmTbKey, const std::string& receipt, Callback onGranted, int qty) {
    IsGetReward = true;
    // The charge waits for the grant; it is taken from the goods type chosen for this payment.
    const GOODS_TYPE charge = GoodType;
    // The chosen goods type travels inside the callback, because another PayBMItem call may
    // overwrite GoodType before the grant arrives. If the callback does not run, OnGranted is not
    // reached and nothing is charged.
    NetworkManager::Instance()->BuyPaidProduct(
        bmTbKey, receipt,
        [bmTbKey, qty, charge, receipt, onGranted = std::move(onGranted)] {
            // OnGranted reads the static field, so this payment's own choice is put back first.
            GoodType = charge;
            GrowthPackRecord::OnGranted(bmTbKey, receipt);
            GuildPackage::OnGranted(bmTbKey, receipt);
            OnGranted(bmTbKey, qty, onGranted);
        },
        qty);
}

void BMManager::OnGranted(int bmTbKey, int units, const Callback& onGranted) {
    const Tables::BM* bm = Tables::BM::Get(bmTbKey);
    // Two units at a price of 300 reach AddGoods as -600. The reason for a mileage change is set
    // before AddGoods so that it is in place when the balance moves.
    if (GoodType != GOODS_TYPE::NONE && bm) {
        if (const Ref<AccountManager> account = AccountManager::Existing()) {
            if (GoodType == GOODS_TYPE::MILEAGE) MileageLogger::NextReason = Concat("buy_", bmTbKey);
            account->AddGoods(GoodType, -PriceOf(*bm, units));
            NetworkManager::Instance()->RenewalGoods();
        }
    }
    // Cleared after the charge so that the type cannot carry over into another grant.
    GoodType = GOODS_TYPE::NONE;
    HideLoading();

    const bool byMail = bm && (bm->BM_PID.starts_with("immortalpkg_") || TimedOffers::DeliverByMail(bmTbKey));
    const std::string text = byMail ? UiText::Get("UiMsg_Shop_MailSent", "구매한 상품이 우편함으로 지급되었습니다",
                                                  "Your purchase has been sent to your mailbox")
                                    : UiManager::GetText("UI_Store_Buy_Description2");
    // During claim-all, the popup for the product being claimed is held back, since the routine
    // shows one for the whole run. A grant for a different key still shows its own.
    if (!(ClaimingAllAdv && _claimAllCurKey == bmTbKey) && UISystem::Instance) {
        UISystem::Instance->OpenInformationPopup("UI_ALARM", text);
    }

    SetBackKey(true);
    // Ad removal is worked out again before the shop slots are redrawn, so they can already show
    // its effect.
    CheckBoughtPaidProduct();
    if (UIPayShop::Instance) UIPayShop::Instance->UpdateSlot();
    TimedOffers::OnPurchased(bmTbKey);
    GuildPackage::OnPurchased(bmTbKey);
    if (bmTbKey == kDeleteAdv && UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::WATCHING_ADS, 1, 3);
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::WATCHING_ADS, 2, 1);
    }
    // Runs last, when the charge, the flags and the shop are up to date; the claim-all routine
    // goes on to its next product after this.
    if (onGranted) onGranted();
}

// Adds one time stamp per unit, so 3 units bought together give three equal stamps, which
// ApplyOperatorReset later counts. New stamps go to the end and the surplus is cut from the front:
// on a full list, 2 new ones push out the 2 oldest.
void BMManager::RecordBuyTimes(BMProductInfo& purchases, int units) {
    if (units < 1) return;
    const std::int64_t now = ServerClock::UtcNowMs();
    purchases.BuyTimesMs.insert(purchases.BuyTimesMs.end(), std::min(units, MAX_BUY_TIMES), now);
    if (purchases.BuyTimesMs.size() > MAX_BUY_TIMES) {
        purchases.BuyTimesMs.erase(purchases.BuyTimesMs.begin(), purchases.BuyTimesMs.end() - MAX_BUY_TIMES);
    }
}

// IsBuyDeleteAdv is derived from the purchase count rather than set by hand, so this must run
// after that count changes. The ad buffs, content locks and buy button are then brought into line.
void BMManager::CheckBoughtPaidProduct() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    account->IsBuyDeleteAdv = BoughtCountOf(kDeleteAdv) > 0;
    if (GameManager::Instance) GameManager::Instance->ADBuffSet();
    if (LockContentManager::Instance) LockContentManager::Instance->ContentLockCheck();
    if (UIAdvBuff::Instance && UIAdvBuff::Instance->BuyProductBtn) {
        UIAdvBuff::Instance->BuyProductBtn->SetActive(!account->IsBuyDeleteAdv);
    }
}

// Records a product the account already owns, without a charge or a purchase request. A pass from
// an earlier round is first turned into the current round's product.
void BMManager::GrantOwnedProduct(int bmKey, int count) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    const bool isPass = MonthlyPassManager::IsPass(bmKey);
    int key = bmKey;

    // -1 means that the product belongs to no season pass tab; the checks below rely on it.
    int tab = -1;
    if (NetworkManager::Existing()) tab = NetworkManager::PassTabOfBmKey(bmKey);
    if (tab >= 0) {
        const int current = PassRounds::BmKeyForRound(tab, PassRounds::Get(tab));
        // The two attendance products on tab 0 keep their own key, even when it differs from the
        // current round's.
        const bool attendanceKey = tab == 0 && (bmKey == ToInt(BM_PRODUCT::ATTENDANCE_PASS_SALE) ||
                                                bmKey == ToInt(BM_PRODUCT::ATTENDANCE_PASS_NORMAL));
        if (!attendanceKey && bmKey != current) {
            // An entitlement of an earlier round buys this round's premium, unless it is owned already.
            const auto& premium = account->SeasonPassPremiumCount;
            if (tab < static_cast<int>(premium.size()) && premium[tab] >= 0) return;
            key = current;
        }
    }

    // Looked up after the key may have been replaced, so the limit and the effects belong to the
    // product actually recorded.
    const Tables::BM* bm = Tables::BM::Get(key);
    const bool listed = key == kDeleteAdv || key == MONTHLY_PAYMENT_BM || tab >= 0 || isPass ||
                        (key >= 800901 && key <= 800908) || key == 800912;
    // Outside the listed keys, a store product needs a purchase limit to be recorded here. Without
    // one, the check below could not stop a repeated call from counting it again.
    const bool limitedStoreProduct =
        bm && !bm->BM_PID.empty() && bm->BM_PurchaseCount >= 1 && bm->BM_MonthlyPayment.empty();
    if (!listed && !limitedStoreProduct) return;

    BMProductInfo& record = RecordOf(*account, key);
    // Makes a repeated call do nothing once the limit is reached: with limit 1 and BuyCount 1 it
    // ends here, before any save or effect.
    if (bm && bm->BM_PurchaseCount >= 1 && record.BuyCount >= bm->BM_PurchaseCount) return;
    // A count of 0 or less is taken as 1, and the sum stops at its maximum instead of wrapping
    // around.
    record.BuyCount = SaturatingAdd(record.BuyCount, std::max(count, 1));
    RecordBuyTimes(record, std::max(count, 1));
    LocalDataManager::Instance()->SaveBoughtProducts();
    MilestoneEvents::CheckAll();

    if (key == kDeleteAdv) {
        CheckBoughtPaidProduct();
    } else if (key == MONTHLY_PAYMENT_BM) {
        if (bm && !bm->BM_MonthlyPayment.empty())
            LocalDataManager::Instance()->ActivateMonthlyPayment(bm->BM_MonthlyPayment);
    } else if (isPass) {
        MonthlyPassManager::OnPurchased(key);
    } else if (tab >= 0) {
        std::vector<int>& premium = account->SeasonPassPremiumCount;
        // The list must cover all five tabs before it is indexed. -1 marks a premium not owned and
        // 0 or more an owned one, so the next line leaves an owned value as it is.
        if (premium.size() < kSeasonPassTabs) premium.assign(kSeasonPassTabs, -1);
        if (premium[tab] < 0) premium[tab] = 0;
        LocalDataManager::Instance()->SaveSeasonPass();
        if (IsOpen(UIPassTickey::Instance)) UIPassTickey::Instance->RefreshRoundDataDeferred();
    }
}

void BMManager::CheckOperatorReset() {
    Cloud::Database().Read(IAP_RESET_PATH, [](const CloudResult& answer) {
        if (!answer.Exists()) return;
        ApplyOperatorReset(answer.value);
    });
}

// Takes back purchase counts for the listed products, once per epoch number on this device. With 4
// stored, epoch 4 is ignored and 5 is applied. An unreadable epoch reads as 0, which does not pass
// a stored 0.
void BMManager::ApplyOperatorReset(const Json& node) {
    try {
        if (!node.IsObject()) return;
        const std::int64_t epoch = ParseInt64(node["epoch"].ToText()).value_or(0);
        const std::int64_t local = ParseInt64(Preferences::GetString(IAP_RESET_EPOCH_KEY, "0")).value_or(0);
        if (epoch <= local) return;
        const std::int64_t atMs = ParseInt64(node["atMs"].ToText()).value_or(0);

        const Ref<AccountManager> account = AccountManager::Existing();
        // Leaves before the epoch is stored, so the reset is tried again at a later start.
        if (!account) return;
        bool changed = false;
        for (const auto& [name, value] : node["keys"].Children()) {
            const std::optional<std::int64_t> key = ParseInt64(value.ToText());
            // The range is checked before the cast to int, so an oversized number cannot turn into
            // the key of another product.
            if (!key || *key < INT32_MIN || *key > INT32_MAX) continue;
            const std::shared_ptr<BMProductInfo> record = account->BoughtProductDic.ValueOr(static_cast<int>(*key));
            if (!record || record->BuyCount < 1) continue;

            const int before = record->BuyCount;
            const std::size_t timesBefore = record->BuyTimesMs.size();
            // With no cutoff time, or no stamps to compare with it, the purchases cannot be told
            // apart by age and the whole count goes to 0.
            if (atMs < 1 || record->BuyTimesMs.empty()) {
                record->BuyCount = 0;
            } else {
                // Purchases made at or after atMs survive. With BuyCount 5, stamps 100, 200 and
                // 300 and atMs 200, two stamps remain and the count becomes 2. The minimum keeps a
                // count that is already lower from being raised.
                std::erase_if(record->BuyTimesMs, [atMs](std::int64_t at) { return at < atMs; });
                const int since = static_cast<int>(record->BuyTimesMs.size());
                record->BuyCount = since == 0 ? 0 : std::min(record->BuyCount, since);
            }
            changed |= record->BuyCount != before || record->BuyTimesMs.size() != timesBefore;
        }
        // The counts reach the disk before the epoch does, so that a kill between the two runs the reset again.
        if (changed) LocalDataManager::Instance()->SaveBoughtProducts();
        // Stored even if no count changed, so the same reset is not worked through at every start.
        Preferences::SetString(IAP_RESET_EPOCH_KEY, std::to_string(epoch));
        Preferences::Flush();
        if (UIPayShop::Instance) UIPayShop::Instance->UpdateSlot();
    } catch (const std::exception& error) {
        // An exception before the epoch is stored leaves the old one in place, so the next start
        // runs the reset again.
        Debug::LogWarning("[IapReset] {0}", error.what());
    }
}

// An unknown product and one without a store ID both give an empty text.
std::string BMManager::StorePriceText(int bmKey) {
    const Tables::BM* bm = Tables::BM::Get(bmKey);
    return bm ? StorePurchase::PriceText(bm->BM_PID) : std::string();
}

void BMManager::SetRefundGuide(Ref<Label> label) {
    if (label) label->node->SetActive(Utility::Language() == SystemLanguage::Korean);
}

}  // namespace vorlane
