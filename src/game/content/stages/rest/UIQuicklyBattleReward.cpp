/*
 * Runs the fast-battle popup, which pays a stretch of idle rewards at once for one of a limited
 * number of uses. Opening it picks the best stage and fills the preview row and the button. A
 * click leads to GetReward directly when the use is free, or after an ad otherwise. GetReward asks
 * the network manager to spend the use, and OnUseSpent then rolls and grants the rewards, shows
 * them and refreshes the button. The flag isNetworking spans that request, so a second one cannot
 * start meanwhile.
 */
#include "game/content/stages/UIQuicklyBattleReward.h"

#include "base/Format.h"
#include "base/ScopeGuard.h"
#include "engine/Errors.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/AdMobManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/events/ShellEventManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/World7Stone.h"
#include "game/content/stages/rest/IdleRewards.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Define.h"
#include "game/modes/rift/CrystalShardManager.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/RewardRow.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"

namespace vorlane {
namespace {

/// A fast battle pays twice what the stage's lists say.
constexpr int kFactor = 2;
/// The guide counts a fast battle as this kind of ad, even a free one.
constexpr int kGuideAdKind = 3;

int UsesLeft() {
    return AccountManager::Instance()->FastBattleCount;
}

// Adds the event materials, which come on top of the stage's lists and are neither doubled by
// kFactor nor part of percentageDic.
void GrantEventRewards() {
    Errors::Guard("shells of a fast battle", [] {
        IdleRewards::AddToResult(ShellEventManager::MATERIAL_KEY, ShellEventManager::Instance()->GrantQuickReward());
    });
    IdleRewards::AddToResult(World7Stone::MATERIAL_KEY, World7Stone::GrantQuick());
    Errors::Guard("shards of a fast battle", [] {
        IdleRewards::AddToResult(CrystalShardManager::MATERIAL_KEY,
                                 CrystalShardManager::Instance()->GrantQuickReward());
    });
}

}  // namespace

void UIQuicklyBattleReward::OnCreate() {
    maxCount = Tables::Define::Int("FastBattle_Remain_Count", maxCount);
    freeCount = Tables::Define::Int("FastBattle_Free_Remain_Count", freeCount);
}

void UIQuicklyBattleReward::PopupOpen() {
    SetActiveChildObj(true);
    SetItemInfo();
    SetRewardBtn();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
}

bool UIQuicklyBattleReward::IsFree() const {
    const int usedToday = maxCount - UsesLeft();
    // With a maximum of 3 and 1 free use, 3 left means none used, so it is free; 2 left means an
    // ad. When more uses are left than the maximum, the difference is negative and the use is not
    // free.
    return AccountManager::Instance()->IsBuyDeleteAdv || (usedToday >= 0 && usedToday < freeCount);
}

void UIQuicklyBattleReward::SetRewardBtn() {
    getRewardCountTxt->SetText(Format("{0}/{1}", UsesLeft(), maxCount));
    // Owners of the ad removal keep the button when no uses are left, only greyed; other players
    // see the used-up text in its place.
    const bool showsButton = AccountManager::Instance()->IsBuyDeleteAdv || UsesLeft() > 0;
    SetShown(rewardBtn, showsButton);
    SetShown(usedUpTxt, !showsButton);
    rewardBtn->SetGreyed(UsesLeft() < 1);
    SetShown(rewardLbObjAd, !IsFree());
    SetShown(rewardAdObj, !IsFree());
    SetShown(rewardLbObjFree, IsFree());
    btnGrid->Reposition();
}

void UIQuicklyBattleReward::SetItemInfo() {
    rewardRow->Clear();
    currentStage = IdleRewards::BestStageRow();
    // The row stays empty without a stage, and the null stage also stops clicks on the button.
    if (!currentStage) return;

    for (const IdleRewards::Line& line : IdleRewards::FastBattleLines(*currentStage)) {
        // The preview doubles like the real payout. At 10 a minute over 120 minutes, a certain
        // line shows 2400 before the growth boost.
        const auto over = [&line](int minutes) {
            const std::int64_t amount = line.count * minutes * kFactor;
            return SaturatingCast<int>(GrowthBoost::Preview(GrowthBoost::Src::FastBattle, amount, line.key));
        };
        IdleRewards::AddCell(rewardRow, line.key,
                             line.IsCertain() ? IdleRewards::AmountText(over(totalMin))
                                              : IdleRewards::RangeText(over(1), over(totalMin)));
    }
    if (const int shells = ShellEventManager::Instance()->QuickRewardPreview(); shells > 0) {
        IdleRewards::AddCell(rewardRow, ShellEventManager::MATERIAL_KEY, IdleRewards::AmountText(shells));
    }
}

void UIQuicklyBattleReward::OnClickAdRewardButton() {
    // OnClickRewardButton later uses the stage without a check of its own, so this test has to
    // come first.
    if (UsesLeft() < 1 || !currentStage) return;
    if (IsFree()) {
        GetReward();
    } else {
        AdMobManager::Instance->ShowAd(Bind(&UIQuicklyBattleReward::OnAdWatched));
    }
}

void UIQuicklyBattleReward::OnAdWatched() {
    GetReward();
    FirebaseManager::LogAdView("Ad_reward 2", "qucickbattle");
}

void UIQuicklyBattleReward::GetReward() {
    // The uses are checked again because an ad may have run since the click. They are tested
    // before the flag is set; in the other order, a refusal would leave the flag set with no
    // callback to clear it.
    if (UsesLeft() < 1 || std::exchange(isNetworking, true)) return;
    // The use spent and the rewards that it buys land together.
    const auto whole = SaveTransaction::Scope();
    NetworkManager::Instance()->FastBattleReward(Bind(&UIQuicklyBattleReward::OnUseSpent));
}

void UIQuicklyBattleReward::OnUseSpent() {
    // Clears the flag however this function is left, so that the next use can start.
    const ScopeGuard done([this] { isNetworking = false; });
    const auto whole = SaveTransaction::Scope();
    // Fills percentageDic with the final counts that the loop below puts into the popup, so it
    // must run before that loop.
    OnClickRewardButton();
    GrantEventRewards();
    for (const auto& [key, count] : percentageDic) IdleRewards::AddToResult(key, count);
    IdleRewards::OpenResult(UiManager::GetText("Ui_FastBattle_Title"), UiManager::GetText("txt_OpenFastBattle"));

    SetRewardBtn();
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::WATCHING_ADS, kGuideAdKind, 1);
    }
}

void UIQuicklyBattleReward::OnClickRewardButton() {
    percentageDic.clear();
    for (const IdleRewards::Line& line : IdleRewards::FastBattleLines(*currentStage)) {
        // Lines with the same key are summed, and each sum stops at the 32-bit limit.
        IdleRewards::Add(percentageDic, line.key, line.Roll(totalMin) * kFactor);
    }
    // The boost works on the doubled sums and must come before the grant, so that the goods paid
    // match those shown.
    GrowthBoost::ApplyDict(GrowthBoost::Src::FastBattle, percentageDic);
    IdleRewards::Grant(percentageDic, "빠른 전투 보상");
}

}  // namespace vorlane
