// The bag's life as a popup, and its tabs.

#include "game/content/inventory/UIInventory.h"

#include "engine/input/Input.h"
#include "game/actions/NetworkManager.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/EquipHelpTab.h"
#include "game/content/inventory/PopupChoiceItemBox.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/SmithyBagListMemory.h"
#include "game/content/smithy/SmithyEquipTabMemory.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/UIDungeon.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

using namespace BagFeedback;

constexpr int kEquipmentBag = 0;
constexpr int kEtcBag = 1;
// What SideTabItemType answers for a tab that matches no item type.
constexpr int kNoItemType = 99;

/// The positions in a guide quest's `GuideQuestmoving`. Their values count from 1.
enum class GuideStep { Popup, TopTab, SideTab };

/// None without a guide quest.
std::optional<int> GuideChoice(GuideStep step) {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    if (!guide || !guide->targetQuestTb) return std::nullopt;
    return ValueAt(guide->targetQuestTb->GuideQuestmoving, static_cast<std::size_t>(step));
}

// Decides for PopupOpen whether a quest leads to the equipment bag. Equipment itself and three of
// the smithy's panels do.
bool GuideWantsEquipment() {
    using enum GUIDE_MISSION_MOVING;
    const auto destination = static_cast<GUIDE_MISSION_MOVING>(GuideChoice(GuideStep::Popup).value_or(0));
    return destination == EQUIPMENT || destination == ENHANCEMENT || destination == ENCHANT || destination == JEWEL;
}

/// The smithy panel beside which the bag stands, if any.
Ref<UISmithy> OpenSmithyPanel() {
    // Null for a host that is no smithy panel, so SetSideTabObj tests the result before using it.
    switch (Host()) {
        case FULL_POPUP_TYPE::ENHANCEMENT: return UIEnhancement::Instance;
        case FULL_POPUP_TYPE::RUNE: return UIRune::Instance;
        case FULL_POPUP_TYPE::GEM: return UIGem::Instance;
        case FULL_POPUP_TYPE::JEWEL: return UIJewel::Instance;
        case FULL_POPUP_TYPE::ENCHANT: return UIEnchant::Instance;
        default: return nullptr;
    }
}

/// Tells the guide of a top tab's click, in the bag alone or beside one of `guidedHosts`.
void ReportTabClick(int tab, std::initializer_list<FULL_POPUP_TYPE> guidedHosts) {
    constexpr int kTopTabStep = 2;
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    if (!guide) return;

    if (IsStandalone()) {
        // Tabs count from 0 and the guide from 1, so tab 2 is reported as 3.
        guide->TabClickArrow(UIInventory::Instance, kTopTabStep, tab + 1);
    } else if (std::ranges::count(guidedHosts, Host()) > 0) {
        guide->TabClickArrow(OpenSmithyPanel(), kTopTabStep, tab + 1);
    }
}

/// An index outside the list hides them all.
void ShowOnly(const std::vector<Ref<Node>>& marks, int index) {
    for (int i = 0; i < std::ssize(marks); ++i) SetShown(marks[i], i == index);
}

void CloseIfOpen(const Ref<UIPopup>& popup) {
    if (popup && popup->IsOpen()) popup->ManagerClosePopup();
}

}  // namespace

void UIInventory::OnStart() {
    SortItemList();
    SortMaterialList();
    for (const Ref<Node>& marker : socketObjList) SetShown(marker, false);
    OnClickCloseChoiceItemBoxPanel();
    RefreshBagBadge();
}

void UIInventory::OnOpenFrame() {
    // While the player types in a text field, M and N are letters and not shortcuts.
    if (Input::TextEntryField()) return;
    if (Input::KeyPressed(Key::M)) SetConsumeItem();
    if (Input::KeyPressed(Key::N)) SetJewelItem();
}

