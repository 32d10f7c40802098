// The rankings' reward area: the board's reward check, its claim, the reward table and the time to a payout by mail.

#include <algorithm>
#include <exception>

#include "base/Format.h"
#include "base/Random.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/ServerContext.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/RankingGates.h"
#include "game/social/arena/RankingRewardMine.h"
#include "game/social/arena/RankingWeeklyGate.h"
#include "game/social/arena/UIRanking.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// One number carries two kinds of standing: 1 to 100 is a percentage, and anything above is an
// exact place plus 100. So 5 means the top 5 percent and 107 means place 7.
constexpr int kPlaceOffset = 100;
// Also bounds the arithmetic in ParsePlace: the value is at most this before another digit is
// added, so it cannot overflow 64 bits, and the result fits an int.
constexpr int kMaxPlace = 100000000;

// Reward rows of a tab have consecutive keys from this one on, so tab 1 finds its fifth row under
// 12005. The keys follow the order of the tabs and are not sorted. A tab outside the array gives
// 0.
int FirstRowKey(int tab) {
    static constexpr int kKeys[] = {11001, 12001, 10001, 13001, 14001, 15001, 16001};
    return tab >= 0 && tab < static_cast<int>(std::size(kKeys)) ? kKeys[tab] : 0;
}

}  // namespace

std::string UIRanking::PercentText(int percent) {
    // 0 means that nothing was resolved: no entry, no reward kind, or claimed already today.
    if (percent <= 0) return "-";
    if (percent > kPlaceOffset) {
        return Utility::FmtSafe(UiManager::GetText("UI_Individual_Player_Rankings"), percent - kPlaceOffset);
    }
    return Utility::FmtSafe(UiManager::GetText("UI_Ranking_Npercent"), percent);
}

// Puts the answer of a reward check on the screen. The percent is stored first because
// GetStrRewardResult builds the claim's text from it later, and the dot must follow receivable
// because the claim button's handler tests the dot.
void UIRanking::ApplyRewardCheck(bool receivable, int percent) {
    rankingPercent = percent;
    if (RankingRewardBtn) {
        RankingRewardBtn->SetInteractable(receivable);
        RankingRewardBtn->SetGreyed(!receivable);
    }
    if (MyRankTitleTxt) {
        MyRankTitleTxt->SetText(UiManager::GetText(receivable ? "UI_LastRanking_Rewards" : "txt_OpenRanking"));
    }
    if (MyRankPercentTxt) MyRankPercentTxt->SetText(PercentText(percent));
    SetShown(RankingRewardNewObj, receivable);
    RefreshWeeklyRewardUi();
}

// Brings the reward area in line with the tab and the weekly gate. The arena tab has its own rules
// and leaves before the gate is looked at. An exception in the part after that is logged and does
// not reach the caller.
void UIRanking::RefreshWeeklyRewardUi() {
    RankingRewardMine::Apply(*this, currentTab, MyRankNow());
    if (currentTab == ARENA_TAB) {
        RankingArenaTab::RefreshRewardUi(*this);
        return;
    }
    try {
        // The button should be active exactly when the gate is off, so equal values mean that it
        // is in the wrong state. SetActive is called only then.
        if (RankingRewardBtn && RankingRewardBtn->node->ActiveSelf() == RankingWeeklyGate::Enabled) {
            RankingRewardBtn->node->SetActive(!RankingWeeklyGate::Enabled);
        }
        if (!RewardSystemMsgTxt) return;
        if (RankingWeeklyGate::Enabled) {
            _weeklyUiOn = true;
            const DateTime now = ServerClock::UtcNow();
            // Clamped at 0 so that a payout time already passed never shows negative parts. For
            // example 93784 seconds are split into 1 day and 02:03:04.
            const std::int64_t left = std::max<std::int64_t>(
                0, static_cast<std::int64_t>((RankingWeeklyGate::NextPayoutUtc(now) - now).TotalSeconds()));
            const std::string remain = Utility::FmtSafe(
                UiText::Get("UI_Ranking_Weekly_Remain", "보상 취합 남은 시간 : {0}일 {1:00}:{2:00}:{3:00}",
                            "Next payout in {0}d {1:00}:{2:00}:{3:00}"),
                left / 86400, left / 3600 % 24, left / 60 % 60, left % 60);
            RewardSystemMsgTxt->SetText(RankingRewardMine::WithPayoutLine(remain));
        } else if (std::exchange(_weeklyUiOn, false)) {
            // Reached once after the gate goes off: the exchange clears the flag, so later calls
            // leave the text alone.
            RewardSystemMsgTxt->SetText(UiManager::GetText("UI_Ranking_Rewards_Announcement"));
        }
    } catch (const std::exception& error) {
        Debug::LogError("[Ranking] {0}", error.what());
    }
}

