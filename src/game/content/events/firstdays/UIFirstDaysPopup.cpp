/*
 * Drives one popup that has two pages, gifts and guild recommendations, chosen by _isGift.
 * ShowGift and ShowGuild set the page first and then ask UiManager to open the popup; PopupOpen
 * applies the choice again when it does open. The gift page is redrawn from FirstDays twice a
 * second while open, whereas the guild page is filled once, before opening. Both pages share one
 * set of buttons, whose actions SetButtons stores and Press runs after closing the popup.
 */
#include "game/content/events/firstdays/UIFirstDaysPopup.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/content/events/FirstDays.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/ChatChannels.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr double kRefreshSeconds = 0.5;
const Color kGold{1, 0.82F, 0.48F, 1};
const Color kGreen{0.49F, 0.99F, 0.49F, 1};
const Color kDim{0.75F, 0.68F, 0.6F, 1};

std::string T(std::string_view key, std::string_view korean, std::string_view english) {
    return UiText::Get(key, korean, english);
}

// Compares before writing, so the half-second refresh leaves an unchanged label's text alone. The
// colour is set every time, because the same words may need a new one.
void SetText(const Ref<Label>& label, const std::string& text, Color color) {
    if (!label) return;
    if (label->Text() != text) label->SetText(text);
    label->SetColor(color);
}

void SetBar(const UIFirstDaysPopup::Card& card, double fraction, bool done) {
    if (!card.barFill) return;
    // The clamp keeps the bar in range when progress passes the target: 12 of 10 gives 1.2 and is
    // drawn as 1.
    card.barFill->SetValue(static_cast<float>(std::clamp(fraction, 0.0, 1.0)));
    if (card.barFill->fill)
        card.barFill->fill->SetColor(done ? Color{0.36F, 0.86F, 0.4F, 1} : Color{1, 0.74F, 0.25F, 1});
}

}  // namespace

// Has three ways to succeed: redraw the popup where it is already open, queue it behind one that
// is opening, or open it now. A guild page on screen is switched to gifts in place.
bool UIFirstDaysPopup::ShowGift() {
    if (!Instance || !UiManager::Instance) return false;
    Instance->_isGift = true;
    Instance->giftPage->SetActive(true);
    Instance->guildPage->SetActive(false);
    const auto& open = UiManager::Instance->PopupList;
    if (std::ranges::find(open, Ref<UIPopup>(Instance)) != open.end()) {
        Instance->RefreshGift();
        return true;
    }
    // Another popup still opening: the gift page waits its turn rather than fall back to a plainer dialog.
    if (!UiManager::Instance->isReadyOpenPopup) {
        // True here means queued, not yet visible. PopupOpen fills the page when its turn comes,
        // so nothing is drawn now.
        UiManager::Instance->OpenPopupStack(Instance);
        return true;
    }
    return Instance->Open();
}

// The page is filled before opening because PopupOpen refreshes only the gift page. If the popup
// is already open, Open returns true and the new content simply replaces the old.
bool UIFirstDaysPopup::ShowGuild(const std::vector<std::array<std::string, 4>>& guilds, std::function<void()> onJoin,
                                 std::function<void()> onBrowse) {
    if (!Instance || !UiManager::Instance) return false;
    Instance->_isGift = false;
    Instance->giftPage->SetActive(false);
    Instance->guildPage->SetActive(true);
    Instance->FillGuild(guilds, std::move(onJoin), std::move(onBrowse));
    return Instance->Open();
}

// Needs UiManager::Instance to be set; both callers check it first. Success is judged by whether
// the popup is in PopupList after the request, so a request that did not add it gives false.
bool UIFirstDaysPopup::Open() {
    const auto& open = UiManager::Instance->PopupList;
    if (std::ranges::find(open, Ref<UIPopup>(this)) != open.end()) return true;
    UiManager::Instance->OpenPopup(Ref<UIPopup>(this));
    return std::ranges::find(open, Ref<UIPopup>(this)) != open.end();
}

