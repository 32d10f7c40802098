#pragma once

#include <string>

#include "game/content/collections/KnowledgeCells.h"
#include "game/ui/UiParts.h"
#include "widgets/Click.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/TouchArea.h"

namespace vorlane {

/// Makes the cell of a row of a list of sets under `parent`, the list's cell less a margin in size: a tap on the row
/// calls the cell's `OnClickSlot`, and its unlock button the cell's `OnClickUnLockBtn`. The pieces that every such
/// cell keeps are given to it by name; `parts` holds them all, for those that a kind of set names its own way.
template <class Cell>
Ref<Cell> MakeSetRowCell(Ref<Node> parent, std::string name, const SetRowLook& look, SetRowParts& parts) {
    const Ref<RecyclingGrid> list = parent->Get<RecyclingGrid>();
    const Vec2 size = (list ? list->CellSize() : Vec2(900, 184)) - Vec2(8, 8);
    const auto row = UiParts::ListRow(parent, std::move(name), {{}, size});
    const Ref<Cell> cell = row->node->template Add<Cell>();
    TouchArea::Of(row->node)->onClick.Set(CLICK_ON(cell, OnClickSlot));
    cell->slotBg = row;
    parts = BuildSetRow(row, size, Cell::MAX_MEMBERS, look, CLICK_ON(cell, OnClickUnLockBtn));
    cell->slotName = parts.name;
    cell->slotRetentionOptionTxt = parts.stats;
    cell->itemGrid = parts.members;
    cell->itemSlotList = parts.cells;
    cell->unLockBtn = parts.unlock;
    cell->unLockNotiImg = parts.unlockDot;
    return cell;
}

}  // namespace vorlane
