// The tower's geometry, and how the stage takes the battle's map, camera and light over and hands them back.

#include "game/modes/tower/InfiniteTowerStage.h"

#include <cmath>
#include <exception>

#include "base/Numbers.h"
#include "base/Random.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/GridNode.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/field/SnowFootprint.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

constexpr float kRad = 0.017453292F;
constexpr float kDeg = 57.29578F;
constexpr float kCamSmooth = 0.28F;
// Degrees per second.
constexpr float kCamMaxSpeed = 400;
// Degrees by which the camera aims ahead of the hero, in the direction of the climb.
constexpr float kCamLead = 7;
// Half the width, in world units at the path's radius, that Tick tries to keep in view.
constexpr float kViewHalfWidth = 11.5F;
constexpr Color kNightClear{0.03F, 0.03F, 0.08F, 1};
constexpr Color kNightLight{0.78F, 0.82F, 1, 1};
constexpr float kNightIntensity = 1.25F;
constexpr float kCoreRadius = 8.35F;
constexpr float kCoreHeight = 60;

/// d reduced into -180..180, a difference of exactly 180 kept positive.
float Wrapped180(float d) {
    d = d - 360 * std::floor(d / 360);
    // Rounding can leave the remainder just outside 0..360, which the clamp catches. For d = 350
    // the result is -10, for d = -190 it is 170.
    d = Clamp(d, 0.0F, 360.0F);
    return d > 180 ? d - 360 : d;
}

/// A critically damped step that never turns faster than `maxSpeed`.
float DampAngle(float current, float target, float& velocity, float dt) {
    // The gap handed to the damping is cut to 400 * 0.28 = 112 degrees, so a far target cannot ask
    // for more than the top speed.
    const float maxChange = kCamMaxSpeed * kCamSmooth;
    const float limited = current + Clamp(target - current, -maxChange, maxChange);
    const float next = Math::SmoothDamp(current, limited, velocity, kCamSmooth, dt);
    velocity = Clamp(velocity, -kCamMaxSpeed, kCamMaxSpeed);
    return next;
}

}  // namespace

// ---- Geometry ----

float InfiniteTowerStage::AngleOf(Vec3 p) {
    return std::atan2(p.z, p.x) * kDeg;
}

float InfiniteTowerStage::RadiusOf(Vec3 p) {
    return std::sqrt(p.x * p.x + p.z * p.z);
}

Vec3 InfiniteTowerStage::Pos(float deg, float r) {
    return {r * std::cos(deg * kRad), 0, r * std::sin(deg * kRad)};
}

Vec3 InfiniteTowerStage::Radial(float deg) {
    return {std::cos(deg * kRad), 0, std::sin(deg * kRad)};
}

Vec3 InfiniteTowerStage::Tangent(float deg) {
    return {-std::sin(deg * kRad), 0, std::cos(deg * kRad)};
}

// Picks the turn of `deg` that lies closest to `near`: 10 degrees near 725 gives 725 + 5 = 730.
// This is how an angle from AngleOf, which knows only one turn, becomes a total angle.
float InfiniteTowerStage::UnwrapNear(float deg, float near) {
    return near + Wrapped180(deg - near);
}

// A flat landing followed by a straight ramp. At 168 degrees k is 1 and l is 78, which is 12 of
// the 24 stair degrees, so the height is 2.6 + 1.3 = 3.9. Using floor instead of a cast keeps this
// right for negative totals.
float InfiniteTowerStage::HeightAt(float total) {
    const float k = std::floor(total / FLOOR_DEG);
    const float l = total - FLOOR_DEG * k;
    if (l <= LAND_DEG) return RISE * k;
    return RISE * k + (l - LAND_DEG) / STAIR_DEG * RISE;
}

float InfiniteTowerStage::StairHeightAt(float total) {
    if (!StairSnap) return HeightAt(total);
    const float k = std::floor(total / FLOOR_DEG);
    const float l = total - FLOOR_DEG * k;
    if (l <= LAND_DEG) return RISE * k;
    // Eight treads split the rise into nine equal parts, the ninth being the step up to the next
    // landing. Halfway along the stair s is 4, so the height is 5/9 of RISE. The min below keeps s
    // on the last tread when l reaches the stair's end.
    const int s = static_cast<int>(std::floor((l - LAND_DEG) / STAIR_DEG * STEPS));
    return RISE * k + static_cast<float>(std::min(s, STEPS - 1) + 1) * RISE / (STEPS + 1);
}

