/*
 * Turns the minutes a player was away into rewards, shows them as a preview and pays them out
 * once. The pending minutes live in `totalMin`, in the account's `restTime` and in the
 * preferences, and StorePending keeps the three in step. SetItemInfo rolls the amounts into
 * `percentageDic` and draws the cells from it; the claim later pays that same roll, so what was
 * shown is what is granted. `isGetReward` means that nothing is left to claim, and it blocks a
 * second payout. A claim needs an earlier SetItemInfo, since that sets `currentStage`.
 */
#include "game/content/stages/UIRestReward.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/Errors.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/AdMobManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/events/ShellEventManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/RestCalcTrace.h"
#include "game/content/stages/RestDropReward.h"
#include "game/content/stages/RestHuntBonus.h"
#include "game/content/stages/RestPreEntry.h"
#include "game/content/stages/World7Stone.h"
#include "game/content/stages/rest/IdleRewards.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/util/Debug.h"
#include "game/modes/rift/CrystalShardManager.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/RewardRow.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"

namespace vorlane {
namespace {

constexpr const char* kOpenTimeKey = "RestReward_Open_Time";
// Running total of claimed rest in seconds, which LogClaim adds to.
constexpr const char* kClaimedSecondsKey = "offtime";
constexpr int kSecondsPerMinute = 60;
constexpr int kFirstGuideQuest = 1;
/// Lines with a higher key give way to the sampled drops.
constexpr int kLastGoodsLineKey = 100;

/// Who has bought the ad removal always gets the double reward.
bool IsAdFree() {
    return AccountManager::Instance()->IsBuyDeleteAdv;
}

}  // namespace

// ---- The pending minutes ----

void UIRestReward::OnCreate() {
    TakeMinutesOver();
    DecideAutoOpen();
}

// Joins the minutes left unclaimed in the preferences with the new ones and caps the sum. With 50
// unclaimed, 30 new and a cap of 60, 60 are kept and 20 are lost.
void UIRestReward::TakeMinutesOver() {
    AccountManager& account = *AccountManager::Instance();
    const int unclaimed = std::max(Preferences::GetInt(KEY_PENDING_MIN), 0);
    // Opening the popup copies those minutes to the account, where they would be counted a second time.
    if (unclaimed > 0) account.pauseTime = 0;

    // Taking the value and zeroing it in one step means that these minutes are handed over only
    // once. CalculateTime runs only when there were none, and it adds `pauseTime`, so the reset
    // above has to come first.
    const int foundAtLoad = std::exchange(account.pendingOfflineRestMin, 0);
    const int fresh = foundAtLoad >= 1 ? foundAtLoad : account.CalculateTime();
    // At least 1, so that a cap that truncates to 0 cannot wipe out the whole rest.
    const int cap = std::max(TruncToInt(GrowthPointEffects::RestCapMinutes()), 1);
    const int minutes = std::min(SaturatingAdd(unclaimed, fresh), cap);

    RestCalcTrace::Applied(minutes);
    RestPreEntry::Clear();
    StorePending(minutes);
}

// The one place here that changes `totalMin`. Below 1 the stored key is removed instead of being
// written as 0. The user id is saved beside the minutes, and the flush puts both on the device at
// once.
void UIRestReward::StorePending(int minutes) {
    totalMin = minutes;
    AccountManager::Instance()->restTime = TimeSpan::FromMinutes(minutes);
    if (minutes < 1) {
        Preferences::DeleteKey(KEY_PENDING_MIN);
    } else {
        Preferences::SetInt(KEY_PENDING_MIN, minutes);
        Preferences::SetString(KEY_PENDING_UID, AuthHelper::CurrentUserId());
    }
    Preferences::Flush();
}

void UIRestReward::DecideAutoOpen() {
    if (!Tables::Define::Get(kOpenTimeKey)) {
        Debug::LogError("Define Table is Null Key {0}", kOpenTimeKey);
        return;
    }
    // The table holds seconds, and the division drops the rest: 659 seconds give 10 minutes.
    openTime = Tables::Define::Int(kOpenTimeKey, 0) / kSecondsPerMinute;
    if (totalMin < openTime) {
        // Too short to open by itself. The minutes stay stored, and PopupOpen sets the flag anew
        // from `totalMin`, so a player who opens the popup by hand can still claim them.
        isGetReward = true;
    } else {
        isInitOpenPopup = !SkipAutoOpenForNewUser();
    }
}

// Not a plain test: when it gives true, it has also thrown the pending minutes away. That happens
// only while the guide missions are unfinished, the first guide quest is the current one and the
// rest is shorter than NEW_USER_SKIP_MAX_MIN.
bool UIRestReward::SkipAutoOpenForNewUser() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || account->isFinishGuideMission || account->GuideQuestList.empty()) return false;
    const std::shared_ptr<GuideQuestInfo>& quest = account->GuideQuestList.front();
    if (totalMin >= NEW_USER_SKIP_MAX_MIN || !quest || quest->questKey != kFirstGuideQuest) return false;

    isGetReward = true;
    StorePending(0);
    return true;
}

