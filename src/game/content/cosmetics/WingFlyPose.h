#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vorlane {

class ObjectControl;
class WingAura;

/// Bends a hovering hero into a flying pose after its clips: hovering with bent, swaying legs while it stands or
/// acts, gliding with the body leant forward while it moves. It tells the wings how far the body leans.
class WingFlyPose : public Component {
public:
    static constexpr int PELVIS = 0, SPINE1 = 1, NECK = 2, HEAD = 3, L_THIGH = 4, R_THIGH = 5, L_CALF = 6, R_CALF = 7,
                         L_FOOT = 8, R_FOOT = 9, L_ARM = 10, R_ARM = 11, N = 12;
    static constexpr const char* NAMES[N] = {
        "Bip001 Pelvis", "Bip001 Spine1", "Bip001 Neck",   "Bip001 Head",   "Bip001 L Thigh",    "Bip001 R Thigh",
        "Bip001 L Calf", "Bip001 R Calf", "Bip001 L Foot", "Bip001 R Foot", "Bip001 L UpperArm", "Bip001 R UpperArm",
    };

    float HoverLean = 4;
    Vec2 HoverThigh{-16, -4};
    Vec2 HoverCalf{42, 28};
    Vec2 HoverFoot{30, 36};
    float SwayAngle = 4;
    float SwaySpeed = 2.2F;
    float GlideLean = 17;
    Vec2 GlideThigh{2, 9};
    Vec2 GlideCalf{20, 30};
    Vec2 GlideFoot{38, 42};
    float GlideArmBack = 22;
    float GlideArmOut = 14;
    Vec3 HeadCounter{0.25F, 0.35F, 0.25F};
    float ActionLeanMul = 0.35F;
    float MoveBlendSpeed = 3.5F;
    float OnOffSpeed = 3;
    float WingTiltMul = 0.8F;

    /// Degrees that the wings lean with the body; 0 while the pose is off.
    float WingTilt = 0;

    /// Gives the hero's winged model its pose, once.
    static void Ensure(Ref<WingAura> wing);

    float Weight() const { return _on; }
    float Glide() const { return _move; }
    bool Bound() const { return _bound; }

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    int LatePriority() const override { return -100; }

    void Bind();
    void Restore();
    bool RequiredAlive() const;
    void Turn(int bone, float degrees, Vec3 axis);

    std::array<Ref<Node>, N> _b{};
    std::array<Quat, N> _base{};
    Ref<WingAura> _wing;
    Ref<ObjectControl> _ctl;
    bool _bound = false;
    bool _applied = false;
    double _rebindAt = 0;
    float _on = 0;
    float _move = 0;
};

class CapeJigglePhysics;

/// Shrinks an actor's cape away while it shows wings, and pauses the cape's physics meanwhile.
class WingCapeHider : public Component {
public:
    bool Hide = false;

    static void Set(Ref<ObjectControl> ctl, bool hide);

    const std::vector<Ref<Node>>& Roots() const { return _bones; }

private:
    void OnLateFrame() override;
    void FindRoots();
    void PhysicsOff();
    void PhysicsOn();

    std::vector<Ref<Node>> _bones;
    std::vector<std::pair<Ref<CapeJigglePhysics>, bool>> _physicsBefore;
    bool _scanned = false;
};

class Camera;
class MeshRenderer;
class ParticleSystem;

/// The phoenix's wings of fire. They have no model: every frame eight flame blades are bent out of the hero's motion
/// and actions, and glowing cores, textured blades, trails behind the tips, a back glow and flames and embers are drawn
/// along them, as much as the quality tier allows.
class WingFire : public Component {
public:
    enum class Tier { Off = 0, Lite = 1, Mid = 2, Full = 3 };

    static constexpr int SIDES = 2, BLADES = 4, WINGS = 8, SEG = 10, PTS = 11, TRAIL_N = 14;
    static constexpr int FULL_BODY = 120, FULL_TRAIL = 40, FULL_EMBER = 40;
    static constexpr int MID_BODY = 80, MID_TRAIL = 20, MID_EMBER = 24;
    static constexpr int LITE_BODY = 40;
    static constexpr float FULL_RATE = 15, MID_RATE = 10, LITE_RATE = 5;

