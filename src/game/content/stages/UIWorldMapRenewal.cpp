/*
 * Runs the world map: which world's painting shows, which chapter's stages are listed and which
 * stage is unfolded. Opening the popup takes the same path as a tap on a world tab, where
 * WorldChange redraws the map and closes the stage list; only after that can OpenStageListPanel
 * list a chapter. The details of a stage are extra rows in the same list, told apart by
 * isStageSlot, so they are taken out before a row's position is worked out from its Zone.
 */
#include "game/content/stages/UIWorldMapRenewal.h"

#include "base/Format.h"

#include "engine/render/Texture.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/UIStageReward.h"
#include "game/content/stages/WorldMapCells.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kGuidePopupNumber = 16;
constexpr float kSlideSeconds = 0.2f;

// Without a session this does nothing, and a companion whose field in the account is unset is left
// as it is, so showing them again can't bring up one that the account lacks.
void ShowCompanions(bool shown) {
    const Ref<GameManager> session = GameManager::Instance;
    if (!session) return;
    const AccountManager& account = *AccountManager::Instance();
    if (account.Mercenary) SetShown(session->MercenaryTrans, shown);
    if (account.Pet) SetShown(session->PetTrans, shown);
}

bool ListsDrops(const Tables::Stage& stage) {
    return stage.Stage_Type == 2 || stage.Stage_Type == 3;
}

}  // namespace

int UIWorldMapRenewal::WorldStartChapter(int world) {
    return WorldAtlas::FirstChapter(world);
}

void UIWorldMapRenewal::PopupOpen() {
    ShowCompanions(false);
    // This comes before the type is set, since a PopupClose that it runs on this map would put
    // PopupType back to NONE.
    UiManager::Instance->CloseAllPopup();
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::WORLDMAP;
    SetActiveChildObj(true);

    const AccountManager& account = *AccountManager::Instance();
    // A GameStage below 1 falls back to the next stage. If the table has no row for the number,
    // the map opens with its world and selection as they were.
    if (const auto* stage = Tables::Stage::Get(account.GameStage >= 1 ? account.GameStage : account.GetNextStage())) {
        selectStage = stage;
        // Worlds count from 1 and tabs from 0, so world 3 is tab 2. This must precede the two
        // calls below, because WorldChange hides the chapter marks and closes the stage list.
        OnClickWorldTab(Clamp(stage->Dfficulty - 1, 0, worldTabs->Count() - 1));
        WorldMapFlag::ActiveFlagArrow(stage->Dfficulty, stage->Chapter);
        OpenStageListPanel(stage->Dfficulty, stage->Chapter);
    }

    if (const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance) {
        guide->StartGuideMissionStepChecker(this);
        guide->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, kGuidePopupNumber, 1);
    }
}

void UIWorldMapRenewal::PopupClose() {
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    SetActiveChildObj(false);
    CloseStageListPanel();
}

void UIWorldMapRenewal::ManagerClosePopup() {
    // During a set-up the portal brings the companions back.
    using enum GameManager::LoadState;
    const Ref<GameManager> session = GameManager::Instance;
    if (session && (session->loadState == NONE || session->loadState == PLAYING_MODE)) ShowCompanions(true);
    UIPopup::ManagerClosePopup();
}

// ---- Worlds and chapters ----

const UIWorldMapRenewal::FlagSet& UIWorldMapRenewal::MapOf(int world) const {
    // The search result is used unchecked, so the world's picture must be one for which BuildMap
    // made a set, as it does for each open world.
    return *std::ranges::find(flagSets, WorldAtlas::PictureOf(world), &FlagSet::picture);
}

void UIWorldMapRenewal::RefreshWorldTabs() {
    worldTabs->Select(currentWorld - 1);
}

void UIWorldMapRenewal::OnClickWorldTab(int tab) {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    if (IsWorldLocked(tab + 1)) {
        UISystem::Toast("UI_Service_Preparing");
    } else {
        currentWorld = tab + 1;
        WorldChange();
    }
    // Runs for a locked world too, so that the highlight follows currentWorld, the world still on
    // show, and not the tapped tab.
    RefreshWorldTabs();
}

void UIWorldMapRenewal::WorldChange() {
    const FlagSet& map = MapOf(currentWorld);
    mapPicture->SetTexture(Texture::Load(map.picture));
    mapPicture->SetColor(WorldAtlas::LightOf(currentWorld));
    backdrop->SetColor(WorldAtlas::BackdropOf(currentWorld));
    for (const FlagSet& flags : flagSets) SetShown(flags.root, &flags == &map);
    // Worlds with the same picture share these marks, so one left on by the previous world would
    // otherwise point at a chapter of the new one.
    for (const Ref<Node>& arrow : map.arrows) SetShown(arrow, false);

    const auto chapters = std::ssize(WorldAtlas::ChaptersOf(currentWorld));
    // No chapter is chosen in the new world until OpenStageListPanel selects its tab.
    sideTabs->Select(-1);
    for (int i = 0; i < sideTabs->Count(); ++i) {
        SetShown(sideTabs->Tab(i), i < chapters);
        // Chapter numbers run on from the world's first one: if that is 11, the tab at position 2
        // reads 13.
        sideTabs->Tab(i)->SetText(Format(UiManager::GetText("Chapter"), WorldStartChapter(currentWorld) + i));
    }
    for (const Ref<WorldMapFlag>& flag : map.root->GetAllInChildren<WorldMapFlag>()) {
        // A flag's place among its siblings is its chapter's position in the world. With 8
        // chapters, flags 0 to 7 are bound to the new world and the later ones hidden, so nothing
        // else may be put before the flags under this root.
        const bool isSurplus = flag->node->SiblingIndex() >= chapters;
        flag->SetHiddenByCount(isSurplus);
        if (!isSurplus) flag->Rebind(currentWorld);
    }
    CloseStageListPanel();
}