// Late, and once as it opens, so that a bag opened after the screen changed while it was closed is drawn fitted.
void UIInventory::OnOpenLateFrame() {
    // A window made taller, shorter or of another width may take the panels over the bag or back above it.
    if (UiScreen::Size() == floatedFor) return;
    FloatPanelsWhenShort();
    PlaceInfoViews();
}

// ---- Opening and closing ----

void UIInventory::PopupOpen() {
    RefreshBagTypeToggle();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
    // A mission overrides the bag chosen last, and isMissionOpen later sends ShowReloadedBag to
    // the guided tab.
    if (UiManager::Instance->isMissionSlotOpen) {
        isEquipInven = GuideWantsEquipment();
        isMissionOpen = isEquipInven;
    }
    // The tabs are filled in the callback, which reads isEquipInven and isMissionOpen; both have
    // to be settled before this call.
    NetworkManager::Instance()->InitInventory([this] { ShowReloadedBag(); });
}

// Brings the popup to a known state, then opens one of three starts: the quest's tab, the
// remembered equipment tab, or the material tab of the other bag.
void UIInventory::ShowReloadedBag() {
    SelectItem = nullptr;
    SelectMaterial = nullptr;
    SelectJewel = nullptr;
    SelectUseItem = nullptr;
    CloseIfOpen(UIDungeon::Instance);
    CloseIfOpen(UIDispatch::Instance);

    SetShown(AllSellBtnObj, false);
    SetShown(AllDisassemblyBtnObj, false);
    SetShown(bagTypObjs, !IsStandalone());
    SetActiveChildObj(true);
    OnClickCloseChoiceItemBoxPanel();
    OnClickCloseDisassemblyResult();
    FitToCompany();
    EquipHelpTab::Close();
    // Init waits for the end of the frame, so the tab chosen below is listed first and then listed
    // again in sorted order.
    Start(Init());

    // Leaves early: a guided opening does its own scroll reset and skips both the remembered
    // position and the pending opening.
    if (isEquipInven && isMissionOpen) return ClickGuidedTab();
    if (isEquipInven) {
        SmithyEquipTabMemory::Open();
    } else {
        OnClickConsumeTab();
    }
    ResetScroll();
    // Has to follow the reset, which would otherwise throw the remembered position away.
    SmithyEquipTabMemory::RestoreScroll();
    EquipSlotMods::ConsumePendingOpen(this);
}

// Runs an ordinary tab click with GuidedTab raised around it, so that the tab memory can tell it
// from the player's own.
void UIInventory::ClickGuidedTab() {
    SmithyEquipTabMemory::GuidedTab = true;
    // Quest values count from 1, so 1 less gives the tab. A missing value, or one that names
    // neither pets nor mercenaries, opens the hero's tab.
    switch (GuideChoice(GuideStep::TopTab).value_or(1) - 1) {
        case kPetTab: OnClickPetEquipTab(); break;
        case kMercenaryTab: OnClickMercenaryEquipTab(); break;
        default: OnClickCharEquipTab(); break;
    }
    // Lowered only after the click, because SwitchWearer reads it to choose the side tab. Left up,
    // it would force the quest's side tab on later clicks too.
    isMissionOpen = false;
    SmithyEquipTabMemory::GuidedTab = false;
    ResetScroll();
}

Routine UIInventory::Init() {
    co_await EndOfFrame();
    SortItemList();
    SortMaterialList();
    // Only the hero's list is drawn again, and only while the equipment tabs are on show.
    if (EquipTopToggleObj->ActiveSelf() && selectEquipTab == kHeroTab) SetInvenItem();
    // The material tab was listed before the sort; left so, it would change its order on the next visit.
    RefreshEtcIfOpen(kMaterialTab);
}

