/*
 * Runs the world map, where the player browses worlds and chapters, picks a stage and enters it.
 * selectStage is the centre of it: SetStageInfo derives currentWorld and CurrentChapter from it
 * and fills the monster and drop lists. Changing the world selects that world's first stage, while
 * clicking a chapter only lists its stages and moves the map, leaving the selection until a row is
 * clicked. Worlds count from 1, but their toggles, pictures and chapter lists count from 0.
 */
#include "game/content/stages/UIWorldMap.h"

#include "base/Format.h"

#include "engine/Time.h"
#include "engine/render/Texture.h"
#include "game/content/stages/WorldMapCells.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Color kEnterColor = Color::Hex(0xD7CFAF);
/// The cursor's node is this far over a chapter's marker, and its picture hangs down from there.
constexpr Vec3 kCursorOffset{0, 200, 0};

}  // namespace

void UIWorldMap::PopupOpen() {
    UiManager::Instance->CloseAllPopup();
    OnClickCloseItem();
    selectStage = Tables::Stage::Get(AccountManager::Instance()->GetNextStage());
    WorldChange(selectStage ? selectStage->Dfficulty : 1, true);
    if (!selectStage) return;
    // WorldChange has just set CurrentChapter from the selected stage and put the map at its
    // origin, so this click glides the map from there to the chapter.
    OnClickChapter(CurrentChapter - WorldAtlas::FirstChapter(currentWorld));
    ScrollToSelected();
}

void UIWorldMap::WolrdToggleChange(int toggle) {
    // Toggle 2 means world 3; an index outside the toggles falls back to the current world.
    WorldChange(toggle >= 0 && toggle < WorldToggle->Count() ? toggle + 1 : currentWorld, false);
}

void UIWorldMap::WorldChange(int world, bool isStage) {
    const std::vector<int> chapters = WorldAtlas::ChaptersOf(world);
    if (chapters.empty() || (isStage && !selectStage)) return Debug::LogError("Stage is Null");
    // With isStage the selection made by the caller is kept; without it the first stage of the
    // world's first chapter replaces it.
    if (!isStage) selectStage = WorldAtlas::StagesOf(world, chapters.front()).front();

    WorldToggle->Select(world - 1);
    for (int i = 0; i < std::ssize(WorldMapObjs); ++i) SetShown(WorldMapObjs[i], i == world - 1);
    WorldMapObjs.at(world - 1)->SetTexture(Texture::Load(WorldAtlas::PictureOf(world)));
    enterColor = kEnterColor;

    // Tabs beyond the world's chapters are hidden. A tab is labelled from the list, but
    // OnClickChapter adds its index to the first chapter, so a world's chapters must be numbered
    // without gaps.
    for (int i = 0; i < UiToggles->Count(); ++i) {
        const bool isUsed = i < std::ssize(chapters);
        SetShown(UiToggles->Tab(i), isUsed);
        if (isUsed) UiToggles->Tab(i)->SetText(Format(UiManager::GetText("Chapter"), chapters[i]));
    }

    SetStageInfo(true);
    PointAtChapter();
    mapView->SetOffset({});
}

// Needs a selected stage. isOn rebuilds the stage list; OnClickStage comes here with false, as its
// rows are already marked and refreshed.
void UIWorldMap::SetStageInfo(bool isOn) {
    OnClickCloseInfo();
    stageNameTxt->SetText(UiManager::GetText(selectStage->StageName));
    CurrentChapter = selectStage->Chapter;
    currentWorld = selectStage->Dfficulty;
    RefreshEnterButton();
    if (isOn) FillStageList(currentWorld, CurrentChapter);

    std::vector<const Tables::Monster*> monsters = WorldAtlas::MonstersOf(selectStage->SpawnGroup);
    if (const Tables::Monster* boss = Tables::Monster::Get(selectStage->BossIndex)) {
        monsters.insert(monsters.begin(), boss);
    }
    WorldInfoSlot::Fill(*monsterList, monsters);

    // A missing row ends the list, but the popup is still shown: open and empty, it could not be closed.
    std::vector<WorldAtlas::Drop> drops;
    // AddDrops answers true for a missing row, and the || then skips the remaining groups. What
    // was gathered before is still shown.
    if (WorldAtlas::AddDrops(selectStage->DropItem, drops) ||
        WorldAtlas::AddDrops(selectStage->EliteMonsterDrop, drops) ||
        WorldAtlas::AddDrops(selectStage->BossDropItem, drops)) {
        Debug::LogError("DropsTable Null");
    }
    WorldInfoSlot::Fill(*dropList, drops);

    SetActiveChildObj(true);
    UiToggles->Select(CurrentChapter - WorldAtlas::FirstChapter(currentWorld));
}

void UIWorldMap::SetStage(bool isOn) {
    if (isOn) WolrdToggleChange(currentWorld - 1);
    SetStageInfo(isOn);
    if (const std::optional<Vec2> offset = PointAtChapter()) mapView->SetOffset(*offset);
}

void UIWorldMap::OnClickChapter(int toggle) {
    OnClickCloseInfo();
    CurrentChapter = WorldAtlas::FirstChapter(currentWorld) + toggle;
    FillStageList(currentWorld, CurrentChapter);
    if (const std::optional<Vec2> offset = PointAtChapter()) glide = Start(MovePos(*offset));
}

// Moves the cursor and returns the chapter's map offset without applying it: SetStage jumps there,
// OnClickChapter glides. A running glide is stopped first, or it would drag the map away from the
// new place. A chapter outside the world's list leaves the cursor alone and gives no offset.
std::optional<Vec2> UIWorldMap::PointAtChapter() {
    glide.Stop();
    const Chapters& chapters = WorldChapters.at(currentWorld - 1);
    const int place = CurrentChapter - WorldAtlas::FirstChapter(currentWorld);
    if (place < 0 || place >= std::ssize(chapters.Pos)) return std::nullopt;
    Cursor->SetLocalPosition(chapters.Chapter.at(place)->LocalPosition() + kCursorOffset);
    return chapters.Pos[place];
}

Routine UIWorldMap::MovePos(Vec2 target) {
    for (float elapsed = 0; elapsed < Time::Scale();) {
        elapsed += Time::Delta();
        // Each frame covers a growing share of the distance still left. At time scale 1 with
        // frames of 0.1 s, the first step takes 10% and the second 20% of the rest, leaving 72%;
        // the last takes all of it.
        mapView->SetOffset(mapView->Offset() + (target - mapView->Offset()) * Clamp01(elapsed));
        co_await NextFrame();
    }
}

void UIWorldMap::OnClickStage(const std::shared_ptr<WorldStageCellData>& row) {
    // The mark lives in the row records, so the old one is cleared and the new one set before
    // Refresh redraws them.
    for (int i = 0; i < stageList->Count(); ++i) stageList->RecordAt<WorldStageCellData>(i)->isSelect = false;
    row->isSelect = true;
    selectStage = row->stage;
    stageList->Refresh();
    SetStage(false);
}

void UIWorldMap::OnClickInfo(const Tables::Monster& monster) {
    OpenMonsterBox().ShowWithAttack(monster, selectStage->MonsterLv);
}

void UIWorldMap::OnClickCloseInfo() {
    SetShown(monsterBox, false);
}

void UIWorldMap::OnClickEnter() {
    // Entering the stage that the account is already on does nothing.
    if (selectStage && selectStage->key != AccountManager::Instance()->GameStage) EnterSelected();
}

}  // namespace vorlane