// Spreads a group over three rings, or four closer ones when it has more than ten members. The
// radii run from 9.35 to 11.65, so even with the spawn jitter of 0.2 they stay between NAV_IN and
// NAV_OUT.
float InfiniteTowerStage::RowRadius(int index, int count) {
    if (count > 10) return 9.35F + static_cast<float>(index % 4) * 0.76666665F;
    switch (index % 3) {
        case 0: return 9.5F;
        case 1: return 10.5F;
        default: return 11.5F;
    }
}

Vec3 InfiniteTowerStage::SpawnPoint(int slot, int index, int count) const {
    // A lone monster goes to the middle of the arc, which also avoids dividing by zero.
    const float t = count < 2 ? 0.5F : Clamp01(static_cast<float>(index) / static_cast<float>(count - 1));
    const float angleJitter = Random::Range(-1.5F, 1.5F);
    const float radiusJitter = Random::Range(-0.2F, 0.2F);
    // Covers 30 to 62 degrees of the floor, or 28.5 to 63.5 with jitter. That lies inside the 1.5
    // to 64.5 degrees SetSector opens without stairs, so a change to either range must respect the
    // other.
    const float angle = 90.0F * static_cast<float>(slot) + 30 + 32 * t + angleJitter;
    return Pos(angle, RowRadius(index, count) + radiusJitter);
}

Vec3 InfiniteTowerStage::StairSpawnPoint(int slot, int index, int count) const {
    const float t = count < 2 ? 0.5F : Clamp01(static_cast<float>(index) / static_cast<float>(count - 1));
    const float angleJitter = Random::Range(-0.5F, 0.5F);
    const float radiusJitter = Random::Range(-0.2F, 0.2F);
    // Covers 69 to 86.5 degrees, on the stair. SetSector opens this part only when called with
    // `withStairs`.
    const float angle = 90.0F * static_cast<float>(slot) + 69 + 17.5F * t + angleJitter;
    return Pos(angle, RowRadius(index, count) + radiusJitter);
}

Vec3 InfiniteTowerStage::BossPoint(int slot) const {
    return Pos(90.0F * static_cast<float>(slot) + 50, R_PATH);
}

// ---- Building and handing back ----

InfiniteTowerStage::~InfiniteTowerStage() {
    Dispose();
}

void InfiniteTowerStage::Build() {
    if (_built) return;
    // Set before the work starts, because Dispose does nothing while it is false and could not
    // clean up a build cut short by an exception.
    _built = true;
    _root = Node::Create("InfiniteTowerStage");
    _owned.push_back(_root);
    _helix = _root->AddChild("TowerHelix");

    if (const Ref<MapManager> map = MapManager::Instance) map->SetActiveMapList(false);
    try {
        const Ref<UiManager> ui = UiManager::Instance;
        if (ui && ui->SnowEffObj) {
            _snowWas = ui->SnowEffObj->ActiveSelf();
            // Tells Dispose that `_snowWas` holds a state that was really read; without it the
            // snow object is left alone.
            _snowTouched = true;
            ui->SnowEffObj->SetActive(false);
        }
        SnowFootprint::SetSnow(false);
    } catch (const std::exception&) {
    }

    BuildMaterials();
    MeshBuilder builder(3);
    BuildMesh(builder);
    BuildTorches();
    BuildSky();
    BuildCollider();
    BuildGrid();
    TakeCameraAndLight();
}

void InfiniteTowerStage::BuildCollider() {
    const Ref<Node> core = _root->AddChild("TowerCore");
    core->SetLayer(Layer::Obstacle);
    core->Add<CapsuleCollider>(kCoreRadius, kCoreHeight);
}

