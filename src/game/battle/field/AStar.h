#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/battle/field/GridNode.h"

namespace vorlane {

/// Searches a grid for a route in eight directions, and straightens it wherever no obstacle is in the way.
/// A search reuses the memory of the last one and never changes the grid.
class AStar {
public:
    Vec2 m_GroundSize;
    std::shared_ptr<NodeGrid> Map;
    GridNode StartNode;
    GridNode Destination;

    /// The route from the destination (first) back to the next cell to walk to (last); empty when there is none.
    /// It lasts until the next search.
    /// @param startPos where the walker really stands, as (x, z).
    const std::vector<GridNode>& FindPath(const GridNode& startNode, const GridNode& destination, Vec2 startPos);

    /// Forgets the last search.
    void Init();
    void LoadMapData(std::shared_ptr<NodeGrid> map) { Map = std::move(map); }

private:
    /// The search's own copy of a cell.
    struct Visit {
        GridNode node;
        std::uint32_t search = 0;  ///< Unvisited unless this is the number of the running search.
        bool closed = false;
    };

    /// An entry of the open list. It is stale once its cell is closed or has another cost.
    struct Candidate {
        float cost;
        Visit* visit;
    };

    /// The destination's copy, whose parents lead to the start; null when it cannot be reached.
    const GridNode* Search();
    void Reach(const GridNode& cell, const GridNode& from);
    Visit& BeginVisit(const GridNode& cell);
    void Open(Visit& visit);
    Visit* TakeCheapest();

    std::vector<Candidate> OpenList;  ///< A heap, cheapest first.
    std::vector<Visit> visits;        ///< One for each cell of the grid.
    std::vector<GridNode> route;      ///< The last answer.
    std::uint32_t searchNumber = 0;
};

}  // namespace vorlane
