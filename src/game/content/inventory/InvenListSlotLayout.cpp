/*
 * Builds the widgets of an equipment row once, before a stack is shown in it. Make puts the
 * component on a new card, and BuildLayout fills the lists that the row's setters later go through
 * by index, so the lists of one group must stay equally long and in the same order. Positions are
 * measured from the row's centre.
 */
#include "base/Format.h"
#include "game/content/inventory/InvenListSlot.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kSlotsInRow = 4;
constexpr float kSlotStep = 44;

/// Adds a row of slots, and gives the cover over it.
Ref<Node> AddSlots(Under card, const char* name, float y, Click onLocked, std::vector<Ref<Node>>& backs,
                   std::vector<Ref<Sprite>>& icons, std::vector<Ref<Node>>& locks) {
    const auto row = Theme::Area(card, name, {224, y, kSlotsInRow * kSlotStep, kSlotStep});
    for (int i = 0; i < kSlotsInRow; ++i) {
        // Centres four slots on the row, at -66, -22, 22 and 66. The 1.5 is half of kSlotsInRow
        // less one, and must change with it.
        const auto slot = Theme::Group(row, Concat("Slot", i), {(static_cast<float>(i) - 1.5f) * kSlotStep, 0});
        backs.push_back(Theme::Inset(slot, "Back", {0, 0, 40, 40}));
        icons.push_back(Theme::Icon(slot, "Icon", "ui_sparkle", {}, 32));
        locks.push_back(Theme::Icon(slot, "Lock", "ui_lock", {}, 24));
    }
    return Theme::Clickable(Theme::LockCover(row), std::move(onLocked));
}

}  // namespace

Ref<InvenListSlot> InvenListSlot::Make(Ref<Node> parent) {
    const Ref<InvenListSlot> row = Theme::Card(parent, "Row", {Vec2::Zero, kSize}).Object()->Add<InvenListSlot>();
    row->BuildLayout();
    return row;
}

void InvenListSlot::BuildLayout() {
    Theme::Clickable(this, CLICK(OnClickItem));
    TargetItem = ItemSlot::Create(this, "Item", {-272, 0});
    // Leaves taps on the item cell to the row, whose own click selects it.
    TargetItem->SetTouchable(false);
    ItemLockObj = Theme::Icon(this, "Unowned", "ui_lock", {-272, 0}, 40);
    ItemNameTxt = Theme::Body(this, "Name", "", {-48, 32, 336, 32}).Left().Tint(Theme::kTitle);
    MainAbilityTxt = Theme::Body(this, "Main", "", {-48, 0, 336, 28}).Left().Font(20);

    for (const Click& explain : {CLICK(OnClickAbilityLcok1), CLICK(OnClickAbilityLcok2)}) {
        const int line = static_cast<int>(SubAbilityTxtList.size());
        // The lines start at -216 and -44. Each is 164 wide, which leaves a gap of 8 and ends the
        // second at 120, level with the name above.
        const int left = -216 + 172 * line;
        SubAbilityTxtList.push_back(Theme::Caption(this, Concat("Sub", line), "", {left + 82, -32, 164, 28}).Left());
        SubAbilityLockObjList.push_back(
            Theme::IconButton(this, Concat("SubLock", line), "ui_lock", {left + 16, -32}, 28, explain));
    }

    // The two rows of slots are 44 high and centred at 24 and -24, so 4 remain between them.
    OptionTotalLockObj =
        AddSlots(this, "Options", 24, CLICK(OnClickOptionLock), OptionBGList, OptionIconList, OptionLockList);
    SocketTotalLockObj =
        AddSlots(this, "Sockets", -24, CLICK(OnClickSocketLock), SocketBGList, JewelIconList, SocketLockList);
    SelectObj = Theme::Image(this, "Selected", "item_select", {Vec2::Zero, kSize}).Hidden();
}

}  // namespace vorlane
