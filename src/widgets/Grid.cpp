/*
 * Places child nodes in rows and columns. Both layouts take their children from Cells, work out
 * the block these fill, put its pivot point at the node and shift the children through MoveTo.
 * Grid gives all cells one size, while TableLayout measures every child before it moves the first,
 * since a track is as wide or high as its largest child.
 */
#include "widgets/Grid.h"

#include <algorithm>
#include <numeric>

#include "widgets/UiElement.h"

namespace vorlane {
namespace {

// Keeps z, and makes no setter call for a cell that is already in place.
void MoveTo(Node& cell, Vec2 position) {
    const Vec3 present = cell.LocalPosition();
    if (present.XY() != position) cell.SetLocalPosition({position, present.z});
}

/// Where each track starts, counted from the first, with one more entry for the end of the last gap.
std::vector<float> TrackStarts(const std::vector<float>& lengths, float gap) {
    // Lengths 30 and 50 with a gap of 8 give 0, 38 and 96.
    std::vector<float> starts{0};
    for (const float length : lengths) starts.push_back(starts.back() + length + gap);
    return starts;
}

}  // namespace

std::vector<Ref<Node>> Arranger::Cells() const {
    std::vector<Ref<Node>> cells = node->Children();
    if (skipsHidden) std::erase_if(cells, [](const Ref<Node>& cell) { return !cell->ActiveSelf(); });
    // Stable, so children with equal names keep their sibling order.
    if (sortsByName) std::ranges::stable_sort(cells, {}, [](const Ref<Node>& cell) { return cell->Name(); });
    return cells;
}

void Grid::Reposition() {
    const std::vector<Ref<Node>> cells = Cells();
    const int count = static_cast<int>(cells.size());
    if (count == 0) return;

    const int lineLength = perLine > 0 ? std::min(perLine, count) : count;
    const auto inCells = [this](int alongLine, int line) {
        const Vec2 steps(static_cast<float>(alongLine), static_cast<float>(line));
        return columnFirst ? Vec2(steps.y, steps.x) : steps;
    };
    // Seven cells at three a line make (7 + 2) / 3 = 3 lines; cell 5 is then the third on the
    // second line.
    const Rect block = BoxAround(pivot, inCells(lineLength, (count + lineLength - 1) / lineLength) * cellSize);
    const Vec2 step(cellSize.x, -cellSize.y);
    const Vec2 first = PointOf(block, Pivot::TopLeft) + step / 2;
    for (int i = 0; i < count; ++i) MoveTo(*cells[i], first + inCells(i % lineLength, i / lineLength) * step);
}

void TableLayout::Reposition() {
    const std::vector<Ref<Node>> cells = Cells();
    if (cells.empty()) return;

    const std::size_t across = columns > 0 ? std::min<std::size_t>(columns, cells.size()) : cells.size();
    std::vector<Rect> boxes;
    std::vector<float> widths(across);
    std::vector<float> heights((cells.size() + across - 1) / across);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Rect& box = boxes.emplace_back(WidgetBounds(cells[i], node));
        widths[i % across] = std::max(widths[i % across], box.width);
        heights[i / across] = std::max(heights[i / across], box.height);
    }

    const std::vector<float> lefts = TrackStarts(widths, gap.x);
    const std::vector<float> tops = TrackStarts(heights, gap.y);
    // Takes off the gap that TrackStarts counts after the last track.
    const Vec2 corner = PointOf(BoxAround(pivot, Vec2(lefts.back(), tops.back()) - gap), Pivot::TopLeft);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t column = i % across;
        const std::size_t row = i / across;
        const Rect room{corner.x + lefts[column], corner.y - tops[row] - heights[row], widths[column], heights[row]};
        // Aligns the child's bounds and not its origin, which may lie elsewhere.
        const Vec2 shift = PointOf(room, cellAlignment) - PointOf(boxes[i], cellAlignment);
        MoveTo(*cells[i], cells[i]->LocalPosition().XY() + shift);
    }
}

}  // namespace vorlane
