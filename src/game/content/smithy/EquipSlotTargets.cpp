// The side of EquipSlotMods that faces the screens: which slot the smithy works on, and the link that leads there.

#include <algorithm>
#include <map>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/smithy/SmithyEquipTabMemory.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Label.h"
#include "widgets/TouchArea.h"
#include "widgets/UiInput.h"

namespace vorlane {
namespace {

using ItemPtr = EquipSlotMods::ItemPtr;
using Mods = EquipSlotMods;

// Seconds for which a request to open the smithy stays valid. It must outlast kLongestOpenWait, or
// a request could expire before the page is up to take it.
constexpr double PEND_TTL = 6;
constexpr float kLongestOpenWait = 3;

/// One equipment slot of a companion in the party. A default one is none.
struct SlotPlace {
    int tab = -1;
    int slot = -1;
    int key = 0;

    // Tab 0 counts as no place, like the default -1, so testing the tab is enough to tell whether
    // a place is set.
    explicit operator bool() const { return tab > 0; }
};

// What the screens share. A tap in the character panel goes into tapped, the item popup moves it
// to linked, and following the link copies it to pending, which the bag consumes. The last target
// and its position serve repeated taps in the smithy.
struct Choices {
    std::map<std::pair<int, int>, int> positions;  ///< The last target, by tab and item key.
    // Compared by pointer in ResolveClick to tell a repeated tap from a tap on another item.
    ItemPtr lastStack;
    int lastPosition = 0;
    // Kept, like link below, so that ForgetChoices can hide it.
    Ref<Node> toggle;