// Joins all digits of a label's text and skips everything else, so "1,234" gives 1234. Text
// without digits gives 0, and so does a value above kMaxPlace; callers read 0 as no place.
int UIRanking::ParsePlace(const std::string& text) {
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') continue;
        value = value * 10 + (c - '0');
        if (value > kMaxPlace) return 0;
    }
    return static_cast<int>(value);
}

int UIRanking::MyRankNow() const {
    return MyRankNumber ? ParsePlace(MyRankNumber->Text()) : 0;
}

// Fills the reward table for a tab. The weekly gate gets the first chance, and when it reports the
// panel as filled the table rows are not used. A row missing from the tables keeps the text it
// had.
void UIRanking::SetRankingRewardInfo(int tab) {
    if (RankingWeeklyGate::FillRewardPanel(RankRewardRatingTxtList, RankRewardAmountTxtList, tab)) return;
    const int base = FirstRowKey(tab);
    const int mul = RankingWeeklyGate::Enabled ? RankingWeeklyGate::Mul : 1;
    for (std::size_t i = 0; i < RankRewardAmountTxtList.size(); ++i) {
        const Tables::RankReward* row = Tables::RankReward::Get(base + static_cast<int>(i));
        if (!row) continue;
        // i is unsigned, so i >= 3 must be tested before the subtraction, which would wrap round
        // for the first three rows.
        if (i >= 3 && i - 3 < RankRewardRatingTxtList.size() && RankRewardRatingTxtList[i - 3]) {
            RankRewardRatingTxtList[i - 3]->SetText(Utility::FmtSafe(UiManager::GetText("UI_Ranking_Rewards_High"),
                                                                     row->Rank_Row_Rating, row->Rank_Top_Rating));
        }
        const Tables::Reward* reward = Tables::Reward::Get(row->Reward_Index);
        if (reward && !reward->ItemQty.empty() && RankRewardAmountTxtList[i]) {
            // Shows the first item's quantity only. It is widened to 64 bits before the multiplier
            // is applied, so the product does not overflow an int.
            RankRewardAmountTxtList[i]->SetText(
                Utility::FmtSafe(UiManager::GetText("UI_Ranking_Rewards_Quantity"),
                                 static_cast<std::int64_t>(reward->ItemQty.front()) * mul));
        }
    }
}

void UIRanking::OnClickRankingReward() {
    // The table is filled before the panel appears, so it does not open with another tab's
    // amounts.
    SetRankingRewardInfo(currentTab);
    RefreshWeeklyRewardUi();
    SetShown(RankingRewardPanel, true);
}

void UIRanking::OnClickCloseRankingReward() {
    SetShown(RankingRewardPanel, false);
}

void UIRanking::OnClickReceiveRankingReward() {
    if (!RankingRewardNewObj || !RankingRewardNewObj->ActiveInHierarchy() || isNetworking) return;
    // Set before the request goes out, so a second tap is turned away until the answer has been
    // handled.
    isNetworking = true;
    NetworkManager::Instance()->GetRankingReward("world", BoardName(CurrentRankingType),
                                                 Bind([this](const std::string& key) {
                                                     ReceiveRankingReward(key);
                                                     isNetworking = false;
                                                 }));
}