void UIInventory::PopupClose() {
    EquipHelpTab::Close();
    SetShown(UiManager::Instance->InvenNewObj, false);
    // Alone, the bag closes its own side panels; beside another panel, it closes the full popup
    // that holds both.
    if (IsStandalone()) {
        OnClickCloseInfoPanel();
        OnClickCloseAllSellPanel();
    } else {
        UIFullPopup::Instance->ClosePopup();
    }

    std::exchange(resultRoutine, nullptr).Stop();
    // Stopping the routine midway means that nothing else would lower this flag here, and while it
    // is up the tabs and ManagerClosePopup ignore the player.
    isCombining = false;
    OfferCombining(false);

    // A smithy panel gives the button a handler of its own.
    if (IsOpen()) CloseBtn->onClick.Set(CLICK(ManagerClosePopup));
    SetActiveChildObj(false);
}

// A close asked for while combining runs is dropped, not kept for later.
void UIInventory::ManagerClosePopup() {
    if (!isCombining) UIPopup::ManagerClosePopup();
}

// One press closes one thing. The help tab's test also does the closing, hence its empty branch,
// and the popup itself goes only when none of its panels took the press.
void UIInventory::OnTouchBack() {
    // The frontmost of the bag's own panels closes first, as its close button would.
    if (UiElement::Of(PopupChoiceItemBox->node)->IsVisible()) {
        OnClickCloseChoiceItemBoxPanel();
    } else if (EquipHelpTab::ConsumeBack()) {
        // Its sheet, or the help page.
    } else if (DisassemblyResultObj->ActiveSelf()) {
        OnClickCloseDisassemblyResult();
    } else if (IsPanelShown(itemAllSellPanel->node)) {
        OnClickCloseAllSellPanel();
    } else if (IsPanelShown(itemInfoPanel->node)) {
        OnClickCloseInfoPanel();
    } else {
        UIPopup::OnTouchBack();
    }
}

Ref<Node> UIInventory::FindChildDeep(Ref<Node> top, std::string_view name) {
    return top ? top->FindDeep(name) : nullptr;
}

// ---- The two bags ----

void UIInventory::OnClickEquipInven() {
    // Set even while the bag is closed, so that the next opening starts with equipment unless a
    // mission decides otherwise.
    isEquipInven = true;
    if (IsOpen()) OnClickCharEquipTab();
    RefreshBagTypeToggle();
}

void UIInventory::OnClickEtcInven() {
    isEquipInven = false;
    // Seen, but a box still waits to be opened.
    SetShown(UiManager::Instance->BagNewObj, HoldsOpenableBox());
    // Shown for this bag only: SetSidTabOjbOnOff hides it again when the equipment tabs are laid
    // out.
    SetShown(ChanceDetailBtn, true);
    if (IsOpen()) OnClickConsumeTab();
    RefreshBagTypeToggle();
}

void UIInventory::MarkBag(int bag) {
    ShowOnly(bagTypeToggles, bag);
    RefreshBagTypeToggle();
}

// Goes by the grid that is showing and not by isEquipInven, and offers the button of the bag that
// is not on screen.
void UIInventory::RefreshBagTypeToggle() {
    const bool showsEquipment = EquipInvenGrid->node->ActiveSelf();
    SetShown(_bagToggleEquip, !showsEquipment);
    SetShown(_bagToggleEtc, showsEquipment);
}

// ---- The equipment bag's top tabs ----

void UIInventory::OnClickCharEquipTab() {
    SwitchWearer(kHeroTab, CharEquipNewIcon);
}

void UIInventory::OnClickMercenaryEquipTab() {
    SwitchWearer(kMercenaryTab, MerEquipNewIcon);
}

void UIInventory::OnClickPetEquipTab() {
    SwitchWearer(kPetTab, PetEquipNewIcon);
}

