// The arena's rewards: the daily box of the lobby, the season reward claimed at opening, the reward tab's bands and
// the messages of rewards that were granted while the player fought.

#include <cmath>
#include <limits>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/ServerContext.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/ArenaDailyReward.h"
#include "game/social/arena/ArenaFirstWinManager.h"
#include "game/social/arena/ArenaRecordExtras.h"
#include "game/social/arena/ArenaRewardSlot.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIArena.h"
#include "game/stats/power/PowerV2.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// Key of the first row in the reward table; `PopulateRewardSlots` counts up from it while rows
// exist.
constexpr int kFirstRewardRow = 10001;
// Entries requested from the leaderboard. A tier whose bottom rank lies beyond the returned list
// gets no holder's power or score.
constexpr int kBoardCount = 100;
constexpr float kMessageDelay = 0.4f;
constexpr float kClaimToastSeconds = 2.5f;
/// The box asks again this long after the state's deadline, and not for deadlines further ahead than the cap.
constexpr double kDeadlineSlackSec = 5;
// 25 hours, compared with the delay after the slack has been added.
constexpr double kDeadlineCapSec = 90000;

// The tolerance is a millionth of the larger value, so around 10000 s two times less than about
// 0.01 s apart count as the same. The tiny floor lets two zeros compare equal, since the
// comparison is strict.
bool ApproximatelyEqual(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(a - b) < tolerance;
}

}  // namespace

// ---- The daily box ----

UIArena::DailyView UIArena::DailyViewOf(const ArenaDailyReward::State* s) {
    // The order of the cases matters: a claimed reward wins over an error reason, and an error
    // wins over a missing rank. A null state or one of the three hiding reasons returns the view
    // before `shown` is set.
    DailyView view;
    if (!s || s->reason == "disabled" || s->reason == "blocked" || s->reason == "not_started") return view;
    view.shown = true;
    const std::string unit = UiManager::GetText("UI_Arena_RankUnit");
    if (s->claimed) {
        // The rank that was paid may differ from the present one, so it is preferred; the present
        // rank stands in when `claimedRank` is below 1.
        view.text = Utility::FmtSafe(
            UiText::Get("UI_ArenaDaily_Done", "오늘 수령 완료 ({0} 보상)", "Claimed today ({0} reward)"),
            Utility::FmtSafe(unit, s->claimedRank >= 1 ? s->claimedRank : s->rank));
        view.enabled = false;
    } else if (s->reason == "error" || s->reason == "busy" || s->reason == "closed") {
        view.text = UiText::Get("UI_ArenaDaily_Fail", "잠시 후 다시 시도해 주세요", "Please try again shortly");
        // Stays pressable although nothing can be claimed: `OnClickDailyReward` then asks for the
        // state again instead of claiming.
        view.enabled = true;
    } else if (s->reason == "not_ranked" || s->rank < 1 || s->keys.empty()) {
        view.text = UiText::Get("UI_ArenaDaily_NotRanked", "투기장 기록이 있어야 받을 수 있습니다",
                                "Play the Arena to earn a rank first");
        view.enabled = false;
    } else if (s->claimable || s->minRanked < 1) {
        view.text = Utility::FmtSafe(UiText::Get("UI_ArenaDaily_Now", "현재 {0} 보상: {1}", "Now {0} reward: {1}"),
                                     Utility::FmtSafe(unit, s->rank), ArenaDailyReward::ItemsText(s));
        // The reward is also displayed when no minimum of players is given, but the button then
        // follows `claimable` alone.
        view.enabled = s->claimable;
    } else {
        view.text = Utility::FmtSafe(UiText::Get("UI_ArenaDaily_Warming", "참가자 {0}명 이상부터 받을 수 있습니다",
                                                 "Available once {0}+ players are ranked"),
                                     s->minRanked);
        // Pressing here asks again whether enough players are ranked by now.
        view.enabled = true;
    }
    if (!s->claimed) {
        // Added to each visible state that is not claimed, errors included.
        view.text += "\n[a0a0a0]" +
                     UiText::Get("UI_ArenaDaily_Auto", "받지 않으면 다음날 09:15(KST)에 그때 순위로 우편 지급됩니다",
                                 "If unclaimed, it is mailed at 09:15 KST next day by your rank then") +
                     "[-]";
    }
    view.button = s->claimed ? UiText::Get("UI_ArenaDaily_Done_Btn", "수령 완료", "Claimed")
                             : UiText::Get("UI_ArenaDaily_Btn", "보상 받기", "Claim");
    return view;
}

