#pragma once

#include <optional>
#include <vector>

#include "engine/Math.h"

namespace vorlane {

/// One cell of a map's walkability grid.
struct GridNode {
    GridNode() = default;
    /// The indices are truncated.
    GridNode(float x, float y, bool moveable);

    /// Sets `H` to ten times the number of straight steps to `destination`.
    void GetH(const GridNode& destination);
    void CalcCost(const GridNode& destination, float g);

    /// The centre in the world, at height 0.
    Vec3 GroundPoint() const { return {Position.x, 0, Position.y}; }

    const GridNode* Parent = nullptr;  ///< Where a search came from. It lasts until the next search.
    bool Moveable = false;
    float F = 0;  ///< G + H.
    float G = 0;  ///< The cost from the start.
    float H = 0;  ///< The estimated cost to the destination.
    int X = 0;
    int Y = 0;
    Vec2 Position;  ///< The centre as (world x, world z).
};

/// Cells one unit wide, centred on the world's origin and turned by kYaw. A cell may be absent.
class NodeGrid {
public:
    static constexpr float kYaw = 45;

    /// With every cell absent.
    NodeGrid(int cellsAlongX, int cellsAlongY);

    int Width() const { return width; }
    int Height() const { return height; }

    /// Null for a cell that is absent or outside the grid.
    const GridNode* At(int x, int y) const {
        if (!Contains(x, y)) return nullptr;
        const std::optional<GridNode>& cell = cells[IndexOf(x, y)];
        return cell ? &*cell : nullptr;
    }
    GridNode* At(int x, int y) { return const_cast<GridNode*>(static_cast<const NodeGrid*>(this)->At(x, y)); }

    /// Makes a cell, with its `Position` set. Null outside the grid.
    GridNode* Place(int x, int y, bool moveable);

    bool Contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    /// Numbers the cells from 0.
    std::size_t IndexOf(int x, int y) const { return static_cast<std::size_t>(x * height + y); }
    std::size_t CellCount() const { return cells.size(); }

private:
    int width;
    int height;
    std::vector<std::optional<GridNode>> cells;
};

/// A place where a wave can stand.
struct SpawnPoint {
    Vec3 position;
    int group = 0;  ///< A `Tables::StageSpawn` key.
};

}  // namespace vorlane