void UIFirstDaysPopup::FillGuild(const std::vector<std::array<std::string, 4>>& guilds, std::function<void()> onJoin,
                                 std::function<void()> onBrowse) {
    SetText(window->label, T("UI_FD_GuildTitle", "길드가 열렸어요!", "Guilds are now open!"), Color::White);
    SetText(subTxt, T("UI_FD_GuildSub", "함께 성장할 길드를 추천해요", "Guilds recommended for you"), kGold);
    SetText(benefitTxt[0], T("UI_FD_GuildB1", "매일 길드 출석 보상", "Daily guild check-in"), Color::White);
    SetText(benefitTxt[1], T("UI_FD_GuildB2", "함께 잡는 길드 보스", "Guild boss together"), Color::White);
    SetText(benefitTxt[2], T("UI_FD_GuildB3", "길드 전용 상점", "Guild-only shop"), Color::White);
    SetText(recoHeadTxt, T("UI_FD_GuildRecoHead", "지금 바로 가입할 수 있는 길드", "Guilds you can join now"), kDim);
    // Guilds beyond the three rows are ignored, and rows beyond the guilds are hidden: two guilds
    // leave the third row off.
    const size_t count = std::min(guilds.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const GuildRow& row = rows[i];
        row.root->SetActive(i < count);
        // Must come before guilds[i] is read, since the loop runs over all rows and the list may
        // be shorter.
        if (i >= count) continue;
        const auto& [name, lv, members, cap] = guilds[i];
        // The first guild gets the gold name and the star because it is the one the join button
        // acts on.
        SetText(row.nameTxt, StripChatMarkup(name), i == 0 ? kGold : Color::White);
        SetText(row.infoTxt, "Lv." + lv + "   " + members + "/" + cap, Color::White);
        row.star->SetActive(i == 0);
    }
    noneTxt->node->SetActive(count == 0);
    SetText(noneTxt,
            T("UI_FD_GuildNone", "지금 바로 가입할 수 있는 길드가 없어요. 둘러보거나 직접 만들어 보세요!",
              "No open guilds right now. Browse or create your own!"),
            Color::White);
    recoHeadTxt->node->SetActive(count > 0);
    // Without a guild or a join action, browsing moves to the left button and the right one only
    // closes. Each callback is moved in one branch only, so neither is used after its move.
    if (onJoin && count > 0) {
        SetButtons(T("UI_FD_GuildJoinTop", "★ 바로 가입", "Join ★ Guild"),
                   T("UI_FD_GuildBrowse", "길드 둘러보기", "Browse Guilds"), std::move(onJoin), std::move(onBrowse));
    } else {
        SetButtons(T("UI_FD_GuildBrowse", "길드 둘러보기", "Browse Guilds"), T("UI_FD_Close", "닫기", "Close"),
                   std::move(onBrowse), nullptr);
    }
}

void UIFirstDaysPopup::PopupOpen() {
    SetActiveChildObj(true);
    // Set after the children are switched on, so that just the page named by _isGift is showing
    // whichever way the popup was opened.
    giftPage->SetActive(_isGift);
    guildPage->SetActive(!_isGift);
    if (_isGift) RefreshGift();
    _next = Time::Unscaled() + kRefreshSeconds;
}

void UIFirstDaysPopup::PopupClose() {
    SetActiveChildObj(false);
}

// A closed popup keeps its node, but not its pages, active: it refreshes as it opens.
void UIFirstDaysPopup::OnOpenFrame() {
    // The guild page has nothing that counts down, so only a visible gift page is redrawn here.
    if (!_isGift || !giftPage->ActiveInHierarchy() || Time::Unscaled() < _next) return;
    _next = Time::Unscaled() + kRefreshSeconds;
    RefreshGift();
}

void UIFirstDaysPopup::OnClickLeft() {
    Press(true);
}

void UIFirstDaysPopup::OnClickRight() {
    Press(false);
}

void UIFirstDaysPopup::OnClickClose() {
    ManagerClosePopup();
}

void UIFirstDaysPopup::Press(bool left) {
    // The action is copied out before closing, because anything that calls SetButtons while it
    // runs replaces _left and _right. The copy keeps the running function alive.
    const std::function<void()> action = left ? _left : _right;
    // Closing comes first so that the action can open another popup, or this one again, without it
    // being closed straight afterwards. A button with no action therefore just closes.
    ManagerClosePopup();
    if (!action) return;
    // A standard exception from the action ends here and does not reach the click handler; the
    // popup is closed by then.
    try {
        action();
    } catch (const std::exception&) {
    }
}

// Tries the separators in order and breaks at the first kind found, so a text with both a dot and
// a parenthesis breaks at the dot. Text that is empty, already has a line break or has no
// separator comes back unchanged.
std::string UIFirstDaysPopup::Wrap2(const std::string& text) {
    if (text.empty() || text.find('\n') != std::string::npos) return text;
    // The search starts at 1 so that the first line can't be empty. The separator is measured in
    // bytes, as the middle dot takes more than one in UTF-8: "A · B" becomes "A" and "B".
    if (const std::size_t at = text.find(" · ", 1); at != std::string::npos) {
        return text.substr(0, at) + "\n" + text.substr(at + std::string_view(" · ").size());
    }
    if (const std::size_t at = text.find("! "); at != std::string::npos) {
        // The exclamation mark stays on the first line and the space goes: "Done! Claim 5" becomes
        // "Done!" and "Claim 5".
        return text.substr(0, at + 1) + "\n" + text.substr(at + 2);
    }
    if (const std::size_t at = text.find(" ("); at != std::string::npos) {
        // Only the space is dropped, so the second line begins with the parenthesis.
        return text.substr(0, at) + "\n" + text.substr(at + 1);
    }
    return text;
}

// An empty right text selects the single-button layout. The middle button is wired to OnClickLeft,
// so onLeft serves it too and onRight is not reachable there.
void UIFirstDaysPopup::SetButtons(const std::string& left, const std::string& right, std::function<void()> onLeft,
                                  std::function<void()> onRight) {
    _left = std::move(onLeft);
    _right = std::move(onRight);
    // Alone, the left button is the one in the middle.
    SetShown(leftBtn->node, !right.empty());
    SetShown(rightBtn->node, !right.empty());
    SetShown(singleBtn->node, right.empty());
    SetText((right.empty() ? singleBtn : leftBtn)->label, left, Color::White);
    if (!right.empty()) SetText(rightBtn->label, right, Color::White);
}

