/*
 * Keeps the scroll offset of the bag's material and jewel lists for each smithy page, and compares
 * jewels for sorting. RestoreEtc positions a list and notes its key; SaveEtc later stores the
 * offset only if that key still matches, so the two work as a pair. The jewel order is cached in
 * the same Memory but also written to the preferences, so it outlasts the offsets.
 */
#include "game/content/smithy/SmithyBagListMemory.h"

#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/SmithyEquipTabMemory.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/foundation/account/AccountManager.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "widgets/Panel.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"

namespace vorlane {

namespace {

// Call only after EtcGridShown, which tests the grid for null.
Ref<ScrollView> EtcScroll(const UIInventory& bag) {
    if (const Ref<ScrollView> own = bag.EtcInvenGrid->View()) return own;
    return bag.scrollView;
}

bool EtcGridShown(const UIInventory& bag) {
    return bag.EtcInvenGrid && bag.EtcInvenGrid->node->ActiveInHierarchy();
}

}  // namespace

// The static flag registers the callback once, on the first call. The callback assigns a fresh
// Memory in place, so references to it stay valid, and the jewel order is then read from the
// preferences again.
SmithyBagListMemory::Memory& SmithyBagListMemory::State() {
    static Memory memory;
    [[maybe_unused]] static const bool kept = RunState::OnNewRun([] { memory = Memory(); });
    return memory;
}

void SmithyBagListMemory::ResetEtc() {
    Memory& memory = State();
    memory._etcY.clear();
    memory._shownKey = -1;
}

// The tab is the last digit, so page 12 with tab 1 gives 121, and ToggleGradeOrder gets the tab
// back with % 10. This needs tab numbers below 10.
int SmithyBagListMemory::EtcKey() {
    const int page = UiManager::Instance ? ToInt(UiManager::Instance->PopupType) : 0;
    return page * 10 + (UIInventory::Instance ? UIInventory::Instance->selectEtcTab : 0);
}

bool SmithyBagListMemory::EtcTabOk() {
    const Ref<UIInventory> bag = UIInventory::Instance;
    return bag && (bag->selectEtcTab == UIInventory::kMaterialTab || bag->selectEtcTab == UIInventory::kJewelTab);
}

bool SmithyBagListMemory::GuideOnBag() {
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui || !ui->guideMissionOpenPopUp || AccountManager::Instance()->isFinishGuideMission) return false;
    const Ref<UIPopup> target = ui->guideMissionOpenPopUp;
    return target == Ref<UIPopup>(UIInventory::Instance) || target == Ref<UIPopup>(UIEnhancement::Instance) ||
           target == Ref<UIPopup>(UIEnchant::Instance) || target == Ref<UIPopup>(UIJewel::Instance) ||
           target == Ref<UIPopup>(UIGem::Instance) || target == Ref<UIPopup>(UIRune::Instance);
}

void SmithyBagListMemory::SaveEtc() {
    const Ref<UIInventory> bag = UIInventory::Instance;
    if (!bag || !SmithyEquipTabMemory::InSmithy() || !EtcTabOk() || !EtcGridShown(*bag)) return;
    const Ref<ScrollView> view = EtcScroll(*bag);
    if (!view) return;
    Memory& memory = State();
    // If the page or tab has changed since RestoreEtc, the keys differ and the offset is not filed
    // under the wrong list. Clearing the key allows one save per restore.
    if (const int key = EtcKey(); key == memory._shownKey) {
        memory._etcY[key] = view->Offset().y;
        memory._shownKey = -1;
    }
}

void SmithyBagListMemory::RestoreEtc() {
    const Ref<UIInventory> bag = UIInventory::Instance;
    if (!bag || !SmithyEquipTabMemory::InSmithy() || !EtcTabOk() || GuideOnBag() || !EtcGridShown(*bag)) return;
    const Ref<ScrollView> view = EtcScroll(*bag);
    if (!view) return;
    Memory& memory = State();
    // Noted even when no offset is kept yet, since SaveEtc would otherwise never store a first
    // one.
    memory._shownKey = EtcKey();
    if (const auto found = memory._etcY.find(memory._shownKey); found != memory._etcY.end()) {
        view->SetOffset({0, found->second});
        bag->EtcInvenGrid->Refresh();
    } else {
        view->ResetPosition();
    }
}

int SmithyBagListMemory::CompareGrade(int gradeA, int gradeB) {
    return GradeDesc() ? gradeB - gradeA : gradeA - gradeB;
}

bool SmithyBagListMemory::GradeDesc() {
    int& order = State()._gradeDesc;
    // Read once and then cached; any stored value other than 0 counts as descending.
    if (order < 0) order = Preferences::GetInt(PREF_GRADE_DESC) != 0 ? 1 : 0;
    return order == 1;
}

void SmithyBagListMemory::SetGradeDesc(bool descending) {
    State()._gradeDesc = descending ? 1 : 0;
    Preferences::SetInt(PREF_GRADE_DESC, descending ? 1 : 0);
    Preferences::Flush();
}

void SmithyBagListMemory::ToggleGradeOrder() {
    SetGradeDesc(!GradeDesc());
    // An offset kept under the old order would lead to different jewels, so the jewel tab's
    // entries go for every page. Those of the material tab stay.
    std::erase_if(State()._etcY, [](const auto& entry) { return entry.first % 10 == UIInventory::kJewelTab; });

    const Ref<UIInventory> bag = UIInventory::Instance;
    if (!bag || !bag->EtcInvenGrid->node->ActiveSelf() || bag->selectEtcTab != UIInventory::kJewelTab) return;
    bag->SetJewelItem();
    bag->ResetScroll();
}

int SmithyBagListMemory::SmithyJewelType() {
    switch (BagFeedback::Host()) {
        case FULL_POPUP_TYPE::JEWEL: return ToInt(JEWEL_TYPE::SOCKET);
        case FULL_POPUP_TYPE::RUNE: return ToInt(JEWEL_TYPE::RUNE);
        case FULL_POPUP_TYPE::GEM: return ToInt(JEWEL_TYPE::GEM);
        default: return 0;
    }
}

// The wanted kind comes first whatever its grade. After that, descending order compares grades
// before types, but ascending order compares types before grades. For type 1 grade 3 against type
// 2 grade 5, neither wanted, descending gives 5 - 3 = 2, so the second leads; ascending gives 1 -
// 2 = -1, so the first does.
int SmithyBagListMemory::CompareJewel(int typeA, int gradeA, int typeB, int gradeB) {
    const int wanted = SmithyJewelType();
    if (wanted > 0 && (typeA == wanted) != (typeB == wanted)) return typeA == wanted ? -1 : 1;
    if (GradeDesc()) return gradeA == gradeB ? typeA - typeB : gradeB - gradeA;
    return typeA == typeB ? gradeA - gradeB : typeA - typeB;
}

}  // namespace vorlane