// ---- The preview ----

void UIRestReward::PopupOpen() {
    UiManager::Instance->CloseAllPopup();
    SetActiveChildObj(true);
    ApplyRestCapInfoText();

    // Must be set before SetItemInfo, which reads it to choose between a real roll and a display
    // of maximums.
    isGetReward = totalMin < 1;
    SetItemInfo();
    SetRewardButtonsInteractable(!isGetReward);
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
    // An ad-free player's lines are already doubled in AddRestLines, so the ad's doubling is not
    // offered on top.
    SetShown(GetDoubleRewardBtn, !IsAdFree());
    ButtonGrid->Reposition();
    if (totalMin > 0) NetworkManager::Instance()->SaveRestTime(totalMin);
}

// Does the part of PopupOpen that depends on `totalMin`, without closing other popups or saving
// the rest time. The earlier roll is discarded.
void UIRestReward::OfferNewMinutes() {
    isGetReward = totalMin < 1;
    SetItemInfo();
    SetRewardButtonsInteractable(!isGetReward);
}

// Closing counts as a normal claim once the rest has reached `openTime`. A shorter one stays
// pending and can grow.
void UIRestReward::PopupClose() {
    SetActiveChildObj(false);
    // The manager also closes popups that are not open, and then no reward has been worked out.
    if (IsOpen() && totalMin >= openTime) OnClickNormalRewardBtn();
}

void UIRestReward::SetItemInfo() {
    percentageDic.clear();
    RestHuntBonus::ResetUncapped();
    rewardRow->Clear();
    currentStage = IdleRewards::BestStageRow();
    // Without a stage row there is nothing to roll, and OnClickRewardButton refuses the claim for
    // the same reason, so the minutes are kept.
    if (!currentStage) return;

    RollRewards();
    if (!isGetReward) AddEventCells();
    AddTableCells();
    if (!isGetReward) AddExtraGoodsCells();
    RestDropReward::FitGrid(itemGrid, IdleRewards::CellsAcross());
    SetShown(emptyTxt, rewardRow->Cells().empty());
    ShowRestTime();
}

void UIRestReward::RollRewards() {
    if (isGetReward) {
        // Only for show: the most that each line can pay.
        for (const IdleRewards::Line& line : IdleRewards::RestLines(*currentStage)) {
            if (!percentageDic.contains(line.key)) IdleRewards::Add(percentageDic, line.key, line.count * totalMin);
        }
        return;
    }

    // When sampled drops exist, they replace the item lines. Both go in before the multipliers, so
    // that talent and boost raise them too.
    const bool samplesDrops = RestDropReward::HasSample();
    AddRestLines(samplesDrops);
    if (samplesDrops) {
        RestDropReward::AddTo(percentageDic, totalMin, currentStage, RestDropReward::ItemRate(IsAdFree()));
    }
    // The two factors compound: 100 with a talent of 1.5 and a boost of 2 becomes 300. The
    // uncapped amounts in RestHuntBonus are scaled alongside, or they would no longer match
    // `percentageDic`.
    if (const float talent = GrowthPointEffects::RestRewardMul(); talent > 1) {
        IdleRewards::Scale(percentageDic, talent);
        RestHuntBonus::ScaleUncapped(talent);
    }
    if (const float boost = GrowthBoost::RestMul(totalMin); boost > 1) {
        IdleRewards::Scale(percentageDic, boost, GrowthBoost::Excluded);
        RestHuntBonus::ScaleUncapped(boost, GrowthBoost::Excluded);
    }
}