// Turns the reward key from the server into items, lists them in the popup and grants them. An
// unknown key is logged and nothing is granted.
void UIRanking::ReceiveRankingReward(const std::string& key) {
    const Tables::Reward* row = Tables::Reward::Get(key);
    if (!row) {
        Debug::LogError("[Ranking] {0} is null", key);
        return;
    }
    // The reward lands whole with the board's taken mark, which the claim set in the same action.
    const auto whole = SaveTransaction::Scope();
    // Each line is rolled once: what the popup lists is exactly what is granted.
    std::vector<int> keys, counts;
    for (std::size_t i = 0; i < row->ItemKey.size(); ++i) {
        const float rate = i < row->ItemRate.size() ? row->ItemRate[i] : 100.0f;
        // An empty key is dropped before the roll. With a rate of 25 a roll of 24.9 keeps the item
        // and 25 drops it; a missing rate counts as 100 and a missing quantity as 1.
        if (row->ItemKey[i] == 0 || Random::Range(0.0f, 100.0f) >= rate) continue;
        keys.push_back(row->ItemKey[i]);
        counts.push_back(i < row->ItemQty.size() ? row->ItemQty[i] : 1);
    }
    UIItemResultPopup& result = *UIItemResultPopup::Instance;
    for (std::size_t i = 0; i < keys.size(); ++i) result.AddItem(keys[i], counts[i]);
    result.SetText(UiManager::GetText(STR_TEXTKEY_REWARD_TITLE), GetStrRewardResult(),
                   UiManager::GetText(STR_TEXTKEY_REWARD_DESC));
    UiManager::Instance->OpenPopup(UIItemResultPopup::Instance);
    SetShown(RankingRewardNewObj, false);
    // Makes menu checks still on their way stale. Without it an answer from before the claim could
    // light the mark again that the next line clears.
    ++_menuGen;
    SetMenuReward(CurrentRankingType, false);
    GameManager::GetReward(keys, counts, "RankingReward");
    NetworkManager::Instance()->RenewalGoods();
}

// Asks for each board with a visible tab whether a reward waits. An answer counts only if no later
// check or claim has raised the generation and the server context is still the captured one.
void UIRanking::CheckMenuRewards() {
    const int generation = ++_menuGen;
    const ServerContext::Snapshot snapshot = ServerContext::Capture();
    for (int tab = 0; tab < kTabs; ++tab) {
        if (tab == ARENA_TAB || tab == ALL_TAB) continue;
        const RANKING_TYPE board = BoardOfTab(tab);
        // A board of type 0 is not asked about, and its entry in _menuRewards stays as it is.
        if (NetworkManager::RankTypeOf(BoardName(board)) == 0) continue;
        // The mark leads to a claim: a board whose tab the strip does not show would mark the menu for good.
        if (!TabShown(tab)) {
            SetMenuReward(board, false);
            continue;
        }
        NetworkManager::Instance()->CheckRankingReward(
            "world", BoardName(board), Bind([this, generation, snapshot, board](bool receivable, int /*percent*/) {
                if (generation == _menuGen && snapshot.StillCurrent()) SetMenuReward(board, receivable);
            }));
    }
}

bool UIRanking::TabShown(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(TopBtnList.size()) || !TopBtnList[tab]) return false;
    // TopBtnList holds the marks, so the button is one step up. Its own active flag is read, which
    // does not depend on the popup being open.
    const Ref<Node> button = TopBtnList[tab]->Parent();
    return button && button->ActiveSelf();
}

void UIRanking::SetMenuReward(RANKING_TYPE board, bool waiting) {
    // Recorded even when there is no menu to mark yet. The mark is lit while at least one board
    // waits, so claiming one of two rewards leaves it on.
    _menuRewards[board] = waiting;
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud || !hud->RankingNewObj) return;
    const bool any = std::ranges::any_of(_menuRewards, [](const auto& entry) { return entry.second; });
    if (hud->RankingNewObj->ActiveSelf() == any) return;
    SetShown(hud->RankingNewObj, any);
    hud->MainMenuNotiCheck();
}

// Words the standing for the claim popup: 104 becomes place 4 and 5 stays 5 percent. Unlike
// PercentText, 0 is shown as 1 percent here, and only a negative value gives a dash.
std::string UIRanking::GetStrRewardResult() const {
    const std::string caption =
        currentTab >= 0 && currentTab < static_cast<int>(TxtsOfTab.size()) && TxtsOfTab[currentTab]
            ? TxtsOfTab[currentTab]->Text()
            : std::string();
    if (rankingPercent > kPlaceOffset) {
        return Utility::FmtSafe(UiManager::GetText(STR_TEXTKEY_REWARD_RANKER), caption, rankingPercent - kPlaceOffset);
    }
    if (rankingPercent < 0) return "-";
    return Utility::FmtSafe(UiManager::GetText(STR_TEXTKEY_REWARD), caption, rankingPercent == 0 ? 1 : rankingPercent);
}

}  // namespace vorlane
