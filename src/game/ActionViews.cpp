/*
 * Shows the player what an action has changed: toasts, red dots, lists, cards, tickets and team
 * power. The methods hold no state and mostly pass a call on to a window, doing nothing if it
 * doesn't exist. The refreshes read the account or the records they are given, so an action must
 * finish its change before it calls them. The narrow calls, such as RefreshCompanionCard, redraw
 * one item, while the list calls redraw whole lists.
 */
#include "game/actions/ActionViews.h"

// The one file that names the windows that show what an action changed; actions/ sees only ActionViews.h.

#include "engine/Scene.h"
#include "game/app/services/GameAnalyticsManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/hero/CharacterProfileImage.h"
#include "game/content/hero/ColleagueSlot.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UISkill.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/stages/UISleep.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/AccountViews.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/GuideProgress.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {

namespace {

/// The lowest grade of box that the sleep screen celebrates.
constexpr int kHighBoxGrade = 4;

// Serves mercenaries and pets alike: target names the slot's field to compare, such as
// &ColleagueSlot::targetPet. Cards are matched by key, not by pointer, so a fresh record with the
// same key still finds its card and replaces the old one there. Empty slots are passed over, the
// search stops at the first match, and no match changes nothing. The companion must not be null.
template <class Companion>
void RefreshCard(const std::vector<Ref<ColleagueSlot>>& cards, std::shared_ptr<Companion> ColleagueSlot::* target,
                 const std::shared_ptr<Companion>& companion) {
    for (const Ref<ColleagueSlot>& card : cards) {
        const std::shared_ptr<Companion>& shown = (*card).*target;
        if (shown && shown->Key() == companion->Key()) return card->SetInfo(companion);
    }
}

}  // namespace

// Without UISystem the text is dropped; SaveHooks::TellPlayer is the one that turns to the title
// screen instead.
void ActionViews::Toast(const std::string& text) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text);
}

void ActionViews::CountGuideMission(GUIDE_MISSION_TYPE type, int subType, int count) {
    GuideProgress::Count(type, subType, count);
}

void ActionViews::ReportCleared(const std::string& area, const std::string& step) {
    GameAnalyticsManager::Progression(GameAnalyticsManager::Progress::Complete, area, step);
}

// Lights the dot without asking what the bag holds, whereas RefreshBagBadge hands the matter to
// UIInventory.
void ActionViews::MarkBagNew() {
    if (UiManager::Instance) SetShown(UiManager::Instance->BagNewObj, true);
}

// The bag's dot is lit even when the inventory doesn't exist, so the HUD still tells of the boxes.
void ActionViews::MarkBoxesNew() {
    if (UIInventory::Instance) SetShown(UIInventory::Instance->ItemBoxNewIcon, true);
    MarkBagNew();
}

void ActionViews::RefreshBagBadge() {
    UIInventory::RefreshBagBadge();
}

void ActionViews::RefreshBag(BagTab tab) {
    if (UIInventory::Instance) UIInventory::Instance->RefreshEtcIfOpen(ToInt(tab));
}

void ActionViews::RefreshJewelCrafting() {
    if (!UIManufacturingJewel::Instance) return;
    UIManufacturingJewel::Instance->CheckNotiImg();
    UIManufacturingJewel::Instance->MainMenuNotiImg();
}

// Announces every ticket the account holds, for changes that don't say which ones they touched.
// Each ticket visits every slot of the goods list, so 20 tickets and 30 slots make 600 calls; for
// a single ticket, AccountViews::TicketChanged is enough.
void ActionViews::RefreshTickets() {
    for (const auto& [type, tickets] : AccountManager::Instance()->TicketDic) {
        for (const std::shared_ptr<TicketData>& ticket : tickets) {
            if (ticket) AccountViews::TicketChanged(*ticket);
        }
    }
}