// Seconds until the box should ask again, or -1 for no timer. A deadline 60000 ms ahead gives 60 +
// 5 = 65; one that passed 3 s ago gives 2; one that passed 5 s ago or more gives -1, as does an
// unset deadline. This keeps a state with an old deadline from being asked for over and over.
double UIArena::DailyRefreshDelay(std::int64_t deadlineMs, std::int64_t nowMs) {
    if (deadlineMs < 1) return -1;
    const double t = static_cast<double>(deadlineMs - nowMs) / 1000 + kDeadlineSlackSec;
    return t > 0 && t < kDeadlineCapSec ? t : -1;
}

// Starts from a hidden box and no state, then asks in two steps: first whether the box is to be
// shown at all, then for its state. The box reappears only through `ApplyDailyState`.
void UIArena::RefreshDailyReward() {
    if (!DailyRewardObj) return;
    SetShown(DailyRewardObj, false);
    dailyState.reset();
    // Each refresh and each closing raises the number, and answers carrying an older one are
    // dropped. Without it a slow answer from an earlier opening could overwrite the current box.
    const int req = ++dailyReq;
    if (DailyRewardBtn) DailyRewardBtn->onClick.Set(CLICK(OnClickDailyReward));
    ArenaDailyReward::Refresh(Bind([this, req](bool show) {
        if (req != dailyReq || !show) return;
        ArenaDailyReward::Peek(Bind([this, req](const ArenaDailyReward::State& state) {
            if (req == dailyReq) ApplyDailyState(state);
        }));
    }));
}

// Every accepted answer ends up here, whether from opening, the timer, a press or a claim, so
// text, button and timer change together.
void UIArena::ApplyDailyState(const ArenaDailyReward::State& s) {
    if (!DailyRewardObj) return;
    const DailyView view = DailyViewOf(&s);
    if (!view.shown) {
        SetShown(DailyRewardObj, false);
        return;
    }
    // Kept for the click handler, which decides from it between claiming and asking again.
    dailyState = s;
    SetShown(DailyRewardObj, true);
    if (DailyRewardInfoTxt) DailyRewardInfoTxt->SetText(view.text);
    if (DailyRewardBtnTxt) DailyRewardBtnTxt->SetText(view.button);
    if (DailyRewardBtn) DailyRewardBtn->SetInteractable(view.enabled);
    // The former timer goes first, so that repeated answers don't leave several of them running.
    CancelDailyRefresh();
    const double delay = DailyRefreshDelay(s.deadline, ServerClock::DeviceUtcMs());
    if (delay > 0) dailyRefresh = CallAfter(static_cast<float>(delay), Bind([this] { DailyDeadlineRefresh(); }));
}

void UIArena::CancelDailyRefresh() {
    dailyRefresh.Stop();
}

// Runs once the deadline and its slack have passed. Unlike `RefreshDailyReward` it neither hides
// the box nor raises `dailyReq`, so the old state stays visible until the answer comes. A hidden
// box asks nothing.
void UIArena::DailyDeadlineRefresh() {
    if (!DailyRewardObj || !DailyRewardObj->ActiveInHierarchy()) return;
    const int req = dailyReq;
    ArenaDailyReward::Peek(Bind([this, req](const ArenaDailyReward::State& state) {
        if (req == dailyReq) ApplyDailyState(state);
    }));
}

