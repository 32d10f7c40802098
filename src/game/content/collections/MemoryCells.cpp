/*
 * Fills one row of the combination list from its table row and from the shared record that carries
 * its state and selection. UpdateData binds both, then draws the row's texts, price and buttons,
 * and after that its member cells. A tap first selects the row through the popup that the record
 * points to, and a tap on the selected row opens its details. The state lives in the record, not
 * in the cell: negative while members are missing, 0 when ready to unlock, and kReceived or more
 * once unlocked.
 */
#include "game/content/collections/MemoryCells.h"

#include <algorithm>

#include "base/Enum.h"
#include "base/Format.h"
#include "game/content/collections/CollectionAutoName.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/KnowledgeCells.h"
#include "game/content/collections/SetRowCell.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiParts.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);

/// The state of the knowledge entry that registers the thing; the last list that has it wins.
int KnownState(int thingKey) {
    // A thing that no entry lists keeps this state.
    int state = ToInt(COLLECTION_STATE::ING);
    for (const auto& [kind, entries] : AccountManager::Instance()->collectionKnowledgeDic) {
        for (const auto& entry : entries) {
            // The scan goes on after a match, so stopping early would change the result for a
            // thing listed more than once.
            if (entry && std::ranges::find(entry->listKey, thingKey) != entry->listKey.end()) state = entry->slotSate;
        }
    }
    return state;
}

// Goods without a table row fall back to the same sprite that Make starts the price with.
std::string PriceSprite(int goods) {
    const Tables::Goods* row = Tables::Goods::Get(goods);
    return row ? row->GoodsIcon : std::string("goods_memory");
}

}  // namespace

Ref<Collection_MemorySlot> Collection_MemorySlot::Make(Ref<Node> parent) {
    SetRowParts parts;
    const Ref<Collection_MemorySlot> cell =
        MakeSetRowCell<Collection_MemorySlot>(parent, "Memory",
                                              {.nameY = 62,
                                               .statsY = 28,
                                               .membersY = -40,
                                               .priceSprite = "goods_memory",
                                               .unlock = "UI_Collection_Combination_Unlock"_key,
                                               .doneName = "Complete",
                                               .done = "UI_Collection_Combination_Complete"_key,
                                               .doneTint = Theme::kGood},
                                              parts);
    // The builder hands the row's pieces back through `parts`, so these can be taken only after it
    // has run.
    cell->unLockBtnObj = parts.actions;
    cell->unLockCost = parts.price;
    cell->completeImg = parts.done->node;
    return cell;
}

void Collection_MemorySlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    data = std::dynamic_pointer_cast<CollectionDualCellData>(cellData);
    // With a record of another type `data` is left null, and both click handlers then do nothing.
    if (!data) return;
    m_index = data->Index();
    cominationTb = Tables::Collection_Combination::Get(data->key);
    if (!cominationTb) return;
    node->SetName(Format("Memory{0}", cominationTb->key));
    ChangeSlotData();
    ChangeItemSlotData();
}

void Collection_MemorySlot::ChangeSlotData() {
    const Tables::Collection_Combination& row = *cominationTb;
    collectionGotcount = UITwoCollections::RegisteredCount(row);
    // Promotes the record once all members are registered: with 4 items, a count of 3 leaves -1
    // and a count of 4 turns it into 0. A state of 0 or more is never touched, so an unlocked row
    // can't fall back.
    if (collectionGotcount >= static_cast<int>(row.Collection_Unlock_Item.size()) && data->slotState < 0) {
        data->slotState = 0;
    }
    isUnLock = data->slotState >= kReceived;
    SetShown(completeImg, isUnLock);
    SetShown(unLockBtnObj, !isUnLock);
    SetShown(unLockNotiImg, data->slotState == 0);
    // The button stays visible but grey while members are missing; only state 0 lights it and its
    // red dot.
    unLockBtn->SetGreyed(data->slotState != 0);
    UiParts::MarkRow(slotBg, data->isSelect);
    // Drawing a selected row also hands its table row to the popup; OnClickSlot sets only the
    // record.
    if (data->isSelect && data->parent) {
        data->parent->selectCellData = data;
        data->parent->selectTable = cominationTb;
    }
    SetRetentionOptionTxt();
    slotName->SetText(
        Format("{0} ({1}/{2})", CollectionAutoName::Name(&row), collectionGotcount, row.Collection_Unlock_Item.size()));
    unLockCost->Set(PriceSprite(row.Collection_Unlock_Goods), Format("{0:#,0}", row.Collection_Unlock_Goods_Count));
}

void Collection_MemorySlot::FillMembers(const Tables::Collection_Combination& row,
                                        const std::vector<Ref<Collection_KnowledgeSlot>>& cells, bool checked) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Cells are reused between sets of different sizes, so the surplus is hidden and the rest
        // shown again: 3 items in 5 cells fill 0 to 2 and hide 3 and 4.
        SetShown(cells[i]->node->Parent(), i < row.Collection_Unlock_Item.size());
        if (i >= row.Collection_Unlock_Item.size()) continue;
        const auto member = std::make_shared<CollectionSlotCellData>();
        member->SetIndex(static_cast<int>(i));
        member->type = COLLECTION_TYPE::MEMORY;
        member->key = row.key;
        member->slotState = KnownState(row.Collection_Unlock_Item[i]);
        member->isCheckMark = checked;
        cells[i]->UpdateData(member, static_cast<int>(i));
    }
}

void Collection_MemorySlot::ChangeItemSlotData() {
    FillMembers(*cominationTb, itemSlotList, data->slotState >= kReceived);
    ArrangeMemberRow(itemGrid, slotBg->Width(), kSetRowButton.x,
                     static_cast<int>(cominationTb->Collection_Unlock_Item.size()));
}

void Collection_MemorySlot::SetRetentionOptionTxt() {
    slotRetentionOptionTxt->SetText("");
    slotRetentionOptionTxt->SetText(UITwoCollections::ReturnRetentionOptionTxt(*cominationTb));
}

void Collection_MemorySlot::OnClickSlot() {
    if (!data || !data->parent) return;
    UITwoCollections& popup = *data->parent;
    if (!data->isSelect) {
        // Clears every record, not just the visible cells, so that one row at most stays selected.
        for (const auto& record : popup.reuseGrid->Records()) {
            if (const auto other = std::dynamic_pointer_cast<CollectionDualCellData>(record)) other->isSelect = false;
        }
        data->isSelect = true;
        popup.selectCellData = data;
        popup.RefreshCells();
        return;
    }
    popup.OpenCollectionInfoPanel();
    popup.SetCollectionInfo(*cominationTb, collectionGotcount);
    popup.CollectionStory(*cominationTb, data->slotState >= kReceived);
}

void Collection_MemorySlot::OnClickUnLockBtn() {
    // Selecting is skipped for a row already selected, since OnClickSlot would open its details
    // instead.
    if (!data || data->slotState != 0 || !data->parent) return;
    // The unlock is for this combination, whatever was selected before.
    if (!data->isSelect) OnClickSlot();
    data->parent->OnClickUnLockStroy();
    data->parent->CheckNotiImage();
}

}  // namespace vorlane
