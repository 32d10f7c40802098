/*
 * Scatters Halloween props along the edges of a map's blocked cells and keeps just those near the
 * hero alive. New remote settings, a newly shown map and a slow tick all end in Refresh, which
 * keeps, clears or rebuilds the decor. Decorate merely picks the spots; OnFrame later clones props
 * where the hero comes near and destroys those left far behind. The random stream is seeded from
 * the map's name, so the same grid gives the same positions again. Boot has to run first, since
 * the remote settings are followed from OnStart and OnMapShown does nothing without the instance.
 */
#include "game/content/events/HalloweenDecor.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "base/Unicode.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/field/MapPrefabs.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "game/foundation/util/Debug.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

constexpr float kFindHeroEvery = 3;
constexpr int kFramesBetweenUpdates = 15;
constexpr float kRayHeight = 50;
constexpr float kRayLength = 100;
constexpr float kYawSpread = 35;
constexpr float kScaleLow = 0.85f;
constexpr float kScaleSpread = 0.3f;
constexpr float kNoCameraYaw = 45;

}  // namespace

void HalloweenDecor::Boot() {
    if (_inst) return;
    _inst = Scene::AddPersistent<HalloweenDecor>("HalloweenDecor");
}

bool HalloweenDecor::Active() {
    if (!settings._enabled) return false;
    const std::int64_t now = SpendRewardRemote::NowMs();
    if (settings._start >= 1 && now < settings._start) return false;
    // A start or end below 1 leaves that side of the period open. The end itself still counts as
    // active.
    return settings._end < 1 || now <= settings._end;
}

std::int32_t HalloweenDecor::StableHash(std::string_view text) {
    // Unsigned, so that overflow on long names wraps in a defined way; the cast to signed comes at
    // the very end. "A" gives 23 * 31 + 65 = 778.
    std::uint32_t h = 23;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const char32_t c = NextCodePoint(text, offset);
        if (c > 0xFFFF) {
            // A pair of UTF-16 units, as the hash has always counted them.
            const char32_t v = c - 0x10000;
            // U+1F383 leaves v = 0xF383, which is hashed as 0xD83C and then 0xDF83.
            h = h * 31 + static_cast<std::uint32_t>(0xD800 + (v >> 10));
            h = h * 31 + static_cast<std::uint32_t>(0xDC00 + (v & 0x3FF));
        } else {
            h = h * 31 + static_cast<std::uint32_t>(c);
        }
    }
    return static_cast<std::int32_t>(h);
}

void HalloweenDecor::OnChanged(const Json& value) {
    try {
        // The assignment happens after the read has succeeded, so a document that throws leaves
        // the previous settings in force.
        settings = ReadHalloween(value);
    } catch (const std::exception& error) {
        Debug::LogWarning("[HalloweenDecor] config: {0}", error.what());
    }
    if (_inst) _inst->Refresh(true);
}

void HalloweenDecor::OnMapShown(const Map& map) {
    if (!_inst) return;
    try {
        _inst->_lastMap = &map;
        _inst->_lastMapManager = MapManager::Instance;
        _inst->Refresh(true);
    } catch (const std::exception& error) {
        Debug::LogWarning("[HalloweenDecor] map shown: {0}", error.what());
    }
}

void HalloweenDecor::OnStart() {
    RemoteDocument::Follow(FB_PATH, OnChanged, {.retrySeconds = RETRY_SEC});
    Start(TickLoop());
}

void HalloweenDecor::OnDestroy() {
    Clear();
    if (_inst == this) _inst = nullptr;
}

Routine HalloweenDecor::TickLoop() {
    while (true) {
        co_await RealSeconds(TICK_SEC);
        try {
            Refresh(false);
        } catch (const std::exception& error) {
            Debug::LogWarning("[HalloweenDecor] tick: {0}", error.what());
        }
    }
}

bool HalloweenDecor::IsPieceMode() {
    return GameManager::Instance && GameManager::Instance->CurrentGameMode == GAME_MODE::PIECE;
}

void HalloweenDecor::Refresh(bool force) {
    // _lastMap is a plain pointer that doesn't keep the map alive, so it is dropped once the
    // manager noted beside it is gone.
    if (!_lastMapManager) _lastMap = nullptr;
    const Map* map = _lastMap;
    if (!map && MapManager::Instance) map = MapManager::Instance->currentMapData;
    const bool fits = map && !map->MapList.empty() && map->MapList.front() && map->MapNode && !IsPieceMode();
    if (!Active() || !fits) {
        Clear();
        return;
    }
    if (_decorRoot && _decorMap == map->name) {
        // The same map name isn't proof enough on a forced refresh: if the map's first object has
        // been replaced, the root hangs under the old one and the decor has to be rebuilt.
        if (!force || _decorRoot->Parent() == map->MapList.front()) return;
    }
    Clear();
    Decorate(*map);
}

void HalloweenDecor::Clear() {
    // Spawned props are children of the root and go with it, so the spots can simply be dropped
    // afterwards.
    if (_decorRoot) _decorRoot->Destroy();
    _decorRoot = nullptr;
    _decorMap.clear();
    _spots.clear();
}

