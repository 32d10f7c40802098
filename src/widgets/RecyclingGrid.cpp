/*
 * Shows a long list through a small pool of cells, where a record's slot is its index modulo the
 * pool size. Changes to the records, cell size or columns set `stale`; the late-frame Update,
 * Refresh or a read of the cells then leads to FillInView, which grows the pool, finds the first
 * visible line and refills the slots that are due. `cells` and `shownIndices` run in parallel and
 * must grow and empty together. The measures come from the ScrollView above the node, so there has
 * to be one.
 */
#include "widgets/RecyclingGrid.h"

#include <algorithm>

#include "base/Numbers.h"

namespace vorlane {
namespace {

constexpr int kNoRecord = -1;

}  // namespace

void RecyclingGrid::SetCellFactory(CellFactory value) {
    factory = std::move(value);
    RebuildPool();
}

void RecyclingGrid::Insert(int index, Record record) {
    index = std::clamp(index, 0, Count());
    records.insert(records.begin() + index, std::move(record));
    RecordsChanged(index);
}

void RecyclingGrid::Remove(const Record& record) {
    const auto found = std::ranges::find(records, record);
    if (found == records.end()) return;
    const auto next = records.erase(found);
    RecordsChanged(static_cast<int>(next - records.begin()));
}

void RecyclingGrid::Clear() {
    records.clear();
    RecordsChanged(0);
}

// Records from `firstMoved` on stand at new positions and are told so; null records may be in the
// list and are skipped.
void RecyclingGrid::RecordsChanged(int firstMoved) {
    for (int index = firstMoved; index < Count(); ++index) {
        if (records[index]) records[index]->SetIndex(index);
    }
    stale = true;
}

void RecyclingGrid::SetCellSize(Vec2 value) {
    cellSize = value;
    stale = true;
}

void RecyclingGrid::SetColumns(int value) {
    columns = std::max(value, 1);
    stale = true;
}

void RecyclingGrid::Refresh() {
    stale = true;
    Update();
}

void RecyclingGrid::RebuildPool() {
    // `cells` is emptied before the first Destroy, so that nothing run by the destruction finds
    // the old cells in the pool.
    for (const Ref<RecyclingCell>& cell : std::exchange(cells, {})) {
        if (cell) cell->node->Destroy();
    }
    shownIndices.clear();
    pooled = false;
    stale = true;
    // A grid on show fills its new cells at once, as it always has.
    if (node->ActiveInHierarchy()) MakePool();
}

void RecyclingGrid::MakePool() {
    if (pooled) return;
    pooled = true;
    stale = true;
    FillInView();
}

void RecyclingGrid::FillForReading() {
    MakePool();
    FillInView();
}

const std::vector<Ref<RecyclingCell>>& RecyclingGrid::Cells() const {
    // The grid itself is never const: only this view of it is.
    const_cast<RecyclingGrid&>(*this).FillForReading();
    return cells;
}

Ref<RecyclingCell> RecyclingGrid::CellOf(int index) const {
    const_cast<RecyclingGrid&>(*this).FillForReading();
    const auto found = std::ranges::find(shownIndices, index);
    // Without the check of `index`, -1 would match a slot that shows no record.
    return index >= 0 && found != shownIndices.end() ? cells[found - shownIndices.begin()] : nullptr;
}

float RecyclingGrid::LineLength() const {
    return std::max(IsHorizontal() ? cellSize.x : cellSize.y, 1.0f);
}

int RecyclingGrid::VisibleLines() const {
    const Rect window = View()->ViewBox();
    return CeilToInt((IsHorizontal() ? window.width : window.height) / LineLength());
}

int RecyclingGrid::FirstVisibleLine() const {
    const Ref<ScrollView> view = View();
    const Rect window = windowBox.Convert(view->ViewBox(), view->node, node);
    const float along = view->vertical ? -window.Max().y : window.x;
    return std::max(FloorToInt(along / std::max(view->vertical ? cellSize.y : cellSize.x, 1.0f)), 0);
}

Rect RecyclingGrid::LocalBox() const {
    const auto across = static_cast<float>(columns);
    // Rounded up, so that a partly filled line counts: 10 records in 3 columns take (10 + 2) / 3 =
    // 4 lines.
    const auto lines = static_cast<float>((Count() + columns - 1) / columns);
    return BoxAround(Pivot::TopLeft, cellSize * (IsHorizontal() ? Vec2(lines, across) : Vec2(across, lines)));
}

void RecyclingGrid::ScrollToIndex(int index) {
    const Ref<ScrollView> view = View();
    const float distance = static_cast<float>(std::max(index, 0) / columns) * LineLength();
    // Going to the start first also ends any glide or momentum, and makes `distance` count from
    // the list's beginning.
    view->SetDragAmount(Vec2::Zero);
    view->MoveBy((IsHorizontal() ? Vec2::Left : Vec2::Up) * distance);
    view->ClampToBounds();
    Update();
}

void RecyclingGrid::GrowPool() {
    // A window of 450 with lines of 100 gives 5 visible lines, but touches 6 when it starts at 70;
    // hence the extra line.
    const int wanted = factory ? (VisibleLines() + 1) * columns : 0;
    while (std::ssize(cells) < wanted) {
        const Ref<RecyclingCell> cell = factory(node);
        cell->node->SetActive(false);
        cells.push_back(cell);
        shownIndices.push_back(kNoRecord);
        // A new pool size changes which slot a record belongs to, so the cells filled so far no
        // longer fit.
        stale = true;
    }
}

void RecyclingGrid::Update() {
    // A hidden grid only notes that its cells are to be filled, which they are once it is shown or asked for them: a
    // closed window's list is refreshed whenever what it lists changes.
    if (!node->ActiveInHierarchy()) return;
    FillInView();
}

void RecyclingGrid::FillInView() {
    pooled = true;
    const Ref<ScrollView> view = View();
    const Vec2 viewSize = view->ViewBox().Size();
    if (!stale && viewSize == shownViewSize && FirstVisibleLine() == shownFirstLine) return;

    // A list that has become shorter must not leave the window looking at nothing.
    if (stale && Count() > 0 && !view->IsMoving()) view->ClampToBounds();
    GrowPool();
    // Cleared before the filling, so that a change made by a cell's UpdateData marks the list
    // stale again for the next pass.
    const bool refillsAll = std::exchange(stale, false);
    shownViewSize = viewSize;
    shownFirstLine = FirstVisibleLine();

    // A record always has the same cell, so scrolling by a line refills only that line.
    const int first = shownFirstLine * columns;
    const int poolSize = static_cast<int>(cells.size());
    for (int index = first; index < first + poolSize && std::ssize(cells) == poolSize; ++index) {
        const auto slot = static_cast<std::size_t>(index % poolSize);
        const int wanted = index < Count() ? index : kNoRecord;
        if (refillsAll || shownIndices[slot] != wanted) Fill(slot, wanted);
    }
}

void RecyclingGrid::Fill(std::size_t slot, int index) {
    const Ref<RecyclingCell> cell = cells[slot];
    shownIndices[slot] = index;
    if (index == kNoRecord) return cell->node->SetActive(false);

    // A copy of the pointer, which keeps the record alive even if UpdateData removes it from the
    // list.
    const Record record = records[index];
    // The half steps lead to a cell's centre: record 7 in 3 columns of 100 by 100 lies at (150,
    // -250), or at (250, -150) when scrolling sideways.
    const Vec2 steps(static_cast<float>(index % columns) + 0.5f, static_cast<float>(index / columns) + 0.5f);
    cell->node->SetLocalPosition((IsHorizontal() ? Vec2(steps.y, -steps.x) : Vec2(steps.x, -steps.y)) * cellSize);
    cell->node->SetActive(true);
    cell->UpdateData(record, index);
}

}  // namespace vorlane
