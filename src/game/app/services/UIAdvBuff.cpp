/*
 * Runs the buff popup from a table that ties each slot's index to its data row, button, mark, HUD
 * starter and session flag. A click goes through RequestBuff, or OnClickAdPuriStone for the fourth
 * slot, and after an ad where one is due reaches StartBuff, whose network callback starts the buff
 * on the HUD and redraws the slots. OnStart fills ADBuffDataList, which the other steps index.
 * isNetworking holds back further starts from the click until that callback. The day's uses come
 * from the account and the running state from the session.
 */
#include "game/app/services/UIAdvBuff.h"

#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/AdMobManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/MonthlyBlessUi.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Button.h"

namespace vorlane {

/// What belongs to one of the four buffs.
struct UIAdvBuff::Slot {
    const char* rowName;
    // Pointers to members let one static table serve the popup, the HUD and the session; each is
    // resolved against its object at the moment of use.
    Ref<Button> UIAdvBuff::* startButton;
    Ref<Node> UIAdvBuff::* activeMark;
    void (UiManager::*start)(const Tables::ADBuffData*);
    bool GameManager::* isActive;
    const char* adViewCounter;  ///< Null for the buff that takes no ad.
    const char* adPlace;
};

namespace {

constexpr int kBonusSlot = 3;

int UsesToday(int index) {
    const std::vector<int>& uses = AccountManager::Instance()->AdvBuffCount;
    // The account's list may be shorter than the slots, and a missing entry counts as unused: with
    // two entries, index 2 gives 0.
    return index < std::ssize(uses) ? uses.at(index) : 0;
}

bool IsNextUseFree(const Tables::ADBuffData& row, int index) {
    // With a free count of 2, the uses made at counts 0 and 1 are free and the third is not.
    return UsesToday(index) < row.Ad_Buff_Free_Count;
}

bool AreAdBuffsAllActive() {
    const Ref<GameManager> session = GameManager::Instance;
    // Without a session this is false, so the fourth slot is drawn locked and the HUD's
    // AdvBuffNewObj stays shown.
    return session && session->isActiveAdvBuff_1 && session->isActiveAdvBuff_2 && session->isActiveAdvBuff_3;
}

}  // namespace

const UIAdvBuff::Slot& UIAdvBuff::SlotAt(int index) {
    // A slot's position is also its index in AdvBuffCount and the number given to GetAdvBuff, so
    // the entries cannot be reordered here alone.
    static constexpr std::array<Slot, kSlots> kTable = {{
        {"First", &UIAdvBuff::OffAttSpdBuffBtn, &UIAdvBuff::ActiveAttBuffTxtObj, &UiManager::OnClickADAttackSpeed,
         &GameManager::isActiveAdvBuff_1, "Ad_Buff_4", "buff_attack"},
        {"Second", &UIAdvBuff::OffMoveSpdBuffBtn, &UIAdvBuff::ActiveMoveBuffTxtObj, &UiManager::OnClickADMove,
         &GameManager::isActiveAdvBuff_2, "Ad_Buff_2", "buff_move"},
        {"Third", &UIAdvBuff::OffGoldBuffBtn, &UIAdvBuff::ActiveGoldBuffTxtObj, &UiManager::OnClickADGold,
         &GameManager::isActiveAdvBuff_3, "Ad_Buff_3", "buff_gold"},
        {"Fourth", &UIAdvBuff::OffPuriStoneBuffBtn, &UIAdvBuff::ActivePuriStoneBuffTxtObj,
         &UiManager::OnClickADPuristoneUp, &GameManager::isActiveAdvBuff_All, nullptr, nullptr},
    }};
    return kTable.at(index);
}

void UIAdvBuff::OnStart() {
    PopupClose();
    for (int index = 0; index < kSlots; ++index) {
        const auto* row = Tables::ADBuffData::Get(Format("BattleScenes_{0}_Ad_Buff", SlotAt(index).rowName));
        if (!row) continue;
        // The size before the push is the place the row is about to take, so the icon must be set
        // first or it would land one image too far.
        ADBuffImgList.at(ADBuffDataList.size())->SetSprite(row->Ad_Buff_Icon);
        ADBuffDataList.push_back(row);
    }
    MonthlyBlessUi::Ensure(this);
}

void UIAdvBuff::PopupOpen() {
    SetActiveChildObj(true);
    SetADBuffSlotInfo();
    ShowSlotStates();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
    ProductCostTxt->SetText(BMManager::StorePriceText(kRemoveAdsProduct));
    BMManager::SetRefundGuide(refundLabel);
    MonthlyBlessUi::Refresh(this);
}

void UIAdvBuff::PopupClose() {
    SetActiveChildObj(false);
    SetShown(BuyProductBtn, !AccountManager::Instance()->IsBuyDeleteAdv);
    SetShown(UiManager::Instance->AdvBuffNewObj, !AreAdBuffsAllActive());
}

// Needs a loaded row, as at() throws beyond the end of ADBuffDataList. One use out of three reads
// as "Name (1/3)".
std::string UIAdvBuff::UpdateCountText(int index) const {
    const Tables::ADBuffData& row = *ADBuffDataList.at(index);
    return Format("{0} ({1}/{2})", UiManager::GetText(row.Ad_Buff_Name), UsesToday(index), row.Ad_Buff_Max_Count);
}

void UIAdvBuff::SetADBuffSlotInfo() {
    for (int index = 0; index < std::ssize(ADBuffDataList); ++index) {
        const Tables::ADBuffData& row = *ADBuffDataList.at(index);
        const bool isFree = IsNextUseFree(row, index);
        ADBuffNameTextList.at(index)->SetText(UpdateCountText(index));

        Button& button = *(this->*SlotAt(index).startButton);
        // The fourth slot takes no ad, so it reads as free whatever its count and is not greyed by
        // it; its lock is drawn by ShowSlotStates.
        const bool takesAd = index != kBonusSlot;
        button.SetText(UiManager::GetText(takesAd && !isFree ? "UI_AD_BUFF_WATCH" : "UI_AD_BUFF_FREE"));
        button.SetGreyed(takesAd && UsesToday(index) >= row.Ad_Buff_Max_Count);

        const Tables::BuffData* buff = Tables::BuffData::Get(row.Buff_Index);
        // The name and the button are already set here, so a row without usable buff data only
        // keeps its old description.
        if (!buff || buff->coefficientMax.empty()) continue;
        // The times are in seconds, and the division drops the rest: 1800 gives 30 minutes, 90
        // gives 1.
        const int minutes = (isFree ? row.Ad_Buff_Free_Time : row.Ad_Buff_Time) / 60;
        // A coefficient of 0.125 reads as 12.5.
        const std::string percent = ToText(buff->coefficientMax.front() * 100, "#,0.##");
        ADInfoTextList.at(index)->SetText(Format(UiManager::GetText(row.Ad_Buff_Description), percent, minutes));
    }
}

void UIAdvBuff::ShowSlotStates() {
    for (int index = 0; index < kSlots; ++index) {
        const Slot& slot = SlotAt(index);
        // Without a session no buff counts as active, so the start buttons are shown and not the
        // marks.
        const bool isActive = GameManager::Instance && (*GameManager::Instance).*slot.isActive;
        SetShown(this->*slot.startButton, !isActive);
        SetShown(this->*slot.activeMark, isActive);
    }
    // The lock cover and the fourth button's label take turns: the label appears once the first
    // three buffs run together.
    SetShown(advPuriCountUpSlotLockBg, !AreAdBuffsAllActive());
    SetShown(OffPuriStoneBuffBtn->label, AreAdBuffsAllActive());
}

void UIAdvBuff::RequestBuff(int index) {
    if (isNetworking || index >= std::ssize(ADBuffDataList)) return;
    const Tables::ADBuffData& row = *ADBuffDataList.at(index);
    if (UsesToday(index) >= row.Ad_Buff_Max_Count) return;

    // Set before the ad is asked for, so a second click during it does nothing. The ad's second
    // callback clears the flag without starting a buff.
    isNetworking = true;
    if (IsNextUseFree(row, index)) return StartBuff(index, false);
    AdMobManager::Instance->ShowAd(Bind([this, index] { StartBuff(index, true); }),
                                   Bind([this] { isNetworking = false; }));
}

void UIAdvBuff::OnClickAdPuriStone() {
    if (isNetworking || kBonusSlot >= std::ssize(ADBuffDataList)) return;
    isNetworking = true;
    // The flag must be false here, because this slot's counter and place are null and would
    // otherwise go to LogAdView.
    StartBuff(kBonusSlot, false);
}

void UIAdvBuff::StartBuff(int index, bool afterAd) {
    NetworkManager::Instance()->GetAdvBuff(index, Bind([this, index, afterAd] {
                                               const Slot& slot = SlotAt(index);
                                               ((*UiManager::Instance).*slot.start)(ADBuffDataList.at(index));
                                               // Drawn after the start, so that the flags and
                                               // counts are read as they stand then and not as they
                                               // were at the click.
                                               ShowSlotStates();
                                               SetADBuffSlotInfo();
                                               isNetworking = false;
                                               if (afterAd)
                                                   FirebaseManager::LogAdView(slot.adViewCounter, slot.adPlace);
                                           }));
}

void UIAdvBuff::OnClickBuyDeleteAdvBtn() {
    if (!isNetworking) BMManager::BuyPaidProduct(kRemoveAdsProduct, 1);
}

void UIAdvBuff::OnClickRefundGuide() {
    UIPayShop::Instance->OnClickRefundGuide();
}

}  // namespace vorlane
