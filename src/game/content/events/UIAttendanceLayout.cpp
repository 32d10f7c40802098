/*
 * Lays out the attendance window and fills its grid with one card for each row that OnCreate
 * collected. BuildLayout has to have made the grid before CreateSlot runs, which otherwise only
 * clears the old cells. Each card gets its index and reward row here, and the slot's own methods
 * work from these afterwards.
 */
#include "game/content/events/UIAttendance.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Four days to a row keeps the window narrow enough for an upright screen; the rest of the cycle scrolls.
constexpr Vec2 kWindow{660, 520};
// The pitch of the grid, not the card's size: four times 150 fits the list's width of 612, and a
// card is 140 by 166, which leaves gaps of 10.
constexpr Vec2 kCell{150, 176};

}  // namespace

void UIAttendance::BuildLayout() {
    window = Theme::ModalWindow(this, "Window", "UI_Attend_Title"_key, kWindow, CLICK(OnClickClose));
    slotGrid = Theme::List(window, "Days", {0, -28, 612, 420}, kCell);
}

void UIAttendance::CreateSlot() {
    for (const Ref<AttendanceSlot>& slot : AttendanceSlotList) {
        if (!slot) continue;
        // Detached first, so that the old cell is no longer a child of the grid when Reposition
        // runs.
        slot->node->SetParent(nullptr);
        slot->node->Destroy();
    }
    AttendanceSlotList.clear();
    if (!slotGrid) return;

    for (std::size_t i = 0; i < m_TB.size(); ++i) {
        const Piece<Sprite> card =
            Theme::Card(slotGrid, "Day" + std::to_string(i + 1), {0, 0, kCell.x - 10, kCell.y - 10});
        const Ref<AttendanceSlot> slot = card.Object()->Add<AttendanceSlot>();
        slot->index = static_cast<int>(i);
        slot->dayTxt = Theme::Heading(card, "DayTxt", "", {0, 62, kCell.x - 24, 32});
        slot->dayTxt->SetText(std::to_string(i + 1));
        slot->itemSlot = ItemSlot::Create(card, "ItemSlot", {0, -10}, 88);
        // The whole card claims: a tap on its reward's icon is a tap on the card.
        slot->itemSlot->SetTouchable(false);
        slot->checkMark = Theme::Icon(card, "CheckMark", "ui_check", {0, -10}, 72).Hidden();
        slot->notiImage = Theme::RedDot(card);
        Theme::Clickable(card, CLICK_ON(slot, OnClickSlot));
        if (const Tables::Reward* reward = Tables::Reward::Get(m_TB[i]->RewardIndex)) {
            for (std::size_t k = 0; k < reward->ItemKey.size(); ++k) {
                const int count = k < reward->ItemQty.size() ? reward->ItemQty[k] : 1;
                slot->itemSlot->SetSlotInfo(reward->ItemKey[k], count, {});
                // Stays null when the reward row is missing or has no items; the result popup then
                // lists none.
                slot->tbReward = reward;
            }
        }
        AttendanceSlotList.push_back(slot);
    }
    slotGrid->Reposition();
}

}  // namespace vorlane
