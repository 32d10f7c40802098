// The arrows inside the popup that the current guide quest leads to: one arrow a step, a tab, a cell, a button.
#include <algorithm>

#include "game/battle/session/GameManager.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

// The last step shows entry kLastStep + 1, which is 6.
constexpr int kStepLists = 6;
constexpr int kLastStep = 5;

Ref<UIPopup> TargetPopup() {
    return UiManager::Instance ? UiManager::Instance->guideMissionOpenPopUp : nullptr;
}

// A position outside the list reads as 0, the same value as an entry without an arrow.
int Entry(const Tables::GuideQuest* row, int position) {
    const std::vector<int>& entries = row->GuideQuestIconlocation;
    return position >= 0 && position < std::ssize(entries) ? entries[static_cast<std::size_t>(position)] : 0;
}

int Length(const Tables::GuideQuest* row) {
    return static_cast<int>(row->GuideQuestIconlocation.size());
}

bool IsSellQuest(const Tables::GuideQuest* row) {
    return !row->GuideQuestType.empty() && row->GuideQuestType[0] == ToInt(GUIDE_MISSION_TYPE::SELL_ITEM);
}

}  // namespace

// The step is reset and the old routine stopped before the mode is checked, so outside NORMAL no
// routine from an earlier popup runs on. Once the whole guide is finished, nothing is touched.
void UIGuideMisstion::StartGuideMissionStepChecker(Ref<UIPopup> popup) {
    if (AccountManager::Instance()->isFinishGuideMission) return;
    GuideMissionArrowPosStep = 0;
    currentCorountine.Stop();
    if (!GameManager::Instance || GameManager::Instance->CurrentGameMode != GAME_MODE::NORMAL) return;
    currentCorountine = Start(StepRoutine(popup));
}

Routine UIGuideMisstion::StepRoutine(Ref<UIPopup> popup) {
    // With no cell remembered, the first tap on the right one counts as new.
    PrevCilckSlotIndex = 0;
    if (const Ref<UIPopup> target = TargetPopup()) {
        // Arrows are cleared before the completion check, so a finished quest leaves none in the
        // popup.
        for (int list = 1; list <= kStepLists; ++list) target->DisableGuideMissionArrowObj(list);
        if (isComplete) co_return;
    }
    // Opening the target popup raises the step to 1 and lets the wait below pass; for another
    // popup the step stays and the routine waits.
    OpenPopupChecker(popup);
    co_await Until([this] { return GuideMissionArrowPosStep > 0; });

    for (int k = 1; k <= kLastStep; ++k) {
        // Checked anew on each pass, as the quest and the popup can change during a wait. Step s
        // shows entry s + 1, so a list of four entries has arrows for steps 1 and 2 and ends at
        // step 3.
        if (!targetQuestTb || GuideMissionArrowPosStep >= Length(targetQuestTb) - 1) co_return;
        const Ref<UIPopup> target = TargetPopup();
        if (!target) co_return;
        if (k >= 2) target->DisableGuideMissionArrowObj(GuideMissionArrowPosStep - 1);
        // An entry of 0 has no arrow: the popup's list takes -1 as "go on to the next step".
        target->ActiveGuideMissionArrowObj(GuideMissionArrowPosStep, Entry(targetQuestTb, k + 1) - 1);
        if (k == kLastStep) co_return;
        // Waits for a step beyond k, not equal to k + 1, so a step already further on, as after
        // TabClickArrow, lets the loop catch up without another tap.
        co_await Until([this, k] { return GuideMissionArrowPosStep > k; });
    }
}

void UIGuideMisstion::OpenPopupChecker(Ref<UIPopup> popup) {
    const Ref<UIPopup> target = TargetPopup();
    if (target && popup == target) ++GuideMissionArrowPosStep;
}