// Claims when the state allows it, otherwise only asks for a newer state. `dailyBusy` spans both
// requests, so a second press before the answer does nothing.
void UIArena::OnClickDailyReward() {
    if (dailyBusy || !dailyState || dailyState->claimed) return;
    dailyBusy = true;
    const int req = dailyReq;
    if (!dailyState->claimable) {
        ArenaDailyReward::Peek(Bind([this, req](const ArenaDailyReward::State& state) {
            // Cleared before the number is compared: a dropped answer must still free the button
            // for the next opening.
            dailyBusy = false;
            if (req == dailyReq) ApplyDailyState(state);
        }));
        return;
    }
    // `ApplyDailyState` sets the button again from the claim's answer.
    if (DailyRewardBtn) DailyRewardBtn->SetInteractable(false);
    // The toast and the mailbox follow the claim even when the arena has closed meanwhile.
    const Ref<UIArena> self(this);
    // Since the callback can outlive the arena, `self` is tested before each use, while the toast
    // and the mail sync don't depend on it.
    ArenaDailyReward::Claim([self, req](const ArenaDailyReward::State& state) {
        if (self) self->dailyBusy = false;
        // For these two reasons a refusal brings no toast; the box is still updated from the
        // answer below.
        const bool quiet = state.reason == "board_warming" || state.reason == "not_ranked";
        std::string message;
        if (state.ok) {
            message = UiText::Get("UI_ArenaDaily_Sent", "보상을 우편함으로 보냈습니다", "Reward sent to your mailbox");
        } else if (!state.claimed) {
            message = UiText::Get("UI_ArenaDaily_Fail", "잠시 후 다시 시도해 주세요", "Please try again shortly");
        }
        if (!message.empty() && !quiet && UISystem::Instance) UISystem::Instance->SetMsg(message, kClaimToastSeconds);
        // The reward travels by mail, so the mailbox is fetched right after a successful claim.
        if (state.ok && RankingManager::Instance) RankingManager::Instance->SyncServerMail([] {});
        if (self && req == self->dailyReq) self->ApplyDailyState(state);
    });
}

// ---- The season reward ----

void UIArena::ClaimSeasonReward(int percent) {
    // One claim at a time: the flag is released only after the answer has been handled.
    if (isNetworking) return;
    isNetworking = true;
    NetworkManager::Instance()->GetRankingReward("pvp", AccountManager::Instance()->ArenaId,
                                                 Bind([this, percent](const std::string& key) {
                                                     ReceiveReward(key, percent);
                                                     isNetworking = false;
                                                 }));
}

// Looks up the reward row by the server's key and fills the result popup before opening it. An
// unknown key is logged and grants nothing.
void UIArena::ReceiveReward(const std::string& key, int percent) {
    const Tables::Reward* row = Tables::Reward::Get(key);
    if (!row) {
        Debug::LogError("[Arena] {0} is null", key);
        return;
    }
    UIItemResultPopup& result = *UIItemResultPopup::Instance;
    result.SetItemByRewardTb(row);
    result.SetText(UiManager::GetText(STR_TEXTKEY_REWARD_TITLE), GetStrRewardResult(percent),
                   UiManager::GetText(STR_TEXTKEY_REWARD_DESC));
    UiManager::Instance->OpenPopup(UIItemResultPopup::Instance);
    GameManager::GetRewardNoSendServer(row->ItemKey, row->ItemQty);
}

// `percent` carries two kinds of result: above 100 it is a place plus 100, otherwise a percentage.
// In season 8, 103 reads as season 7, place 3, and 25 as season 7, 25 percent. Zero is written as
// 1, and a negative value as a dash.
std::string UIArena::GetStrRewardResult(int percent) const {
    if (percent < 0) return "-";
    if (percent > 100) {
        return Utility::FmtSafe(UiManager::GetText(STR_TEXTKEY_REWARD_RANKER), currentSeasonNum - 1, percent - 100);
    }
    return Utility::FmtSafe(UiManager::GetText(STR_TEXTKEY_REWARD), currentSeasonNum - 1, percent == 0 ? 1 : percent);
}

// ---- The reward tab ----