// The shared body of the three equipment tabs. The return for combining comes before
// BeginTabSwitch, so each begin is met by its EndTabSwitch.
void UIInventory::SwitchWearer(int tab, Ref<Node> badge) {
    SmithyBagListMemory::SaveEtc();
    if (isCombining) return;

    SmithyEquipTabMemory::BeginTabSwitch();
    PlayTabSound();
    topTab = tab;
    SetShown(badge, false);
    if (tab != kHeroTab) OnClickCloseAllSellPanel();
    SelectItem = nullptr;
    SelectMaterial = nullptr;
    SelectJewel = nullptr;
    // Goes before SetSideTabObj, which hands selectEquipTab on to the open smithy panel.
    SetEquipTabObj(tab);

    // Pets are not offered the sides before the rings, so their tab cannot start at 0 like the
    // others.
    int side = tab == kPetTab ? kRingSide : 0;
    if (const std::optional<int> guided = GuideChoice(GuideStep::SideTab); guided && isMissionOpen) {
        // The quest counts from 1, so 3 opens side 2. On the hero's tab a 0 is raised to side 0
        // instead of becoming -1.
        side = tab == kHeroTab ? std::max(*guided - 1, 0) : *guided - 1;
    }
    SetSideTabObj(side);

    ResetScroll();
    SetInvenItem();
    OnClickCloseInfoPanel();
    SetSidTabOjbOnOff();
    if (tab == kHeroTab) MarkBag(kEquipmentBag);
    ReportTabClick(tab, {FULL_POPUP_TYPE::ENHANCEMENT, FULL_POPUP_TYPE::ENCHANT, FULL_POPUP_TYPE::JEWEL});
    SmithyEquipTabMemory::EndTabSwitch();
}

void UIInventory::SetEquipTabObj(int index) {
    ShowOnly(EquipTabObjList, index);
    for (const Ref<Label>& label : SideTabRingTxts) {
        label->SetTextKey(index == kPetTab ? "UI_INVENTORY_TAB_PET_RING" : "UI_INVENTORY_ITEM_TYPE_5");
    }
    // The marks and ring labels are refreshed on each call, but clicking the current tab again
    // does not start the enhancement panel over.
    if (index == selectEquipTab) return;

    selectEquipTab = index;
    SmithyEquipTabMemory::OnTabChanged(index);
    if (!IsStandalone()) {
        UIEnhancement::Instance->Init(index, ToInt(index == kPetTab ? ITEM_TYPE::RING : ITEM_TYPE::WEAPON));
    }
}

// ---- Side tabs ----

void UIInventory::OnClickSideTab(Ref<Node> toggleObj) {
    // The help tab is asked first, so it gets its click even while combining runs.
    if (EquipHelpTab::TryHandle(toggleObj) || isCombining) return;

    SmithyEquipTabMemory::BeforeSideClick();
    const int side = SideTabIndexOf(toggleObj, toggleObj->SiblingIndex());
    // Refused before selectSideTab changes, so the former tab stays marked with its list.
    if (side == kWingSide && Host() == FULL_POPUP_TYPE::ENHANCEMENT) {
        UISystem::Toast("UI_WING_NO_ENHANCE");
        PlayTabSound();
        return;
    }

    ResetScroll();
    // Written here as well as in SetSideTabObj, because the list is filled before that call.
    selectSideTab = side;
    SmithyEquipTabMemory::OnSideTabChanged(side);
    SetInvenItem();
    SetSideTabObj(side);
    PlayTabSound();
    SmithyEquipTabMemory::AfterSideClick();
}

// The list decides when it holds the button. Otherwise the place among the siblings does, with
// wings and costumes swapped back to their own indices.
int UIInventory::SideTabIndexOf(Ref<Node> button, int siblingIndex) const {
    if (const auto listed = std::ranges::find(SideTabList, button); listed != SideTabList.end()) {
        return static_cast<int>(listed - SideTabList.begin());
    }
    // On screen the wings come before the costumes.
    if (siblingIndex == kCostumeSide) return kWingSide;
    return siblingIndex == kWingSide ? kCostumeSide : siblingIndex;
}

// Marks the tab, remembers it and passes both tab choices to the smithy panel, if one is open. An
// index outside the list leaves no tab marked.
void UIInventory::SetSideTabObj(int index) {
    ShowOnly(SideTabOnObjList, index);
    selectSideTab = index;
    SmithyEquipTabMemory::OnSideTabChanged(index);
    if (const Ref<UISmithy> panel = OpenSmithyPanel()) panel->Init(selectEquipTab, selectSideTab);
}