    /// The blades were measured on taller figures than ours; at 1.45 they would span three heroes.
    float Size = 0.8F;
    float BaseX = 0.16F, BaseY = 0.16F, BaseZ = -0.22F;
    std::array<float, 4> OpenAngle{82, 52, 18, -18};
    std::array<float, 4> FoldAngle{68, 56, 44, 32};
    std::array<float, 4> Length{1.0F, 1.32F, 1.58F, 1.08F};
    std::array<float, 4> Curl{-8, -12, -10, 18};
    std::array<float, 4> CoreWidth{0.26F, 0.32F, 0.36F, 0.28F};
    std::array<float, 4> BladeWidth{0.62F, 0.74F, 0.86F, 0.78F};
    float TongueRoot = 0.5F, TongueTip = 0.3F;
    float TangentBias = 0.75F, RiseBias = 0.42F;
    float Drag = 0.25F;
    float RotSign = 1;
    float TrailLife = 0.3F;
    float TrailWidth = 0.34F;
    float TrailSpeedMin = 1.2F, TrailSpeedMax = 6;
    /// Of an actor other than the hero: always the lightest tier.
    bool Lite = false;

    // Hooks for looking at the wings; neutral unless set.
    static inline Ref<Camera> ViewCamOverride;
    static inline Tier ForceTier = Tier::Off;
    static inline int TestState = -1;
    static inline bool TestStretch = false;
    static inline const bool kHooksKept = RunState::Keep(ViewCamOverride, ForceTier, TestState, TestStretch);

    static void SetEquipped(Ref<ObjectControl> ctl, bool on);
    /// Whether the actor's model shows them.
    static bool Shown(Ref<ObjectControl> ctl);

    Tier CurTier();
    Tier AppliedTier() const { return _tier; }
    bool Built() const { return _built; }
    bool IsShown() const { return _shown; }
    /// One line on what is drawn now.
    std::string Diag() const;
    /// The point at that share of a blade's length.
    Vec3 Sample(int blade, float u) const;
    float Spread(int blade) const { return _spread.at(blade); }
    float Theta(int blade) const { return _theta.at(blade); }
    float Boost() const { return _boost; }
    float MoveWeight() const { return _moveW; }
    float MountWeight() const { return _mountW; }
    int TrailCount(int blade) const { return _trCount.at(blade); }
    MeshPtr TrailMesh() const { return _trailMesh; }
    Ref<ParticleSystem> BodyFx() const { return _body; }
    Ref<ParticleSystem> TrailFx() const { return _trailFx; }
    Ref<ParticleSystem> EmberFx() const { return _ember; }

    /// How one blade is bent, in degrees: its elevation at the root, how much it curls and bends towards the tip,
    /// its sweep, how far the motion throws it forward and how much its lag bends the sweep.
    struct BladeBend {
        float theta = 0, curl = 0, bend = 0, sweep = 0, forward = 0, sweepBend = 0;
    };
    /// The skeleton of one blade from its root, `SEG` segments of that length, turned by the tilt when there is one.
    static void BendBlade(Vec3 root, float sigma, float length, const BladeBend& bent, const Quat* tilt,
                          std::span<Vec3, PTS> points);

    static float Env(float x, float rise, float decay);
    static float SkillEnv(float x);
    static float StretchEnv(float x);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    int LatePriority() const override { return 120; }

    // WingFire.cpp
    void Show(bool show);
    void ApplyTier(Tier tier);
    static void SetMax(const Ref<ParticleSystem>& ps, int max);
    void Build();
    void MakeTrailObject();
    static void LoadMats();
    static MaterialPtr TrailMat();
    static MaterialPtr BladeMat();
    static MaterialPtr DecoMat();
    static MaterialPtr EmberMat();
    static MeshPtr StripMesh(const std::string& name, int strips, int points, bool rootToTip);
    static MeshPtr BladeMesh();
    static MeshPtr DecoMesh();
    Ref<ParticleSystem> NewPS(const std::string& name, MaterialPtr material, int max, bool world);
    void FindAnchor();

