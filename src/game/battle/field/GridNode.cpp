/*
 * Computes search costs for grid cells, and lays the cells out in the world, centred on the origin
 * and turned by 45 degrees.
 */
#include "game/battle/field/GridNode.h"

#include <algorithm>
#include <cstdlib>

#include "base/Numbers.h"

namespace vorlane {

GridNode::GridNode(float x, float y, bool moveable) : Moveable(moveable), X(TruncToInt(x)), Y(TruncToInt(y)) {}

void GridNode::GetH(const GridNode& destination) {
    constexpr int kStepCost = 10;
    // From (1, 2) to (4, 6) is 3 + 4 steps, so 70.
    H = static_cast<float>(kStepCost * (std::abs(X - destination.X) + std::abs(Y - destination.Y)));
}

void GridNode::CalcCost(const GridNode& destination, float g) {
    GetH(destination);
    G = g;
    F = H + g;
}

NodeGrid::NodeGrid(int cellsAlongX, int cellsAlongY)
    : width(std::max(cellsAlongX, 0)),
      height(std::max(cellsAlongY, 0)),
      cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

GridNode* NodeGrid::Place(int x, int y, bool moveable) {
    constexpr float kCosYaw = 0.70710678F;
    if (!Contains(x, y)) return nullptr;

    // Replaces a cell that is already there, along with its costs and Parent.
    GridNode& cell = cells[IndexOf(x, y)].emplace(static_cast<float>(x), static_cast<float>(y), moveable);
    // Centres the grid before turning it: at width 4, x runs from -1.5 to 1.5. In a 3 by 3 grid,
    // cell (2, 1) has u = 1 and v = 0, and lands at about (0.71, -0.71).
    const float u = static_cast<float>(2 * x + 1 - width) / 2;
    const float v = static_cast<float>(2 * y + 1 - height) / 2;
    cell.Position = {kCosYaw * (u + v), kCosYaw * (v - u)};
    return &cell;
}

}  // namespace vorlane