void UIArena::SetArenaReward() {
    const AccountManager& account = *AccountManager::Instance();
    // The account's rank is 0-based and negative without a place: 0 becomes 1, and -1 stays -1.
    // The texts and slots below work with the 1-based place.
    const int place = account.ArenaRank >= 0 ? account.ArenaRank + 1 : -1;
    if (RewardArenaNumTxt)
        RewardArenaNumTxt->SetText(Utility::FmtSafe(UiManager::GetText("UI_Arena_SeasonNum"), currentSeasonNum));
    const std::string rank =
        place < 1 ? std::string("-") : Utility::FmtSafe(UiManager::GetText("UI_Arena_RankUnit"), place);
    if (RewardSeasonRankTxt) RewardSeasonRankTxt->SetText(RankScoreLine("UI_Arena_SeasonRankLabel", rank));
    const std::string score = account.ArenaScore < 1 ? std::string("-") : ToText(account.ArenaScore, "#,0");
    if (RewardSeasonScoreTxt) RewardSeasonScoreTxt->SetText(RankScoreLine("UI_Arena_SeasonScoreLabel", score));
    if (RewardSeasonRecordTxt) RewardSeasonRecordTxt->SetText("-");
    ProcessArenaSeasonReward(place);
    if (!RankingManager::Instance) {
        PopulateRewardSlots(nullptr, place);
        return;
    }
    // The opening is remembered so that tiers arriving after the arena was reopened don't refill
    // the newer tab.
    const int opening = openNumber;
    RankingManager::Instance->GetArenaRewards(Bind([this, opening, place](const std::vector<ArenaRewardTier>& tiers) {
        if (opening == openNumber) PopulateRewardSlots(&tiers, place);
    }));
}

void UIArena::ProcessArenaSeasonReward(int /*place*/) {
    // Left by an older payout that the server now makes; nothing is paid for them.
    bool removed = false;
    for (const char* key : {"Local_ArenaPendingSeason", "Local_ArenaPendingReward"}) {
        if (Preferences::HasKey(key)) {
            Preferences::DeleteKey(key);
            removed = true;
        }
    }
    // Preferences are written out only when a key was really removed, not at each visit of the
    // tab.
    if (removed) Preferences::Flush();
}

// Fills the slots from the server's tiers, or from the local table when they are null or empty,
// then adds the score and power of each tier's last holder once the leaderboard arrives.
void UIArena::PopulateRewardSlots(const std::vector<ArenaRewardTier>* tiers, int place) {
    const bool fromTable = !tiers || tiers->empty();
    // Replaces the season title that `SetArenaReward` wrote, when the server's tiers are paid
    // daily.
    if (!fromTable && RewardArenaNumTxt && RankingManager::Instance && RankingManager::Instance->ArenaRewardDaily &&
        !ServerContext::IsS2()) {
        RewardArenaNumTxt->SetText(
            UiText::Get("UI_ArenaDaily_Title", "투기장 일일 순위 보상", "Arena Daily Rank Reward"));
    }
    int rowKey = kFirstRewardRow;
    for (std::size_t i = 0; i < ArenaRewardSlotList.size(); ++i) {
        const Ref<ArenaRewardSlot>& slot = ArenaRewardSlotList[i];
        if (!slot) continue;
        bool shown = false;
        if (fromTable) {
            if (const Tables::RankReward* row = Tables::RankReward::Get(rowKey)) {
                slot->SetRewardInfo(row);
                // The key moves on only after a row was found. The first missing row therefore
                // hides its slot and all later ones, and an absent slot uses up no row. Server
                // tiers go by slot index instead, so there an absent slot skips its tier.
                ++rowKey;
                shown = true;
            }
        } else if (i < tiers->size()) {
            slot->SetRewardInfoFromConfig(&(*tiers)[i]);
            shown = true;
        }
        SetShown(slot->node, shown);
        // Without a place (-1) no band is highlighted.
        if (shown) slot->SetHighlight(place >= 1 && slot->ContainsRank(place));
    }
    const int opening = openNumber;
    NetworkManager::Instance()->GetLeaderBoard(
        "pvp", AccountManager::Instance()->ArenaId, kBoardCount,
        Bind([this, opening](const NetworkManager::List<RankerInfo>& list) {
            if (opening != openNumber) return;
            for (const Ref<ArenaRewardSlot>& slot : ArenaRewardSlotList) {
                if (!slot || !slot->node->ActiveSelf()) continue;
                const int bottom = slot->BottomRank();
                std::int64_t power = -1, score = -1;
                // Ranks are 1-based and the list 0-based: a band ending at rank 10 reads
                // `list[9]`. With fewer than 10 entries both values remain -1. An entry lacking
                // `xbase` still gives its score, but no power.
                if (bottom >= 1 && static_cast<int>(list.size()) >= bottom && list[bottom - 1]) {
                    const RankerInfo& holder = *list[bottom - 1];
                    score = holder.score;
                    if (holder.xbase) power = PowerV2::ArenaPower(holder);
                }
                slot->SetCenterInfo(power, score);
            }
        }));
}

