#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "widgets/RecyclingCell.h"
#include "widgets/ScrollView.h"
#include "widgets/Widget.h"

namespace vorlane {

/// Shows a list of any length with only as many cells as fill its window, and one line more.
/// It is a child of a ScrollView, and its box is that of the whole list.
///
/// Changes to the records are shown by the end of the frame, or at once by Refresh. It all works while hidden,
/// when a cell's OnCreate has not run: so the factory, not that hook, must build the cell's widgets.
///
/// The cells are made when the grid is first shown, or when something asks for them, and not before: a screen that
/// is built at the start and seldom opened holds no cells until it is.
class RecyclingGrid : public Widget {
public:
    using Record = std::shared_ptr<IReuseCellData>;
    /// Makes one whole cell as a child of the given node, centred on its own origin.
    using CellFactory = std::function<Ref<RecyclingCell>(Ref<Node> parent)>;

    /// Drops the cells made so far.
    void SetCellFactory(CellFactory value);

    // ---- Records ----

    void Add(Record record) { Insert(Count(), std::move(record)); }
    /// The index is clamped.
    void Insert(int index, Record record);
    void Remove(const Record& record);
    void Clear();
    int Count() const { return static_cast<int>(records.size()); }
    const std::vector<Record>& Records() const { return records; }
    /// Null when there is no such record or it is no T.
    template <class T>
    std::shared_ptr<T> RecordAt(int index) const {
        return index >= 0 && index < Count() ? std::dynamic_pointer_cast<T>(records[index]) : nullptr;
    }

    // ---- Cells ----

    /// Refills every cell now.
    void Refresh();
    /// The whole pool, made and filled now if it was not; cells without a record are inactive.
    const std::vector<Ref<RecyclingCell>>& Cells() const;
    /// Empty while the record is out of view.
    Ref<RecyclingCell> CellOf(int index) const;
    /// Destroys the cells, to make them anew when they are next shown or asked for.
    void RebuildPool();

    Vec2 CellSize() const { return cellSize; }
    void SetCellSize(Vec2 value);
    /// Cells across the direction of scrolling.
    int Columns() const { return columns; }
    void SetColumns(int value);
    /// How many lines the window shows, a partial one included.
    int VisibleLines() const;

    Ref<ScrollView> View() const { return node->GetInParents<ScrollView>(); }
    /// Puts that record's line at the start of the window, as far as the list's end allows.
    void ScrollToIndex(int index);
    void ScrollToTop() { ScrollToIndex(0); }

    Rect LocalBox() const override;
    bool ChildrenAddToBounds() const override { return false; }

private:
    void OnLateFrame() override { Update(); }
    void RecordsChanged(int firstMoved);
    void Update();
    /// Fills the cells whose lines are in view, or all of them once the list has changed.
    void FillInView();
    /// Fills what is due before the cells are read, shown or not.
    void FillForReading();
    void GrowPool();
    /// Makes and fills the cells if there are none yet, shown or not.
    void MakePool();
    void Fill(std::size_t slot, int index);
    bool IsHorizontal() const { return !View()->vertical; }
    /// The length of a line along the direction of scrolling.
    float LineLength() const;
    int FirstVisibleLine() const;

    CellFactory factory;
    std::vector<Record> records;
    std::vector<Ref<RecyclingCell>> cells;
    std::vector<int> shownIndices;  ///< For each cell, the record it shows, or -1.
    Vec2 cellSize{100, 100};
    int columns = 1;
    bool stale = true;
    /// Whether the cells have been made since the factory or the last rebuild.
    bool pooled = false;
    int shownFirstLine = 0;
    Vec2 shownViewSize;
    /// The window in the grid's space, asked at every late frame while the list shows.
    mutable RememberedBox windowBox;
};

}  // namespace vorlane