// Every node starts out blocked, and the closing SetSector call opens the landing of slot 0.
void InfiniteTowerStage::BuildGrid() {
    _nodes = std::make_shared<NodeGrid>(GRID, GRID);
    for (int i = 0; i < GRID; ++i) {
        for (int j = 0; j < GRID; ++j) _nodes->Place(i, j, false);
    }
    if (const Ref<Navigation> nav = Navigation::Instance) {
        nav->MonsterSpawnPoints.clear();
        nav->SetGrid(_nodes);
    }
    SetSector(0, false);
}

// Opens the nodes of one floor and blocks all others, then makes the open node nearest the floor's
// entry the navigation start. Without stairs the open arc is 33 ± 31.5 degrees, with them 45 ±
// 43.5, which leaves 1.5 degrees closed at both ends. If no node qualifies, the old start stays.
void InfiniteTowerStage::SetSector(int slot, bool withStairs) {
    if (!_nodes) return;
    const float a = withStairs ? 45.0F : 33.0F;
    const float centre = 90.0F * static_cast<float>(slot) + a;
    const float half = a - 1.5F;
    const Vec3 entry = Pos(EntryDeg(slot), R_PATH);

    const GridNode* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < GRID; ++i) {
        for (int j = 0; j < GRID; ++j) {
            GridNode* node = _nodes->At(i, j);
            if (!node) continue;
            const Vec3 p{node->Position.x, 0, node->Position.y};
            const float r = RadiusOf(p);
            // The slot's angle keeps growing while AngleOf stays within one turn, so the
            // difference must be wrapped. For slot 5 the centre is 483, and a node at 120 differs
            // by -363, which wraps to -3 and is open. Slots four apart therefore share the same
            // flat nodes.
            node->Moveable = r >= NAV_IN && r <= NAV_OUT && std::fabs(Wrapped180(AngleOf(p) - centre)) <= half;
            if (!node->Moveable) continue;
            const float dx = p.x - entry.x;
            const float dz = p.z - entry.z;
            const float distance = dx * dx + dz * dz;
            if (!best || distance < bestDistance) {
                best = node;
                bestDistance = distance;
            }
        }
    }
    const Ref<Navigation> nav = Navigation::Instance;
    if (nav && best) nav->start = *best;
    // The solver keeps its own copy of what is walkable.
    if (nav && nav->m_Map == _nodes) nav->SetGrid(_nodes);
}

void InfiniteTowerStage::SetClimb(float height) {
    Shown = height;
    if (!_helix) return;
    // The turns are identical, so only the part within one turn is applied: a height of 23 is two
    // turns of 10.4 plus 2.2, and the tower moves down by 2.2.
    const float h = Clamp(height - PITCH * std::floor(height / PITCH), 0.0F, PITCH);
    _helix->SetLocalPosition({0, -h, 0});
}

// Each value is saved before it is changed, since Dispose writes exactly these copies back. The
// battle's camera control is switched off because Tick places the camera itself.
void InfiniteTowerStage::TakeCameraAndLight() {
    _cc = CameraControl::Instance;
    _cam = _cc ? _cc->MainCamera : Camera::Main();
    if (_cc) {
        _ccWasEnabled = _cc->Enabled();
        _cc->SetEnabled(false);
    }
    if (_cam) {
        _camRot = _cam->node->Rotation();
        _camPos = _cam->node->Position();
        _camBg = _cam->backgroundColor;
        _camClear = _cam->clearsColor;
        _camFov = _cam->fieldOfView;
        _cam->clearsColor = true;
        _cam->backgroundColor = kNightClear;
    }
    _mapLight = MapManager::Instance ? MapManager::Instance->MapLight : nullptr;
    if (_mapLight) {
        _lightRot = _mapLight->node->Rotation();
        _lightColor = _mapLight->color;
        _lightIntensity = _mapLight->intensity;
        _lightActive = _mapLight->node->ActiveSelf();
        _mapLight->node->SetActive(true);
        _mapLight->color = kNightLight;
        _mapLight->intensity = kNightIntensity;
    }
}

// A step of zero makes Tick jump to its target without damping. With a hero present and HoldCam
// off, the hero's angle decides the result and `deg` only settles which turn it is counted in;
// otherwise the camera stays at `deg`.
void InfiniteTowerStage::SnapCamera(float deg) {
    _camVel = 0;
    _camDeg = deg;
    Tick(0);
}

