/*
 * Builds the row of one title in a recycled list and keeps it in step with the player's progress.
 * Make lays out the pieces once, then UpdateData binds a record and ChangeSlotData works out the
 * state, the buttons and the progress texts from the table row and the account. Selection lives on
 * the shared records and on the parent panel, not in the cell, because a cell is handed other
 * records as the list scrolls. Taps change the selection or send a request, and the answer to a
 * request runs AfterWearing, which refreshes this cell, the panel and the other cells.
 */
#include "game/content/collections/TitleCells.h"

#include <algorithm>

#include "base/Enum.h"
#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// The states are compared by order: below CLEAR a title is locked, at CLEAR it waits to be
// unlocked, and from RECEIVED on it can be worn.
constexpr int kClear = ToInt(COLLECTION_STATE::CLEAR);
constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);
constexpr Vec2 kButton{168, 52};

}  // namespace

Ref<Collection_TitleSlot> Collection_TitleSlot::Make(Ref<Node> parent) {
    const Ref<RecyclingGrid> list = parent->Get<RecyclingGrid>();
    const Vec2 size = (list ? list->CellSize() : Vec2(880, 112)) - Vec2(8, 8);
    const auto row = UiParts::ListRow(parent, "Title", {{}, size});
    const Ref<Collection_TitleSlot> cell = row->node->Add<Collection_TitleSlot>();
    TouchArea::Of(row)->onClick.Set(CLICK_ON(cell, OnClickSlot));
    cell->slotBg = row;
    cell->parent = UICollectionTitle::Instance;

    // Places are given by their centre, measured from the middle of the row, so a left edge
    // becomes a centre by adding half the width. The three margins taken from the text width are
    // those at the left edge, before the button and at the right edge. A row 872 wide leaves 704
    // less three margins for text.
    const float left = -size.x / 2 + Theme::kMargin;
    const float textWidth = size.x - kButton.x - 3 * Theme::kMargin;
    const float nameWidth = textWidth * 0.5f;
    cell->slotName =
        Theme::Heading(row, "Name", "", {left + nameWidth / 2, 24, nameWidth, 34}).Left().Font(24).Lines(1);
    cell->TitleConditionTxt =
        Theme::Caption(row, "Goal", "", {left + nameWidth / 2, -8, nameWidth, 24}).Left().Lines(1);
    cell->TitleCountTxt = Theme::Caption(row, "Count", "", {left + 60, -34, 120, 24}).Left();
    cell->TitleConditionPercentageTxt = Theme::Caption(row, "Percent", "", {left + 190, -34, 120, 24}).Left();
    const float statsX = left + nameWidth + Theme::kMargin + (textWidth - nameWidth) / 2;
    cell->slotRetentionOptionTxt =
        Theme::Body(row, "Stats", "", {statsX, 0, textWidth - nameWidth - Theme::kMargin, size.y - 16}).Font(20);

    // All four buttons share this place. ChangeSlotData has to show one at a time, or they would
    // cover each other.
    const Place button{size.x / 2 - Theme::kMargin - kButton.x / 2, 0, kButton.x, kButton.y};
    cell->unLockBtn =
        Theme::MainButton(row, "Unlock", "UI_Collection_Title_Unlock"_key, button, CLICK_ON(cell, OnClickUnLockBtn));
    cell->unLockNotiImg = Theme::RedDot(cell->unLockBtn);
    cell->equipBtnObj =
        Theme::SecondButton(row, "Wear", "UI_Collection_Title_Equip"_key, button, CLICK_ON(cell, OnClickChangeTitle));
    cell->changeBtnObj = Theme::SecondButton(row, "Change", "UI_Collection_Title_Change"_key, button,
                                             CLICK_ON(cell, OnClickChangeTitle));
    cell->unEquipBtnObj = Theme::PlainButton(row, "TakeOff", "UI_Collection_Title_UnEquip"_key, button,
                                             CLICK_ON(cell, OnClickUnEquipTitle));
    return cell;
}

void Collection_TitleSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    data = std::dynamic_pointer_cast<CollectionTitleCellData>(cellData);
    collectionGotcount = 0;
    // A record of another type or an unknown key leaves the row null. The cell then keeps its
    // former texts, and the handlers that need the row or the record return early.
    titleTb = data ? Tables::Collection_title::Get(data->key) : nullptr;
    if (!titleTb) return;
    node->SetName(Format("Title{0}", titleTb->key));
    ChangeSlotData();
}