void UIRestReward::AddRestLines(bool skipsItems) {
    for (const IdleRewards::Line& line : IdleRewards::RestLines(*currentStage)) {
        if (skipsItems && line.key > kLastGoodsLineKey) continue;
        const std::int64_t amount = line.Roll(totalMin) * (IsAdFree() ? 2 : 1);
        // A certain line is entered only if its key is not there yet, while a line left to chance
        // is added each time. The uncapped note below is still made for every certain line.
        if (!line.IsCertain() || !percentageDic.contains(line.key)) IdleRewards::Add(percentageDic, line.key, amount);
        if (line.IsCertain()) RestHuntBonus::NoteUncapped(line.key, amount);
    }
}

// These amounts stay out of `percentageDic`, so neither the multipliers nor the ad's doubling in
// this class reach them. GrantEventRewards pays them separately from the same minutes.
void UIRestReward::AddEventCells() {
    const auto show = [this](int key, int amount) {
        if (amount > 0) IdleRewards::AddCell(rewardRow, key, IdleRewards::AmountText(amount));
    };
    if (const Ref<ShellEventManager> shells = ShellEventManager::Existing()) {
        show(ShellEventManager::MATERIAL_KEY, shells->RestRewardPreview(totalMin));
    }
    show(World7Stone::MATERIAL_KEY, World7Stone::RestPreview(totalMin));
    if (const Ref<CrystalShardManager> shards = CrystalShardManager::Existing()) {
        show(CrystalShardManager::MATERIAL_KEY, shards->RestRewardPreview(totalMin));
    }
}

void UIRestReward::AddTableCells() {
    const std::vector<IdleRewards::Line> lines = IdleRewards::RestLines(*currentStage);
    for (const auto& [key, count] : percentageDic) {
        const auto line = std::ranges::find(lines, key, &IdleRewards::Line::key);
        if (isGetReward && totalMin > 1 && line != lines.end() && !line->IsCertain()) {
            IdleRewards::AddCell(rewardRow, key, IdleRewards::RangeText(line->count, count));
        } else {
            const std::int64_t amount = RestHuntBonus::Shown(key, count, isGetReward ? 0 : totalMin, IsAdFree());
            IdleRewards::AddCell(rewardRow, key, IdleRewards::AmountText(amount));
        }
    }
}

// Covers extra goods that have no rolled line. Keys already in `percentageDic` got their cell in
// AddTableCells and are skipped, or they would appear twice.
void UIRestReward::AddExtraGoodsCells() {
    for (const int key : RestHuntBonus::ExtraKeys) {
        const std::int64_t amount =
            percentageDic.contains(key) ? 0 : RestHuntBonus::Shown(key, 0, totalMin, IsAdFree());
        if (amount > 0) IdleRewards::AddCell(rewardRow, key, IdleRewards::AmountText(amount));
    }
}

void UIRestReward::ApplyRestCapInfoText() {
    capInfoTxt->SetText(Format(UiManager::GetText("Ui_RestReward_Info"), GrowthPointEffects::RestCapHoursText()));
}

void UIRestReward::ShowRestTime() {
    const std::string time = Format(UiManager::GetText("Ui_RestReward_Time"), AccountManager::Instance()->restTime,
                                    GrowthPointEffects::RestCapHoursText());
    restTimeTex->SetText(isGetReward ? time : time + RestHuntBonus::DeepRestSuffix());
}

/// Off, the buttons also show their received marks.
void UIRestReward::SetRewardButtonsInteractable(bool on) {
    getRewardBtn->SetInteractable(on);
    GetDoubleRewardBtn->SetInteractable(on);
    SetShown(getRewardImg, !on);
    SetShown(getDoubleRewardImg, !on);
}

// ---- The claim ----

void UIRestReward::OnClickNormalRewardBtn() {
    isDouble = false;
    OnClickRewardButton();
}

void UIRestReward::OnClickDoubleRewardButton() {
    // Checked before the ad, so that nobody watches one for an empty or claimed rest.
    if (totalMin == 0 || isGetReward) return;
    isDouble = true;
    AdMobManager::Instance->ShowAd(Bind(&UIRestReward::OnAdWatched));
}

