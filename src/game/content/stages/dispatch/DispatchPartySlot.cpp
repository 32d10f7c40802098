/*
 * Draws a companion's card in the expedition popup and answers a tap on it. SetInfo decides which
 * companion the card shows and ends in CheckGet, which the popup also calls on its own after a
 * change of the party. Level, marks and tap checks are read afresh from the account's record and
 * the popup's current area, so the card holds no copy that could go stale.
 */
#include "game/content/stages/dispatch/DispatchPartySlot.h"

#include "base/Format.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/stages/UIDispatch.h"
#include "game/foundation/records/CompanionRecords.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Sprite.h"

namespace vorlane {

using namespace DispatchRules;

const CompanionInfo* DispatchPartySlot::Info() const {
    return party ? CompanionOf(kind, party->key) : nullptr;
}

void DispatchPartySlot::SetInfo(int companionKind, int key) {
    kind = companionKind;
    // The table row is kept only if the account has a record under that key, so past the null
    // check below Info() can be used directly.
    party = CompanionOf(kind, key) ? Tables::Party::Get(key) : nullptr;
    SetShown(Grade, party != nullptr);
    if (!party) return;

    Grade->SetSprite(CostumeRevealGate::CardBg(key, party->Grade));
    CostumeRevealGate::ApplyCardFrame(ImmortalFrame, key);
    ColleagueImg->SetSprite(party->Icon);
    SetShown(Job, kind == kMercenaries);
    if (kind == kMercenaries) Job->SetSprite(Format("com_character_job_icon00{0}", party->Job));
    Name->SetText(
        UiManager::GetGradeColor(CostumeRevealGate::DisplayGrade(key, party->Grade), UiManager::GetText(party->Name)));
    AwakeCount->SetText(Format("x{0}", Info()->AwakenCount));
    CheckGet();
}

void DispatchPartySlot::CheckGet() {
    const CompanionInfo* info = Info();
    if (!info) return;
    const UIDispatch& popup = *UIDispatch::Instance;
    const Row* area = popup.CurrentRow();
    // The grade must match exactly and the level be reached: for a grade 3 area at level 50, a
    // grade 3 companion at level 40 stays locked.
    const bool fitsArea = area && party->Grade == area->dungeonType && MeetsLevel(*area, party->key);

    Level->SetText(Format("Lv.{0}", info->Level));
    SetShown(JoinedObj, info->isJoined);
    SetShown(DisPatchObj, info->isDispatch);
    SetShown(LockObj, !info->isGet || info->isDispatch || !fitsArea);
    SetShown(Select, popup.IsSelected(party->key));
}

void DispatchPartySlot::OnClickSlot() {
    UIDispatch::PlayTapSound();
    UIDispatch& popup = *UIDispatch::Instance;
    const Row* area = popup.CurrentRow();
    const CompanionInfo* info = Info();
    // A companion who is not owned, or has joined, ignores the tap without a message.
    if (!area || !info || !info->isGet || info->isJoined) return;

    if (info->isDispatch || IsAway(popup.DispatchInfos, party->key)) {
        UISystem::Toast("Ui_Discover_Select_Party_Error");
    } else if (party->Grade != area->dungeonType) {
        UISystem::Instance->SetMsg(GradeText(area->dungeonType));
    } else if (!MeetsLevel(*area, party->key)) {
        UISystem::Instance->SetMsg(LevelLockText(*area, party->key));
    } else {
        // False marks a choice by hand, so tapping a chosen card again drops it.
        popup.SelectCompanion(party->key, false);
    }
}

}  // namespace vorlane
