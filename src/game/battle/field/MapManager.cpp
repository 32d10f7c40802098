/*
 * Chooses the map that is shown, builds it on first use and keeps up to ten built maps for reuse.
 * A request goes from Init through SetMapByName to SwitchMap, which hides the old map, points
 * currentMapData at the new one, builds it if its pieces are gone, and then refreshes navigation
 * and lights. Showing, hiding and the scrolling layout work on whatever currentMapData points at,
 * so it has to change between hiding and showing. In the piece dungeon SetMapPiece lays the pieces
 * in a row, and ResetMapPiece moves them forward one by one.
 */
#include "game/battle/field/MapManager.h"

#include <algorithm>
#include <map>

#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "engine/physics/Collider.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/field/PoolManager.h"
#include "game/content/events/HalloweenDecor.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Debug.h"

namespace vorlane {
namespace {

// Four pieces of 25 make up the lap of 100 below, so the two lengths and the number of pieces in
// MapPrefabs::SetManualMap have to change together.
constexpr float kScrollingPieceLength = 25;
/// How far the hindmost piece moves to become the foremost.
constexpr float kScrollingLap = 100;

bool InPieceDungeon() {
    return BattleState::Mode() == GAME_MODE::PIECE;
}

void DropDestroyed(std::vector<Ref<Node>>& nodes) {
    std::erase_if(nodes, [](const Ref<Node>& each) { return !each; });
}

/// What follows the first colon from `from` on.
std::string_view ValueAfter(std::string_view text, std::size_t from) {
    // The returned view runs on to the end of the text, for the caller to cut. Without a colon the
    // inner find gives npos, from which the outer search finds nothing, and the result is empty.
    const std::size_t value = text.find_first_not_of(": \t\r\n", text.find(':', from));
    return value == text.npos ? std::string_view() : text.substr(value);
}

/// Reads the groups of a layout's spawn cells from its text, which is far quicker than parsing thousands of cells.
std::vector<int> ScanSpawnGroups(std::string_view text) {
    constexpr std::string_view kMonsterKey = "\"monster\"";
    constexpr std::string_view kStageKey = "\"stage\"";

    std::vector<int> groups;
    for (std::size_t at = text.find(kMonsterKey); at != text.npos; at = text.find(kMonsterKey, at + 1)) {
        // The nearest brace before the key opens the cell, and only the text between the two is
        // searched for the stage, so stage has to stand before monster:
        // {"x":3,"stage":2,"monster":true} gives group 2.
        const std::size_t cellBegin = text.rfind('{', at);
        if (cellBegin == text.npos || !ValueAfter(text, at).starts_with("true")) continue;

        const std::string_view cell = text.substr(cellBegin, at - cellBegin);
        const std::string_view value = ValueAfter(cell, cell.rfind(kStageKey));
        const int group = ParseInt(value.substr(0, value.find_first_not_of("0123456789"))).value_or(0);
        // Group 0 means no group, as in MapPrefabs::BuildGrid. The others are kept once, in the
        // order they first appear.
        if (group != 0 && std::ranges::find(groups, group) == groups.end()) groups.push_back(group);
    }
    return groups;
}

}  // namespace

void MapManager::OnCreate() {
    if (!Instance) Instance = this;
}

void MapManager::OnStart() {
    Init();
}

void MapManager::OnDestroy() {
    // The maps hang under the lasting pool object, where they would show through the next scene.
    if (PoolManager::Existing()) AllDestoryMap();
}

std::span<const Ref<Node>> MapManager::MapList() const {
    if (currentMapData == nullptr) return {};
    return currentMapData->MapList;
}

void MapManager::Init(const Tables::Dungeon* dungeon) {
    if (dungeon != nullptr) {
        SetMapByName(dungeon->Type == ToInt(GAME_MODE::PIECE) ? STR_MAP_PIECE_DUNGEON : dungeon->StagePrefabs);
        return;
    }
    Tables::Stage* stage = Tables::Stage::Get(AccountManager::Instance()->GameStage);
    if (stage != nullptr) CurrentStageTable = stage;
    // Without a stage row, the empty name makes SetMapByName keep the current map.
    SetMapByName(stage != nullptr ? stage->StagePrefabs : "");
}

void MapManager::SetMapByName(const std::string& mapName) {
    if (!mapName.empty() && mapName != currentMap) SwitchMap(mapName);
    // Runs even when the map has not changed, since a new run needs the pieces back in their
    // starting row.
    if (InPieceDungeon()) SetMapPiece();
}

void MapManager::SwitchMap(const std::string& mapName) {
    MapPrefabs& prefabs = PoolManager::Instance()->MapPrefabs();
    const std::optional<int> key = prefabs.IndexOf(mapName);
    if (!key) {
        Debug::LogError("[Map] There is no map {0}", mapName);
        return;
    }

    currentMap = mapName;
    // Has to come before currentMapData changes, as it hides the pieces of the map that MapList()
    // still gives.
    SetActiveMapList(false);
    currentMapData = &prefabs.Maps.at(static_cast<std::size_t>(*key));
    if (!MapList().empty() && MapList().front()) {
        ++loadedMapDic[*key];
    } else {
        BuildMap(*key);
    }
    SetActiveMapList(true);
    if (isActivePieceObjs) SetActiveObjOnMap(false);

    // The piece dungeon has no grid to hand over; SetMapPiece sets up its navigation after this.
    if (!InPieceDungeon()) Navigation::Instance->CreateMap(*currentMapData);
    SetLight(MapList());
    HalloweenDecor::OnMapShown(*currentMapData);
}

void MapManager::BuildMap(int key) {
    // Makes room before the new map is counted, or its own count of 1 could make it the one to go.
    // The least shown map goes, and among equals the first: of counts 4, 1 and 1, the second is
    // dropped.
    if (loadedMapDic.size() >= kMaxBuiltMaps) {
        const auto useCount = [](const auto& entry) { return entry.second; };
        DestoryMap(std::ranges::min_element(loadedMapDic, {}, useCount)->first);
    }
    PoolManager::Instance()->MapPrefabs().SetMap(key);
    loadedMapDic[key] = 1;
}

void MapManager::SetActiveMapList(bool isActive) {
    for (const Ref<Node>& piece : MapList()) {
        if (piece) piece->SetActive(isActive);
    }
}

void MapManager::ReapplyCurrentMap() {
    if (MapList().empty()) return;
    SetActiveMapList(true);
    if (currentMapData->MapNode) Navigation::Instance->CreateMap(*currentMapData);
    SetLight(MapList());
}

void MapManager::SetMapCollider(bool isOn) {
    for (const Ref<Node>& piece : MapList()) {
        const Ref<BoxCollider> ground = piece ? piece->Find<BoxCollider>("Ground") : nullptr;
        if (ground) ground->SetEnabled(isOn);
    }
}

void MapManager::DestoryMap(int key) {
    loadedMapDic.erase(key);
    const Ref<PoolManager> pool = PoolManager::Instance();
    Map& map = pool->MapPrefabs().Maps.at(static_cast<std::size_t>(key));
    for (const Ref<Node>& piece : std::exchange(map.MapList, {})) {
        if (!piece) continue;
        const Ref<Node> root = piece->Parent();
        // Destroying the shared root takes its pieces with it. A piece directly under the pool's
        // node is destroyed alone, since the pool has to outlive the maps.
        Destroy(root && root != pool->node ? root : piece);
    }
    map.MapNode = nullptr;
}

void MapManager::AllDestoryMap() {
    for (const int key : loadedMapDic.Keys()) DestoryMap(key);
    for (const Ref<Node>& object : std::exchange(ObjOnMapList, {})) Destroy(object);
}

void MapManager::SetObjOnMapList(std::span<const Ref<Node>> list) {
    DropDestroyed(ObjOnMapList);
    for (const Ref<Node>& object : list) {
        if (std::ranges::find(ObjOnMapList, object) == ObjOnMapList.end()) ObjOnMapList.push_back(object);
    }
}

void MapManager::SetActiveObjOnMap(bool isActive) {
    DropDestroyed(ObjOnMapList);
    for (const Ref<Node>& object : ObjOnMapList) object->SetActive(isActive);
    if (!isActive) isActivePieceObjs = false;
}

void MapManager::SetMapPiece() {
    if (currentMapData == nullptr) return;

    // The row starts one piece behind the origin: four pieces stand at z -25, 0, 25 and 50.
    float z = -kScrollingPieceLength;
    for (const Ref<Node>& piece : MapList()) {
        piece->SetLocalPosition({0, 0, z});
        piece->SetLocalEulerAngles({0, MapPrefabs::kScrollingPieceYaw, 0});
        z += kScrollingPieceLength;
    }
    indexMapListPiece = -1;
    if (MonsterManager::Instance) MonsterManager::Instance->SetDestroyObject();
    Navigation::Instance->CreateManualMap(*currentMapData);
    isActivePieceObjs = true;
}

void MapManager::ResetMapPiece() {
    if (MapList().empty()) return;
    // From -1 the first call picks piece 0 and moves it from -25 to 75, one length beyond the
    // foremost at 50. After the last piece the index wraps to 0.
    indexMapListPiece = (indexMapListPiece + 1) % static_cast<int>(MapList().size());
    const Ref<Node> piece = MapList()[static_cast<std::size_t>(indexMapListPiece)];
    piece->SetLocalPosition({0, 0, piece->LocalPosition().z + kScrollingLap});
}

std::vector<int> MapManager::GetStageSpawnGroups(const Tables::Stage* stage) {
    static std::map<std::string, std::vector<int>> spawnGroupCache;
    [[maybe_unused]] static const bool kept = RunState::Keep(spawnGroupCache);
    if (stage == nullptr) return {};
    if (const auto cached = spawnGroupCache.find(stage->StagePrefabs); cached != spawnGroupCache.end()) {
        return cached->second;
    }

    const MapPrefabs& prefabs = PoolManager::Instance()->MapPrefabs();
    const std::optional<int> index = prefabs.IndexOf(stage->StagePrefabs);
    const Map* map = index ? &prefabs.Maps.at(static_cast<std::size_t>(*index)) : nullptr;
    const std::optional<std::string> text = map != nullptr && map->Text ? map->Text() : std::nullopt;
    // The row's own groups are not cached, so the next call tries the layout again.
    if (!text) return stage->SpawnGroup;
    return spawnGroupCache[stage->StagePrefabs] = ScanSpawnGroups(*text);
}

}  // namespace vorlane
