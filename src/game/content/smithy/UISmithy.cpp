/*
 * Holds what the smithy's pages share: choosing the target item, moving from page to page, opening
 * the bag beside them, and locking tabs. Tab taps go through OnClickSmithyTab to a handler and
 * mostly end in SwitchTo, which checks the locks, closes the other pages and opens the new one.
 * Init picks the target from worn gear first and from the owned list second. The awaken and
 * immortal craft tabs are no pages of their own: they open the enhancement page and then set its
 * mode.
 */
#include "game/content/smithy/UISmithy.h"

#include <algorithm>

#include "base/Strings.h"
#include "engine/Node.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/content/smithy/ImmortalPromote.h"
#include "game/content/smithy/SmithyEquipTabMemory.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/ui/ContentGate.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudEntries.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {

namespace {

constexpr std::string_view kAwakenContent = "OpenEqAwaken";
constexpr int kWingSide = UIInventory::kWingSide;
constexpr int kWingSlot = 6;

// Calls SetActive only on a real change and ignores a null node, so the refresh methods can run at
// any time, even before their tab has been found.
void SetShownIfChanged(const Ref<Node>& node, bool shown) {
    if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

bool MayOpen() {
    return UiManager::Instance && UiManager::Instance->isReadyOpenPopup;
}

void CloseFullPopup() {
    if (UIFullPopup::Instance) UIFullPopup::Instance->ClosePopup();
}

/// The key of what the hero or the companion in the party wears in the slot that the tabs name; 0 for none.
int EquippedKey(int topTab, int sideTab) {
    const AccountManager& account = *AccountManager::Instance();
    switch (topTab) {
        case UIInventory::kHeroTab: {
            // The wing tab's number is not its index in the worn list, so it is mapped to slot 6;
            // the other tabs are used as they are.
            const int slot = sideTab == kWingSide ? kWingSlot : sideTab;
            if (slot < 0 || slot >= std::ssize(account.EquipList)) return 0;
            const auto& worn = account.EquipList.at(slot);
            return worn ? worn->ItemKey : 0;
        }
        case UIInventory::kMercenaryTab: {
            if (!account.Mercenary || sideTab < 0) return 0;
            // Side tabs 0 to 3 are their own slots, tab 4 shares slot 1, and later tabs share slot
            // 3.
            const int slot = sideTab <= 3 ? sideTab : sideTab == 4 ? 1 : 3;
            const auto& keys = account.Mercenary->EquipList;
            return slot < std::ssize(keys) ? keys.at(slot) : 0;
        }
        case UIInventory::kPetTab: {
            if (!account.Pet) return 0;
            // Tabs up to 4 all look at slot 0 and later ones at slot 2.
            const int slot = sideTab <= 4 ? 0 : 2;
            const auto& keys = account.Pet->EquipList;
            return slot < std::ssize(keys) ? keys.at(slot) : 0;
        }
        default: return 0;
    }
}

/// Whether a row belongs to the bag's current list for that top tab.
bool MatchesShownTab(const Tables::Item& row, int topTab) {
    const Ref<UIInventory> bag = UIInventory::Instance;
    if (!bag) return false;
    // Side tabs count from 0 and item types from 1, so tab 2 lists type 3. The hero's list does
    // not follow this rule and asks the bag for its type.
    const int sideType = bag->selectSideTab + 1;
    switch (topTab) {
        case UIInventory::kHeroTab: return row.Job == 1 && row.ItemType == bag->SideTabItemType();
        case UIInventory::kMercenaryTab: return row.Job >= 2 && row.Job <= 5 && row.ItemType == sideType;
        case UIInventory::kPetTab: return row.Job == 6 && row.ItemType == sideType;
        default: return false;
    }
}

}  // namespace

void UISmithy::OnStart() {
    SetupSmithyTabExtras();
}

// Late, and once as it opens, so that a popup opened after the screen changed while it was closed is drawn fitted.
void UISmithy::OnOpenLateFrame() {
    if (page && UiScreen::Size() != arrangedFor) ArrangePage();
}

void UISmithy::OpenBagBeside() {
    const Ref<UIInventory> bag = UIInventory::Instance;
    if (!bag) return;
    // The bag reloads every owned list when it opens, so it must open on the equipment, whose tab click chooses the
    // target again from the new lists.
    bag->isEquipInven = true;
    // The opening may wait some frames, so it runs as a routine, while the back object is hidden
    // at once.
    Start(OpenInvenPopUP(bag));
    SetShown(bag->BackObj, false);
}

void UISmithy::CloseBagBeside() {
    const Ref<UIInventory> bag = UIInventory::Instance;
    if (!bag) return;
    // Shown again even when the bag is not closed below, because the bag is also used on its own
    // and needs it there.
    SetShown(bag->BackObj, true);
    if (bag->IsOpen() && UiManager::Instance->CanClosePopup(bag)) bag->ManagerClosePopup();
}

// ---- The target ----

void UISmithy::Init(int topTab, int sideTab) {
    if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
    RefreshImmortalCraftLock();

    std::shared_ptr<InvenItem> candidate;
    if (topTab >= UIInventory::kHeroTab && topTab <= UIInventory::kPetTab) {
        // A worn item wins over the list. If its key finds no item, the search below still runs.
        if (const int key = EquippedKey(topTab, sideTab); key != 0) candidate = UIInventory::GetItem(key);
        if (!candidate) {
            for (const auto& stack : AccountManager::Instance()->GotItemList) {
                const Tables::Item* row = stack ? Tables::Item::Get(stack->ItemKey) : nullptr;
                // The bag's selected side tab decides the match here, not the sideTab argument,
                // and the first fitting entry ends the search.
                if (row && MatchesShownTab(*row, topTab)) {
                    candidate = UIInventory::GetItem(row->key);
                    break;
                }
            }
        }
    }
    // The candidate is only a proposal: it goes through the tab memory and then ResolveInit, whose
    // result becomes the target. It may be null, as for a top tab outside the three.
    TargetInvenItem = EquipSlotMods::ResolveInit(topTab, SmithyEquipTabMemory::PickedFor(topTab, sideTab, candidate));
}

// ---- Switching pages ----

bool UISmithy::SwitchTo(Ref<UIPopup> target) {
    // A page whose content is still shut says what opens it, as its entry on the menu does.
    if (!ContentGate::CheckOrToast(HudEntries::LockOf(target)) || !MayOpen()) return false;
    // Nothing is closed until both checks have passed, so a refused switch leaves the current page
    // as it was. The target is spared by the closing step and opened last.
    CloseFullPopup();
    CloseOtherSmithy(target);
    UiManager::Instance->OpenPopup(target);
    return true;
}

void UISmithy::OnClickEnchant() {
    SwitchTo(UIEnchant::Instance);
}

void UISmithy::OnClickEnhancement() {
    SwitchTo(UIEnhancement::Instance);
}

void UISmithy::OnClickJewel() {
    SwitchTo(UIJewel::Instance);
}

void UISmithy::OnClickGem() {
    SwitchTo(UIGem::Instance);
}

void UISmithy::OnClickRune() {
    SwitchTo(UIRune::Instance);
}

// Closes the smithy pages and the jewel crafting page, except the one to keep. A popup in the
// manager's list must be closed through the manager so that the list stays right; one that is
// showing without being listed is just hidden.
void UISmithy::CloseOtherSmithy(Ref<UIPopup> keep) {
    const Ref<UIPopup> others[] = {UIEnhancement::Instance, UIEnchant::Instance, UIJewel::Instance,
                                   UIRune::Instance,        UIGem::Instance,     UIManufacturingJewel::Instance};
    const Ref<UiManager> ui = UiManager::Instance;
    for (const Ref<UIPopup>& popup : others) {
        if (!popup || popup == keep) continue;
        const bool listed = ui && std::ranges::count(ui->PopupList, popup) > 0;
        // A popup with no children has to be handled first, since the last branch reads child 0.
        if (popup->node->ChildCount() == 0) {
            if (listed) popup->ManagerClosePopup();
        } else if (listed) {
            popup->ManagerClosePopup();
        } else if (popup->node->Child(0)->ActiveSelf()) {
            popup->SetActiveChildObj(false);
        }
    }
}

Routine UISmithy::OpenInvenPopUP(Ref<UIPopup> target) {
    // The flag is read before the wait and written back after it, so the popup opens with the
    // value from the moment of the request, even if it changed meanwhile.
    const bool guided = UiManager::Instance->isMissionSlotOpen;
    co_await Until([] { return MayOpen(); });
    UiManager::Instance->isMissionSlotOpen = guided;
    UiManager::Instance->OpenPopup(target);
}

// ---- The awaken and immortal craft tabs ----

Ref<Node> UISmithy::FindDeepTrimSmithy(Ref<Node> root, std::string_view name) {
    if (!root) return nullptr;
    // The node's name is trimmed but the wanted name is not, so pass it without outer spaces. The
    // root itself can match, and a parent is tested before its children, so the first match in
    // depth-first order wins.
    if (TrimView(root->Name()) == name) return root;
    for (int i = 0; i < root->ChildCount(); ++i) {
        if (Ref<Node> found = FindDeepTrimSmithy(root->Child(i), name)) return found;
    }
    return nullptr;
}

void UISmithy::SetupSmithyTabExtras() {
    // The exchange returns the old value, so the first call goes on and later ones stop here.
    if (std::exchange(_extrasSet, true)) return;
    SetupImmortalCraftTab();
    SetupAwakenTabLock();
    LockPageTabs();
}

// The tabs of the pages whose content is still shut carry its lock, as the menu's entries do; a tap on the lock says
// what opens it. The pages have all been made by the time that the first of them starts.
void UISmithy::LockPageTabs() {
    if (!smithyTabs) return;
    const std::pair<int, Ref<UIPopup>> pages[] = {{kEnhanceTab, UIEnhancement::Instance},
                                                  {kEnchantTab, UIEnchant::Instance},
                                                  {kJewelTab, UIJewel::Instance},
                                                  {kGemTab, UIGem::Instance},
                                                  {kRuneTab, UIRune::Instance}};
    for (const auto& [tab, window] : pages) {
        const std::string key = HudEntries::LockOf(window);
        // An empty key means that the page has no lock. The tab number is also the child index in
        // the strip, so the tab constants must follow the strip's order; a number past the end is
        // skipped.
        if (key.empty() || tab >= smithyTabs->Count()) continue;
        LockTab(smithyTabs->node->Child(tab), key);
    }
}

void UISmithy::SetupImmortalCraftTab() {
    _craftTab = FindDeepTrimSmithy(node, "ImmortalCraftTab");
    RefreshImmortalCraftTab();
    // The handler is added once even if the setup runs again; a second one would refresh the tab
    // twice for each change.
    if (!std::exchange(_craftTabHooked, true)) {
        ImmortalGate::Changed().Add(Ref<UISmithy>(this), [this] { RefreshImmortalCraftTab(); });
    }
}

void UISmithy::RefreshImmortalCraftTab() {
    if (!_craftTab) return;
    SetShownIfChanged(_craftTab, ImmortalGate::Open());
    // The strip is fitted after the tab is shown or hidden, since that changes which tabs need
    // room.
    FitSmithyTabs();
    RefreshImmortalCraftLock();
}

void UISmithy::RefreshImmortalCraftLock() {
    if (!_craftTab) return;
    // This lock is separate from the gate: the gate hides the whole tab, while the lock covers a
    // visible tab until the account owns an item that can be promoted.
    SetShownIfChanged(FindDeepTrimSmithy(_craftTab, "LockBtn"), !HasMythicS5());
}

void UISmithy::SetupAwakenTabLock() {
    const Ref<Node> tab = FindDeepTrimSmithy(node, "EnhancementMaxTab");
    const Ref<Node> lock = tab ? FindDeepTrimSmithy(tab, "LockBtn") : nullptr;
    if (!lock) return;
    // The lock button gets the same content key that RefreshAwakenTabLock tests, so the lock and
    // its button refer to the same content.
    if (const Ref<LockBtn> button = lock->Get<LockBtn>()) button->key = std::string(kAwakenContent);
    _awakenLock = lock;
    RefreshAwakenTabLock();
}

void UISmithy::RefreshAwakenTabLock() {
    SetShownIfChanged(_awakenLock, !ContentUnlocks::IsOpen(kAwakenContent));
}

bool UISmithy::HasMythicS5() {
    if (!AccountManager::Instance()) return false;
    for (const auto& stack : AccountManager::Instance()->ItemList) {
        // An entry with a count of 0 does not count as owned, even though it is in the list.
        if (stack && stack->Count > 0 && ImmortalPromote::IsPromotable(stack)) return true;
    }
    return false;
}

void UISmithy::OnClickSmithyTab(int tab) {
    // The strip marks a tapped tab at once; this page's own stays marked for as long as it is shown.
    if (smithyTabs) smithyTabs->Select(ownTab);
    switch (tab) {
        case kEnhanceTab: return OnClickEnhancement();
        case kAwakenTab: return OnClickAwakenShortcut();
        case kCraftTab: return OnClickImmortalCraft();
        case kEnchantTab: return OnClickEnchant();
        case kJewelTab: return OnClickJewel();
        case kGemTab: return OnClickGem();
        case kRuneTab: return OnClickRune();
        default: return;
    }
}

void UISmithy::OnClickAwakenShortcut() {
    // The awaken content has its own key, which SwitchTo would not test: it asks only about the
    // enhancement page's lock.
    if (!ContentUnlocks::CheckOrToast(kAwakenContent) || !MayOpen()) return;
    SwitchTo(UIEnhancement::Instance);
    if (UIEnhancement::Instance) UIEnhancement::Instance->SetAwakenMode(true);
}

void UISmithy::OnClickImmortalCraft() {
    if (!ImmortalGate::Open()) return UISystem::Toast("UI_UPDATE_PREPARING");
    if (!HasMythicS5()) {
        UISystem::Toast(IMMORTAL_CRAFT_LOCK_KEY);
        // The item may have gone since the lock was last drawn, so the tab is brought up to date
        // along with the message.
        return RefreshImmortalCraftLock();
    }
    // On the enhancement page itself only the mode changes; a switch would close and reopen popups
    // for nothing.
    if (Ref<UIEnhancement> enhancement = UIEnhancement::Instance; enhancement && enhancement == this) {
        return enhancement->SetCraftMode(true);
    }
    // The mode is set only after a successful switch, so a refusal leaves the enhancement page's
    // mode alone.
    if (!SwitchTo(UIEnhancement::Instance)) return;
    if (UIEnhancement::Instance) UIEnhancement::Instance->SetCraftMode(true);
}

// ---- Sockets: the three socket pages override these ----

bool UISmithy::isEquip(int /*jewelKey*/) const {
    return false;
}

bool UISmithy::isEmpty() const {
    return false;
}

// Swaps an item held from earlier for the account's present record of it, as reloading the lists
// can replace the records. An item still in the list, or one that EquipSlotMods knows as a slot
// item, is returned unchanged; otherwise the record is looked up by key. With no item or no
// account the argument comes back as it is.
std::shared_ptr<InvenItem> UISmithy::Current(const std::shared_ptr<InvenItem>& item) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!item || !account) return item;
    if (std::ranges::find(account->ItemList, item) != account->ItemList.end() || EquipSlotMods::IsSlotItem(item)) {
        return item;
    }
    return FindRecord(account->ItemList, &InvenItem::ItemKey, item->ItemKey);
}

}  // namespace vorlane
