/*
 * Fills a shop cell for one product: name, picture, purchase limit, price, mileage badge and lock.
 * SetBMSlotInfo runs the steps, and their order carries meaning, because later ones write over
 * earlier ones: the price goes in first, and a sold-out or already owned product then replaces it
 * and disables the button. The table row is stored in BmTables before IsCheckSlotOpen reads it
 * there. Since a cell can be filled again for another product, several steps first undo what the
 * last one left.
 */
#include "game/content/shop/BMSlotBase.h"

#include "base/Format.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/MileageEventConfig.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/content/shop/ShopSaleCountdown.h"
#include "game/content/shop/TimedOffers.h"
#include "game/content/smithy/ImmortalIcons.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/GuildPackage.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {

namespace {

// The products whose picture is drawn at half its size.
constexpr int kHalfImageFirst = 800832;
// Both ends belong to the range, so it covers 800832, 800833 and 800834.
constexpr int kHalfImageLast = 800834;
constexpr int kMileageItem = 8;
constexpr int kPriceStore = 1;

/// Whether one of the product's rewards is mileage: a badge without an amount in it would say nothing.
bool GivesMileage(const Tables::BM& row) {
    // Keys and amounts are parallel lists, read up to the shorter one. Keys {3, 8} with amounts
    // {100, 50} give true; {8} with {0} gives false. A reward key without a table row is skipped.
    for (const std::string& rewardKey : row.BM_Rewards) {
        const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
        if (!reward) continue;
        for (std::size_t i = 0; i < reward->ItemKey.size() && i < reward->ItemQty.size(); ++i)
            if (reward->ItemKey[i] == kMileageItem && reward->ItemQty[i] > 0) return true;
    }
    return false;
}

// Accepts a null node, so a cell whose layout lacks a widget needs no check at the call.
void Show(const Ref<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

template <class T>
void Show(const Ref<T>& widget, bool shown) {
    if (widget) widget->node->SetActive(shown);
}

}  // namespace

// No account, no entry and an empty entry all count as nothing bought.
int BMSlotBase::BoughtCount(int key) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    const auto found = account->BoughtProductDic.find(key);
    return found == account->BoughtProductDic.end() || !found->second ? 0 : found->second->BuyCount;
}

void BMSlotBase::SetBMSlotInfo(int key) {
    MileageEventConfig::EnsureSubscribed();
    // Comes before any purchase count is read, so the limit and the button below go by the counts
    // after a weekly reset.
    GuildPackage::WeeklyResetIfNeeded(key);
    Tables::BM* row = Tables::BM::Get(key);
    // With an unknown key the cell keeps its former content, as nothing in it has been touched
    // yet.
    if (!row) return;

    if (BMProductNameTxt) BMProductNameTxt->SetText(Utility::GetText(row->BM_Name_Text));
    BmTables = row;

    if (BMImage) {
        ImmortalIcons::Apply(BMImage, row->BM_Image);
        // The picture's first scale is remembered once and each filling starts from it. Halving
        // the present scale instead would shrink a refilled cell from 1 to 0.5 to 0.25, and a
        // product outside the range would stay small.
        if (!_bmImgScale0) _bmImgScale0 = BMImage->node->LocalScale();
        Vec3 scale = *_bmImgScale0;
        if (key >= kHalfImageFirst && key <= kHalfImageLast) {
            scale.x *= 0.5f;
            scale.y *= 0.5f;
        }
        BMImage->node->SetLocalScale(scale);
    }

    IsCheckSlotOpen();
    SetCountText(*row);
    // Works on the same label as SetCountText, so it has to come second for its text to stand.
    ShopSaleCountdown::Apply(BMBuyCountTxt, key);

    // Shown again first, because SetPrice and ShowUnavailable only ever hide the icon; a refilled
    // cell would otherwise go without it.
    Show(BMCostImg, true);
    Show(BMMiliegeObj, row->BMFree_PriceType == kPriceStore && GivesMileage(*row));
    SetPrice(*row);

    if (row->BM_PurchaseCount > 0) {
        // With a limit of 3, counts of 0 to 2 leave the button usable and a count of 3 closes the
        // product.
        if (BoughtCount(key) < row->BM_PurchaseCount) {
            if (BuyPoroductBtn) BuyPoroductBtn->SetInteractable(true);
        } else {
            ShowUnavailable(Utility::GetText("UI_BM_PURCHASED"));
        }
    }
    // Comes after the purchase limit, so that ownership wins even where the limit has just enabled
    // the button.
    if (CostumeRevealGate::XmasOwned(key)) ShowUnavailable(Utility::GetText("UI_Hallows_Possession"));

    // The grid is arranged again only when the cell was hidden, since only then does the number of
    // visible cells change.
    if (!node->ActiveSelf()) {
        node->SetActive(true);
        if (const Ref<Node> parent = node->Parent())
            if (const Ref<Arranger> grid = parent->Get<Arranger>()) grid->Reposition();
    }
}

