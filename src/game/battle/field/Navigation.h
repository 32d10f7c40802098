#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "game/battle/field/AStar.h"
#include "game/battle/field/GridNode.h"

namespace vorlane {

struct Map;

/// Tells actors where they can stand on the current map, and how to get from one place to another.
/// Without a grid there are no routes, and every point counts as walkable.
class Navigation : public Component {
public:
    struct Index {
        int x = 0;
        int y = 0;
        bool operator==(const Index&) const = default;
    };

    static inline Ref<Navigation> Instance;

    std::vector<SpawnPoint> MonsterSpawnPoints;
    std::optional<GridNode> start;  ///< Where the hero enters.
    Vec2 m_GroundSize;              ///< In cells.
    std::shared_ptr<NodeGrid> m_Map;
    AStar m_AStar;
    bool isManualMap = false;  ///< The current map is the scrolling one, which has no grid.

    /// Takes a map's grid, and works out what is walkable from the obstacles now shown.
    void CreateMap(const Map& map);
    void CreateManualMap(const Map& map);
    /// Uses `grid` as it is, for questions and searches alike.
    void SetGrid(std::shared_ptr<NodeGrid> grid);

    /// Blocks exactly the cells that an obstacle reaches into.
    void SetMoveableMapNode();
    /// Another test, which also blocks cells without ground. It switches the ground's colliders off afterwards.
    void CheckMap();

    /// The cell under a point, or the border cell nearest to it.
    Index FindIndex(Vec3 pos) const;
    /// The walkable cell nearest to `pos` in the first ring around that cell to have one; failing that, the cell
    /// itself.
    const GridNode* FindMoveableNode(Vec3 pos, int indexX, int indexY) const;
    /// The centre of the nearest walkable cell, at the height of `pos`.
    Vec3 NearNodePos(Vec3 pos) const;
    /// A route between two (x, z) points: the destination first, the next cell to walk to last. Empty if there is none.
    /// It lasts until the next search.
    const std::vector<GridNode>& FindPath(Vec2 from, Vec2 to);

private:
    void OnCreate() override;

    const GridNode* NearestWalkable(Vec3 pos) const;
    const GridNode* NearestInRing(Vec2 point, Index center, int ring) const;
};

}  // namespace vorlane
