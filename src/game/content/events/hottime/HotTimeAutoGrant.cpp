/*
 * Claims the open hot-time window's rewards for the player without a click, then announces them in
 * one popup. Tick starts a run by queueing the unclaimed slots, and RequestNext works through them
 * one request at a time, each reply starting the next. Finish then updates the event screen and
 * either shows the total in _granted or leaves it pending until a popup is allowed. _busy marks a
 * run in progress, and no new run starts while it or _showPending is set.
 */
#include "game/content/events/HotTimeAutoGrant.h"

#include <exception>
#include <vector>

#include "base/DateTime.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/HotTimeEventSlot.h"
#include "game/content/events/UIEvent.h"
#include "game/content/missions/NewbieQuiet.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane {
namespace {

constexpr int kClaimed = 1;

int MinuteOfDay() {
    const DateTime now = ServerClock::LocalNow();
    return now.Hour() * 60 + now.Minute();
}

const std::vector<int>* ClaimList(int type) {
    const Ref<AccountManager> account = AccountManager::Instance();
    if (!account) return nullptr;
    if (type == 0) return &account->AMTimeEventReward;
    if (type == 1) return &account->PMTimeEventReward;
    return nullptr;
}

// A slot past the end of the list counts as unclaimed, so a short or empty list still lets rewards
// be requested.
bool Claimed(const std::vector<int>& list, int slot) {
    return slot < std::ssize(list) && list[slot] == kClaimed;
}

const Tables::Reward* RewardOf(int type, int slot) {
    // Table keys count from 1 while slots count from 0: type 0, slot 0 reads Hot_Time_Event_AM_1.
    // Type 1 uses the FM keys.
    return Tables::Reward::Get(
        Utility::FmtSafe(type == 1 ? "Hot_Time_Event_FM_{0}" : "Hot_Time_Event_AM_{0}", slot + 1));
}

}  // namespace

// Returns 0 for the morning window, 1 for the evening one and -1 for neither, which ClaimList
// turns into null. Both table rows must exist, and the morning wins if the two overlap.
int HotTimeAutoGrant::CurrentTimeType() {
    try {
        if (!UIEvent::Instance) return -1;
        const Tables::Attendance* am = UIEvent::AmHotTime();
        const Tables::Attendance* pm = UIEvent::PmHotTime();
        if (!am || !pm) return -1;
        const int m = MinuteOfDay();
        // The end minute is excluded: a window from 720 to 780 runs from 12:00 through 12:59.
        if (am->Event_Start_Time <= m && m < am->Event_End_Time) return 0;
        if (pm->Event_Start_Time <= m && m < pm->Event_End_Time) return 1;
    } catch (const std::exception&) {
    }
    return -1;
}

bool HotTimeAutoGrant::RewardClaimable() {
    const std::vector<int>* list = ClaimList(CurrentTimeType());
    if (!list) return false;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (!Claimed(*list, slot)) return true;
    }
    return false;
}

// Guards both the start of a run and the popup at its end. It wants normal play in the game scene
// with no other popup, a living player and some time since the scene loaded. A missing
// PlayerControl does not block, but a missing result popup does.
bool HotTimeAutoGrant::CanPopupNow() {
    const Ref<UiManager> hud = UiManager::Instance;
    const Ref<GameManager> game = GameManager::Instance;
    if (!hud || !game || Utility::nowScene != SCENE::INGAME) return false;
    if (game->CurrentGameMode != GAME_MODE::NORMAL || game->loadState != GameManager::LoadState::PLAYING_MODE)
        return false;
    if (hud->PopupType != FULL_POPUP_TYPE::NONE || !hud->PopupList.empty() || hud->isEnd || hud->IsSleepMode)
        return false;
    if (PlayerControl::Instance && PlayerControl::Instance->m_isDead) return false;
    if (!UIItemResultPopup::Instance || UIItemResultPopup::Instance->IsShowing) return false;
    return Time::SinceSceneLoad() >= MIN_SINCE_LOAD_SEC;
}

