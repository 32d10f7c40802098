#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vorlane {

class Camera;
class CameraControl;
class Light;
class Node;
class NodeGrid;
class ParticleSystem;
struct GridNode;

/// The scene of a tower climb: a spiral of floors around a stone core, lit by torches under a night sky, in place of
/// the battle map. It is also the geometry of the climb: every angle, height and spawn point of the run comes from
/// here.
///
/// Angles are total degrees around the axis from +x towards +z, never reduced modulo 360, so that a climb past one turn
/// keeps rising. The floor of slot s lies from 90s to 90s + 90: its landing to 90s + 66, then its stair. The mesh holds
/// seven identical turns and moves down by the climb height modulo one turn, so the tower looks endless.
class InfiniteTowerStage {
public:
    static constexpr float R_WALL = 8;
    static constexpr float WALK_IN = 7.9F;
    static constexpr float WALK_OUT = 12.5F;
    static constexpr float NAV_IN = 9;
    static constexpr float NAV_OUT = 12;
    static constexpr float R_PATH = 10.5F;
    static constexpr int FLOORS_PER_TURN = 4;
    static constexpr float FLOOR_DEG = 90;
    static constexpr float LAND_DEG = 66;
    static constexpr float STAIR_DEG = 24;
    static constexpr float RISE = 2.6F;
    static constexpr float PITCH = 10.4F;
    static constexpr int STEPS = 8;
    static constexpr float SLAB = 0.6F;
    static constexpr int GRID = 30;
    static constexpr int TURNS_DOWN = 3;
    static constexpr int TURNS_UP = 3;
    static constexpr float WALL_TILE_U = 8;
    static constexpr float WALL_TILE_V = 5.2F;

    static constexpr float TORCH_H = 3;
    static constexpr float TORCH_R = 8.62F;
    static constexpr int FLAME_MAX = 6;
    static constexpr int LIGHT_MAX = 2;

    static constinit inline bool StairSnap = true;

    // ---- Geometry ----

    static float AngleOf(Vec3 p);
    static float RadiusOf(Vec3 p);
    static Vec3 Pos(float deg, float r);
    static Vec3 Radial(float deg);
    static Vec3 Tangent(float deg);
    static float EntryDeg(int slot) { return 90.0F * static_cast<float>(slot) + 10; }
    static float HeightOfSlot(int slot) { return RISE * static_cast<float>(slot); }
    static float UnwrapNear(float deg, float near);
    static float HeightAt(float total);
    static float StairHeightAt(float total);
    static float RowRadius(int index, int count);

    InfiniteTowerStage() = default;
    InfiniteTowerStage(const InfiniteTowerStage&) = delete;
    InfiniteTowerStage& operator=(const InfiniteTowerStage&) = delete;
    ~InfiniteTowerStage();

    void Build();
    bool Built() const { return _built; }
    void SetSector(int slot, bool withStairs);
    void SetClimb(float height);
    void SnapCamera(float deg);
    float CamDeg() const { return _camDeg; }
    void Tick(float dt);
    Vec3 SpawnPoint(int slot, int index, int count) const;
    Vec3 StairSpawnPoint(int slot, int index, int count) const;
    Vec3 BossPoint(int slot) const;
    void Dispose();

    float Shown = 0;
    bool HoldCam = false;

    // ---- Read-outs for tests and the benchmark ----

    const Mesh* TowerMesh() const { return _towerMesh.get(); }
    int TorchCount() const { return static_cast<int>(_torchPos.size()); }
    Ref<Node> Helix() const { return _helix; }
    const std::shared_ptr<NodeGrid>& Grid() const { return _nodes; }
    /// The torch each pooled flame and light shows, -1 when free.
    const std::array<int, FLAME_MAX>& FlameTorches() const { return _flameTorch; }
    const std::array<int, LIGHT_MAX>& LightTorches() const { return _lightTorch; }
    /// Re-picks the torches at the next tick.
    void RepickSoon() { _torchAt = 0; }

    // ---- Dressing ----

    /// Assembles the triangles of the tower, as parallel lists and one index list per part.
    class MeshBuilder {
    public:
        explicit MeshBuilder(int subs);
        void Quad(int sub, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud, Vec3 na, Vec3 nb,
                  Vec3 nc, Vec3 nd);
        MeshPtr ToMesh(std::string name) const;
        std::size_t VertexCount() const { return _v.size(); }
        const std::vector<std::uint32_t>& Indices(int sub) const { return _t.at(static_cast<std::size_t>(sub)); }
        const std::vector<Vec3>& Vertices() const { return _v; }

    private:
        std::vector<Vec3> _v;
        std::vector<Vec3> _n;
        std::vector<Vec2> _uv;
        std::vector<std::vector<std::uint32_t>> _t;
    };

    static void Block(MeshBuilder& b, float a0, float a1, float rIn, float rOut, float yTop, float yBot, int segs,
                      bool floorTop);
    static void Door(MeshBuilder& b, float deg, float floorY);
    static void Box(MeshBuilder& b, Vec3 c, Vec3 t, Vec3 n, float hx, float hy, float hz);
    void Torch(MeshBuilder& b, float deg, float y);
    /// A generated brick picture of kind 0 wall, 1 step, 2 trim.
    static TexturePtr BrickTexture(std::string name, int kind);
    void BuildMesh(MeshBuilder& b);

private:
    void BuildMaterials();
    void BuildTorches();
    void BuildSky();
    void BuildCollider();
    void BuildGrid();
    void TakeCameraAndLight();
    void TickTorches(float camDeg);
    TexturePtr LoadTex(std::string name, int kind);
    MaterialPtr MakeMat(const Material* src, std::string name, TexturePtr tex, Color tint);

    Ref<Node> _root;
    Ref<Node> _helix;
    Ref<Node> _sky;
    std::vector<Ref<Node>> _owned;
    std::shared_ptr<NodeGrid> _nodes;
    bool _built = false;

    float _camDeg = 0;
    float _camVel = 0;
    Ref<Camera> _cam;
    Ref<CameraControl> _cc;
    bool _ccWasEnabled = false;
    Quat _camRot;
    Vec3 _camPos;
    Color _camBg;
    bool _camClear = true;
    float _camFov = 60;

    Ref<Light> _mapLight;
    Quat _lightRot;
    Color _lightColor;
    float _lightIntensity = 1;
    bool _lightActive = false;
    bool _snowWas = false;
    bool _snowTouched = false;

    MeshPtr _towerMesh;
    MaterialPtr _wallMat, _stepMat, _trimMat;

    std::vector<Vec3> _torchPos;
    std::vector<int> _pick;
    MaterialPtr _flameMat, _glowMat;
    std::array<Ref<ParticleSystem>, FLAME_MAX> _flames;
    std::array<int, FLAME_MAX> _flameTorch{};
    std::array<Ref<Light>, LIGHT_MAX> _lights;
    std::array<int, LIGHT_MAX> _lightTorch{};
    std::array<float, LIGHT_MAX> _lightSeed{};
    double _torchAt = 0;
};

}  // namespace vorlane
