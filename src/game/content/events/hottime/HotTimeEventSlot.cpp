/*
 * Draws one hot-time row with its reward cells and handles claiming a cell by hand. CreateSlot
 * loads the row's window, builds the cells the first time and redraws them on later calls.
 * CheckHotTime decides whether the window is open and sets the lock and notice marks from that. A
 * click checks the window again, asks the server, and hands out the reward only in the reply.
 * Claim state lives in the account's lists, which both the row and its cells read.
 */
#include "game/content/events/HotTimeEventSlot.h"

#include <algorithm>
#include <string>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/OrderedMap.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/HotTimeExtra.h"
#include "game/content/events/UIEvent.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr int kClaimed = 1;
// The row index is added to this: row 0 reads entry 40001 and row 1 reads 40002.
constexpr int kFirstWindow = 40001;
constexpr int kMorningLogged = 12;
constexpr int kEveningLogged = 20;

// Returns a reference into the account, or to a static empty list that outlives the call, so
// callers never hold a dangling fallback.
const std::vector<int>& ListOf(int type) {
    static const std::vector<int> kNone;
    const Ref<AccountManager> account = AccountManager::Instance();
    if (!account) return kNone;
    if (type == 1) return account->PMTimeEventReward;
    if (type == 0) return account->AMTimeEventReward;
    return kNone;
}

std::string PatternOf(int index) {
    if (index == 1) return "Hot_Time_Event_FM_{0}";
    if (index == 0) return "Hot_Time_Event_AM_{0}";
    return {};
}

// An empty list gives false, so a row with no claim data shows no notice.
bool HasUnclaimed(const std::vector<int>& list) {
    return std::ranges::any_of(list, [](int entry) { return entry != kClaimed; });
}

/// The minute of the day on the hot-time clock.
int MinuteNow() {
    const DateTime now = ServerClock::LocalNow();
    return now.Hour() * 60 + now.Minute();
}

}  // namespace

const std::vector<int>& HotTimeEventSlot::Claims() const {
    return ListOf(index);
}

bool HotTimeEventSlot::AnyUnclaimed() const {
    return HasUnclaimed(Claims());
}

void HotTimeEventSlot::CreateSlot() {
    const std::string pattern = PatternOf(index);
    activeNotiImg = AnyUnclaimed();
    attendanceTb = Tables::Attendance::Get(index + kFirstWindow);
    if (attendanceTb && eventTime) {
        const int start = attendanceTb->Event_Start_Time, end = attendanceTb->Event_End_Time;
        // Table times are minutes of the day: 750 is shown as 12:30.
        eventTime->SetText(Format("{0:00}:{1:00} ~ {2:00}:{3:00}", start / 60, start % 60, end / 60, end % 60));
    }
    HotTimeExtra::FillBuffInfo(node, index != 0 ? "PM" : "AM");
    // Must run before the cells are drawn, because SetItemSlot reads isHotTime from this row to
    // decide on the notice mark.
    CheckHotTime(MinuteNow());

    // Cells are made only once; later calls go to the other branch and reuse them, so CreateSlot
    // can be called again after each claim.
    if (RewardItem.empty() && SlotGrid) {
        for (int i = 0; i < kSlots; ++i) {
            const Ref<HotTimeRewardItemSlot> cell = MakeCell(SlotGrid->node, i);
            // These three are set before SetItemSlot, which uses them to find the claim entry, the
            // window state and the title number.
            cell->parentSlot = Ref<HotTimeEventSlot>(this);
            cell->timetype = index;
            cell->index = i;
            const Tables::Reward* row =
                pattern.empty() ? nullptr : Tables::Reward::Get(Utility::FmtSafe(pattern, i + 1));
            if (row) cell->SetItemSlot(row);
            // Added even without a table row, so that positions in RewardItem match the slot
            // numbers. Such a cell is passed over when the row is redrawn.
            RewardItem.push_back(cell);
        }
    } else {
        for (const Ref<HotTimeRewardItemSlot>& cell : RewardItem) {
            if (cell && cell->rewardTb) cell->SetItemSlot(cell->rewardTb);
        }
    }
    if (SlotGrid) SlotGrid->Reposition();
}

// Takes the minute of the day and can be called at any time, as it loads the table row itself if
// needed. Without a table row the window counts as closed. With a window from 720 to 780, minute
// 780 is still open.
void HotTimeEventSlot::CheckHotTime(int currentTime) {
    if (!attendanceTb) attendanceTb = Tables::Attendance::Get(index + kFirstWindow);
    // The end minute still counts here, unlike for the automatic grant.
    isHotTime =
        attendanceTb && attendanceTb->Event_Start_Time <= currentTime && currentTime <= attendanceTb->Event_End_Time;
    SetShown(slotLockObj, !isHotTime);
    // The notice on the event screen is shared by both rows, so a row outside its window leaves it
    // alone and does not clear the other row's mark.
    if (isHotTime) {
        activeNotiImg = AnyUnclaimed();
        if (UIEvent::Instance) SetShown(UIEvent::Instance->hotTimeNotiImg, activeNotiImg);
    }
    for (const Ref<HotTimeRewardItemSlot>& cell : RewardItem) {
        if (cell) SetShown(cell->notiImg, isHotTime && !cell->isGetReward);
    }
}

