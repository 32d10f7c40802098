#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/foundation/records/Enums.h"

namespace vorlane {

class Json;
class Label;
struct BMProductInfo;

namespace Tables {
struct BM;
struct PopUpStore;
}  // namespace Tables

/// Fixed product keys of the shop.
VORLANE_ENUM(BM_PRODUCT, DELETE_ADV = 800101, ATTENDANCE_PASS_SALE = 800501, ATTENDANCE_PASS_NORMAL = 800502,
             DAILY_MONSTER_KILL_PASS = 800503, MONSTER_KILL_PASS = 800504, STAGE_PASS = 800505,
             CHARACTER_LEVEL_PASS = 800506);

/// Sells the shop's products: checks whether and how many units may be bought, has them paid through the store, in
/// goods or by an ad, and lets the account grant them. One lives in the battle scene; its state is the run's.
class BMManager : public Component {
public:
    using Callback = std::function<void()>;

    static inline Ref<BMManager> Instance;

    /// The most units that one purchase, or one answer of RemainingBuyCount, allows.
    static constexpr int MAX_QTY_PER_BUY = 99;
    static constexpr const char* IAP_RESET_EPOCH_KEY = "Local_IapResetEpoch";
    static constexpr const char* IAP_RESET_PATH = "iap_reset";
    static constexpr int MONTHLY_PAYMENT_BM = 800201;
    static constexpr int MAX_BUY_TIMES = 50;
    /// Seconds in which a product without a store id that was just started is not started again.
    static constexpr float REPEAT_GUARD_SEC = 3;

    /// Starts a purchase of `qty` units, refusing with a toast what may not be bought now.
    static void BuyPaidProduct(int bmTbKey, int qty);
    /// Pays and grants a product that the store step has handed back. `receipt` is the store's, or empty.
    static void PayBMItem(int bmTbKey, const std::string& receipt, Callback onGranted, int qty);

    /// Units that may still be bought now, 0 to 99.
    static int RemainingBuyCount(const Tables::BM* bm);
    static int BoughtCountOf(int bmTbKey);
    static bool HasEnoughCost(const Tables::BM* bmTb, int qty);
    /// Notes the time of each unit bought, keeping the last 50.
    static void RecordBuyTimes(BMProductInfo& purchases, int units);
    /// Works out again whether the ad removal is owned, and what that switches.
    static void CheckBoughtPaidProduct();
    /// Grants a product that came as a mail's entitlement.
    static void GrantOwnedProduct(int bmKey, int count);
    /// Reads the operators' reset of purchase counts once.
    static void CheckOperatorReset();
    static void ApplyOperatorReset(const Json& node);

    // ---- Claim-all of ad rewards, for owners of the ad removal ----

    /// An ad product without a store id, with a limit and units left, on sale now.
    static bool CanClaimAdv(const Tables::BM* t);
    /// Claims every claimable product of a tab, one after another, with one popup at the end.
    static void ClaimAllAdv(const std::vector<const Tables::BM*>& tabList, Callback onDone);

    /// The pop-up store row to advertise now; only in the Dev environment.
    static const Tables::PopUpStore* GetBmADPopup();
    static bool CanShowBmAdPopup() { return GetBmADPopup() != nullptr; }

    /// The price as the store shows it; empty while the store has none.
    static std::string StorePriceText(int bmKey);
    /// Shown only to Korean players.
    static void SetRefundGuide(Ref<Label> label);

    /// Claim-all of ad rewards is running.
    static constinit inline bool ClaimingAllAdv = false;
    static constinit inline int _claimAllCurKey = 0;
    /// Set when a grant is started.
    static constinit inline bool IsGetReward = false;
    /// What the grant's callback charges.
    static constinit inline GOODS_TYPE GoodType = GOODS_TYPE::NONE;
    static inline const bool kKept = RunState::Keep(ClaimingAllAdv, _claimAllCurKey, IsGetReward, GoodType);

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Routine ClaimAllAdvRoutine(std::vector<int> keys, Callback onDone);
    static void GetRewardFunc(int bmTbKey, const std::string& receipt, Callback onGranted, int qty);
    static void GetRewardCallback(int bmTbKey, const std::string& receipt, Callback onGranted);
    static void OnGranted(int bmTbKey, int units, const Callback& onGranted);
    /// Ends a purchase that will not be granted: the cover comes off and the back key works again.
    static void Refuse(std::string_view textKey);
    static std::map<int, double>& GuardUntil();
};

}  // namespace vorlane