void UIWorldMapRenewal::OnClickChapter(int sideTab) {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    const int chapter = sideTab + WorldStartChapter(currentWorld);
    WorldMapFlag::ActiveFlagArrow(currentWorld, chapter);
    OpenStageListPanel(currentWorld, chapter);
}

// ---- The stage list ----

void UIWorldMapRenewal::OpenStageListPanel(int world, int chapter) {
    currentWorld = world;
    currentChapter = chapter;
    sideTabs->Select(chapter - WorldStartChapter(world));

    // The exchange gives the old value, so the panel slides in only when it was closed. Going from
    // chapter to chapter with the list open just refills it.
    if (!std::exchange(isOpenStageList, true)) {
        SetShown(chooseHint, false);
        SetShown(stageListPanel, true);
        stageListPanel->SetLocalPosition(originPos);
        TweenPosition::Begin(stageListPanel, kSlideSeconds, Vec3::Zero)->ease = Ease::Out;
    }
    RefreshEnterButton();
    // Reads isOpenStageList, currentWorld and currentChapter, so it has to follow the lines that
    // set them.
    RevealChosenFlag();
    FillStageList(world, chapter);
    // The selection outlasts a look at other chapters, so its row is in this list only if the
    // chapters match.
    if (selectStage && selectStage->Chapter == chapter) ScrollToSelected();
    OnClickCloseItem();
}

// Leaves selectStage alone, so a chapter opened later can still scroll to the selected stage.
// Clearing isOpenStageList makes the next opening slide in again.
void UIWorldMapRenewal::CloseStageListPanel() {
    isOpenStageList = false;
    SetShown(stageListPanel, false);
    SetShown(chooseHint, true);
    stageList->ScrollToTop();
    OnClickCloseItem();
}

void UIWorldMapRenewal::OnClickStage(const std::shared_ptr<WorldStageCellData>& row) {
    // Only an unfolded row folds. The played stage's row comes marked but folded, and its first tap shows its details
    // as any other row's does, instead of taking its mark away and showing nothing.
    bool hasDetails = false;
    for (int i = 0; i < stageList->Count(); ++i) hasDetails |= !stageList->RecordAt<WorldStageCellData>(i)->isStageSlot;
    const bool wasUnfolded = row->isSelect && hasDetails;
    // Goes backwards because removing a row shifts only those after it, which have been visited
    // already.
    for (int i = stageList->Count() - 1; i >= 0; --i) {
        const auto other = stageList->RecordAt<WorldStageCellData>(i);
        other->isSelect = false;
        if (!other->isStageSlot) stageList->Remove(other);
    }

    // When the row was unfolded, the loop above has already folded it, and selectStage keeps its
    // value.
    if (!wasUnfolded) {
        selectStage = row->stage;
        row->isSelect = true;
        // Zone counts from 1, so it is also the index just below the stage's own row. Zone 3 has
        // its row at 2, its monsters go in at 3 and its drops at 4. This holds only because the
        // loop above has removed the old details.
        Unfold(*selectStage, true, selectStage->Zone);
        if (ListsDrops(*selectStage)) Unfold(*selectStage, false, selectStage->Zone + 1);
        RefreshEnterButton();
    }
    stageList->Refresh();
    OnClickCloseItem();
}

// The new row keeps the address of the stage, so pass a table row that outlives the list, not a
// local copy.
void UIWorldMapRenewal::Unfold(const Tables::Stage& stage, bool monsters, int position) {
    const auto details = std::make_shared<WorldStageCellData>();
    details->stage = &stage;
    details->isStageSlot = false;
    details->isMonsterInfo = monsters;
    stageList->Insert(position, details);
}

void UIWorldMapRenewal::OnClickInfo(const Tables::Monster& monster) {
    if (!selectStage) return;
    // The level comes from the selected stage, not from the monster: a MonsterType of 1 takes
    // MonsterLv, and 2 or more takes BossLv.
    OpenMonsterBox().ShowWithLevel(monster, monster.MonsterType > 1 ? selectStage->BossLv : selectStage->MonsterLv);
}

void UIWorldMapRenewal::OnClickEnter() {
    // The stage being played gets a message instead of being entered again. An empty selection
    // goes on to EnterSelected.
    if (selectStage && selectStage->key == AccountManager::Instance()->GameStage) {
        UISystem::Toast("UI_WORLD_ProgressMessage");
    } else {
        EnterSelected();
    }
}

void UIWorldMapRenewal::CloseForEntry(bool isReplay) {
    UIFullPopup::Instance->ClosePopup();
    // It would otherwise take the player straight back to the frontier.
    if (isReplay) UIStageReward::Instance->SetIsNextStage(false);
}

}  // namespace vorlane