// The first case that fits wins: days left of a monthly payment, then days left of a pass, then no
// label for a product without a limit, then the purchase counter.
void BMSlotBase::SetCountText(const Tables::BM& row) {
    if (!BMBuyCountTxt) return;
    const int monthlyDays = Preferences::GetInt(LocalDataManager::KEY_MONTHLY_PAY_DAYS, 0);
    const int passDays = MonthlyPassManager::RemainingDays(row.key);
    // The stored day count is a single value, not one per product, so the row's own
    // BM_MonthlyPayment has to say whether it applies.
    if (!row.BM_MonthlyPayment.empty() && monthlyDays >= 1) {
        Show(BMBuyCountTxt, true);
        BMBuyCountTxt->SetText(Utility::FmtSafe(Utility::GetText("UI_Store_Monthly_Remain"), monthlyDays));
        return;
    }
    if (passDays >= 1) {
        Show(BMBuyCountTxt, true);
        BMBuyCountTxt->SetText(Utility::FmtSafe(Utility::GetText("UI_Store_MPass_Remain"), passDays));
        return;
    }
    if (row.BM_PurchaseCount < 1) {
        Show(BMBuyCountTxt, false);
        return;
    }
    std::string period;
    // A guild package counted as weekly gets the weekly text whatever its limit column says.
    if (row.BM_PurchaseLimit == static_cast<int>(BM_BUY_COUNT_TYPE::WEEKLY) || GuildPackage::IsWeekly(row.key))
        period = Utility::GetText("UI_Store_Date_Limit2");
    else if (row.BM_PurchaseLimit == static_cast<int>(BM_BUY_COUNT_TYPE::DALIY))
        period = Utility::GetText("UI_Store_Date_Limit1");
    else if (row.BM_PurchaseLimit == static_cast<int>(BM_BUY_COUNT_TYPE::MONTHLY) ||
             row.BM_PurchaseLimit == static_cast<int>(BM_BUY_COUNT_TYPE::MONTHLY_PASS))
        period = Utility::GetText("UI_Store_Date_Limit3");
    else
        period = Utility::GetText("UI_Store_Description1");
    Show(BMBuyCountTxt, true);
    // With one of three bought, the label reads the period followed by "1/3".
    BMBuyCountTxt->SetText(Format("{0} {1}/{2}", period, BoughtCount(row.key), row.BM_PurchaseCount));
}

void BMSlotBase::SetPrice(const Tables::BM& row) {
    // For prices in an in-game currency: 12000 reads "12,000" beside the currency's icon. Types 1
    // and 5 hide the icon instead, and type 4 swaps the number for a text.
    const auto cost = [&](std::string_view icon) {
        if (BMPriceTxt) BMPriceTxt->SetText(Format("{0:#,0}", row.BM_Price));
        if (BMCostImg) BMCostImg->SetSprite(icon);
    };
    switch (row.BMFree_PriceType) {
        case 1:
            // The store's price once it has one, as every other screen that sells the product shows it.
            if (BMPriceTxt) BMPriceTxt->SetText(TimedOffers::PriceText(row));
            Show(BMCostImg, false);
            break;
        case 2: cost("com_item_jewel_001"); break;
        case 3: cost("com_money_010"); break;
        case 4:
            if (BMPriceTxt) BMPriceTxt->SetText(Utility::GetText("Ui_PassPackage_Attendance_Ad_Info"));
            if (BMCostImg) BMCostImg->SetSprite("com_btn_ad001");
            break;
        case 5:
            if (BMPriceTxt) BMPriceTxt->SetText(Utility::GetText("UI_Store_Buy_Price1"));
            Show(BMCostImg, false);
            break;
        default: break;
    }
}

// Writes into the price label, so it has to run after SetPrice.
void BMSlotBase::ShowUnavailable(const std::string& text) {
    if (BuyPoroductBtn) BuyPoroductBtn->SetInteractable(false);
    if (BMPriceTxt) BMPriceTxt->SetText(text);
    Show(BMCostImg, false);
}

// Type 0 is open, type 1 waits for a guide quest and type 2 for the purchase of another product.
// The lock is set on each call, shown or hidden, so a refilled cell does not keep an old one.
void BMSlotBase::IsCheckSlotOpen() {
    if (!BmTables) {
        Show(LockImg, false);
        return;
    }
    const Tables::BM& row = *BmTables;
    bool locked = false;
    switch (row.BM_Unlock_Type) {
        case 0: break;
        case 1: {
            const Ref<AccountManager> account = AccountManager::Existing();
            // The quest itself must be behind the player: with BM_Unlock at 50, a front quest of
            // 50 still locks and 51 opens. Without an account or with an empty quest list the
            // product is not locked.
            if (account && !account->GuideQuestList.empty() &&
                row.BM_Unlock >= account->GuideQuestList.front()->questKey) {
                locked = true;
                if (UnLockRequirementTxt)
                    UnLockRequirementTxt->SetText(
                        Utility::FmtSafe(Utility::GetText("UI_Store_Buy_Unlock__Description1"), row.BM_Unlock));
            }
            break;
        }
        case 2:
            // One purchase of the other product is enough. If that product has no table row, the
            // cell stays locked with an empty requirement text.
            if (BoughtCount(row.BM_Unlock) < 1) {
                locked = true;
                const Tables::BM* other = Tables::BM::Get(row.BM_Unlock);
                if (UnLockRequirementTxt)
                    UnLockRequirementTxt->SetText(
                        other ? Utility::FmtSafe(Utility::GetText("UI_Store_Buy_Unlock_Description2"),
                                                 Utility::GetText(other->BM_Name_Text))
                              : std::string());
            }
            break;
        // A type unknown here locks the product instead of offering it.
        default: locked = true; break;
    }
    // A drag over the lock still reaches the list's scroll view, which takes every drag inside it.
    Show(LockImg, locked);
}

}  // namespace vorlane
