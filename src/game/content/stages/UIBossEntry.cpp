// Entering a boss challenge, with a ticket or in a farm window.

#include "game/content/stages/UIBoss.h"

#include "base/Format.h"

#include "game/actions/NetworkManager.h"
#include "game/app/services/GameAnalyticsManager.h"
#include "game/battle/session/BossFarmConfig.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/EntryTickets.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

/// The guide counts a fight with the first boss under this number.
constexpr int kFirstGuideSubKey = 21;
// Slightly above 1, so that a multiplier of 1 with a rounding error does not announce a bonus.
constexpr float kLeastNotableMultiplier = 1.0001f;

// Compares with at least, not equal, so a count that is already above the cap also reads as used
// up.
bool WindowsAreUsedUp() {
    return AccountManager::BossFarmWindowUsedToday() >= AccountManager::BossFarmWindowDailyCap();
}

std::string AllUsedText() {
    return UiText::Get("UiMsg_Boss_AllUsedToday", "오늘의 도전 횟수를 모두 사용했습니다. 내일 다시 도전해 주세요.",
                       "You've used all of today's challenges. Please try again tomorrow.");
}

// Puts the cost at {0} and the length of the window at {1}; the texts for asking and for
// confirming must both keep to this.
std::string WindowText(std::string_view key, int cost, int seconds) {
    return Format(UiManager::GetText(key), ToText(cost, "#,0"), BossFarmConfig::MinutesText(seconds));
}

}  // namespace

std::string UIBoss::NoTicketMsg() {
    // Running out for the day has its own message only while no window is open, as an open one
    // still allows fights.
    if (!AccountManager::IsBossFarmWindowActive() && WindowsAreUsedUp()) return AllUsedText();
    return UiManager::GetText("UI_FarmWindow_NoTicket");
}

void UIBoss::OnClickEnter() {
    if (!CurrentDungeonTb) {
        Debug::LogError("[UIBoss] OnClickEnter: CurrentDungeonTb is null — 보스 진입 취소(티켓 미차감)");
        return UISystem::Toast("UI_Cannot_Enter_Alert");
    }

    // An open window lets the player in without a ticket, and the fight is marked with that
    // window's reward multiplier. A fight paid by ticket is marked with 1 instead.
    if (AccountManager::IsBossFarmWindowActive()) {
        BossFarmConfig::MarkEntry(AccountManager::BossFarmWindowRewardMul());
    } else {
        // A second tap before the popup has closed must not take a second ticket.
        if (_entering) return;
        // The ticket and the marks that give it back if the fight is never had are saved together.
        const auto whole = SaveTransaction::Scope();
        if (!EntryTickets::SpendBossTicket()) return UISystem::Instance->SetMsg(NoTicketMsg());
        // Set only after the ticket was taken, so a try that failed for want of one can be
        // repeated.
        _entering = true;
        LocalDataManager::Instance()->SaveTickets();
        // With these two marks the ticket comes back if the fight is never fought out.
        PendingBossTicket = true;
        Preferences::SetInt("BossRunPending", 1);
        Preferences::Flush();
        BossFarmConfig::MarkEntry(1);
    }
    // The session must know its floor before the game mode changes.
    ChallengeBoos();
    GameManager::Instance->ChangeGameMode();
    UIFullPopup::Instance->ClosePopup();
}

void UIBoss::ChallengeBoos() {
    // The damage is counted anew for each fight, so the last one's must not carry over.
    AccountManager::Instance()->BossChallengeDamage = 0;
    GameManager::Instance->CurrentDungeonTb = CurrentDungeonTb;
    if (const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance) {
        // The guide's number depends on the boss only, not the floor: tab 0 gives 21 and tab 2
        // gives 23. It is counted here on entering.
        guide->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::CLEAR, kFirstGuideSubKey + currentActiveTabNum, 1);
    }
}

bool UIBoss::HandleUnbuyableWindow() {
    if (AccountManager::IsBossFarmWindowActive()) {
        // Resuming turns the automatic running back on before entering, which also covers a window
        // whose running the player had stopped.
        AccountManager::Instance()->bossWindowAutoRunning = true;
        OnClickEnter();
        return true;
    }
    if (WindowsAreUsedUp()) UISystem::Instance->SetMsg(AllUsedText());
    // True tells both callers to stop before any diamonds are spent.
    return WindowsAreUsedUp();
}

void UIBoss::OnClickOpenBossFarmWindow() {
    if (HandleUnbuyableWindow()) return;
    const int cost = AccountManager::BossFarmWindowNextCost();
    // A cost below 1 is taken as no window on offer, so none is ever opened for nothing.
    if (cost < 1) return UISystem::Toast("UI_FarmWindow_Unavailable");
    if (cost > AccountManager::Instance()->Dia) return UISystem::Toast("UI_FarmWindow_NotEnoughDia");

    // The player gets the terms that were shown, even if they are retuned before the answer.
    const int seconds = BossFarmConfig::DurationSec();
    const float multiplier = BossFarmConfig::RewardMul();
    std::string terms = WindowText("UI_FarmWindow_ConfirmDesc", cost, seconds);
    if (multiplier > kLeastNotableMultiplier) {
        const std::string bonus =
            UiText::Get("UiMsg_Boss_FarmRewardMul", "파밍 중 클리어 보상 {0}배", "Clear rewards x{0} while farming");
        terms += "\n" + Format(bonus, BossFarmConfig::MulText(multiplier));
    }
    // Cost, seconds and multiplier are captured by value, so the answer works with the same
    // numbers that the text names.
    UISystem::Instance->OpenChoicePopup(UiManager::GetText("UI_FarmWindow_ConfirmTitle"), terms,
                                        Bind([=, this] { DoOpenBossFarmWindow(cost, seconds, multiplier); }));
}

