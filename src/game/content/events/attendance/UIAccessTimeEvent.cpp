/*
 * Runs the play-time event page, where a cell can be claimed once the account's accessTime reaches
 * the cell's rewardTime. CreateSlot builds one cell per scheduled row, UpdateSlotState unlocks
 * cells as the time grows, and ResetSlot reads the claims again and rebuilds the cells if the rows
 * have changed. A claim goes through GetReward to the server, and the reply runs Paid, which rolls
 * the items, refreshes the page's badge and shows the popup. Claims are stored by position in the
 * account's accessTimeCount, so the order of the cells must match the order of the rows.
 */
#include "game/content/events/UIAccessTimeEvent.h"

#include <algorithm>
#include <string>

#include "base/Format.h"
#include "base/Random.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/AttendanceEvents.h"
#include "game/content/events/UIEvent.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr double kPercent = 100;
constexpr int kClaimed = 1;
/// The minutes that the first three steps log when claimed.
constexpr int kLoggedMinutes[] = {30, 60, 120};

// Without an account this is 0, so steps with a positive reward time stay locked.
int PlayedToday() {
    return AccountManager::Instance() ? AccountManager::Instance()->accessTime : 0;
}

/// A position beyond the list counts as unclaimed.
int ClaimAt(std::size_t position) {
    const Ref<AccountManager> account = AccountManager::Instance();
    if (!account || position >= account->accessTimeCount.size()) return 0;
    return account->accessTimeCount[position];
}

Ref<Node> HubBadge() {
    return UIEvent::Instance ? UIEvent::Instance->accessNotiImg : Ref<Node>();
}

bool Badged(const Ref<AccessTimeEventSlot>& slot) {
    return slot && slot->notiImage && slot->notiImage->ActiveSelf();
}

}  // namespace

void AccessTimeEventSlot::OnClickSlot() {
    // The base click ticks the cell before the claim is made, so the time and the earlier claim
    // are checked first.
    if (PlayedToday() >= rewardTime && !IsGet()) AttendanceSlotBase::OnClickSlot();
}

void AccessTimeEventSlot::GetReward() {
    // The place among the siblings serves as the claim's position, both in accessTimeCount and in
    // the request to the server. Other children in front of the cells would shift it.
    const int position = node->SiblingIndex();
    if (ClaimAt(position) == kClaimed || IsGet() || PlayedToday() < rewardTime || isNetworking) return;
    // Marked as claimed before the reply comes, so that IsGet refuses another click while the
    // request is on its way.
    SetIsGet(true);
    isNetworking = true;
    NetworkManager::Instance()->GetAccessTimeEventReward(PlayedToday(), position, Bind([this] { Paid(); }));
}

void AccessTimeEventSlot::Paid() {
    const Ref<UIItemResultPopup> result = UIItemResultPopup::Instance;
    std::string paidText;
    if (tbReward) {
        for (std::size_t i = 0; i < tbReward->ItemKey.size(); ++i) {
            const double rate = i < tbReward->ItemRate.size() ? tbReward->ItemRate[i] : 0;
            // Each item is rolled on its own. At a rate of 50 a draw of 0.25 gives 25 and grants
            // the item, while 0.5 gives 50 and does not. A missing rate counts as 0 and grants
            // nothing; a missing quantity counts as 1.
            if (Random::NextDouble() * kPercent >= rate) continue;
            const int key = tbReward->ItemKey[i];
            const int count = i < tbReward->ItemQty.size() ? tbReward->ItemQty[i] : 1;
            if (result) result->AddItem(key, count);
            GameManager::GetRewardNoSendServer({key}, {count}, true);
            // Two grants, key 5 twice and key 7 once, are logged as "5_2, 7_1".
            if (!paidText.empty()) paidText += ", ";
            paidText += std::to_string(key) + "_" + std::to_string(count);
        }
    }
    FirebaseManager::LogEvent("Event", "item", paidText);

    // This cell already counts as claimed, so the page's badge stays on only if another cell can
    // be claimed.
    if (const Ref<UIAccessTimeEvent> page = node->GetInParents<UIAccessTimeEvent>())
        SetShown(page->notiImage, page->AnyClaimable());

    AttendanceSlotBase::GetReward();
    NetworkManager::Instance()->RenewalGoods();
    NetworkManager::Instance()->InitInventory();
    isNetworking = false;

    const int position = node->SiblingIndex();
    FirebaseManager::LogEvent("Event", "place", "playtime");
    // Positions 0, 1 and 2 log 30, 60 and 120; later steps log no result.
    if (position >= 0 && position < std::ssize(kLoggedMinutes))
        FirebaseManager::LogEvent("Event", "result", kLoggedMinutes[position]);
}

void AccessTimeEventSlot::SetItemSlot() {
    if (!tbReward || !itemSlot) return;
    for (std::size_t i = 0; i < tbReward->ItemKey.size(); ++i) {
        if (tbReward->ItemKey[i] <= 0) continue;
        itemSlot->SetSlotInfo(tbReward->ItemKey[i], i < tbReward->ItemQty.size() ? tbReward->ItemQty[i] : 1, {});
    }
}

