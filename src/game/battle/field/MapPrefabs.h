#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "game/battle/field/GridNode.h"

namespace vorlane {

class Json;

/// One battle map: its layout, and what has been built from it.
struct Map {
    std::string name;
    /// Gives the layout document, which is too large to keep for every map. Unset for the scrolling map.
    std::function<std::optional<std::string>()> Text;

    std::optional<GridNode> start;
    std::shared_ptr<NodeGrid> MapNode;
    Vec2 GroundSize;                             ///< In cells.
    std::vector<SpawnPoint> MonsterSpawnPoints;  ///< In the order of the document's cells.
    std::vector<Ref<Node>> MapList;              ///< The pieces. They share one parent, the map's root.
};

/// Every map of the game, and the building of one.
class MapPrefabs {
public:
    static constexpr const char* kScrollingMap = "RH_BG_014";
    static constexpr const char* kArenaMap = "Map_03";
    /// The scrolling map's pieces lie across the map's root.
    static constexpr float kScrollingPieceYaw = -90;

    std::deque<Map> Maps;

    /// Adds a map for each name that the stage and dungeon tables use, with the spawn groups of its first row.
    void AddMapsOfTables();
    /// The position in `Maps` of the first map of that name.
    std::optional<int> IndexOf(std::string_view name) const;

    /// Builds a map's pieces, hidden, under the pool object, and its grid. What cannot be built is logged and left out.
    void SetMap(int index);
    /// Builds the scrolling map; does nothing for any other.
    void SetManualMap(int index);

    /// Instantiates the template at `path`. Without a path it makes an empty node, which is moved by minus `position`.
    static Ref<Node> CreateObj(std::string_view path, Quat rotation, Vec3 position, Ref<Node> parent, bool isActive);

private:
    static void BuildPieces(Map& map, const Json& document);
    static void BuildGrid(Map& map, const Json& document);
};

}  // namespace vorlane