void UIBoss::DoOpenBossFarmWindow(int cost, int seconds, float multiplier) {
    // Time passes while the question is open, so the checks are made again: a window may be
    // running by now, which is then entered without paying, or the day's last one used, or the
    // diamonds spent.
    if (HandleUnbuyableWindow()) return;
    AccountManager& account = *AccountManager::Instance();
    if (account.Dia < cost) return UISystem::Toast("UI_FarmWindow_NotEnoughDia");

    {
        // The diamonds and the window they bought are saved together.
        const auto whole = SaveTransaction::Scope();
        // The cost goes in as a negative amount here, but as a positive one in the quest count and
        // the analytics.
        account.AddGoods(GOODS_TYPE::DIA, -cost);
        NetworkManager::Instance()->RenewalGoods();
        GameManager::AddQuestCount(QUEST_TYPE::USE_DIA, cost);
        GameAnalyticsManager::Resource(false, "Diamond", static_cast<float>(cost), "BossFarmWindow", "Open");
        account.OpenBossFarmWindow(seconds, multiplier);
    }
    UISystem::Instance->SetMsg(WindowText("UI_FarmWindow_Opened", cost, seconds));
    // Stands outside the block above, so the purchase's scope has ended before the fight is
    // entered. With the window open, this entry takes no ticket.
    OnClickEnter();
}

void UIBoss::OnClickStopBossFarmWindow() {
    // If the window ran out before the tap, the tap is handled as a wish to open another.
    if (!AccountManager::IsBossFarmWindowActive()) return OnClickOpenBossFarmWindow();
    AccountManager::Instance()->StopBossFarmWindowAuto();
    // Stopping ends only the automatic running; if the window is still open, the buttons and clock
    // go on showing it.
    SetFarmWindowUI();
}

void UIBoss::RefreshTicketUI() {
    const int tickets = EntryTickets::OfBoss();
    ticketTxt->SetText(Format(tickets > 0 ? "[71F33E]{0}[-]" : "[FF0000]{0}[-]", tickets));
    // The number of tickets also decides which buttons are shown, so they are redrawn with it.
    SetFarmWindowUI();
}

void UIBoss::SetFarmWindowUI() {
    const bool isOpen = AccountManager::IsBossFarmWindowActive();
    const bool hasTickets = EntryTickets::OfBoss() >= 1;
    // A window is offered only as the last way in. With one ticket left, or a window open, the
    // enter button stands in its place.
    const bool offersWindow = !hasTickets && !isOpen && !WindowsAreUsedUp();

    SetShown(stopWindowBtn, isOpen && AccountManager::Instance()->bossWindowAutoRunning);
    SetShown(openWindowBtn, offersWindow);
    SetShown(enterBtn, !offersWindow);
    // Greyed in one case: no ticket, no open window, and the day's windows used up. With windows
    // left, the enter button is hidden instead.
    enterBtn->SetGreyed(!hasTickets && !isOpen);
    SetShown(sweepControls, hasTickets && !isOpen);

    SetShown(farmInfoTxt->node->Parent(), offersWindow || isOpen);
    farmInfoImg->SetSprite(offersWindow ? "goods_diamond" : "hud_clock");
    // Only the offer's text is written here, as cost, windows used and daily cap. While a window
    // is open, OnOpenFrame writes the time left.
    if (offersWindow) {
        farmInfoTxt->SetText(Format("{0:#,0} ({1}/{2})", AccountManager::BossFarmWindowNextCost(),
                                    AccountManager::BossFarmWindowUsedToday(),
                                    AccountManager::BossFarmWindowDailyCap()));
    }
    // Remembered so that OnOpenFrame can tell a window that has just ended from one that was not
    // open.
    wasFarmWindowActive = isOpen;
}

void UIBoss::OnOpenFrame() {
    if (!wasFarmWindowActive) return;
    if (AccountManager::IsBossFarmWindowActive()) {
        const int seconds = TruncToInt(AccountManager::BossFarmWindowRemainSeconds());
        // Minutes are not split into hours: 125.9 seconds show as "02:05" and 5400 as "90:00".
        farmInfoTxt->SetText(Format("{0:D2}:{1:D2}", seconds / 60, seconds % 60));
    } else {
        // Runs once for each window that ends, because SetFarmWindowUI clears the flag tested
        // above.
        AccountManager::Instance()->StopBossFarmWindowAuto();
        SetFarmWindowUI();
    }
}

}  // namespace vorlane