// locationIndex is the position in the quest's list of the entry that names the wanted tab.
void UIGuideMisstion::TabClickArrow(Ref<UIPopup> popup, int locationIndex, int tab) {
    if (!targetQuestTb || AccountManager::Instance()->isFinishGuideMission || isComplete) return;
    if (locationIndex < 0 || locationIndex >= Length(targetQuestTb)) return;
    const Ref<UIPopup> target = TargetPopup();
    if (!target || popup != target) return;

    const int wanted = Entry(targetQuestTb, locationIndex);
    // With locationIndex 2, entry 3 and tab 1, list 1 shows its arrow 2 to point back at the tab,
    // and list 2 loses its arrow.
    if (tab != wanted) {
        // Back to the right tab.
        target->ActiveGuideMissionArrowObj(locationIndex - 1, wanted - 1);
        target->DisableGuideMissionArrowObj(locationIndex);
        return;
    }
    // One less than the step meant, because StepRoutine calls OpenPopupChecker, which adds it
    // back: locationIndex 2 sets 1 here and becomes 2. Setting it in full would skip a step.
    GuideMissionArrowPosStep = locationIndex - 1;
    currentCorountine.Stop();
    currentCorountine = Start(StepRoutine(popup));
}

void UIGuideMisstion::CilckSlotChecker(int key) {
    if (!targetQuestTb || targetQuestTb->GuideQuestIconlocation.empty()) return;
    const Ref<UIPopup> target = TargetPopup();
    if (!target) return;
    const int wanted =
        IsSellQuest(targetQuestTb) ? GetSellGuideTargetItemKey() : targetQuestTb->GuideQuestIconlocation_Add;
    // Neither the step nor PrevCilckSlotIndex changes on a wrong cell, so going back to the right
    // one restores the arrow without counting a second step.
    if (key != wanted) {
        target->DisableGuideMissionArrowObj(GuideMissionArrowPosStep);
        return;
    }
    if (key != PrevCilckSlotIndex) {
        ++GuideMissionArrowPosStep;
        PrevCilckSlotIndex = key;
    }
    // The arrow of the step now reached, as the step routine shows it; a step without one shows nothing, and a
    // repeated tap of the same cell neither moves the step nor loses its arrow.
    const int step = GuideMissionArrowPosStep;
    // The same pairing as in StepRoutine: a first right tap moves step 1 to 2, and an entry 3 of
    // value 2 then shows arrow 1 of list 2.
    const int entry = Entry(targetQuestTb, step + 1);
    if (step >= 1 && step + 1 < Length(targetQuestTb) && entry > 0) {
        target->ActiveGuideMissionArrowObj(step, entry - 1);
    }
}

bool UIGuideMisstion::SlotArrowActive(Ref<UIPopup> popup, int key) const {
    const Ref<UIPopup> target = TargetPopup();
    if (!target || !targetQuestTb) return false;
    int wanted = targetQuestTb->GuideQuestIconlocation_Add;
    const std::vector<int>& type = targetQuestTb->GuideQuestType;
    // An UPGRADE_CHAR quest without a cell key of its own names the character in its type's second
    // number. UpgradeGuideTargetKey follows the same rule, so change both together.
    if (wanted < 1 && !type.empty() && type[0] == ToInt(GUIDE_MISSION_TYPE::UPGRADE_CHAR)) {
        wanted = type.size() >= 2 ? type[1] : 0;
    }
    // Comes last, as a sell quest's own choice overrides the keys above.
    if (IsSellQuest(targetQuestTb)) wanted = GetSellGuideTargetItemKey();
    return key == wanted && popup == target && !isComplete;
}