void ActionViews::TallyBoxesInSleep(int useItemKey, int count) {
    const Ref<UiManager> hud = UiManager::Instance;
    // Outside sleep mode nothing is tallied.
    if (!hud || !hud->IsSleepMode || !hud->sleepMode) return;

    UISleep& screen = *hud->sleepMode;
    // A key's first box creates its entry at zero. The sum stops at the limit of int rather than
    // wrapping to a negative count over a long sleep.
    int& gained = screen.getItemBoxDic[useItemKey];
    gained = SaturatingAdd(gained, count);

    const Tables::UseItem* row = Tables::UseItem::Get(useItemKey);
    // The effect plays only for a grade above the highest so far. With HighGrade at 4, another box
    // of grade 4 is only counted, while one of grade 5 plays it and raises HighGrade to 5. Grade 3
    // never plays it, and a key without a row is still tallied.
    if (row && row->UseItemGrade >= kHighBoxGrade && row->UseItemGrade > screen.HighGrade) {
        screen.HighGrade = row->UseItemGrade;
        screen.PlayHighGradeEffect();
    }
}

// For a change to one mercenary: only its card is set anew, where RefreshCompanionLists would redo
// both lists.
void ActionViews::RefreshCompanionCard(const std::shared_ptr<MercenaryInfo>& mercenary) {
    if (!UICharInfo::Instance) return;
    // The cards are made with the character popup; until then the HUD's marks come from the account.
    if (!UICharInfo::Instance->IsBuilt()) return UICharInfo::ShowGrowthMarks();
    RefreshCard(UICharInfo::Instance->MerCollList, &ColleagueSlot::targetMercenary, mercenary);
}

void ActionViews::RefreshCompanionCard(const std::shared_ptr<PetInfo>& pet) {
    if (!UICharInfo::Instance) return;
    if (!UICharInfo::Instance->IsBuilt()) return UICharInfo::ShowGrowthMarks();
    RefreshCard(UICharInfo::Instance->PetCollList, &ColleagueSlot::targetPet, pet);
}

void ActionViews::RefreshCompanionLists() {
    if (!UICharInfo::Instance || !UiManager::Instance) return;
    // Unbuilt, each list only lights the HUD's marks, which look at both kinds: once is enough.
    if (!UICharInfo::Instance->IsBuilt()) return UICharInfo::Instance->ShowGrowthMarks();
    UICharInfo::Instance->SetMercenaryList(false);
    UICharInfo::Instance->SetPetList(false);
}

// Asks for a later update, not one at once. The account's hooks call this for each material added,
// so several calls may come close together.
void ActionViews::RefreshSkillList() {
    if (UISkill::Instance) UISkill::Instance->UpdateSkillInfoLater();
}

void ActionViews::RefreshPortraits() {
    // The portraits are sought in the scene each time, so one added to a window needs no
    // registration here.
    for (const auto& portrait : Scene::FindAll<CharacterProfileImage>()) portrait->SetMyProfileImage();
    if (UICharInfo::Instance) UICharInfo::Instance->SetCharProfileInfo();
}

void ActionViews::RefreshTitle() {
    if (const Ref<PlayerControl> hero = PlayerControl::Instance) {
        // The tag is set before its position is refreshed, so that the position is worked out with
        // the new title in place.
        if (CharacterInfoTagManager::Instance) CharacterInfoTagManager::Instance->SetCharInfoTag(hero, TAG_TYPE::TITLE);
        hero->tagControl.RefreshTagPos();
    }
    if (UICharInfo::Instance) UICharInfo::Instance->SetCharProfileDetailInfo();
}

void ActionViews::RefreshDetailStats() {
    if (UICharInfo::Instance) UICharInfo::Instance->RefreshDetailStats();
}

void ActionViews::MarkCollectionNew(int classification) {
    if (UICollection_Knewledge::Instance) {
        // Classifications count from 1 and the list from 0, so classification 3 lights element 2.
        // The HUD's dot below is lit even without the window, and MainMenuNotiCheck counts it for
        // the menu button's own dot.
        SetShown(ValueAt(UICollection_Knewledge::Instance->topTabNotiList, classification - 1), true);
    }
    if (UiManager::Instance) SetShown(UiManager::Instance->CollectionNewObj, true);
}

void ActionViews::RefreshCollectionStatus() {
    if (UICollectionStatus::Instance) UICollectionStatus::Instance->RefreshRewardGrids();
}

std::int64_t ActionViews::RecalculateTeamPower() {
    return GameManager::CalculateTeamPower();
}

// The old power must be taken before the action changes anything, since it can't be worked out
// afterwards.
void ActionViews::ShowTeamPowerChange(std::int64_t before) {
    if (UiManager::Instance) UiManager::Instance->TeamPowerUIRenewal(before);
}

}  // namespace vorlane