    SlotPlace tapped;   ///< In the character panel.
    SlotPlace linked;   ///< That tap, once the item popup has taken it over.
    SlotPlace pending;  ///< A request to open the smithy there.
    double pendingAt = 0;
    Ref<Label> link;
};

Choices& State() {
    static Choices choices;
    [[maybe_unused]] static const bool kept = RunState::Keep(choices);
    return choices;
}

// The page for the open popup if it is one of the three that work on sockets, otherwise null.
// Enchanting is left out on purpose: InSmithyUi adds it separately.
Ref<UISmithy> OpenSocketPage() {
    switch (UiManager::Instance ? UiManager::Instance->PopupType : FULL_POPUP_TYPE::NONE) {
        case FULL_POPUP_TYPE::RUNE: return UIRune::Instance;
        case FULL_POPUP_TYPE::GEM: return UIGem::Instance;
        case FULL_POPUP_TYPE::JEWEL: return UIJewel::Instance;
        default: return nullptr;
    }
}

bool InSmithyUi() {
    return OpenSocketPage() || (UiManager::Instance && UiManager::Instance->PopupType == FULL_POPUP_TYPE::ENCHANT);
}

bool IsChoosing() {
    return Mods::Enabled && InSmithyUi();
}

bool CharInfoOpen() {
    return UICharInfo::Instance && UICharInfo::Instance->IsOpen();
}

int CurTab() {
    return UIInventory::Instance ? UIInventory::Instance->selectEquipTab : 0;
}

// The slots in which the tab's active list holds this key; empty when the tab has no list.
std::vector<int> SlotsOn(int tab, int key) {
    const std::vector<int>* list = Mods::ActiveList(tab);
    return list ? Mods::SlotsOf(*list, key) : std::vector<int>();
}

/// -1 when the slot is not among them.
int PositionIn(const std::vector<int>& slots, int slot) {
    const auto found = std::ranges::find(slots, slot);
    return found == slots.end() ? -1 : static_cast<int>(found - slots.begin());
}

// Records the choice even for an item worn once, so that the next tap has something to compare
// with. With several slots it returns the target for that one slot, otherwise the stack itself.
// The position must be a valid index into slots.
ItemPtr Choose(int tab, const std::vector<int>& slots, int position, const ItemPtr& stack) {
    State().lastStack = stack;
    State().lastPosition = position;
    return slots.size() > 1 ? Mods::TargetFor(*Mods::ActiveList(tab), slots.at(position), stack) : stack;
}

/// As if the player had tapped the item again, which moves on to its next slot.
void OnClickSlotToggle(int key) {
    const Ref<UIInventory> bag = UIInventory::Instance;
    const Tables::Item* row = Tables::Item::Get(key);
    if (!IsChoosing() || !bag || !row) return;

    // A socket selected for the old target must be left before the target changes.
    if (const Ref<UISmithy> page = OpenSocketPage(); page && page->SelectSocket >= 0) page->LeaveSocketMode();
    if (!bag->EquipTopToggleObj->ActiveSelf()) bag->SetInvenItem();
    bag->ItemClickAct(row, ToText(key));
}

/// An empty `counter` hides the button beside the cell.
void ShowSlotToggle(Ref<ItemSlot> cell, const std::string& counter, int key) {
    // The button is looked up beside the cell, under its parent; layouts without one are skipped.
    const Ref<Node> button = cell->node->Parent() ? cell->node->Parent()->Find("SlotToggleBtn") : nullptr;
    if (!button) return;
    button->SetActive(!counter.empty());
    if (counter.empty()) return;

    State().toggle = button;
    button->GetInChildren<Label>()->SetText(counter + " ▶");
    TouchArea::Of(button)->onClick.Set([key] { OnClickSlotToggle(key); });
}

/// Notes the pressed cell if it holds something worn twice. False when none of the cells was pressed.
bool Note(int tab, const std::vector<Ref<ItemSlot>>& cells, Ref<Node> pressed) {
    // The loop stops at the shorter of list and cells, and does not run at all without a list.
    const std::vector<int>* list = Mods::ActiveList(tab);
    for (int slot = 0; list && slot < std::min(std::ssize(*list), std::ssize(cells)); ++slot) {
        if (!cells[slot] || !pressed->IsWithin(cells[slot]->node)) continue;
        const int key = (*list)[slot];
        // An item worn once is not noted, yet the result is still true: the pressed cell was
        // found, and the caller need not search the other tab.
        if (Mods::SlotsOf(*list, key).size() > 1) State().tapped = {tab, slot, key};
        return true;
    }
    return false;
}

// Opens the jewel page once the popup manager is free and the character panel has closed, waiting
// at most 3 seconds. The wait uses unscaled time, so it also ends while the game is paused or
// slowed.
Routine OpenJewelWhenReady() {
    const Ref<UiManager> ui = UiManager::Instance;
    const auto isBusy = [ui] { return !ui->isReadyOpenPopup || CharInfoOpen(); };
    for (float waited = 0; isBusy() && waited < kLongestOpenWait; waited += Time::UnscaledDelta()) co_await NextFrame();

    // All of it is checked again, since things may have changed during the wait. Giving up also
    // drops the request, so a later visit to the bag does not jump to an old slot.
    if (!Mods::Enabled || !UIJewel::Instance || isBusy() || !State().pending) {
        State().pending = {};
    } else if (UIJewel::Instance->IsOpen()) {
        // The page is already up, so no opening will follow that could take the request.
        Mods::ConsumePendingOpen(UIInventory::Instance);
    } else {
        ui->OpenEntry(UIJewel::Instance);  // The bag opens beside it, and takes the request.
    }
}

// The gear may have changed since the link was shown; if the item is no longer in that slot, the
// position is -1 and nothing happens.
void OpenSmithyForSlot(SlotPlace place) {
    const int position = PositionIn(SlotsOn(place.tab, place.key), place.slot);
    if (!UiManager::Instance || !Mods::Enabled || position < 0) return;

    // ResolveInit reads this position later, which is how the page ends up on the linked slot
    // rather than the first one.
    State().positions[{place.tab, place.key}] = position;
    State().pending = place;
    State().pendingAt = Time::RealSinceStart();
    SmithyEquipTabMemory::Preselect(place.tab);
    // Must come before the routine starts waiting, as that treats an open character panel as busy.
    if (CharInfoOpen()) UICharInfo::Instance->ManagerClosePopup();
    UiManager::Instance->Start(OpenJewelWhenReady());
}

// Clears the handler as well, so the hidden label does not keep the old place.
void Hide(Ref<Label> link) {
    link->node->SetActive(false);
    TouchArea::Of(link->node)->onClick.Set({});
}

}  // namespace

// The target shown when a tab opens, before any tap. An item worn more than once returns to its
// remembered slot, or to the first if none is stored. The position is clamped because slots can
// have gone since: a remembered 2 with two slots left becomes 1.
ItemPtr EquipSlotMods::ResolveInit(int topTab, const ItemPtr& stack) {
    if (!stack || !IsChoosing()) return stack;
    const std::vector<int> slots = SlotsOn(topTab, stack->ItemKey);
    if (slots.size() <= 1) return stack;
    const int remembered = State().positions[{topTab, stack->ItemKey}];
    return Choose(topTab, slots, std::min(remembered, static_cast<int>(slots.size()) - 1), stack);
}

// The target after a tap. Tapping the same stack again moves to the next slot and wraps round, so
// three slots go 0, 1, 2, 0; another stack starts at 0. An item worn once is recorded too, but
// gets no message.
ItemPtr EquipSlotMods::ResolveClick(const ItemPtr& stack) {
    if (!stack || !IsChoosing()) return stack;
    const std::vector<int> slots = SlotsOn(CurTab(), stack->ItemKey);
    const int count = static_cast<int>(slots.size());
    if (count <= 1) return Choose(CurTab(), slots, 0, stack);

    const int position = stack == State().lastStack ? (State().lastPosition + 1) % count : 0;
    State().positions[{CurTab(), stack->ItemKey}] = position;
    const std::string message =
        UiText::Get("UiMsg_SlotMods_Target", "{0}/{1} 칸이 대상입니다. 같은 장비를 다시 누르면 다음 칸으로 바뀝니다.",
                    "Slot {0}/{1} selected. Tap the same item again to switch slots.");
    if (UISystem::Instance) UISystem::Instance->SetMsg(Format(message, position + 1, count));
    return Choose(CurTab(), slots, position, stack);
}

// Shows a counter such as "2/3" on the cell and on the button beside it. Outside the smithy, or
// for an item worn once, the counter is empty, which clears the badge and hides the button.
void EquipSlotMods::ShowTargetBadge(Ref<ItemSlot> slot, const ItemPtr& target) {
    if (!slot) return;
    const int key = target ? target->ItemKey : 0;
    const std::vector<int> slots = IsChoosing() ? SlotsOn(CurTab(), key) : std::vector<int>();

    std::string counter;
    if (slots.size() > 1) {
        // A copy made for one slot knows its slot; a plain stack has its position worked out from
        // the list. One that is not found shows as 1.
        const int position =
            IsSlotItem(target) ? PositionIn(slots, SlotOfCopy(target)) : StackPos(*ActiveList(CurTab()), slots, key);
        counter = Concat(std::max(position, 0) + 1, '/', slots.size());
    }
    ShowSlotToggle(slot, counter, key);
    EquipDupRule::ShowBadgeText(slot, counter.empty() ? "" : "[ffd27a]" + counter + "[-]");
}

void EquipSlotMods::NoteCharInfoTap(const std::vector<Ref<ItemSlot>>& merSlots,
                                    const std::vector<Ref<ItemSlot>>& petSlots) {
    // Cleared first, so a press outside the cells does not leave the previous tap behind for the
    // next popup.
    State().tapped = State().linked = {};
    const Ref<Node> pressed = UiInput::PressedNode();
    if (Enabled && pressed && !Note(kMercenaryTab, merSlots, pressed)) Note(kPetTab, petSlots, pressed);
}

// Gives the popup the item as the tapped slot has it. The stack itself is returned when there is
// no list or the slot has nothing of its own.
ItemPtr EquipSlotMods::ResolveCharPopup(const ItemPtr& stack) {
    const std::vector<int>* list = ActiveList(State().tapped.tab);
    const ItemPtr item = list ? ItemForCalc(*list, State().tapped.slot, stack) : stack;
    // A copy, so that the popup cannot change what the slot holds.
    return item == stack ? stack : std::make_shared<InvenItem>(*item);
}

void EquipSlotMods::ApplyPopupLink(Ref<UIItemPopup> pop, ITEM_POPUP_TYPE type, const ItemPtr& item) {
    // The tap is used up here, but linked keeps it, so refreshing the same popup still shows the
    // link.
    if (State().tapped) State().linked = std::exchange(State().tapped, {});
    const SlotPlace place = State().linked;
    const Ref<Label> link = pop->linkTxt;
    const bool smithyExists = UIJewel::Instance && UIJewel::Instance->node->ChildCount() > 0;
    // The key comparison stops a place left from an earlier tap from being offered for a different
    // item.
    if (type != ITEM_POPUP_TYPE::CHAR_INFO || !Enabled || !item || !place || item->ItemKey != place.key ||
        !smithyExists) {
        Hide(link);
        return;
    }

    // Players count from 1, so position 1 reads as slot 2; a slot no longer found reads as 1.
    const int number = std::max(0, PositionIn(SlotsOn(place.tab, place.key), place.slot)) + 1;
    const std::string caption =
        UiText::Get("UI_SLOTMODS_LINK", "{0}번째 칸만 따로 설정하기(대장간)", "Set up slot {0} on its own (Smithy)");
    link->SetText("[url=slot][u][8CD0FF]▶ " + Format(caption, number) + "[-][/u][/url]");
    link->node->SetActive(true);
    TouchArea::Of(link->node)->onClick.Set([place] { OpenSmithyForSlot(place); });
    State().link = link;
}

void EquipSlotMods::HidePopupLink(Ref<UIItemPopup> pop) {
    Hide(pop->linkTxt);
}

// An expired request is dropped first. One that is still valid but comes too early, with no bag or
// smithy page open yet, stays pending for a later call.
void EquipSlotMods::ConsumePendingOpen(Ref<UIInventory> inv) {
    if (Time::RealSinceStart() - State().pendingAt > PEND_TTL) State().pending = {};
    if (!State().pending || !inv || !IsChoosing()) return;

    // Taken out before the tab clicks below, so that if they lead back here the request is not
    // handled twice.
    const SlotPlace place = std::exchange(State().pending, {});
    const Tables::Item* row = Tables::Item::Get(place.key);
    if (!row) return;
    if (inv->selectEquipTab != place.tab)
        place.tab == kMercenaryTab ? inv->OnClickMercenaryEquipTab() : inv->OnClickPetEquipTab();

    // Item types count from 1 and side tabs from 0, so type 3 opens SideTabList[2]. A type without
    // a tab ends the jump here.
    const int side = row->ItemType - 1;
    if (side < 0 || side >= std::ssize(inv->SideTabList)) return;
    // Stored before the click, so the tab can already find the item when it opens.
    SmithyEquipTabMemory::Remember(place.tab, side, place.key);
    inv->OnClickSideTab(inv->SideTabList[side]);

    const Ref<UIJewel> page = UIJewel::Instance;
    // If the click has not put this item on the page, it is set directly; ResolveInit then picks
    // the position that OpenSmithyForSlot stored.
    if (page && (!page->Target() || page->Target()->ItemKey != place.key)) {
        page->SetJewelInfo(ResolveInit(place.tab, UIInventory::GetItem(place.key)));
    }
}

// Resets the shared state, keeping the old one just long enough to reach its widgets. While the
// feature is on, that is all; once it is off, the link and button still on screen are hidden too.
void EquipSlotMods::ForgetChoices() {
    const Choices old = std::exchange(State(), {});
    if (Enabled) return;
    if (old.link) Hide(old.link);
    if (old.toggle) old.toggle->SetActive(false);
    // Selects the current side tab again, so an open bag is rebuilt without slot targets.
    if (const Ref<UIInventory> bag = UIInventory::Instance; bag && bag->IsOpen() && InSmithyUi()) {
        bag->SetSideTabObj(bag->selectSideTab);
    }
}

}  // namespace vorlane
