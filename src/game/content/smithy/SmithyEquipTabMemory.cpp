/*
 * Records the player's tabs, list rows and picked items as the bag reports them, and replays them
 * by clicking the bag's own tabs. Each hook brackets a change: the Begin or Before call must run
 * while the bag still shows the old list, and the End or After call once the new one is selected.
 * Clicks made here raise _restoring, and a tab switch marks its frame, so that the side tabs they
 * select are not taken for the player's choice. GuidedTab suspends most of this while the guide is
 * in control. Rows and picks share one key made of top tab and side tab.
 */
#include "game/content/smithy/SmithyEquipTabMemory.h"

#include <cmath>

#include "base/Numbers.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/SmithyBagListMemory.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/ui/UiManager.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"

namespace vorlane {

namespace {

constexpr int kTabs = 3;
constexpr int kLastItemSide = 5;
constexpr int kWingSide = UIInventory::kWingSide;

// Top tab 2 with side tab 4 gives 24. Side numbers must stay below 10, or two lists would share a
// key.
int Key(int tab, int side) {
    return tab * 10 + side;
}

bool IsTab(int tab) {
    return tab >= 0 && tab < kTabs;
}

bool IsItemSide(int side) {
    return side >= 0 && side <= kLastItemSide;
}

// The wing side is a valid tab to remember, but CaptureRow accepts only item sides, so no row is
// kept for it.
bool IsSide(int side) {
    return IsItemSide(side) || side == kWingSide;
}

bool EnhancementIsHost() {
    return UiManager::Instance && UiManager::Instance->PopupType == FULL_POPUP_TYPE::ENHANCEMENT;
}

Ref<ScrollView> ScrollOf(const UIInventory& bag, const Ref<RecyclingGrid>& grid) {
    if (const Ref<ScrollView> own = grid->View()) return own;
    return bag.scrollView;
}

}  // namespace

SmithyEquipTabMemory::Memory& SmithyEquipTabMemory::State() {
    static Memory memory;
    [[maybe_unused]] static const bool kept = RunState::OnNewRun([] { memory = Memory(); });
    return memory;
}

// Replaces the whole Memory, so a restore or tab switch in progress is forgotten too. The scroll
// offsets of the other lists live in SmithyBagListMemory and are cleared separately.
void SmithyEquipTabMemory::Reset() {
    State() = Memory();
    GuidedTab = false;
    SmithyBagListMemory::ResetEtc();
}

bool SmithyEquipTabMemory::InSmithy() {
    if (!UiManager::Instance) return false;
    switch (UiManager::Instance->PopupType) {
        case FULL_POPUP_TYPE::ENHANCEMENT:
        case FULL_POPUP_TYPE::RUNE:
        case FULL_POPUP_TYPE::GEM:
        case FULL_POPUP_TYPE::JEWEL:
        case FULL_POPUP_TYPE::ENCHANT: return true;
        default: return false;
    }
}

int SmithyEquipTabMemory::SideOf(int tab) {
    return IsTab(tab) ? State()._sideOf.at(tab) : 0;
}

int SmithyEquipTabMemory::DefaultSideTab(int equipTab) {
    return equipTab == UIInventory::kPetTab ? UIInventory::kRingSide : 0;
}

// Comparing frames lets the mark lapse by itself: if EndTabSwitch is never reached, side tabs are
// recorded again from the next frame.
bool SmithyEquipTabMemory::Switching() {
    return State()._switchFrame == Time::FrameCount();
}

bool SmithyEquipTabMemory::Skipped() {
    return State()._restoring || !InSmithy() || GuidedTab;
}

// Does not ask Skipped, so a top tab is recorded even while _restoring is set.
void SmithyEquipTabMemory::OnTabChanged(int index) {
    if (InSmithy() && IsTab(index) && !GuidedTab) State()._lastTab = index;
}

void SmithyEquipTabMemory::OnSideTabChanged(int index) {
    // A side tab reported during a tab switch comes from the switch itself. Storing it would
    // overwrite the choice that EndTabSwitch is about to bring back.
    if (Skipped() || Switching() || !IsSide(index)) return;
    const int tab = UIInventory::Instance ? UIInventory::Instance->selectEquipTab : State()._lastTab;
    if (IsTab(tab)) State()._sideOf.at(tab) = index;
}

void SmithyEquipTabMemory::Preselect(int tab) {
    if (!IsTab(tab)) return;
    Memory& memory = State();
    memory._lastTab = tab;
    memory._sideOf.at(tab) = DefaultSideTab(tab);
    // Without its rows, each item list of this tab is not scrolled on opening. The remembered
    // picks are kept.
    for (int side = 0; side <= kLastItemSide; ++side) memory._rowOf.erase(Key(tab, side));
}

bool SmithyEquipTabMemory::ReadRow(const UIInventory& bag, int& row) {
    row = 0;
    const Ref<RecyclingGrid> grid = bag.EquipInvenGrid;
    if (!grid || !grid->node->ActiveInHierarchy() || grid->CellSize().y <= 0) return false;
    const Ref<ScrollView> view = ScrollOf(bag, grid);
    if (!view) return false;
    // An offset of 310 with cells 120 high is 2.58 rows and becomes row 3. A list pulled above its
    // start gives a negative offset, which becomes 0.
    row = std::max(RoundToInt(view->Offset().y / grid->CellSize().y), 0);
    return true;
}

void SmithyEquipTabMemory::CaptureRow(const UIInventory& bag) {
    if (!IsTab(bag.selectEquipTab) || !IsItemSide(bag.selectSideTab)) return;
    if (int row = 0; ReadRow(bag, row)) State()._rowOf[Key(bag.selectEquipTab, bag.selectSideTab)] = row;
}

void SmithyEquipTabMemory::RestoreRow(UIInventory& bag, int tab, int side) {
    const auto found = State()._rowOf.find(Key(tab, side));
    if (found == State()._rowOf.end() || found->second <= 0) return;
    const Ref<RecyclingGrid> grid = bag.EquipInvenGrid;
    if (!grid || !grid->node->ActiveInHierarchy()) return;

    const int columns = std::max(grid->Columns(), 1);
    // Rounds up, so a part-filled last line counts. With 42 items in 5 columns there are 46 / 5 =
    // 9 lines; if 4 are visible, maxTop is 5, and a remembered row 8 is cut to 6 and scrolls to
    // index 30. The cut matters when the list has become shorter since the row was kept.
    const int lines = (grid->Count() + columns - 1) / columns;
    const int maxTop = lines - grid->VisibleLines();
    if (maxTop < 0) return;
    grid->ScrollToIndex(columns * std::min(found->second, maxTop + 1));
}

void SmithyEquipTabMemory::BeginTabSwitch() {
    if (Skipped()) return;
    // The row is filed under the bag's selected tabs, so it has to be read before the bag moves to
    // the new one.
    if (UIInventory::Instance) CaptureRow(*UIInventory::Instance);
    State()._switchFrame = Time::FrameCount();
}

void SmithyEquipTabMemory::EndTabSwitch() {
    // Cleared before any early return, so the switch counts as over even when nothing is restored.
    State()._switchFrame = -1;
    if (Skipped() || !UIInventory::Instance) return;
    UIInventory& bag = *UIInventory::Instance;
    const int tab = bag.selectEquipTab;
    if (!IsTab(tab)) return;

    int side = State()._sideOf.at(tab);
    if (side != bag.selectSideTab) {
        if (!ClickSide(bag, side)) return;
        // Read again because the row to restore belongs to the side the bag really shows after the
        // click.
        side = bag.selectSideTab;
    }
    RestoreRow(bag, tab, side);
}

bool SmithyEquipTabMemory::ClickSide(UIInventory& bag, int side) {
    if (!IsSide(side) || side >= std::ssize(bag.SideTabOffObjList)) return false;
    const Ref<Node> entry = bag.SideTabOffObjList.at(side);
    if (!entry) return false;
    // The wing tab can be clicked only while its entry is active, and not on the enhancement page.
    if (side == kWingSide && (!entry->ActiveSelf() || EnhancementIsHost())) return false;

    // While this is set, the side tab hooks ignore the click. It must also be cleared when the
    // click throws, or Skipped would stay true and nothing more would be restored.
    State()._restoring = true;
    try {
        bag.OnClickSideTab(entry);
    } catch (...) {
        State()._restoring = false;
        throw;
    }
    State()._restoring = false;
    return true;
}

void SmithyEquipTabMemory::BeforeSideClick() {
    if (Skipped() || !UIInventory::Instance) return;
    CaptureRow(*UIInventory::Instance);
}

void SmithyEquipTabMemory::AfterSideClick() {
    if (Skipped() || !UIInventory::Instance) return;
    UIInventory& bag = *UIInventory::Instance;
    RestoreRow(bag, bag.selectEquipTab, bag.selectSideTab);
}

void SmithyEquipTabMemory::Open() {
    if (!UIInventory::Instance) return;
    UIInventory& bag = *UIInventory::Instance;
    Memory& memory = State();
    const bool inSmithy = InSmithy();
    // Read before the clicks below, which can change what the bag has selected.
    const int side = LastSide();

    const auto finish = [&] {
        memory._restoring = false;
        // Writes the side back even if it could not be clicked, so a remembered wing tab survives
        // a visit to the enhancement page, where it is not opened.
        if (inSmithy && IsTab(memory._lastTab)) memory._sideOf.at(memory._lastTab) = side;
    };
    // The top tab is clicked first, and the side tab only if the bag did not land on it already.
    // Both ways out run finish, so an exception does not leave _restoring set.
    memory._restoring = true;
    try {
        if (inSmithy && memory._lastTab == UIInventory::kMercenaryTab) {
            bag.OnClickMercenaryEquipTab();
        } else if (inSmithy && memory._lastTab == UIInventory::kPetTab) {
            bag.OnClickPetEquipTab();
        } else {
            bag.OnClickCharEquipTab();
        }
        const bool clickable = IsItemSide(side) || (side == kWingSide && !EnhancementIsHost());
        if (inSmithy && clickable && side != bag.selectSideTab && side < std::ssize(bag.SideTabOffObjList)) {
            const Ref<Node> entry = bag.SideTabOffObjList.at(side);
            if (entry && (side != kWingSide || entry->ActiveSelf())) bag.OnClickSideTab(entry);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void SmithyEquipTabMemory::SaveScroll() {
    // SaveEtc needs the smithy page to be the current popup still, so SaveScroll has to run before
    // PopupType changes.
    SmithyBagListMemory::SaveEtc();
    const Ref<UIInventory> bag = UIInventory::Instance;
    if (bag && bag->selectEquipTab == State()._lastTab && !GuidedTab) CaptureRow(*bag);
}

void SmithyEquipTabMemory::RestoreScroll() {
    const Ref<UIInventory> bag = UIInventory::Instance;
    // If the bag stands on another top tab than the last one recorded in the smithy, its list is
    // left alone.
    if (!InSmithy() || !bag || bag->selectEquipTab != State()._lastTab) return;
    RestoreRow(*bag, bag->selectEquipTab, bag->selectSideTab);
}

bool SmithyEquipTabMemory::Fits(int tab, int side, int itemKey) {
    if (!IsTab(tab) || !IsSide(side)) return false;
    const Tables::Item* row = Tables::Item::Get(itemKey);
    if (!row) return false;
    if (side == kWingSide) return tab == UIInventory::kHeroTab && row->ItemType == 7 && row->Job == 1;
    // Item types count from 1 and sides from 0, so side 2 lists items of ItemType 3. The Job then
    // decides the top tab: 1 for the hero, 2 to 5 for mercenaries and 6 for the remaining tab.
    if (row->ItemType != side + 1) return false;
    switch (tab) {
        case UIInventory::kHeroTab: return row->Job == 1;
        case UIInventory::kMercenaryTab: return row->Job >= 2 && row->Job <= 5;
        default: return row->Job == 6;
    }
}

void SmithyEquipTabMemory::OnItemPicked(const std::shared_ptr<InvenItem>& item) {
    const Ref<UIInventory> bag = UIInventory::Instance;
    if (!item || !InSmithy() || GuidedTab || !bag) return;
    if (Fits(bag->selectEquipTab, bag->selectSideTab, item->ItemKey)) {
        // Only the key is kept, not the stack, so PickedFor must look the item up again and sees
        // its present count.
        State()._pick[Key(bag->selectEquipTab, bag->selectSideTab)] = item->ItemKey;
    }
}

void SmithyEquipTabMemory::Remember(int tab, int side, int itemKey) {
    if (!GuidedTab && Fits(tab, side, itemKey)) State()._pick[Key(tab, side)] = itemKey;
}

std::shared_ptr<InvenItem> SmithyEquipTabMemory::PickedFor(int topTab, int sideTab,
                                                           const std::shared_ptr<InvenItem>& fallback) {
    if (!InSmithy() || GuidedTab) return fallback;
    auto& picks = State()._pick;
    const auto found = picks.find(Key(topTab, sideTab));
    if (found == picks.end()) return fallback;

    if (UIInventory::Instance && Fits(topTab, sideTab, found->second)) {
        if (auto stack = UIInventory::GetItem(found->second); stack && stack->Count > 0) return stack;
    }
    // A pick that is used up or no longer fits is dropped, so it does not come back by itself if
    // the player gains that item again.
    picks.erase(found);
    return fallback;
}

}  // namespace vorlane