// Item types count from 1, so side 0 is type 1. Wings are tested first since their type does not
// follow from their position.
int UIInventory::SideTabItemType() const {
    if (selectSideTab == kWingSide) return ToInt(ITEM_TYPE::WING);
    return selectSideTab < kCostumeSide ? selectSideTab + 1 : kNoItemType;
}

void UIInventory::SetSidTabOjbOnOff() {
    // The hero gets each side but the unused one and, beside the smithy, the costumes. The others
    // get the sides from the rings up to the costumes, and mercenaries side 0 as well.
    const auto isOffered = [this](int side) {
        if (side == kUnusedSide || (side == kCostumeSide && isHideCostumeTab())) return false;
        if (selectEquipTab == kHeroTab) return true;
        if (side >= kCostumeSide) return false;
        return side >= kRingSide || (side == 0 && selectEquipTab == kMercenaryTab);
    };

    RefreshBagTypeToggle();
    for (int side = 0; side < std::ssize(SideTabOffObjList); ++side) SetShown(SideTabOffObjList[side], isOffered(side));
    SetShown(ChanceDetailBtn, false);
    // Closes the gaps that hidden tabs leave.
    SideTabGrid->Reposition();
}

bool UIInventory::isHideCostumeTab() {
    // Relies on the order of FULL_POPUP_TYPE: a value added between these two would hide the
    // costumes as well.
    return Host() >= FULL_POPUP_TYPE::ENHANCEMENT && Host() <= FULL_POPUP_TYPE::ENCHANT;
}

// ---- The other bag's tabs ----

void UIInventory::OnClickConsumeTab() {
    BeginEtcTab(kMaterialTab, ConsumeNewIcon);
    // The scroll is reset first and the remembered place restored once the list is filled; the
    // other way round the reset would win.
    ResetScroll();
    SetConsumeItem();
    SmithyBagListMemory::RestoreEtc();
    OnClickCloseInfoPanel();
    MarkBag(kEtcBag);
    ReportTabClick(kMaterialTab, {FULL_POPUP_TYPE::ENHANCEMENT});
}

void UIInventory::OnClickJewelTab() {
    BeginEtcTab(kJewelTab, JewelNewIcon);
    SetJewelItem();
    SmithyBagListMemory::RestoreEtc();
    OnClickCloseInfoPanel();
    ReportTabClick(kJewelTab, {FULL_POPUP_TYPE::ENHANCEMENT});
}

void UIInventory::OnClickUseItemTab() {
    // A click on the open tab does nothing here, while the material and jewel tabs list their
    // contents again.
    if (selectEtcTab == kUseItemTab) return;

    BeginEtcTab(kUseItemTab, ItemBoxNewIcon);
    SetUseItem();
    OnClickCloseInfoPanel();
    ReportTabClick(kUseItemTab, {FULL_POPUP_TYPE::ENHANCEMENT});
}

// The shared start of the three tabs: it drops what was selected and closes the sell panel before
// the caller fills its list. The old tab's state is saved first, while selectEtcTab still names
// it.
void UIInventory::BeginEtcTab(int tab, Ref<Node> badge) {
    SmithyBagListMemory::SaveEtc();
    PlayTabSound();
    SetShown(badge, false);
    OnClickCloseAllSellPanel();
    SelectItem = nullptr;
    SelectMaterial = nullptr;
    SelectJewel = nullptr;
    SelectUseItem = nullptr;
    SetEtcTabObj(tab);
}

void UIInventory::SetEtcTabObj(int index) {
    SmithyBagListMemory::SaveEtc();
    ShowOnly(EtcTabObjList, index);
    RefreshOpenAllBoxesBtn(index);
    // Stores the new tab and compares the old one in a single step, so only a real change resets
    // the scroll: from 1 to 2 it does, from 2 to 2 it does not.
    if (std::exchange(selectEtcTab, index) != index) ResetScroll();
}

}  // namespace vorlane