// Rebuilds the whole page from the current FirstDays state, buttons included. A chest that becomes
// ready while the popup is open therefore changes its status and turns OK into Claim at the next
// refresh.
void UIFirstDaysPopup::RefreshGift() {
    SetText(window->label, T("UI_FD_Title", "신규 모험가 선물", "Rookie Adventurer Gifts"), Color::White);
    SetText(
        subTxt,
        Utility::FmtSafe(T("UI_FD_DayBadge", "모험 {0}일차", "Adventure Day {0}"), std::max(1, FirstDays::DayIndex())),
        kGold);

    // Read once so that the status, the bar and the buttons agree within one refresh. Positive is
    // waiting, exactly zero is ready and negative is claimed.
    const double remain = FirstDays::ChestRemain();
    SetText(chestCard.headTxt, T("UI_FD_ChestHead", "보물 상자", "Treasure Chest"), kGold);
    SetText(chestCard.lineTxt, FirstDays::ChestRewardText(), Color::White);
    double fraction = 1;
    if (remain > 0) {
        SetText(chestCard.statusTxt,
                Utility::FmtSafe(T("UI_FD_ChestWait", "{0} 뒤에 열 수 있어요", "Opens in {0}"), FirstDays::Hms(remain)),
                Color::White);
        // The share of the wait already over: 1800 seconds left of 7200 gives 0.75. The floor of
        // one second avoids dividing by zero. In the other two states the fraction stays 1, a full
        // bar.
        fraction = 1 - remain / std::max(1.0, FirstDays::ChestTotalSec());
    } else if (remain == 0) {
        SetText(chestCard.statusTxt, T("UI_FD_ChestReady", "지금 열 수 있어요!", "Ready to open!"), kGreen);
    } else {
        SetText(chestCard.statusTxt, T("UI_FD_Claimed", "받았어요", "Claimed"), kDim);
    }
    SetBar(chestCard, fraction, remain <= 0);
    SetText(chestCard.barTxt, "", Color::White);

    const bool done = FirstDays::GoalClaimable();
    // A goal that can be claimed stays on the card even when GoalVisible is false, so its reward
    // can still be collected.
    const bool shown = FirstDays::GoalVisible() || done;
    SetShown(goalCard.root, shown);
    if (shown) {
        SetText(goalCard.headTxt,
                FirstDays::GoalCarry() ? T("UI_FD_GoalCarryHead", "어제 목표 이어하기", "Yesterday's Goal (Carry-over)")
                                       : T("UI_FD_GoalHead", "오늘의 목표", "Today's Goal"),
                kGold);
        SetText(goalCard.lineTxt,
                Utility::FmtSafe(T("UI_FD_GoalShort", "가이드 미션 {0} 완료", "Complete Guide Mission {0}"),
                                 FirstDays::GOAL_GUIDE),
                Color::White);
        std::string status;
        if (done) {
            status = Utility::FmtSafe(
                T("UI_FD_GoalDone", "달성! 다이아 {0:N0}를 받을 수 있어요", "Done! Claim {0:N0} Diamonds"),
                FirstDays::GoalReward());
        } else if (FirstDays::GoalCarry()) {
            status = Utility::FmtSafe(T("UI_FD_GoalCarryReward", "오늘 달성하면 다이아 {0:N0} (이어하기 보너스 포함)",
                                        "Finish today for {0:N0} Diamonds (carry-over bonus included)"),
                                      FirstDays::GOAL_DIA_D2);
        } else {
            status = Utility::FmtSafe(
                T("UI_FD_GoalReward", "오늘 달성하면 다이아 {0:N0} · 내일 이어서 달성해도 다이아 {1:N0}",
                  "Finish today for {0:N0} Diamonds, or tomorrow for {1:N0}"),
                FirstDays::GOAL_DIA_D1, FirstDays::GOAL_DIA_D2);
        }
        SetText(goalCard.statusTxt, Wrap2(status), done ? kGreen : Color::White);
        const int progress = FirstDays::GoalProgress();
        // The cast matters: dividing two integers would leave the bar empty until the goal was
        // met. Once done, the bar and its text show the full target whatever the progress count
        // says.
        SetBar(goalCard, done ? 1.0 : progress / static_cast<double>(FirstDays::GOAL_GUIDE), done);
        SetText(goalCard.barTxt, Format("{0} / {1}", done ? FirstDays::GOAL_GUIDE : progress, FirstDays::GOAL_GUIDE),
                Color::White);
    }

    // One claim button covers both cards and appears when either has something to collect.
    // Otherwise a lone OK button with no action closes the popup.
    if (remain == 0 || done) {
        SetButtons(
            T("UI_FD_Claim", "받기", "Claim"), T("UI_FD_Close", "닫기", "Close"), [] { FirstDays::ClaimFromPopup(); },
            nullptr);
    } else {
        SetButtons(T("UI_FD_Ok", "확인", "OK"), "", nullptr, nullptr);
    }
}

}  // namespace vorlane
