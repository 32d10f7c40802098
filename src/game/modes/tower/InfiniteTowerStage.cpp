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
constexpr float kCamMaxSpeed = 400;
constexpr float kCamLead = 7;
constexpr float kViewHalfWidth = 11.5F;
constexpr Color kNightClear{0.03F, 0.03F, 0.08F, 1};
constexpr Color kNightLight{0.78F, 0.82F, 1, 1};
constexpr float kNightIntensity = 1.25F;
constexpr float kCoreRadius = 8.35F;
constexpr float kCoreHeight = 60;

/// d reduced into -180..180, a difference of exactly 180 kept positive.
float Wrapped180(float d) {
    d = d - 360 * std::floor(d / 360);
    d = Clamp(d, 0.0F, 360.0F);
    return d > 180 ? d - 360 : d;
}

/// A critically damped step that never turns faster than `maxSpeed`.
float DampAngle(float current, float target, float& velocity, float dt) {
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

float InfiniteTowerStage::UnwrapNear(float deg, float near) {
    return near + Wrapped180(deg - near);
}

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
    const int s = static_cast<int>(std::floor((l - LAND_DEG) / STAIR_DEG * STEPS));
    return RISE * k + static_cast<float>(std::min(s, STEPS - 1) + 1) * RISE / (STEPS + 1);
}

float InfiniteTowerStage::RowRadius(int index, int count) {
    if (count > 10) return 9.35F + static_cast<float>(index % 4) * 0.76666665F;
    switch (index % 3) {
        case 0: return 9.5F;
        case 1: return 10.5F;
        default: return 11.5F;
    }
}

Vec3 InfiniteTowerStage::SpawnPoint(int slot, int index, int count) const {
    const float t = count < 2 ? 0.5F : Clamp01(static_cast<float>(index) / static_cast<float>(count - 1));
    const float angleJitter = Random::Range(-1.5F, 1.5F);
    const float radiusJitter = Random::Range(-0.2F, 0.2F);
    const float angle = 90.0F * static_cast<float>(slot) + 30 + 32 * t + angleJitter;
    return Pos(angle, RowRadius(index, count) + radiusJitter);
}