void HotTimeAutoGrant::Tick() {
    if (!Enabled) return;
    try {
        // Handled before anything else, because a new run clears _granted and would lose rewards
        // not yet announced.
        if (_showPending) {
            if (CanPopupNow()) ShowPopup();
            return;
        }
        if (_busy) {
            // The clock restarts with every request, so this limits the wait for one reply, not
            // the length of the run. Finish still announces what had arrived before the timeout.
            if (Time::RealSinceStart() - _busyAt > BUSY_TIMEOUT_SEC) {
                ++_failCount;
                _queue.clear();
                _busy = false;
                Finish();
            }
            return;
        }
        if (!RewardClaimable() || !CanPopupNow()) return;
        const int type = CurrentTimeType();
        const std::vector<int>* list = ClaimList(type);
        if (!list) return;
        // Day plus window type, so the count of timeouts starts again with each new window.
        const std::string key = ServerClock::LocalNow().ToString("yyyyMMdd") + "_" + std::to_string(type);
        if (key != _failKey) {
            _failKey = key;
            _failCount = 0;
        }
        // Stops trying once the count reaches MAX_FAIL: with a limit of 3, counts 0 to 2 pass and
        // 3 does not.
        if (_failCount > MAX_FAIL - 1) return;
        _queue.clear();
        _granted.clear();
        for (int slot = 0; slot < SLOT_COUNT; ++slot) {
            const Tables::Reward* row = RewardOf(type, slot);
            if (!Claimed(*list, slot) && row && !row->ItemKey.empty()) _queue.push_back(slot);
        }
        if (_queue.empty()) return;
        _type = type;
        _busy = true;
        _busyAt = Time::RealSinceStart();
        RequestNext();
    } catch (const std::exception&) {
        _busy = false;
        _queue.clear();
        // Slots granted before the exception are still announced later.
        if (!_granted.empty()) _showPending = true;
    }
}

void HotTimeAutoGrant::RequestNext() {
    const Tables::Reward* row = nullptr;
    int slot = -1;
    // Skips slots that have no table row. Every call takes at least one slot off the queue, so the
    // chain of replies ends, and an empty queue finishes the run.
    while (!_queue.empty() && !row) {
        slot = _queue.front();
        _queue.pop_front();
        row = RewardOf(_type, slot);
    }
    if (!row) {
        _busy = false;
        Finish();
        return;
    }
    _busyAt = Time::RealSinceStart();
    const int type = _type;
    // The reply holds a plain pointer to the table row, so the row must stay in place until it
    // arrives.
    NetworkManager::Instance()->GetHotTimeEventReward(type, slot, [row, type] {
        // Replies count only while a run of the same type is in progress.
        if (!_busy || _type != type) return;
        std::vector<int> keys, counts;
        for (std::size_t i = 0; i < row->ItemKey.size(); ++i) {
            if (row->ItemKey[i] == 0) continue;
            // A missing quantity means one, and key 0 is an empty entry: keys 5, 0, 7 with the
            // single quantity 10 give ten of 5 and one of 7.
            const int count = i < row->ItemQty.size() ? row->ItemQty[i] : 1;
            keys.push_back(row->ItemKey[i]);
            counts.push_back(count);
            // Summed by item across slots, so the popup lists each item once.
            _granted[row->ItemKey[i]] += count;
        }
        if (!keys.empty()) GameManager::GetReward(keys, counts, "핫타임 보상 자동 지급");
        RefreshHubRows();
        RequestNext();
    });
}

// Exceptions stay in here because RequestNext calls this between two slots, and a display failure
// must not break the chain.
void HotTimeAutoGrant::RefreshHubRows() {
    try {
        const Ref<UIEvent> hub = UIEvent::Instance;
        if (!hub) return;
        for (const Ref<HotTimeEventSlot>& row : hub->hotTimeSlotList) {
            if (row) row->CreateSlot();
        }
        SetShown(hub->hotTimeNotiImg, RewardClaimable());
    } catch (const std::exception&) {
    }
}

void HotTimeAutoGrant::Finish() {
    RefreshHubRows();
    try {
        if (UiManager::Instance) UiManager::Instance->RefreshEventNoti();
    } catch (const std::exception&) {
    }
    if (_granted.empty()) return;
    if (CanPopupNow()) {
        ShowPopup();
    } else {
        _showPending = true;
    }
}

void HotTimeAutoGrant::ShowPopup() {
    // Cleared first, and _granted is emptied at the end whatever happens, so an announcement gets
    // one attempt. The items were already handed over in RequestNext; while NewbieQuiet is active
    // only the message is dropped.
    _showPending = false;
    try {
        const Ref<UIItemResultPopup> result = UIItemResultPopup::Instance;
        if (!NewbieQuiet::Active() && result && !result->IsShowing && !_granted.empty() && UiManager::Instance) {
            for (const auto& [key, count] : _granted) result->AddItem(key, count);
            result->SetText(UiManager::GetText("UI_ALARM"), UiManager::GetText("UI_EVENT"),
                            UiText::Get("UI_HotTime_AutoGrant_Msg", "핫타임 보상이 자동으로 지급되었습니다.",
                                        "Hot Time rewards have been granted automatically."));
            SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_5);
            UiManager::Instance->OpenPopup(result);
            SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_14);
        }
    } catch (const std::exception&) {
    }
    _granted.clear();
}

}  // namespace vorlane
