/*
 * Runs what a world map needs around its painted part: a list of stage rows over an enter button,
 * two information boxes that take turns, and the departure to a stage. The choice lives in
 * `selectStage`, which filling, scrolling, the button's state and entering all read, so it has to
 * be set before they are called. The build methods must run first, because the others use the
 * widgets they create. Entering ends in `Depart`, which closes the map and has the game manager
 * change its mode.
 */
#include "game/content/stages/WorldMapScreen.h"

#include <algorithm>

#include "base/Numbers.h"

#include "game/actions/NetworkManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/stages/InfoBoxes.h"
#include "game/content/stages/WorldAtlas.h"
#include "game/content/stages/WorldMapCells.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/StageTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/ScrollView.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

void WorldMapScreen::BuildStageList(Under parent, Vec2 size, Click onEnter) {
    const float rowWidth = size.x - 8;
    listBack = Theme::Inset(parent, "ListBack", {0, 0, size.x, size.y});
    stageList = Theme::RecyclingList(parent, "Stages", {0, 0, rowWidth, size.y}, {rowWidth, WorldStageSlot::kHeight});
    stageList->SetCellFactory([rowWidth](Ref<Node> list) { return WorldStageSlot::Make(list, rowWidth); });

    enterBtn =
        Theme::MainButton(parent, "Enter", "UI_WORLD_ENTER"_key, {0, 0, size.x, kButtonHeight}, std::move(onEnter));
    // Kept so that `RefreshEnterButton` can give the label its own colour back after greying it.
    enterColor = enterBtn->label->GetColor();
    GuideMission2ndArrowList = {UiParts::GuideArrow(enterBtn)};
    PlaceStageList(size);
}

void WorldMapScreen::PlaceStageList(Vec2 size) {
    // Room for the button and a gap under the rows; at least two rows stay in view.
    const float room = size.y - kButtonHeight - 16;
    visibleRows = std::max(FloorToInt(room / WorldStageSlot::kHeight), 2);
    // The height may include part of a row, while `visibleRows` counts whole ones. A box 400 high
    // leaves room for 320, so the list is 320 high, about 4.4 rows, and `visibleRows` is 4.
    const float listHeight =
        std::min(static_cast<float>(kVisibleRows), room / WorldStageSlot::kHeight) * WorldStageSlot::kHeight;
    // Keeps the list's top edge 4 below the top of the box at any height. The back is 8 taller, so
    // it reaches that top exactly.
    const float listY = size.y / 2 - 4 - listHeight / 2;
    const float rowWidth = size.x - 8;

    listBack->node->SetLocalPosition({0, listY, 0});
    UiElement::Of(listBack->node)->SetSize({size.x, listHeight + 8});

    // A turn of the screen keeps the row that was first in view, as the player scrolled it or the screen put it.
    Theme::FitList(stageList, {0, listY, rowWidth, listHeight});

    enterBtn->node->SetLocalPosition({0, (kButtonHeight - size.y) / 2, 0});
}

void WorldMapScreen::BuildInfoBoxes(Under parent, Vec2 position) {
    thingBox = ThingInfoBox::Create(parent, position, CLICK(OnClickCloseItem)).Hidden();
    monsterBox = MonsterInfoBox::Create(parent, position, CLICK(OnClickCloseItem)).Hidden();
}

void WorldMapScreen::FillStageList(int world, int chapter) {
    stageList->Clear();
    for (const Tables::Stage* stage : WorldAtlas::StagesOf(world, chapter)) {
        const auto row = std::make_shared<WorldStageCellData>();
        row->stage = stage;
        // Decided once, by comparing table pointers. Changing `selectStage` afterwards does not by
        // itself mark another row.
        row->isSelect = stage == selectStage;
        stageList->Add(row);
    }
    stageList->Refresh();
    stageList->ScrollToTop();
}

// Needs a selection, and a list that is already filled. With 20 rows and 7 in view, zone 12
// scrolls to index 10, leaving two rows above it; zone 18 is too near the end, so the list goes to
// 20 - 7 = 13. A zone below `visibleRows` scrolls nothing, which leaves a list just filled at its
// top.
void WorldMapScreen::ScrollToSelected() {
    constexpr int kRowsAround = 2;
    const int zone = selectStage->Zone;
    if (zone < visibleRows) return;
    const int rows = stageList->Count();
    stageList->ScrollToIndex(zone + kRowsAround < rows ? zone - kRowsAround : rows - visibleRows);
}

void WorldMapScreen::RefreshEnterButton() {
    const bool isOpen = selectStage && WorldAtlas::CanEnter(*selectStage);
    enterBtn->SetInteractable(isOpen);
    enterBtn->label->SetColor(isOpen ? enterColor : Color::Gray);
}

void WorldMapScreen::OnClickInfo(Ref<ItemSlot> cell) {
    SetShown(monsterBox, false);
    // The result of `Show` decides whether the box appears, so a tap can also end with both boxes
    // hidden.
    SetShown(thingBox, thingBox->Show(*cell));
}

MonsterInfoBox& WorldMapScreen::OpenMonsterBox() {
    SetShown(thingBox, false);
    SetShown(monsterBox, true);
    return *monsterBox;
}

void WorldMapScreen::OnClickCloseItem() {
    SetShown(thingBox, false);
    SetShown(monsterBox, false);
}

void WorldMapScreen::OnTouchBack() {
    if (thingBox->node->ActiveSelf() || monsterBox->node->ActiveSelf()) {
        OnClickCloseItem();
    } else {
        UIPopup::OnTouchBack();
    }
}

void WorldMapScreen::EnterSelected() {
    const Ref<GameManager> session = GameManager::Instance;
    if (!selectStage || !session) return;
    // Until the battle has moved on from a clear or a fall, a stage cannot be entered: say so rather than do nothing.
    if (session->isWin || UiManager::Instance->isEnd || PlayerControl::Instance->m_isDead) {
        return UISystem::Toast("UI_WORLD_EnterWait");
    }

    AccountManager& account = *AccountManager::Instance();
    // If the best stage is 40 and the next is 41, stage 12 waits for the answer to `SetGameStage`
    // before departing, 41 departs at once, and 45 does nothing.
    if (selectStage->key <= account.BestStage()) {
        NetworkManager::Instance()->SetGameStage(selectStage->key, Bind([this] { Depart(true); }));
    } else if (selectStage->key == account.GetNextStage()) {
        // The stage being left is kept in `tempStage` as the new one takes its place.
        session->tempStage = std::exchange(account.GameStage, selectStage->key);
        Depart(false);
    }
}

void WorldMapScreen::Depart(bool isReplay) {
    CloseForEntry(isReplay);
    // `EnterSelected` tests this same flag, so until it is cleared another try is answered with
    // the toast.
    UiManager::Instance->isEnd = true;
    GameManager::Instance->CurrentDungeonTb = nullptr;
    GameManager::Instance->ChangeGameMode();
}

}  // namespace vorlane
