/*
 * Turns experience coupons into player experience, either a fixed power of ten or a percentage of
 * what the current level needs. Use takes the sum from Amount, cuts it to the room below the
 * experience cap, adds it to the account, and only then refreshes the views and uploads a level
 * rise. Its result is the experience really added, with 0 meaning that the account is unchanged.
 */
#include "game/content/shop/ExpCoupon.h"

#include <algorithm>
#include <limits>

#include "base/Numbers.h"
#include "engine/Errors.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/ExpCap.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {

namespace {

// The largest power of ten that a signed 64-bit amount can hold.
constexpr int kMaxPowerOfTen = 18;
constexpr float kResultToastSeconds = 3;

/// Holds a 64-bit amount times two 31-bit factors exactly.
using Wide = unsigned __int128;

void RefreshViews() {
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui) return;

    ui->SetPlayerExpUI();
    // The null test matters: without it an empty list entry would equal an empty Instance, which
    // is then dereferenced.
    const auto isUpgradePopup = [](const Ref<UIPopup>& popup) { return popup && popup == UIUpgrade::Instance; };
    if (std::ranges::any_of(ui->PopupList, isUpgradePopup)) UIUpgrade::Instance->CheckUpgradeAbleInChild();
}

void Toast(const std::string& text, float seconds = 1) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text, seconds);
}

}  // namespace

bool ExpCoupon::IsCoupon(const Tables::UseItem* row) {
    return IsFixed(row) || (row && row->UseItemBoxType == BOX_TYPE);
}

bool ExpCoupon::IsFixed(const Tables::UseItem* row) {
    return row && row->UseItemBoxType == BOX_TYPE_FIXED;
}

std::uint64_t ExpCoupon::FixedAmount(const Tables::UseItem* row) {
    // The row's value is an exponent: 3 gives 1000 and 0 gives 1. Outside 0 to 18 the coupon is
    // worth nothing.
    if (!IsFixed(row) || row->UseItmeValue < 0 || row->UseItmeValue > kMaxPowerOfTen) return 0;

    std::uint64_t amount = 1;
    for (int power = 0; power < row->UseItmeValue; ++power) amount *= 10;
    return amount;
}

std::uint64_t ExpCoupon::NeedForNextLevel(AccountManager& account) {
    const int level = account.GetPlayerLevel();
    const Tables::Exp* current = Tables::Exp::Get(level);
    const Tables::Exp* next = Tables::Exp::Get(level + 1);
    // NeedExp is a running total, so totals of 1000 and 1500 make a need of 500. Without a next
    // row the need is 0, and so is a percentage coupon's worth.
    return current && next ? SaturatingSub(next->NeedExp, current->NeedExp) : 0;
}

// Three 1 percent coupons on a need of 150 give 450 / 100 = 4 together, but 1 each when used
// singly. The current level's need holds for the whole count, even if the gain crosses several
// levels.
std::uint64_t ExpCoupon::Amount(const Tables::UseItem* row, AccountManager& account, int count) {
    if (!IsCoupon(row) || count <= 0) return 0;

    // The division comes last, so that the fractions of many small coupons add up.
    const Wide total = IsFixed(row) ? Wide(FixedAmount(row)) * count
                                    : Wide(NeedForNextLevel(account)) * std::max(0, row->UseItmeValue) * count / 100;
    // Capped while still wide, as the narrowing cast would otherwise drop the high bits.
    return static_cast<std::uint64_t>(std::min<Wide>(total, std::numeric_limits<std::int64_t>::max()));
}

std::uint64_t ExpCoupon::Use(const Tables::UseItem* row, int count) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;

    const std::uint64_t room = SaturatingSub(ExpCap::MaxExp(), account->Exp);
    // What exceeds the room is lost: an amount of 500 with 200 left below the cap adds 200.
    const std::uint64_t gained = std::min(Amount(row, *account, count), room);
    if (gained == 0) {
        Toast(UiText::Get("UI_EXP_COUPON_MAX", "최대 레벨이라 경험치를 더 받을 수 없습니다.",
                          "You are at the maximum level."));
        return 0;
    }

    // Read before the experience changes, for the level comparison and the message below.
    const int oldLevel = account->GetPlayerLevel();
    account->Exp += gained;
    account->KeepExpForFlush();
    const int newLevel = account->GetPlayerLevel();

    // Whatever goes wrong here, the caller must hear of the gain, or the coupons would be kept.
    Errors::Guard("ExpCoupon", RefreshViews);
    // Guarded apart from the refresh, so that a failure there does not cost the upload.
    if (newLevel > oldLevel)
        Errors::Guard("ExpCoupon", [] { CloudSyncManager::Instance()->UploadCritical("levelup"); });

    const std::string format =
        UiText::Get("UI_EXP_COUPON_USED", "경험치 {0} 획득 (Lv.{1} → Lv.{2})", "+{0} EXP (Lv.{1} → Lv.{2})");
    Toast(Utility::FmtSafe(format, ToText(gained, "#,0"), oldLevel, newLevel), kResultToastSeconds);
    return gained;
}

}  // namespace vorlane