void HotTimeRewardItemSlot::SetItemSlot(const Tables::Reward* row) {
    rewardTb = row;
    if (itemSlot && row) {
        for (std::size_t i = 0; i < row->ItemKey.size(); ++i) {
            // A reward with fewer quantities than items counts one for each missing quantity.
            itemSlot->SetSlotInfo(row->ItemKey[i], i < row->ItemQty.size() ? row->ItemQty[i] : 1, "");
        }
    }
    const std::vector<int>& list = ListOf(timetype);
    // The bounds check comes first: a cell past the end of the list is treated as not yet claimed.
    isGetReward = index < std::ssize(list) && list[index] == kClaimed;
    SetShown(notiImg, parentSlot && parentSlot->isHotTime && !isGetReward);
    SetShown(checkMark, isGetReward);
    if (slotTitle) {
        slotTitle->SetText(Format(UiManager::GetText("UI_Event_RewardNumber"), index + 1));
    }
}

void HotTimeRewardItemSlot::OnClickSlot() {
    if (!parentSlot || isGetReward) return;
    // The row's lock was set when it was last drawn; the window may have opened or ended since.
    parentSlot->CheckHotTime(MinuteNow());
    if (!parentSlot->isHotTime) return;
    // The reward is given in the reply, not on the click. The shared notice is then worked out
    // from the account's list, so it stays on while other slots of this window remain.
    NetworkManager::Instance()->GetHotTimeEventReward(timetype, index, Bind([this] {
                                                          GetReward(rewardTb);
                                                          isGetReward = true;
                                                          if (UIEvent::Instance)
                                                              SetShown(UIEvent::Instance->hotTimeNotiImg,
                                                                       HasUnclaimed(ListOf(timetype)));
                                                      }));
}

// Hands over the items, records them and shows the result popup. A missing popup or UiManager
// skips only the display; the items are given either way.
void HotTimeRewardItemSlot::GetReward(const Tables::Reward* row) {
    if (!row) return;
    const Ref<UIItemResultPopup> result = UIItemResultPopup::Instance;
    OrderedMap<int, int> totals;
    std::string logged;
    for (std::size_t i = 0; i < row->ItemKey.size(); ++i) {
        const int key = row->ItemKey[i];
        const int count = i < row->ItemQty.size() ? row->ItemQty[i] : 1;
        // Items are summed for the hand-over, while the popup and the log take each entry as
        // listed: item 5 twice, with 2 and 3, is handed over as 5 and logged as "5_2, 5_3".
        totals[key] += count;
        if (result) result->AddItem(key, count);
        if (!logged.empty()) logged += ", ";
        logged += std::to_string(key) + "_" + std::to_string(count);
    }
    FirebaseManager::LogEvent("Event", "item", logged);
    std::vector<int> keys, counts;
    for (const auto& [key, count] : totals) {
        keys.push_back(key);
        counts.push_back(count);
    }
    GameManager::GetReward(keys, counts, "핫타임 보상");

    if (const Ref<UIEvent> hub = UIEvent::Instance) {
        // From here to the end of the block, row is the position in the event screen's list and
        // hides the parameter of the same name. The size is checked because that list may hold
        // fewer rows.
        const std::size_t row = timetype == 1 ? 1 : 0;
        if (row < hub->hotTimeSlotList.size() && hub->hotTimeSlotList[row]) {
            hub->hotTimeSlotList[row]->activeNotiImg = HasUnclaimed(ListOf(timetype));
        }
    }
    FirebaseManager::LogEvent("Event", "result", timetype == 1 ? kEveningLogged : kMorningLogged);
    // The cell's marks are set directly, so the claim shows at once without waiting for CreateSlot
    // to redraw the row.
    SetShown(checkMark, true);
    SetShown(notiImg, false);
    // The popup opens last, after every AddItem call, so it comes up with its full list and text.
    if (result && UiManager::Instance) {
        result->SetText(UiManager::GetText("UI_ALARM"), UiManager::GetText("UI_EVENT"),
                        UiManager::GetText("UI_Event_REWARD_MESSAGE"));
        SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_5);
        UiManager::Instance->OpenPopup(result);
        SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_14);
    }
    FirebaseManager::LogEvent("Event", "place", "hottime");
}

}  // namespace vorlane