void UIAccessTimeEvent::CreateSlot() {
    // Builds only into an empty list, which is why RebuildIfChanged clears the list before it
    // calls this.
    if (!slotList.empty() || !slotGrid) return;
    SetShown(notiImage, false);
    SetShown(HubBadge(), false);

    const int played = PlayedToday();
    int position = 0;
    // Today's steps: a scheduled play-time event's where it runs, with the rewards it gives them.
    for (const AttendanceEvents::Row& step : AttendanceEvents::PlayTimeRows()) {
        const Tables::Attendance& row = *step.row;
        const int i = position++;
        // The row and reward pointers are kept as they were at building time, for RebuildIfChanged
        // to compare with the current schedule.
        m_TB.push_back(&row);
        m_Rewards.push_back(step.reward);
        const Ref<AccessTimeEventSlot> slot = AccessTimeEventSlot::Make(slotGrid->node, i);
        slot->index = i;
        if (slot->dayTxt) {
            slot->dayTxt->SetText(Format(UiManager::GetText("UI_Event_RewardNumber"), i + 1));
        }
        if (const Tables::Reward* reward = step.reward) {
            slot->tbReward = reward;
            if (slot->AccessTime) {
                slot->AccessTime->SetText(Format(UiManager::GetText("Ui_Event_Login_Time_2"), row.Event_End_Time));
            }
            slot->rewardTime = row.Event_End_Time;
            const int claimed = ClaimAt(i);
            // Three cases: reached and unclaimed lights the cell, page and hub badges; claimed
            // ticks the cell; not yet reached does neither and leaves the cell covered by its
            // disable node.
            if (claimed < kClaimed && played >= slot->rewardTime) {
                SetShown(slot->notiImage, true);
                SetShown(notiImage, true);
                SetShown(HubBadge(), true);
            } else if (claimed == kClaimed) {
                slot->SetIsGet(true);
            }
            SetShown(slot->disable, played < slot->rewardTime);
            slot->SetItemSlot();
        }
        slotList.push_back(slot);
    }
    slotGrid->Reposition();
}

void UIAccessTimeEvent::UpdateAccessTimeText() {
    if (!accessTimeTxt) return;
    accessTimeTxt->SetText(Format("{0} : {1}", UiManager::GetText("Ui_Event_Login_Time_1"),
                                  Format(UiManager::GetText("Ui_Event_Login_Time_2"), PlayedToday())));
}

// Raises badges but never lowers the page's or the hub's, which ResetSlot does. With 60 played,
// the unclaimed cells for 30 and 60 unlock and the one for 120 stays covered.
void UIAccessTimeEvent::UpdateSlotState() {
    UpdateAccessTimeText();
    const int played = PlayedToday();
    bool unlocked = false;
    for (const Ref<AccessTimeEventSlot>& slot : slotList) {
        if (!slot || slot->IsGet()) continue;
        if (played >= slot->rewardTime) {
            SetShown(slot->notiImage, true);
            SetShown(slot->disable, false);
            unlocked = true;
        } else {
            SetShown(slot->disable, true);
        }
    }
    if (unlocked) {
        SetShown(notiImage, true);
        SetShown(HubBadge(), true);
    }
}

void UIAccessTimeEvent::RebuildIfChanged() {
    std::vector<const Tables::Attendance*> rows;
    std::vector<const Tables::Reward*> rewards;
    for (const AttendanceEvents::Row& step : AttendanceEvents::PlayTimeRows()) {
        rows.push_back(step.row);
        rewards.push_back(step.reward);
    }
    // An empty list means that nothing has been built yet, so there is nothing to replace. Rewards
    // are compared as well as rows, since the same row can come with another reward.
    if (slotList.empty() || (rows == m_TB && rewards == m_Rewards)) return;
    for (const Ref<AccessTimeEventSlot>& slot : slotList) {
        if (!slot) continue;
        // Detached before it is destroyed, so that the old cell no longer counts among the
        // siblings when the new cells take their positions.
        slot->node->SetParent(nullptr);
        slot->node->Destroy();
    }
    slotList.clear();
    m_TB.clear();
    m_Rewards.clear();
    CreateSlot();
}

void UIAccessTimeEvent::ResetSlot() {
    // Comes first, because the loop below matches claims to cells by their position in the current
    // rows.
    RebuildIfChanged();
    const int played = PlayedToday();
    for (std::size_t i = 0; i < slotList.size(); ++i) {
        const Ref<AccessTimeEventSlot>& slot = slotList[i];
        if (!slot) continue;
        const bool claimed = ClaimAt(i) == kClaimed;
        slot->SetIsGet(claimed);
        SetShown(slot->disable, played < slot->rewardTime);
        // Must follow SetIsGet, which lights the notice on every unclaimed cell; this puts it out
        // again where the time has not been reached.
        SetShown(slot->notiImage, !claimed && played >= slot->rewardTime);
    }
    UpdateAccessTimeText();
    // Reads the badges that the loop has just set, so it cannot move above it.
    const bool any = AnySlotBadged();
    SetShown(notiImage, any);
    SetShown(HubBadge(), any);
}

// Looks at what the cells show at present, while AnyClaimable works the answer out from the claims
// and the time played.
bool UIAccessTimeEvent::AnySlotBadged() const {
    return std::ranges::any_of(slotList, Badged);
}

bool UIAccessTimeEvent::AnyClaimable() const {
    const int played = PlayedToday();
    return std::ranges::any_of(
        slotList, [played](const auto& slot) { return slot && !slot->IsGet() && played >= slot->rewardTime; });
}

void UIAccessTimeEvent::OnDisable() {
    const Ref<AccountManager> account = AccountManager::Instance();
    if (!account || !UiManager::Instance) return;
    // The mark goes out only when both attendance flags are set and no cell here still shows its
    // badge. Nothing here turns it on.
    if (account->IsAttendance && account->IsSpecialAttendance && !AnySlotBadged())
        SetShown(UiManager::Instance->EventNewObj, false);
}

}  // namespace vorlane