// ---- Messages of rewards granted meanwhile ----

Routine UIArena::CoShowRewardPopups() {
    // The arena may close during the delay. Nothing has been taken by then, so a pending best-rank
    // reward waits for the next opening.
    co_await RealSeconds(kMessageDelay);
    if (!IsOpenInManager()) co_return;
    _rewardPopupQueue.clear();
    if (const Ref<ArenaFirstWinManager> firstWin = ArenaFirstWinManager::Existing()) {
        const std::string summary = firstWin->RecentGrantSummary();
        const auto at = static_cast<float>(firstWin->LastGrantRealtime);
        // The grant's time identifies it: one already announced is not queued again when the arena
        // reopens. Both sides are floats, hence the comparison with a tolerance.
        if (!summary.empty() && !ApproximatelyEqual(at, _firstWinShownAt)) {
            _firstWinShownAt = at;
            // The server pays it by mail: the message says where to claim it.
            _rewardPopupQueue.emplace_back(
                UiManager::GetText("UI_ARENA_FIRSTWIN_REWARD_TITLE"),
                Utility::FmtSafe(UiManager::GetText("UI_ARENA_FIRSTWIN_REWARD_DESC"), summary) + "\n" +
                    UiManager::GetText("UI_ArenaDaily_Sent"));
        }
    }
    // Taking the value also empties it, so this reward is announced once.
    if (const auto best = std::exchange(RankingManager::PendingBestRankReward, std::nullopt)) {
        const std::string before = best->PrevBest < 1 ? std::string("-") : ToText(best->PrevBest, "#,0");
        _rewardPopupQueue.emplace_back(UiManager::GetText("UI_ARENA_BESTRANK_REWARD_TITLE"),
                                       Utility::FmtSafe(UiManager::GetText("UI_ARENA_BESTRANK_REWARD_DESC"), before,
                                                        ToText(best->NewBest, "#,0"), ToText(best->Dia, "#,0")));
    }
    ShowNextRewardPopup();
}

void UIArena::ShowNextRewardPopup() {
    if (_rewardPopupQueue.empty() || !UISystem::Instance) return;
    // Copied rather than referenced, because the next line erases the entry while its texts are
    // still needed.
    const auto [title, body] = _rewardPopupQueue.front();
    _rewardPopupQueue.erase(_rewardPopupQueue.begin());
    // A message to take in, with a single button that says so rather than the choice's "Yes".
    UISystem::Instance->OpenChoicePopup(title, body, Bind([this] { Start(CoNextRewardPopup()); }), nullptr,
                                        UiText::Get("UI_COMMON_OK", "확인", "OK"));
    if (UIChoicePopup::Instance) UIChoicePopup::Instance->SetOneButton(true);
}

// The queue shares one choice popup, so the next message opens a frame later rather than inside
// the button callback of the previous one.
Routine UIArena::CoNextRewardPopup() {
    co_await NextFrame();
    ShowNextRewardPopup();
}

// ---- Opening and closing of both tabs ----

void UIArena::OpenRecordsAndRewards() {
    recordEnemyReq = 0;
    defenseFetched = false;
    Start(CoShowRewardPopups());
    RefreshDailyReward();
}

// Raising the number makes state answers still under way stale, and the stopped timer asks for no
// more. A claim already sent still reports its outcome.
void UIArena::CloseRecordsAndRewards() {
    ++dailyReq;
    CancelDailyRefresh();
    ArenaRecordExtras::OnArenaClosed();
}

}  // namespace vorlane
