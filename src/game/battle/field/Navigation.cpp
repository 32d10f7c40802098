/*
 * Holds the current map's grid, marks its cells as walkable by casting through them, and answers
 * questions about places and routes. CreateMap hands the grid to the path search through SetGrid
 * and then marks it, while a manual map leaves both without one. A query turns a point into a cell
 * with FindIndex and, if that cell is blocked, looks outwards ring by ring in FindMoveableNode.
 * FindPath does this for both ends before it starts the search, so all answers depend on the marks
 * being up to date.
 */
#include "game/battle/field/Navigation.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "engine/physics/Physics.h"
#include "game/battle/field/MapManager.h"

namespace vorlane {
namespace {

/// Casts through a cell begin this far from the ground, and end as far on its other side.
constexpr float kCastReach = 50;
constexpr float kHalfCell = 0.5F;
constexpr LayerMask kObstacles = MaskOf(Layer::Obstacle);

bool HasNoObstacle(Vec3 center) {
    // Sweeps a box one unit wide from y -50 up to y 50, so an obstacle at any height in between
    // blocks the cell.
    return !Physics::BoxCast(center.WithY(-kCastReach), Vec3::One * kHalfCell, Vec3::Up, Quat::Identity, 2 * kCastReach,
                             kObstacles);
}

bool IsOpenGround(Vec3 center) {
    const auto top = Physics::RayCast(center.WithY(kCastReach), Vec3::Down, 2 * kCastReach);
    // The first thing met from above must be the ground itself. A cell with anything else on top,
    // or with nothing at all, is not open.
    if (!top || top->node->Name() != "Ground") return false;
    return !Physics::SphereCast(center.WithY(-kCastReach), kHalfCell, Vec3::Up, 2 * kCastReach, kObstacles);
}

void MarkCells(NodeGrid& grid, bool (*isWalkable)(Vec3)) {
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            if (GridNode* cell = grid.At(x, y)) cell->Moveable = isWalkable(cell->GroundPoint());
        }
    }
}

}  // namespace

void Navigation::OnCreate() {
    if (!Instance) Instance = this;
}

void Navigation::CreateMap(const Map& map) {
    isManualMap = false;
    start = map.start;
    MonsterSpawnPoints = map.MonsterSpawnPoints;
    // Has to come first, since the marking below works on m_Map.
    SetGrid(map.MapNode);
    SetMoveableMapNode();
}

void Navigation::CreateManualMap(const Map& map) {
    isManualMap = true;
    start = map.start;
    // Takes the previous grid from the path search as well, so FindPath gives no route and
    // NearNodePos returns its point unchanged.
    SetGrid(nullptr);
}

void Navigation::SetGrid(std::shared_ptr<NodeGrid> grid) {
    // The size is read here because the next line moves the grid away.
    m_GroundSize = grid ? Vec2(static_cast<float>(grid->Width()), static_cast<float>(grid->Height())) : Vec2::Zero;
    m_Map = std::move(grid);
    m_AStar.m_GroundSize = m_GroundSize;
    m_AStar.LoadMapData(m_Map);
}

void Navigation::SetMoveableMapNode() {
    if (m_Map) MarkCells(*m_Map, HasNoObstacle);
}

void Navigation::CheckMap() {
    if (m_Map) MarkCells(*m_Map, IsOpenGround);
    SetGrid(m_Map);
    // Must stay last: IsOpenGround needs the ground's colliders for its downward ray.
    if (MapManager::Instance) MapManager::Instance->SetMapCollider(false);
}

Navigation::Index Navigation::FindIndex(Vec3 pos) const {
    const GridNode* origin = m_Map ? m_Map->At(0, 0) : nullptr;
    if (origin == nullptr) return {};

    // The grid's turn is the same at every call: worked out once.
    static const Quat kIntoGrid = Quat::Euler(0, -NodeGrid::kYaw, 0);
    // Turns the offset from cell (0, 0) back by the grid's yaw, so that one unit along x or z is
    // one cell. An offset of (3.6, -0.8) after the turn rounds to (4, -1) and is clamped to (4,
    // 0).
    const Vec3 inGrid = kIntoGrid * (pos.Flat() - origin->GroundPoint());
    return {Clamp(RoundToInt(inGrid.x), 0, m_Map->Width() - 1), Clamp(RoundToInt(inGrid.z), 0, m_Map->Height() - 1)};
}

const GridNode* Navigation::FindMoveableNode(Vec3 pos, int indexX, int indexY) const {
    if (!m_Map) return nullptr;
    const GridNode* own = m_Map->At(indexX, indexY);
    if (own != nullptr && own->Moveable) return own;

    // Rings wider than the grid hold no cell.
    const int width = m_Map->Width();
    const int height = m_Map->Height();
    // On a grid of 20 by 10 this is min(100, 20) = 20, so rings 1 to 19 are searched. That is
    // enough to reach the far edge from any cell.
    const int ringLimit = std::min(width * height / 2, std::max(width, height));
    for (int ring = 1; ring < ringLimit; ++ring) {
        if (const GridNode* found = NearestInRing(pos.XZ(), {indexX, indexY}, ring)) return found;
    }
    return own;
}

/// Each column of the ring offers only its first walkable cell.
const GridNode* Navigation::NearestInRing(Vec2 point, Index center, int ring) const {
    const GridNode* nearest = nullptr;
    float nearestDistance = 0;
    for (int column = -ring; column <= ring; ++column) {
        // The two outer columns are walked row by row, the inner ones only at their ends. For ring
        // 2, columns -2 and 2 offer five rows each, and columns -1 to 1 only rows -2 and 2.
        const int rowStep = std::abs(column) == ring ? 1 : 2 * ring;
        for (int row = -ring; row <= ring; row += rowStep) {
            const GridNode* cell = m_Map->At(center.x + column, center.y + row);
            if (cell == nullptr || !cell->Moveable) continue;

            const float distance = Vec2::Distance(cell->Position, point);
            // Distance is measured to the point itself, not to the middle cell. On a tie the
            // column visited first wins.
            if (nearest == nullptr || distance < nearestDistance) {
                nearest = cell;
                nearestDistance = distance;
            }
            break;
        }
    }
    return nearest;
}

const GridNode* Navigation::NearestWalkable(Vec3 pos) const {
    const Index index = FindIndex(pos);
    return FindMoveableNode(pos, index.x, index.y);
}

Vec3 Navigation::NearNodePos(Vec3 pos) const {
    const GridNode* cell = NearestWalkable(pos);
    return cell != nullptr ? cell->GroundPoint().WithY(pos.y) : pos;
}

const std::vector<GridNode>& Navigation::FindPath(Vec2 from, Vec2 to) {
    // Static, because the caller receives a reference that has to outlive this call.
    static const std::vector<GridNode> noRoute;
    const GridNode* first = NearestWalkable({from.x, 0, from.y});
    const GridNode* last = NearestWalkable({to.x, 0, to.y});
    if (first == nullptr || last == nullptr) return noRoute;
    return m_AStar.FindPath(*first, *last, from);
}

}  // namespace vorlane