void HalloweenDecor::Decorate(const Map& map) {
    _spots.clear();
    const NodeGrid& grid = *map.MapNode;
    std::vector<Vec2> candidates;
    for (int x = 0; x < grid.Width(); ++x) {
        for (int y = 0; y < grid.Height(); ++y) {
            const GridNode* cell = grid.At(x, y);
            // Keeps blocked cells with at least one walkable cell among their eight neighbours.
            // Cells deep inside an obstacle drop out.
            if (!cell || cell->Moveable) continue;
            bool edge = false;
            for (int dx = -1; dx <= 1 && !edge; ++dx) {
                for (int dy = -1; dy <= 1 && !edge; ++dy) {
                    const GridNode* next = (dx || dy) ? grid.At(x + dx, y + dy) : nullptr;
                    edge = next && next->Moveable;
                }
            }
            if (edge) candidates.push_back(cell->Position);
        }
    }
    if (candidates.empty()) return;

    RandomStream random(static_cast<std::uint32_t>(StableHash(map.name)));
    // Shuffles from the back: with 4 candidates, one of the 4 goes to slot 3, then one of the
    // first 3 to slot 2, and so on. The order decides which candidates win against crowded
    // neighbours.
    for (int n = static_cast<int>(candidates.size()); n > 1;) {
        const int k = random.Range(0, n);
        --n;
        std::swap(candidates[static_cast<std::size_t>(n)], candidates[static_cast<std::size_t>(k)]);
    }

    _decorRoot = map.MapList.front()->AddChild("HalloweenDecor");
    _decorMap = map.name;

    float baseYaw = kNoCameraYaw + 180;
    if (const Ref<Camera> camera = Camera::Main()) baseYaw = camera->node->EulerAngles().y + 180;

    for (const Vec2 point : candidates) {
        const bool crowded = std::ranges::any_of(_spots, [&](const Spot& taken) {
            const float dx = taken.pos.x - point.x;
            const float dz = taken.pos.z - point.y;
            return dx * dx + dz * dz < MIN_GAP * MIN_GAP;
        });
        if (crowded) continue;
        // The grid's y is the world's z. The ray covers heights from 50 down to -50, and a spot
        // where it hits nothing is placed at height 0.
        const auto hit =
            Physics::RayCast({point.x, kRayHeight, point.y}, Vec3::Down, kRayLength, kAllLayers, Triggers::Ignore);
        Spot spot;
        spot.pos = {point.x, hit ? hit->point.y : 0, point.y};
        // Yaw, scale and prop are drawn from the same stream in this order, so reordering the
        // draws changes the decor of existing maps. A draw of 0.5 gives no turn away from baseYaw.
        spot.yaw = baseYaw + static_cast<float>(random.NextDouble() * 2 * kYawSpread - kYawSpread);
        spot.scale = settings._scale * static_cast<float>(random.NextDouble() * kScaleSpread + kScaleLow);
        spot.prop =
            settings._props.at(static_cast<std::size_t>(random.Range(0, static_cast<int>(settings._props.size()))));
        _spots.push_back(std::move(spot));
    }
    Debug::Log("[HalloweenDecor] {0}: {1} spots", map.name, _spots.size());
}

Ref<Node> HalloweenDecor::TemplateOf(const std::string& name) {
    if (const auto known = _templates.find(name); known != _templates.end()) return known->second;
    Ref<Node> found = Resources::Template(RES_DIR + name);
    // A template that wasn't found is stored as well, so its name isn't looked up again for each
    // spot.
    _templates.emplace(name, found);
    return found;
}

bool HalloweenDecor::Spawn(Spot& spot) {
    const Ref<Node> prefab = TemplateOf(spot.prop);
    if (!prefab || !_decorRoot) return false;
    const Ref<Node> prop = prefab->CloneAt(spot.pos, Quat::Euler({0, spot.yaw, 0}));
    prop->SetLocalScale(prefab->LocalScale() * spot.scale);
    prop->SetParent(_decorRoot, Keep::World);
    // Props are scenery: nothing walks into them and nothing casts against them.
    for (const Ref<Collider>& collider : prop->GetAllInChildren<Collider>(Search::All)) Destroy(collider);
    spot.go = prop;
    return true;
}

int HalloweenDecor::AliveCount() const {
    return static_cast<int>(std::ranges::count_if(_spots, [](const Spot& spot) { return static_cast<bool>(spot.go); }));
}

void HalloweenDecor::OnFrame() {
    if (!_decorRoot || _spots.empty()) return;
    if (!_player && Time::Unscaled() >= _nextFind) {
        _nextFind = Time::Unscaled() + kFindHeroEvery;
        if (PlayerControl::Instance) _player = PlayerControl::Instance->node;
    }
    if (Time::FrameCount() % kFramesBetweenUpdates != 0 || !_player) return;
    UpdateNearHero();
}

// A spot between the near and far radius keeps its present state, so a hero pacing across one
// border doesn't make a prop flicker. A prop destroyed here frees its place under _perMap for
// spots later in the same pass.
void HalloweenDecor::UpdateNearHero() {
    const Vec3 hero = _player->Position();
    int alive = AliveCount();
    for (Spot& spot : _spots) {
        const float dx = spot.pos.x - hero.x;
        const float dz = spot.pos.z - hero.z;
        const float d2 = dx * dx + dz * dz;
        if (spot.go && d2 > FAR_R * FAR_R) {
            spot.go->Destroy();
            spot.go = nullptr;
            --alive;
        } else if (!spot.go && d2 < NEAR_R * NEAR_R && alive < settings._perMap && Spawn(spot)) {
            ++alive;
        }
    }
}

}  // namespace vorlane
