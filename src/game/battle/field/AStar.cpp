/*
 * An A* search over the grid's cells, whose result is then thinned out to the cells that the
 * walker has to head for. The search works on copies of the cells, held in one table that outlives
 * it; the search number tells its own entries from leftovers, so the table need not be cleared.
 * Parent links point into that table, so it may be resized only in Init, before a search begins.
 * Following them from the destination gives the route back to front.
 */
#include "game/battle/field/AStar.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

namespace vorlane {
namespace {

constexpr int kMaxExpansions = 100000;
constexpr float kStraightCost = 10;
constexpr float kDiagonalCost = 14;
constexpr float kWalkerRadius = 0.4F;

struct Step {
    int x;
    int y;
};
constexpr Step kNeighbours[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

constexpr auto kCostlier = [](const auto& a, const auto& b) { return a.cost > b.cost; };

/// Measured along the world's axes, not the grid's.
float CostBetween(const GridNode& a, const GridNode& b) {
    const float dx = std::fabs(a.Position.x - b.Position.x);
    const float dy = std::fabs(a.Position.y - b.Position.y);
    // Offsets of 3 and 1 cost 14 * 1 + 10 * 2 = 34, as one diagonal step and two straight ones.
    return kDiagonalCost * std::min(dx, dy) + kStraightCost * std::fabs(dx - dy);
}

bool IsBlocked(Vec3 from, Vec3 to) {
    const Vec3 way = to - from;
    return Physics::SphereCast(from, kWalkerRadius, way.Normalized(), way.Length(), MaskOf(Layer::Obstacle))
        .has_value();
}

/// Drops every cell whose two neighbours in the route can see each other.
void Straighten(std::vector<GridNode>& route) {
    for (std::size_t i = 0; i + 2 < route.size(); ++i) {
        std::size_t hidden = i + 2;
        while (hidden < route.size() && !IsBlocked(route[hidden].GroundPoint(), route[i].GroundPoint())) ++hidden;
        const auto first = route.begin();
        // If cells i + 2 and i + 3 can be seen from i but i + 4 cannot, hidden stops at i + 4;
        // cells i + 1 and i + 2 go, and i + 3 becomes the next one. If i + 2 is blocked already,
        // the range is empty.
        route.erase(first + static_cast<std::ptrdiff_t>(i + 1), first + static_cast<std::ptrdiff_t>(hidden - 1));
    }
}

}  // namespace

const std::vector<GridNode>& AStar::FindPath(const GridNode& startNode, const GridNode& destination, Vec2 startPos) {
    // Copied before the old route is cleared, so a cell of the last answer may be passed in.
    StartNode = startNode;
    Destination = destination;
    Init();

    route.clear();
    for (const GridNode* cell = Search(); cell != nullptr; cell = cell->Parent) route.push_back(*cell);
    if (route.size() < 2) return route;

    Straighten(route);
    // The walker need not visit the middle of its own cell, unless that is the way round something.
    if (!IsBlocked({startPos.x, 0, startPos.y}, route[route.size() - 2].GroundPoint())) route.pop_back();
    return route;
}

void AStar::Init() {
    OpenList.clear();
    visits.resize(Map ? Map->CellCount() : 0);
    ++searchNumber;
}

const GridNode* AStar::Search() {
    if (!Map || !Map->Contains(StartNode.X, StartNode.Y)) return nullptr;

    Visit* current = &BeginVisit(StartNode);
    for (int expansions = 0; current != nullptr && expansions < kMaxExpansions; ++expansions) {
        const GridNode& here = current->node;
        if (here.X == Destination.X && here.Y == Destination.Y) return &here;

        for (const Step step : kNeighbours) {
            const GridNode* neighbour = Map->At(here.X + step.x, here.Y + step.y);
            // Only neighbours are tested, so a walker whose own cell is not moveable can still
            // leave it.
            if (neighbour != nullptr && neighbour->Moveable) Reach(*neighbour, here);
        }
        current->closed = true;
        current = TakeCheapest();
    }
    return nullptr;
}

void AStar::Reach(const GridNode& cell, const GridNode& from) {
    Visit& visit = visits[Map->IndexOf(cell.X, cell.Y)];
    GridNode& reached = visit.node;
    if (visit.search != searchNumber) {
        BeginVisit(cell);
        reached.G = from.G + CostBetween(from, cell);
        reached.H = CostBetween(cell, Destination);
    } else if (!visit.closed && reached.G > from.G) {
        // Any cheaper neighbour takes an open cell over, even where the step makes it dearer than it was.
        reached.G = from.G + (cell.X == from.X || cell.Y == from.Y ? kStraightCost : kDiagonalCost);
    } else {
        return;
    }
    reached.Parent = &from;
    reached.F = reached.G + reached.H;
    Open(visit);
}

AStar::Visit& AStar::BeginVisit(const GridNode& cell) {
    Visit& visit = visits[Map->IndexOf(cell.X, cell.Y)];
    visit = {cell, searchNumber, false};
    visit.node.Parent = nullptr;
    visit.node.F = visit.node.G = visit.node.H = 0;
    return visit;
}

void AStar::Open(Visit& visit) {
    OpenList.push_back({visit.node.F, &visit});
    std::push_heap(OpenList.begin(), OpenList.end(), kCostlier);
}

AStar::Visit* AStar::TakeCheapest() {
    while (!OpenList.empty()) {
        std::pop_heap(OpenList.begin(), OpenList.end(), kCostlier);
        const Candidate cheapest = OpenList.back();
        OpenList.pop_back();
        // A cell opened again at a new cost leaves its old entry in the heap, and that one no
        // longer equals F. The exact comparison works because an entry's cost is a plain copy of
        // F.
        if (!cheapest.visit->closed && cheapest.cost == cheapest.visit->node.F) return cheapest.visit;
    }
    return nullptr;
}

}  // namespace vorlane
