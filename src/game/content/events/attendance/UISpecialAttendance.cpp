/*
 * Runs two attendance pages that share one kind of cell. The special page takes its rows from the
 * event schedule, while the newbie page takes a fixed range of keys from the attendance table and
 * rebuilds its cells whenever it is enabled. A cell answers a click only if its index equals the
 * number of days attended and today's reward has not been taken. The click then asks the server,
 * and the reply runs the base click and grants the rewards it lists.
 */
#include "game/content/events/UISpecialAttendance.h"

#include "base/Format.h"
#include "base/OrderedMap.h"
#include "base/Random.h"
#include "game/actions/NetworkManager.h"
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

constexpr int kFirstNewbieRow = 12001;
constexpr int kLastNewbieRow = 13000;
constexpr double kPercent = 100;

bool TakenToday() {
    return AccountManager::Instance() && AccountManager::Instance()->IsSpecialAttendance;
}

int Attended() {
    return AccountManager::Instance() ? AccountManager::Instance()->SpecialAttendanceCount : 0;
}

// Both ends are included and the table's order is kept. The pointers lead into the table itself,
// so they hold only as long as its rows stay in place.
std::vector<const Tables::Attendance*> RowsBetween(int first, int last) {
    std::vector<const Tables::Attendance*> rows;
    for (const Tables::Attendance& row : Tables::Attendance::data()) {
        if (row.key >= first && row.key <= last) rows.push_back(&row);
    }
    return rows;
}

void DestroyCell(const Ref<Node>& cell) {
    if (!cell) return;
    // Detached first, so that the grid no longer counts the cell as a child while new ones are
    // added.
    cell->SetParent(nullptr);
    cell->Destroy();
}

}  // namespace

// Cells of the newbie page depend on this for their marks, since its CreateSlot does not call
// UpdateSlotData.
void SpecialAttendanceSlot::OnStart() {
    UpdateSlotData();
}

void SpecialAttendanceSlot::OnClickSlot() {
    // With 3 days attended, only the cell with index 3 goes on, and no second request starts while
    // one is pending.
    if (TakenToday() || index != Attended() || isNetworking) return;
    isNetworking = true;
    NetworkManager::Instance()->GetSpecialAttendanceReward(Bind([this](const NetworkManager::RewardMap& rewards) {
        AttendanceSlotBase::OnClickSlot();
        std::vector<int> keys, counts;
        for (const auto& [key, count] : rewards) {
            keys.push_back(key);
            counts.push_back(count);
        }
        // A reply without rewards still ticks the cell but grants nothing.
        if (!keys.empty()) GameManager::GetRewardNoSendServer(keys, counts, true);
        isNetworking = false;
    }));
}

void SpecialAttendanceSlot::GetReward() {
    if (!tbReward) return;
    const Ref<UIItemResultPopup> result = UIItemResultPopup::Instance;
    OrderedMap<int, int> paid;
    for (std::size_t i = 0; i < tbReward->ItemKey.size(); ++i) {
        const double rate = i < tbReward->ItemRate.size() ? tbReward->ItemRate[i] : 0;
        // At a rate of 25 a draw of 0.2 gives 20 and passes, while 0.25 gives 25 and fails. An
        // item without a rate has 0 and is never granted.
        if (Random::NextDouble() * kPercent >= rate) continue;
        const int key = tbReward->ItemKey[i];
        const int count = i < tbReward->ItemQty.size() ? tbReward->ItemQty[i] : 1;
        if (result) result->AddItem(key, count);
        // Repeated keys are summed for the grant: key 5 with 2 and then 3 becomes one entry of 5,
        // although the popup receives both separately.
        paid[key] += count;
    }
    if (!paid.empty()) {
        std::vector<int> keys, counts;
        for (const auto& [key, count] : paid) {
            keys.push_back(key);
            counts.push_back(count);
        }
        GameManager::GetRewardNoSendServer(keys, counts, true);
    }
    AttendanceSlotBase::GetReward();
    if (UIEvent::Instance) SetShown(UIEvent::Instance->specialNotiImg, false);
    NetworkManager::Instance()->RenewalGoods();
}

