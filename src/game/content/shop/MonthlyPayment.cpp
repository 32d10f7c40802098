// A bought monthly payment mails its reward once a day for as long as it has days left.

#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

constexpr int kMonthlyPaymentProduct = 800201;

// The general title stands in when the product has no row or its row has no name.
std::string MailTitle() {
    const Tables::BM* product = Tables::BM::Get(kMonthlyPaymentProduct);
    return product && !product->BM_Name_Text.empty() ? product->BM_Name_Text : "UI_Mail_MonthlyPay_Title";
}

}  // namespace

// Days add up over purchases: with 5 left, a new one gives 5 plus MONTHLY_PAYMENT_DAYS. The reward
// key is replaced, so the days carried over pay the new reward too. The closing call mails today's
// reward at once, unless today's has already gone out.
void LocalDataManager::ActivateMonthlyPayment(const std::string& rewardKey) {
    if (rewardKey.empty()) return;

    Preferences::SetString(KEY_MONTHLY_PAY_REWARD, rewardKey);
    Preferences::SetInt(KEY_MONTHLY_PAY_DAYS, Preferences::GetInt(KEY_MONTHLY_PAY_DAYS) + MONTHLY_PAYMENT_DAYS);
    Preferences::Flush();
    GrantMonthlyPaymentIfDue();
}

void LocalDataManager::GrantMonthlyPaymentIfDue() {
    const std::string today = ServerClock::Today();
    const int daysLeft = Preferences::GetInt(KEY_MONTHLY_PAY_DAYS);
    const Tables::Reward* reward = Tables::Reward::Get(Preferences::GetString(KEY_MONTHLY_PAY_REWARD));
    if (!reward || daysLeft < 1 || Preferences::GetString(KEY_MONTHLY_PAY_LAST_GRANT) == today) return;

    // A reward without items still uses up its day, only without a mail.
    if (!reward->ItemKey.empty() && !reward->ItemQty.empty()) {
        // The day is kept for the start of the game scene, which asks again.
        if (!GameManager::Instance) return;
        AccountManager::Instance()->AddLocalRewardMail("monthlypay_" + today, MailTitle(), reward->ItemKey,
                                                       reward->ItemQty);
    }

    // Days count down only here, so a day without a grant is not lost but moves the end back.
    Preferences::SetInt(KEY_MONTHLY_PAY_DAYS, daysLeft - 1);
    Preferences::SetString(KEY_MONTHLY_PAY_LAST_GRANT, today);
    // daysLeft was read before the countdown, so 1 means that no day remains.
    if (daysLeft == 1) Preferences::SetString(KEY_MONTHLY_PAY_REWARD, "");
    Preferences::Flush();
}

}  // namespace vorlane