// Picks the owned, unequipped item of the lowest grade, then of the lowest key: of grade 2 key 30,
// grade 1 key 20 and grade 1 key 12, it returns 12. It is worked out anew on each call, so the
// answer can change as the bag does. Without an inventory window or a fitting item, the quest's
// own key is returned.
int UIGuideMisstion::GetSellGuideTargetItemKey() const {
    const int fallback = targetQuestTb ? targetQuestTb->GuideQuestIconlocation_Add : 0;
    if (!UIInventory::Instance) return fallback;
    const AccountManager& account = *AccountManager::Instance();
    const Tables::Item* best = nullptr;
    for (const auto& item : account.ItemList) {
        if (!item || item->Count < 1 || account.IsEquippedAnywhere(item)) continue;
        const Tables::Item* row = Tables::Item::Get(item->ItemKey);
        if (!row) continue;
        if (!best || row->ItemGrade < best->ItemGrade || (row->ItemGrade == best->ItemGrade && row->key < best->key)) {
            best = row;
        }
    }
    return best ? best->key : fallback;
}

int UIGuideMisstion::UpgradeGuideTargetKey(const Tables::GuideQuest* quest) {
    if (!quest) return 0;
    if (quest->GuideQuestIconlocation_Add > 0) return quest->GuideQuestIconlocation_Add;
    const std::vector<int>& type = quest->GuideQuestType;
    if (type.size() >= 2 && type[0] == ToInt(GUIDE_MISSION_TYPE::UPGRADE_CHAR)) return type[1];
    return 0;
}

// Only the counter goes back; a routine waiting for a step beyond k keeps its k.
void UIGuideMisstion::BackStep(Ref<UIPopup> popup) {
    if (popup && popup == TargetPopup() && !isComplete) --GuideMissionArrowPosStep;
}

void UIGuideMisstion::ResetGuideStep(Ref<UIPopup> popup) {
    if (popup && popup == TargetPopup()) GuideMissionArrowPosStep = 0;
}

// Shares its memory with CilckSlotChecker: a key recorded here first is a repeat there and no
// longer moves the step.
bool UIGuideMisstion::PrevClickSlotChecker(int key) {
    if (key == PrevCilckSlotIndex) return false;
    PrevCilckSlotIndex = key;
    return true;
}

// ---- The HUD's and the menu's arrows ----

void UIGuideMisstion::RefreshArrowByStage() {
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud || !targetQuestTb || isComplete || !StageRestrictionMet()) return;
    if (!hud->guideMissionArrowObj || !hud->menuArrowObj) return;
    // Either arrow being shown already is enough to stop, so the menu's arrow does not join the
    // one in the open grid.
    if (hud->guideMissionArrowObj->ActiveSelf() || hud->menuArrowObj->ActiveSelf()) return;
    // The first entry chooses the start: 1 is the HUD's guide arrow, 2 the menu's arrow, and
    // another value shows neither.
    const int kind = Entry(targetQuestTb, 0);
    if (kind == 2) hud->menuArrowObj->SetActive(true);
    if (kind == 1) hud->guideMissionArrowObj->SetActive(true);
}

void UIGuideMisstion::OnMenuGridOpened() {
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud || !targetQuestTb || isComplete || Length(targetQuestTb) < 2 || Entry(targetQuestTb, 0) != 2) return;
    if (!StageRestrictionMet()) return;
    hud->SetArrowTransform(static_cast<GUIDE_MISSION_ARROWPOS_MAINMANUGRID>(Entry(targetQuestTb, 1)));
    // Zeroed before the arrow is shown, since an emphasis that runs on enabling takes the place it
    // finds as the given one.
    hud->guideMissionArrowObj->SetLocalPosition(Vec3::Zero);
    SetShown(hud->menuArrowObj, false);
    SetShown(hud->guideMissionArrowObj, true);
}

void UIGuideMisstion::OnMenuGridClosed() {
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud || !targetQuestTb || isComplete || Length(targetQuestTb) < 2 || Entry(targetQuestTb, 0) != 2) return;
    SetShown(hud->guideMissionArrowObj, false);
    // Closing hides the grid's arrow in either case; the menu's arrow returns only if the stage
    // restriction is met.
    SetShown(hud->menuArrowObj, StageRestrictionMet());
}

}  // namespace vorlane
