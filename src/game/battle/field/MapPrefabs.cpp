/*
 * Lists the maps that the tables name and builds one on demand into pieces and a grid.
 * AddMapsOfTables fills Maps with names and layout functions without building anything; SetMap
 * then takes an index, reads that map's layout and hands it to BuildPieces and BuildGrid. A map
 * without a layout function goes to SetManualMap, which makes a fixed set of pieces and no grid.
 * MapManager keeps the indexes from IndexOf as keys, so the order of Maps must not change while
 * they are in use.
 */
#include "game/battle/field/MapPrefabs.h"

#include <algorithm>
#include <set>

#include "art/maps/Maps.h"
#include "base/Json.h"
#include "engine/Resources.h"
#include "game/battle/field/PoolManager.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UtilityJson.h"

namespace vorlane {
namespace {

/// The ground lies this far below the actors' feet.
constexpr float kGroundDrop = 0.01F;
/// How far down the scrolling map's corridor the party starts: its first chest stands at the origin.
constexpr float kCorridorRunUp = 7;

Quat RootRotation() {
    return Quat::Euler(0, NodeGrid::kYaw, 0);
}

// Group 0 means no group and is dropped: {0, 3} becomes {3}, while {} and {0} both become {1}.
Map MapWithLayout(std::string name, std::vector<int> spawnGroups) {
    // A map without waves still needs spawn points, to make its boss at.
    constexpr int kUnusedGroup = 1;
    std::erase(spawnGroups, 0);
    if (spawnGroups.empty()) spawnGroups.push_back(kUnusedGroup);

    Map map;
    map.name = name;
    map.Text = [name, spawnGroups] { return art::Maps::Layout(name, spawnGroups); };
    return map;
}

// Needs map.Text to be set, which SetMap checks first. A missing text, a parse failure and a
// missing map or grid array all give nullopt, so the builders find both arrays present.
std::optional<Json> ReadLayout(const Map& map) {
    const std::optional<std::string> text = map.Text();
    std::optional<Json> document = text ? Json::Parse(*text) : std::nullopt;
    if (!document || !(*document)["map"].IsArray() || !(*document)["grid"].IsArray()) return std::nullopt;
    return document;
}

}  // namespace

void MapPrefabs::AddMapsOfTables() {
    // The two names listed at the start keep the tables from adding an unnamed map, or a second
    // scrolling map with a layout.
    std::set<std::string> listed{"", kScrollingMap};
    Maps.emplace_back().name = kScrollingMap;

    const auto add = [&](const std::string& name, const std::vector<int>& spawnGroups) {
        // The first row to use a name sets its groups, and stages come before dungeon floors.
        if (listed.insert(name).second) Maps.push_back(MapWithLayout(name, spawnGroups));
    };
    for (const auto& stage : Tables::Stage::data()) add(stage.StagePrefabs, stage.SpawnGroup);
    for (const auto& floor : Tables::Dungeon::data()) add(floor.StagePrefabs, floor.SpawnGroup);
    add(kArenaMap, {});
}

std::optional<int> MapPrefabs::IndexOf(std::string_view name) const {
    const auto found = std::ranges::find(Maps, name, &Map::name);
    if (found == Maps.end()) return std::nullopt;
    return static_cast<int>(found - Maps.begin());
}

void MapPrefabs::SetMap(int index) {
    Map& map = Maps.at(static_cast<std::size_t>(index));
    if (!map.Text) {
        SetManualMap(index);
        return;
    }

    const std::optional<Json> document = ReadLayout(map);
    if (!document) {
        Debug::LogError("[Map] {0} has no usable layout", map.name);
        return;
    }
    BuildPieces(map, *document);
    BuildGrid(map, *document);
}

void MapPrefabs::BuildPieces(Map& map, const Json& document) {
    const Ref<Node> root = PoolManager::Instance()->node->AddChild("Map");
    root->SetLocalPose(Vec3::Down * kGroundDrop, RootRotation(), Vec3::One);

    map.MapList.clear();
    for (const Json& entry : document["map"].Items()) {
        const auto number = [&](std::string_view key) { return Utility::GetValue<float>(entry, key); };
        const Ref<Node> piece = CreateObj(Utility::GetValue<std::string>(entry, "path"),
                                          Quat::Euler(number("rx"), number("ry"), number("rz")),
                                          {number("x"), 0, number("z")}, root, false);
        if (!piece) continue;
        piece->SetLocalScale(Utility::GetValue(entry, "sx", 1.0F));
        // EntryFor in MapLights.cpp can find a map's theme by this name, which replaces the
        // piece's own.
        piece->SetName(map.name);
        map.MapList.push_back(piece);
    }
    // MapManager::DestoryMap reaches the root only through its pieces, so a root without any would
    // stay behind.
    if (map.MapList.empty()) root->Destroy();
}

void MapPrefabs::BuildGrid(Map& map, const Json& document) {
    const int width = Utility::GetValue<int>(document, "width");
    const int height = Utility::GetValue<int>(document, "height");
    map.GroundSize = {static_cast<float>(width), static_cast<float>(height)};
    map.MapNode = std::make_shared<NodeGrid>(width, height);
    map.MonsterSpawnPoints.clear();

    for (const Json& entry : document["grid"].Items()) {
        // A cell without a block entry counts as blocked.
        const GridNode* cell =
            map.MapNode->Place(Utility::GetValue<int>(entry, "x"), Utility::GetValue<int>(entry, "y"),
                               !Utility::GetValue(entry, "block", true));
        if (cell == nullptr) continue;

        const SpawnPoint spawn{cell->GroundPoint(), Utility::GetValue<int>(entry, "stage")};
        auto& spawns = map.MonsterSpawnPoints;
        // Two cells at one position give one spawn point, with the group of the first.
        if (spawn.group != 0 && Utility::GetValue<bool>(entry, "monster") &&
            std::ranges::find(spawns, spawn.position, &SpawnPoint::position) == spawns.end()) {
            spawns.push_back(spawn);
        }
        // Of several start cells the last one wins.
        if (Utility::GetValue<bool>(entry, "start")) map.start = *cell;
    }
}

void MapPrefabs::SetManualMap(int index) {
    constexpr const char* kPieces[] = {"Prefabs/Map/RH_BG_014A", "Prefabs/Map/RH_BG_014B", "Prefabs/Map/RH_BG_014A",
                                       "Prefabs/Map/RH_BG_014B"};
    Map& map = Maps.at(static_cast<std::size_t>(index));
    if (map.name != kScrollingMap) return;

    const Ref<Node> root = CreateObj({}, RootRotation(), Vec3::Down * kGroundDrop, PoolManager::Instance()->node, true);
    map.MapList.clear();
    // The pieces are all made at the root's origin; MapManager::SetMapPiece spreads them out along
    // z.
    for (const char* path : kPieces) {
        const Ref<Node> piece = CreateObj(path, Quat::Euler(0, kScrollingPieceYaw, 0), Vec3::Zero, root, false);
        if (piece) map.MapList.push_back(piece);
    }
    // It has no grid, but the portal and the hero need somewhere to start.
    map.start = GridNode(0, 0, true);
    // The node belongs to no grid, so its position is set by hand: 7 back along the root's z axis,
    // turned with the root.
    map.start->Position = (RootRotation() * Vec3(0, 0, -kCorridorRunUp)).XZ();
}

Ref<Node> MapPrefabs::CreateObj(std::string_view path, Quat rotation, Vec3 position, Ref<Node> parent, bool isActive) {
    const Ref<Node> made = path.empty() ? Node::Create("Map") : Resources::Spawn(path);
    if (!made) {
        Debug::LogError("[Map] There is no piece {0}", path);
        return nullptr;
    }
    // The parent comes first, because the rotation and position set next are relative to it.
    made->SetParent(parent);
    made->SetLocalRotation(rotation);
    made->SetLocalPosition(path.empty() ? made->LocalPosition() - position : position);
    made->SetActive(isActive);
    return made;
}

}  // namespace vorlane