void InfiniteTowerStage::Tick(float dt) {
    if (!_built || !_cam) return;
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (hero && !HoldCam) {
        // Adding the wrapped difference to the current angle keeps the camera turning past 360
        // degrees: at 725 with the hero at 10, the target is 725 + 5 + 7 = 737.
        const float target = _camDeg + Wrapped180(AngleOf(hero->node->Position()) - _camDeg) + kCamLead;
        _camDeg = dt > 0 ? DampAngle(_camDeg, target, _camVel, dt) : target;
    }

    const float halfFov = _cam->fieldOfView * 0.5F * kRad;
    // Backs off until the half width fits the horizontal view. At a field of view of 60 and an
    // aspect of 0.5 this is 11.5 / (0.577 * 0.5), about 39.8; at an aspect of 2 it would be about
    // 10 and is raised to 16.
    const float distance = Clamp(kViewHalfWidth / (std::tan(halfFov) * std::max(_cam->Aspect(), 0.3F)), 16.0F, 40.0F);
    const Vec3 radial = Radial(_camDeg);
    // The height does not depend on the climb, because SetClimb lowers the tower instead of
    // raising the camera.
    const Vec3 eye = radial * (R_PATH + distance) + Vec3(0, RISE + 0.17F * distance, 0);
    _cam->node->SetPosition(eye);
    _cam->node->LookAt(radial * R_PATH + Vec3(0, RISE, 0), Vec3::Up);

    if (_sky) _sky->SetPosition(Vec3::Zero);
    if (_mapLight) {
        // Points inwards, down and a little sideways relative to the camera, so the side in view
        // stays lit as the camera goes round.
        const Vec3 along = (radial * -0.62F + Vec3(0, -0.66F, 0) + Tangent(_camDeg) * 0.42F).Normalized();
        _mapLight->node->SetRotation(Quat::Look(along, Vec3::Up));
    }
    TickTorches(_camDeg);
}

// Gives back camera, light and snow first, then destroys the stage's nodes, and finally has the
// map reapplied. A second call does nothing, so calling it before the destructor runs is fine.
void InfiniteTowerStage::Dispose() {
    if (!_built) return;
    _built = false;
    try {
        if (_cam) {
            _cam->node->SetPosition(_camPos);
            _cam->node->SetRotation(_camRot);
            _cam->backgroundColor = _camBg;
            _cam->clearsColor = _camClear;
            _cam->fieldOfView = _camFov;
        }
        if (_cc) _cc->SetEnabled(_ccWasEnabled);
        if (_mapLight) {
            _mapLight->node->SetRotation(_lightRot);
            _mapLight->color = _lightColor;
            _mapLight->intensity = _lightIntensity;
            _mapLight->node->SetActive(_lightActive);
        }
        const Ref<UiManager> ui = UiManager::Instance;
        if (_snowTouched && ui && ui->SnowEffObj) ui->SnowEffObj->SetActive(_snowWas);
    } catch (const std::exception&) {
    }

    _wallMat.reset();
    _stepMat.reset();
    _trimMat.reset();
    for (const Ref<Node>& node : _owned) {
        if (node) node->Destroy();
    }
    _owned.clear();
    _sky = nullptr;
    _helix = nullptr;
    _root = nullptr;
    _towerMesh.reset();
    for (Ref<ParticleSystem>& flame : _flames) flame = nullptr;
    for (Ref<Light>& light : _lights) light = nullptr;

    // The stage's grid goes with it; the map brings its own back.
    const Ref<Navigation> nav = Navigation::Instance;
    // Cleared only while the navigation still uses this grid; one installed by someone else in the
    // meantime is kept.
    if (nav && nav->m_Map == _nodes) nav->SetGrid(nullptr);
    _nodes.reset();
    if (const Ref<MapManager> map = MapManager::Instance) {
        try {
            map->ReapplyCurrentMap();
        } catch (const std::exception& error) {
            // Logged and not passed on, since the destructor also comes through here.
            Debug::LogError(std::string("[Tower] 본편 맵 복원 실패: ") + error.what());
        }
    }
}

}  // namespace vorlane
