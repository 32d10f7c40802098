/*
 * Builds the popup's window, title and reward grid, and puts the same cells into slotList and
 * itemSlotList in the same order, so that one index serves both.
 */
#include "game/modes/market/UIRewardEventPanel.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Grid.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kWindow{620, 400};
constexpr Vec2 kCell{104, 104};
constexpr int kColumns = 5;

}  // namespace

void UIRewardEventPanel::BuildLayout() {
    Theme::Dim(this, CLICK(ManagerClosePopup));
    const auto window =
        Theme::Window(this, "RewardPanelBG", "UI_SUMMON_REWARD_COMPLETE"_key, kWindow, CLICK(ManagerClosePopup));
    rewardPopupText = Theme::Heading(window, "Title", "", {0, 110, 560, 36});
    slotGrid = Theme::Cells(window, "Grid", {0, -10}, kCell, kColumns);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const Ref<ItemSlot> cell = ItemSlot::Create(slotGrid, "Slot", {}, 88);
        slotList.push_back(cell->node);
        itemSlotList.push_back(cell);
    }
    Theme::Caption(window, "Label (1)", "UI_HellMarket_TouchScreen"_key, {0, -160, 560, 24}).Tint(Theme::kMuted);
    // A press on the window closes the popup too, as do the dimmed ground and the window's own
    // closer.
    Theme::Clickable(window, CLICK(ManagerClosePopup));
}

}  // namespace vorlane
