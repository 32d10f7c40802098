#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "arcade/EventTuning.h"
#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace vorlane {

class Json;
class MapManager;
struct Map;

/// The operator's settings of the seasonal props, replaced whole by each change of the node.
using HalloweenDecorSettings = HalloweenTuning;

/// The seasonal props of the battle maps, from `config/halloween`. The same props stand on the same spots along the
/// edge of a map's walkable area every time it is shown, and only those near the hero exist at once.
class HalloweenDecor : public Component {
public:
    static constexpr const char* FB_PATH = "config/halloween";
    static constexpr const char* RES_DIR = "Event/Halloween/";
    static constexpr float RETRY_SEC = 60;
    static constexpr float TICK_SEC = 30;
    static constexpr float MIN_GAP = 3;
    static constexpr float NEAR_R = 18;
    static constexpr float FAR_R = 24;
    static constexpr int DEFAULT_PER_MAP = HalloweenDecorSettings::DEFAULT_PER_MAP;
    static constexpr int MAX_PER_MAP = HalloweenTuning::MAX_PER_MAP;
    static constexpr float DEFAULT_SCALE = HalloweenDecorSettings::DEFAULT_SCALE;
    static constexpr auto DEFAULT_PROPS = HalloweenDecorSettings::DEFAULT_PROPS;

    /// One place along the edge, and the prop that stands there while the hero is near.
    struct Spot {
        Vec3 pos;
        float yaw = 0;  ///< Degrees.
        float scale = 1;
        std::string prop;
        Ref<Node> go;
    };

    using Settings = HalloweenDecorSettings;

    static inline Settings settings;
    static inline Ref<HalloweenDecor> _inst;
    static inline const bool kKept = RunState::Keep(settings, _inst);

    /// Creates the feature's hidden object once, at application load.
    static void Boot();
    /// Whether the operator's window runs now, on the spend events' server clock.
    static bool Active();
    /// Called each time the map manager has shown a map and built its grid.
    static void OnMapShown(const Map& map);
    /// Reads one value of the node; null gives the defaults. A key that cannot be read ends the reading there.
    static void OnChanged(const Json& value);
    /// 23 for an empty text; else h = h * 31 + c over its UTF-16 units, wrapping in 32 bits.
    static std::int32_t StableHash(std::string_view text);

    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;

    /// Decorates the current map, or clears it when the event is off or the map does not fit.
    void Refresh(bool force);
    void Clear();
    void Decorate(const Map& map);

    const std::vector<Spot>& Spots() const { return _spots; }
    Ref<Node> DecorRoot() const { return _decorRoot; }
    int AliveCount() const;

private:
    Routine TickLoop();
    static bool IsPieceMode();
    Ref<Node> TemplateOf(const std::string& name);
    bool Spawn(Spot& spot);
    void UpdateNearHero();

    Ref<Node> _decorRoot;
    std::string _decorMap;
    /// The map last reported, valid while the map manager that showed it lives: a scene's maps go with the scene,
    /// and this object outlives it.
    const Map* _lastMap = nullptr;
    Ref<MapManager> _lastMapManager;
    std::map<std::string, Ref<Node>, std::less<>> _templates;
    std::vector<Spot> _spots;
    Ref<Node> _player;
    double _nextFind = 0;
};

}  // namespace vorlane