    // WingFireMotion.cpp
    void ReadMotion(float dt);
    void UpdateState(float dt);
    void UpdatePose(float dt);
    void BuildCore(const Ref<Camera>& cam);
    void BuildBlades(const Ref<Camera>& cam);
    void BuildDeco(const Ref<Camera>& cam);
    void SetQuad(int q, Color32 color, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3);
    void Pulse(float amp, float rise, float decay, float delay);
    Vec3 AnchorLocal() const;
    void BuildRibbons(const Ref<Camera>& cam, bool blades);

    // WingFireParticles.cpp
    void EmitBody(float dt, const Ref<Camera>& cam);
    void Burst(float boost, int embers);
    void UpdateTrails(float dt, const Ref<Camera>& cam);
    void ClearTrails();

    Ref<WingAura> _wa;
    Ref<ObjectControl> _ctl;
    Ref<Node> _anchor;
    bool _built = false;
    bool _shown = false;
    Tier _tier = Tier::Off;
    double _nextOptCheck = 0;
    bool _fps45 = true;
    bool _ultra = false;
    double _clock = 0;
    float _t = 0;

    Ref<Node> _coreGo, _trailGo, _bladeGo, _decoGo;
    MeshPtr _coreMesh, _trailMesh, _bladeMesh, _decoMesh;
    Ref<ParticleSystem> _body, _trailFx, _ember;

    // Motion.
    Vec3 _lastRootPos;
    bool _posInit = false;
    float _lastYaw = 0;
    Vec3 _velLocal;
    float _yawRate = 0;

    // Actions.
    int _lastState = 0;
    float _lastAnimTimer = 0;
    float _moveW = 0, _mountW = 0;
    float _baseS = 0.55F, _baseY = 8;
    float _boost = 0;
    float _pulseT0 = -99, _pulseAmp = 0, _pulseRise = 0.08F, _pulseDecay = 0.22F, _pulseDelay = 0.045F;
    float _skillT0 = -99;
    bool _skillBurst = true;
    float _stretchT0 = -99;
    bool _stretchBurst = true;
    float _nextStretch = 5, _idleFor = 0;
    float _brakeT0 = -99;
    float _lastBeat = -99;
    bool _wasMoving = false;

    // Pose.
    std::array<float, WINGS> _spread{}, _theta{}, _sweep{}, _lagTheta{}, _lagSweep{};
    std::array<Vec3, WINGS * PTS> _pts{};
    /// The side of each skeleton point as the camera sees it this frame, across both ribbons.
    std::array<Vec3, WINGS * PTS> _side{};
    bool _poseInit = false;

    // Emission and trails.
    std::array<float, WINGS> _acc{}, _trailAcc{}, _emberAcc{};
    std::array<Vec3, WINGS * TRAIL_N> _trPos{};
    std::array<float, WINGS * TRAIL_N> _trTime{}, _trInt{};
    std::array<int, WINGS> _trHead{}, _trCount{};
    std::array<Vec3, WINGS> _tipLast{};
    std::array<float, WINGS> _tipInt{};
    bool _tipInit = false;
    /// The ribbon of that blade has nothing recorded and a tip too faint to show, and its vertices say so already.
    std::array<bool, WINGS> _trBlank{};

    static inline MaterialPtr _flameMat, _coreMat, _emberMat, _bladeMat, _decoMat, _trailTexMat;
    static inline TexturePtr _dotTex;
    static inline bool _matTried = false, _bladeTried = false, _decoTried = false, _trailTexTried = false;
    static inline const bool kMatsKept =
        RunState::Keep(_flameMat, _coreMat, _emberMat, _bladeMat, _decoMat, _trailTexMat, _dotTex, _matTried,
                       _bladeTried, _decoTried, _trailTexTried);
};

}  // namespace vorlane