void SpecialAttendanceSlot::SetItemInfo(int key, int count) {
    if (itemSlot) itemSlot->SetSlotInfo(key, count, {});
}

void UISpecialAttendance::OnCreate() {
    CollectRows();
    SetShown(notiImage, !TakenToday());
}

// Fills two lists in step, so that m_Rewards[i] belongs to m_TB[i]. A reward may be null, which
// CreateSlot checks.
void UISpecialAttendance::CollectRows() {
    // Today's rows: a scheduled attendance event's where it runs, with the rewards it gives them.
    m_TB.clear();
    m_Rewards.clear();
    for (const AttendanceEvents::Row& row : AttendanceEvents::AttendanceRows()) {
        m_TB.push_back(row.row);
        m_Rewards.push_back(row.reward);
    }
}

void UISpecialAttendance::OnStart() {
    if (UiManager::Instance) SetShown(UiManager::Instance->EventNewObj, !TakenToday());
    CreateSlot();
}

void UISpecialAttendance::CreateSlot() {
    // The old cells go before the grid is checked, so without a grid the page ends up with an
    // empty list.
    for (const Ref<SpecialAttendanceSlot>& slot : SlotList) {
        if (slot) DestroyCell(slot->node);
    }
    SlotList.clear();
    if (!slotGrid) return;
    // Collected again at each build, so that the cells follow the schedule as it stands now.
    CollectRows();

    for (std::size_t i = 0; i < m_TB.size(); ++i) {
        const Ref<SpecialAttendanceSlot> slot = SpecialAttendanceSlot::Make(slotGrid->node, static_cast<int>(i));
        slot->index = static_cast<int>(i);
        if (slot->dayTxt) slot->dayTxt->SetText(Format(UiManager::GetText("Ui_PassPackage_Days"), i + 1));
        if (const Tables::Reward* reward = m_Rewards[i]) {
            slot->tbReward = reward;
            // The cell shows only the first item, though GetReward rolls all of them.
            if (!reward->ItemKey.empty() && reward->ItemKey.front() > 0) {
                slot->SetItemInfo(reward->ItemKey.front(), reward->ItemQty.empty() ? 1 : reward->ItemQty.front());
            }
        }
        // Needs the index set above, which it compares with the days attended to choose the marks.
        slot->UpdateSlotData();
        SlotList.push_back(slot);
    }
    slotGrid->Reposition();
}

void UINewbieAttendance::OnEnable() {
    CreateSlot();
}

void UINewbieAttendance::CreateSlot() {
    m_TB.clear();
    if (!slotGrid) return;
    // Goes backwards because each removal shifts the children behind it; counting upwards would
    // skip every second one. It clears everything under the grid, not only cells made here.
    for (int child = slotGrid->node->ChildCount() - 1; child >= 0; --child) DestroyCell(slotGrid->node->Child(child));
    m_TB = RowsBetween(kFirstNewbieRow, kLastNewbieRow);

    for (std::size_t i = 0; i < m_TB.size(); ++i) {
        const Ref<SpecialAttendanceSlot> slot = SpecialAttendanceSlot::Make(slotGrid->node, static_cast<int>(i));
        if (slot->dayTxt) slot->dayTxt->SetText(std::to_string(i + 1));
        slot->index = static_cast<int>(i);
        if (const Tables::Reward* reward = Tables::Reward::Get(m_TB[i]->RewardIndex)) {
            slot->tbReward = reward;
            for (std::size_t k = 0; k < reward->ItemKey.size(); ++k) {
                slot->SetItemInfo(reward->ItemKey[k], k < reward->ItemQty.size() ? reward->ItemQty[k] : 1);
            }
        }
    }
    slotGrid->Reposition();
}

}  // namespace vorlane