void UIRestReward::OnAdWatched() {
    // The claim tests its conditions again, so if the rest was claimed while the ad ran, nothing
    // more is paid.
    OnClickRewardButton();
    FirebaseManager::LogAdView("Ad_reward 1", "offtime");
}

void UIRestReward::OnClickRewardButton() {
    if (totalMin == 0 || isGetReward || !currentStage) return;
    // Set before anything is granted, so a repeated click returns at the check above.
    isGetReward = true;
    isInitOpenPopup = false;
    SetRewardButtonsInteractable(false);

    // The rest's rewards and the end of the rest that they pay for land together: a kill between them kept the
    // rewards with the rest still owed, or the rest spent without them.
    const auto whole = SaveTransaction::Scope();
    if (isDouble) {
        IdleRewards::Scale(percentageDic, 2);
        RestHuntBonus::ScaleUncapped(2);
    }
    // Everything from here to LogClaim reads `totalMin`, so StorePending(0) has to wait until
    // after them.
    GrantEventRewards();
    const RestHuntBonus::Amounts extras = RestHuntBonus::ComputeExtras(percentageDic, totalMin, isDouble || IsAdFree());
    // Has to come before the grant, which empties `percentageDic`.
    ShowResult(extras);

    IdleRewards::Grant(std::exchange(percentageDic, {}), "휴식 보상");
    RestDropReward::ClearCache();
    RestHuntBonus::GrantExtras(extras);
    LogClaim();

    isDouble = false;
    StorePending(0);
    ShowRestTime();
    NetworkManager::Instance()->SaveRestTime(0);
}

void UIRestReward::GrantEventRewards() const {
    Errors::Guard("shells of a rest", [this] {
        const Ref<ShellEventManager> shells = ShellEventManager::Existing();
        if (shells) IdleRewards::AddToResult(ShellEventManager::MATERIAL_KEY, shells->GrantRestReward(totalMin));
    });
    IdleRewards::AddToResult(World7Stone::MATERIAL_KEY, World7Stone::GrantRest(totalMin));
    Errors::Guard("shards of a rest", [this] {
        const Ref<CrystalShardManager> shards = CrystalShardManager::Existing();
        if (shards) IdleRewards::AddToResult(CrystalShardManager::MATERIAL_KEY, shards->GrantRestReward(totalMin));
    });
}

// Shows one sum for each key: 100 rolled and 20 extra appear as 120. The second loop adds the
// extras that have no rolled amount.
void UIRestReward::ShowResult(const OrderedMap<int, std::int64_t>& extras) {
    for (const auto& [key, count] : percentageDic) IdleRewards::AddToResult(key, extras.ValueOr(key) + count);
    for (const auto& [key, amount] : extras) {
        if (!percentageDic.contains(key)) IdleRewards::AddToResult(key, amount);
    }

    const Ref<UiManager> ui = UiManager::Instance;
    const auto isDue = [](const Ref<UIPopup>& popup) { return popup && popup->isInitOpenPopup; };
    // The claim has already cleared this popup's own `isInitOpenPopup`, so only other waiting
    // popups count. The callback lets their sequence go on after the result.
    if (std::ranges::any_of(ui->InitOpenPopupList, isDue)) {
        UIItemResultPopup::Instance->callback = ui->Bind(&UiManager::StartInitOpenPopup);
    }
    IdleRewards::OpenResult(UiManager::GetText("Ui_RestReward_Title"), "");
}

void UIRestReward::LogClaim() const {
    const AccountManager& account = *AccountManager::Instance();
    NetworkManager::Instance()->SaveLog("휴식보상", "", "",
                                        Format("휴식 시간 : {0} 로그인 시간 : {1} 로그아웃 시간 : {2}", totalMin,
                                               account.ServerTime(), account.QuitServerTime));
    const int claimedBefore = Preferences::GetInt(kClaimedSecondsKey);
    // Minutes are stored as seconds: a claim of 90 adds 5400. The sum stops at the integer limit
    // instead of wrapping.
    Preferences::SetInt(kClaimedSecondsKey, SaturatingAdd(claimedBefore, totalMin * kSecondsPerMinute));
}

}  // namespace vorlane
