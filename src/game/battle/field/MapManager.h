#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Component.h"
#include "game/battle/field/MapPrefabs.h"

namespace vorlane {

class Bloom;
class Light;

namespace Tables {
struct Dungeon;
struct Stage;
}  // namespace Tables

/// Shows the map of the current stage or dungeon and lights it. The maps shown most often stay built, hidden.
class MapManager : public Component {
public:
    static constexpr const char* STR_MAP_PIECE_DUNGEON = MapPrefabs::kScrollingMap;
    static constexpr std::size_t kMaxBuiltMaps = 10;

    static inline Ref<MapManager> Instance;

    Ref<Light> CharacterLight;
    Ref<Light> MapLight;
    Ref<Bloom> CameraVolume;
    Map* currentMapData = nullptr;
    std::string currentMap;
    /// The stage whose map was chosen last. Dungeons and the arena leave it as it is.
    Tables::Stage* CurrentStageTable = nullptr;
    OrderedMap<int, int> loadedMapDic;  ///< How often each built map has been shown, by its index.

    // The scrolling map of the piece dungeon.
    int indexMapListPiece = -1;           ///< The piece that moved last.
    std::vector<Ref<Node>> ObjOnMapList;  ///< The boxes on it.
    bool isActivePieceObjs = false;       ///< It is laid out.

    /// The pieces of the current map.
    std::span<const Ref<Node>> MapList() const;

    // ---- Choosing and showing (MapManager.cpp) ----

    /// Shows the map of that floor or, for null, of the account's stage.
    void Init(const Tables::Dungeon* dungeon = nullptr);
    void SetMapByName(const std::string& mapName);
    void SetActiveMapList(bool isActive);
    /// Brings the current map, its grid and its lights back after something else has used the field.
    void ReapplyCurrentMap();
    /// Switches the colliders of the pieces' ground.
    void SetMapCollider(bool isOn);

    /// @param key the map's index.
    void DestoryMap(int key);
    void AllDestoryMap();

    void SetObjOnMapList(std::span<const Ref<Node>> list);
    void SetActiveObjOnMap(bool isActive);
    /// Lays the scrolling map out for a new run.
    void SetMapPiece();
    /// Moves the hindmost piece of the scrolling map to the front.
    void ResetMapPiece();

    /// The spawn groups of the stage's map, without building it; the row's own when the map is unknown.
    static std::vector<int> GetStageSpawnGroups(const Tables::Stage* stage);

    // ---- Lights (MapLights.cpp) ----

    /// Also sets the snow and the edge dressing.
    void SetLight(std::span<const Ref<Node>> mapList);
    void SetCharacterLight();
    void SetCharacterLightDetail(float innerSpotAngle, float spotAngle, float intensity, float range);
    /// Whether the name of `obj`, or of anything below it, contains `mapName`.
    static bool HasMapName(std::string_view mapName, Ref<Node> obj);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void SwitchMap(const std::string& mapName);
    void BuildMap(int key);
};

}  // namespace vorlane