void Collection_TitleSlot::ChangeSlotData() {
    if (!titleTb || !data) return;
    const Tables::Collection_title& row = *titleTb;
    const AccountManager& account = *AccountManager::Instance();
    collectionGotcount = UICollectionTitle::ReturnAchievementCount(row);
    const bool met = collectionGotcount >= row.Title_unlock_Value;
    // The state is raised on the shared record, so it outlives this cell's use for the title, and
    // OnClickUnLockBtn relies on it. The test for a lower state keeps a title already received
    // from falling back to CLEAR.
    if (met && data->slotState < kClear) data->slotState = kClear;

    const bool unlocked = data->slotState >= kReceived;
    SetShown(unLockBtn, !unlocked);
    unLockBtn->SetGreyed(data->slotState != kClear);
    SetShown(unLockNotiImg, data->slotState == kClear);
    // A worn key of 0 means that no title is worn. With title 5 worn, row 5 offers to take it off,
    // another unlocked row offers to change, and none offers to equip.
    const int worn = account.currentEquipedTitle;
    SetShown(equipBtnObj, unlocked && worn == 0);
    SetShown(changeBtnObj, unlocked && worn != 0 && worn != row.key);
    SetShown(unEquipBtnObj, unlocked && worn == row.key);

    UiParts::MarkRow(slotBg, data->isSelect);
    // Binding the selected record again renews the panel's row and record, so both belong to the
    // same title.
    if (data->isSelect && parent) {
        parent->selectCollectionTb = titleTb;
        parent->selectCollectionCellData = data;
    }
    SetRetentionOptionTxt();

    const int count = collectionGotcount;
    const int value = row.Title_unlock_Value;
    // The count is capped at the goal, so 12 of 10 reads 10/10 and 100 percent.
    int shown = std::min(count, value);
    int target = value;
    const std::string goal = UiManager::GetText(row.Title_unlock_Text);
    switch (static_cast<COLLECTION_TITLE_TYPE>(row.Title_unlock1)) {
        case COLLECTION_TITLE_TYPE::COSTUME: {
            // If the costume has no row, its key stands in the text in place of the name.
            const Tables::CostumeItem* costume = Tables::CostumeItem::Get(row.Title_unlock2);
            TitleConditionTxt->SetText(costume ? Format(goal, UiManager::GetText(costume->ItemName))
                                               : Format(goal, row.Title_unlock2));
            break;
        }
        case COLLECTION_TITLE_TYPE::STAGE:
            if (const Tables::Stage* stage = Tables::Stage::Get(value)) {
                TitleConditionTxt->SetText(Format(goal, stage->Chapter));
            }
            // For a stage the goal value is a stage key and not an amount, so progress reads 0/1
            // or 1/1.
            shown = met ? 1 : 0;
            target = 1;
            break;
        default: TitleConditionTxt->SetText(Format(goal, value)); break;
    }
    slotName->SetText(UiManager::GetText(row.Title_name));
    // The colour follows the uncapped count against the real goal, so it is also right for stages,
    // where the numbers shown are replaced.
    TitleCountTxt->SetText(Format("[e7ba7a]([{0}]{1}[-]/{2})[-]", count < value ? "ff7575" : "14dc14", shown, target));
    // The cast comes before the division, or 3 of 10 would give 0 and not 30. A goal of 0 gives 0
    // percent without dividing.
    const double percent = target > 0 ? static_cast<double>(shown) / target * 100 : 0;
    TitleConditionPercentageTxt->SetText(Format(UiManager::GetText("UI_Collection_Enhance_Progress"), percent));
}

void Collection_TitleSlot::SetRetentionOptionTxt() {
    slotRetentionOptionTxt->SetText(UICollectionTitle::ReturnRetentionOptionTxt(titleTb));
}

void Collection_TitleSlot::OnClickSlot() {
    if (!data || data->isSelect || !parent) return;
    // The flag is cleared on every record, since the title selected before may have no cell on
    // screen at the moment.
    for (const auto& record : parent->slotReuseGrid->Records()) {
        if (const auto title = std::dynamic_pointer_cast<CollectionTitleCellData>(record)) title->isSelect = false;
    }
    data->isSelect = true;
    parent->selectCollectionTb = titleTb;
    parent->selectCollectionCellData = data;
    parent->RefreshCells();
}

void Collection_TitleSlot::OnClickUnLockBtn() {
    if (!data || data->slotState != kClear || !parent) return;
    // The panel's unlock call takes no title, so this one is made the selected title first. If it
    // already is, OnClickSlot returns at once.
    OnClickSlot();
    parent->OnClickUnLockTitleCollection();
}

void Collection_TitleSlot::OnClickChangeTitle() {
    if (!titleTb) return;
    // The answer comes through a callback, so the reference is tested again before the cell is
    // used.
    const Ref<Collection_TitleSlot> self(this);
    NetworkManager::Instance()->EquipedTitle(titleTb->key, [self] {
        if (self) self->AfterWearing();
    });
}

void Collection_TitleSlot::OnClickUnEquipTitle() {
    const Ref<Collection_TitleSlot> self(this);
    // Key 0 takes the title off, matching the 0 that ChangeSlotData reads as nothing worn.
    NetworkManager::Instance()->EquipedTitle(0, [self] {
        if (self) self->AfterWearing();
    });
}

void Collection_TitleSlot::AfterWearing() {
    // The cell may have been given another title while the request was under way. This reads the
    // current record and the account, so it shows the right buttons either way. The other cells
    // are refreshed too, because the title worn before must change its button.
    ChangeSlotData();
    if (parent) {
        parent->SetCurrentEquipedTitleInfo();
        parent->RefreshCells();
    }
}

}  // namespace vorlane