Vec3 InfiniteTowerStage::StairSpawnPoint(int slot, int index, int count) const {
    const float t = count < 2 ? 0.5F : Clamp01(static_cast<float>(index) / static_cast<float>(count - 1));
    const float angleJitter = Random::Range(-0.5F, 0.5F);
    const float radiusJitter = Random::Range(-0.2F, 0.2F);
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
    if (built) return;
    built = true;
    root = Node::Create("InfiniteTowerStage");
    owned.push_back(root);
    helix = root->AddChild("TowerHelix");

    if (const Ref<MapManager> map = MapManager::Instance) map->SetActiveMapList(false);
    try {
        const Ref<UiManager> ui = UiManager::Instance;
        if (ui && ui->SnowEffObj) {
            snowWas = ui->SnowEffObj->ActiveSelf();
            snowTouched = true;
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
    const Ref<Node> core = root->AddChild("TowerCore");
    core->SetLayer(Layer::Obstacle);
    core->Add<CapsuleCollider>(kCoreRadius, kCoreHeight);
}

void InfiniteTowerStage::BuildGrid() {
    nodes = std::make_shared<NodeGrid>(GRID, GRID);
    for (int i = 0; i < GRID; ++i) {
        for (int j = 0; j < GRID; ++j) nodes->Place(i, j, false);
    }
    if (const Ref<Navigation> nav = Navigation::Instance) {
        nav->MonsterSpawnPoints.clear();
        nav->SetGrid(nodes);
    }
    SetSector(0, false);
}

void InfiniteTowerStage::SetSector(int slot, bool withStairs) {
    if (!nodes) return;
    const float a = withStairs ? 45.0F : 33.0F;
    const float centre = 90.0F * static_cast<float>(slot) + a;
    const float half = a - 1.5F;
    const Vec3 entry = Pos(EntryDeg(slot), R_PATH);

    const GridNode* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < GRID; ++i) {
        for (int j = 0; j < GRID; ++j) {
            GridNode* node = nodes->At(i, j);
            if (!node) continue;
            const Vec3 p{node->Position.x, 0, node->Position.y};
            const float r = RadiusOf(p);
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
    if (nav && nav->m_Map == nodes) nav->SetGrid(nodes);
}

void InfiniteTowerStage::SetClimb(float height) {
    Shown = height;
    if (!helix) return;
    const float h = Clamp(height - PITCH * std::floor(height / PITCH), 0.0F, PITCH);
    helix->SetLocalPosition({0, -h, 0});
}

void InfiniteTowerStage::TakeCameraAndLight() {
    cc = CameraControl::Instance;
    cam = cc ? cc->MainCamera : Camera::Main();
    if (cc) {
        ccWasEnabled = cc->Enabled();
        cc->SetEnabled(false);
    }
    if (cam) {
        camRot = cam->node->Rotation();
        camPos = cam->node->Position();
        camBg = cam->backgroundColor;
        camClear = cam->clearsColor;
        camFov = cam->fieldOfView;
        cam->clearsColor = true;
        cam->backgroundColor = kNightClear;
    }
    mapLight = MapManager::Instance ? MapManager::Instance->MapLight : nullptr;
    if (mapLight) {
        lightRot = mapLight->node->Rotation();
        lightColor = mapLight->color;
        lightIntensity = mapLight->intensity;
        lightActive = mapLight->node->ActiveSelf();
        mapLight->node->SetActive(true);
        mapLight->color = kNightLight;
        mapLight->intensity = kNightIntensity;
    }
}

void InfiniteTowerStage::SnapCamera(float deg) {
    camVel = 0;
    camDeg = deg;
    Tick(0);
}

void InfiniteTowerStage::Tick(float dt) {
    if (!built || !cam) return;
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (hero && !HoldCam) {
        const float target = camDeg + Wrapped180(AngleOf(hero->node->Position()) - camDeg) + kCamLead;
        camDeg = dt > 0 ? DampAngle(camDeg, target, camVel, dt) : target;
    }

    const float halfFov = cam->fieldOfView * 0.5F * kRad;
    const float distance = Clamp(kViewHalfWidth / (std::tan(halfFov) * std::max(cam->Aspect(), 0.3F)), 16.0F, 40.0F);
    const Vec3 radial = Radial(camDeg);
    const Vec3 eye = radial * (R_PATH + distance) + Vec3(0, RISE + 0.17F * distance, 0);
    cam->node->SetPosition(eye);
    cam->node->LookAt(radial * R_PATH + Vec3(0, RISE, 0), Vec3::Up);

    if (sky) sky->SetPosition(Vec3::Zero);
    if (mapLight) {
        const Vec3 along = (radial * -0.62F + Vec3(0, -0.66F, 0) + Tangent(camDeg) * 0.42F).Normalized();
        mapLight->node->SetRotation(Quat::Look(along, Vec3::Up));
    }
    TickTorches(camDeg);
}

void InfiniteTowerStage::Dispose() {
    if (!built) return;
    built = false;
    try {
        if (cam) {
            cam->node->SetPosition(camPos);
            cam->node->SetRotation(camRot);
            cam->backgroundColor = camBg;
            cam->clearsColor = camClear;
            cam->fieldOfView = camFov;
        }
        if (cc) cc->SetEnabled(ccWasEnabled);
        if (mapLight) {
            mapLight->node->SetRotation(lightRot);
            mapLight->color = lightColor;
            mapLight->intensity = lightIntensity;
            mapLight->node->SetActive(lightActive);
        }
        const Ref<UiManager> ui = UiManager::Instance;
        if (snowTouched && ui && ui->SnowEffObj) ui->SnowEffObj->SetActive(snowWas);
    } catch (const std::exception&) {
    }

    wallMat.reset();
    stepMat.reset();
    trimMat.reset();
    for (const Ref<Node>& node : owned) {
        if (node) node->Destroy();
    }
    owned.clear();
    sky = nullptr;
    helix = nullptr;
    root = nullptr;
    towerMesh.reset();
    for (Ref<ParticleSystem>& flame : flames) flame = nullptr;
    for (Ref<Light>& light : lights) light = nullptr;

    // The stage's grid goes with it; the map brings its own back.
    const Ref<Navigation> nav = Navigation::Instance;
    if (nav && nav->m_Map == nodes) nav->SetGrid(nullptr);
    nodes.reset();
    if (const Ref<MapManager> map = MapManager::Instance) {
        try {
            map->ReapplyCurrentMap();
        } catch (const std::exception& error) {
            Debug::LogError(std::string("[Tower] 본편 맵 복원 실패: ") + error.what());
        }
    }
}

}  // namespace vorlane
