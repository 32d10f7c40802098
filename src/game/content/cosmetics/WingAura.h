#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vorlane {

class ObjectControl;
class ParticleSystem;
class WingFlyPose;

/// A pair of wings built at run time on an actor's model, which flap, fold, bob and lift the model into a hover.
/// A wing is an energy wing on a baked feather texture, an art texture drawn as stacked quads or swaying strands, or a
/// loaded model; for the phoenix only the roots and flap joints are made, and its fire draws on them.
class WingAura : public Component {
public:
    float LiftHeight = 1.2F;
    float BobAmp = 0.18F;
    float BobSpeed = 2.2F;
    float TakeoffSpeed = 3.5F;
    float FlapSpeed = 2.6F;
    float FlapAngle = 14;
    float IdleFlapMul = 0.45F;
    float MoveFlapMul = 2.3F;
    float IdleAngleMul = 0.45F;
    float MoveAngleMul = 1.7F;
    float IdleSpread = 0.45F;
    float MoveBlendSpeed = 4;
    float StopTuckYaw = 16;
    float WingBaseX = 0.1F;
    float WingBaseY = 0.12F;
    float WingBaseZ = -0.14F;
    float WingYaw = 22;
    float WingTiltX = -10;
    float WingRoll = -12;
    float WingSize = 1.5F;
    int WingLayers = 2;
    int FeatherCount = 16;
    float WingIntensity = 1.1F;
    std::string WingTextureName = "wing_energy_01";
    float ArtTintMix = 0.25F;
    std::string WingModelName;
    Vec3 WingModelEuler{0, 90, 0};
    float EnergyFlowSpeed = 0.6F;
    float FlowAmount = 0.07F;
    float PulseAmount = 0.06F;
    Vec2 ArtRootUV{0.12F, 0.1F};
    Vec3 SideEuler;
    int StrandCount = 0;
    float StrandAngle = 4;
    float StrandSpeed = 2.2F;
    std::vector<Vec2> SmokeUVs;
    Color SmokeColor{0.02F, 0, 0.03F, 0.55F};
    bool FoldAnim = false;
    float FoldYaw = 55;
    float FoldRoll = 8;
    float FoldPeriod = 5;
    float FoldDebug = -1;
    float ObstacleClearance = 0.35F;
    float ObstacleLookAhead = 3.2F;
    float ObstacleRiseSpeed = 6;
    float ObstacleFallSpeed = 2;
    bool FireWings = false;
    Ref<WingFlyPose> FlyPose;

    static constexpr Vec2 ROOT_UV{0.12F, 0.1F};

    // ---- Entry points; each needs an actor with a model ----

    static void SetEquipped(Ref<ObjectControl> actor, bool on, std::optional<Color> tint = std::nullopt);
    static void SetEquippedArt(Ref<ObjectControl> actor, bool on, const std::string& textureName,
                               std::optional<Color> tint);
    /// For an actor of any kind, such as an arena opponent.
    static void SetEquippedArtAny(Ref<ObjectControl> actor, bool on, const std::string& textureName,
                                  std::optional<Color> tint);
    static void SetEquippedFire(Ref<ObjectControl> actor, bool on);
    static void OnCostumeChanged(Ref<ObjectControl> actor, const std::string& costumeKey);
    static void ReapplyCostumeWing(Ref<ObjectControl> actor);

    /// The hero glides on its wings instead of walking.
    static bool HoverMove(Ref<ObjectControl> actor);
    /// The hero's wings carry it over obstacles, riding or not.
    static bool ObstaclePass(Ref<ObjectControl> actor);

    bool Equipped() const { return _equipped; }
    bool Built() const { return _built; }
    bool IsArt() const { return _isArt; }
    bool IsShown() const;
    bool Hovering() const { return IsShown() && !NoHover(); }
    bool NoHover() const;
    Vec3 AnchorLocal() const;
    float Lift() const { return _lift; }
    float ObstacleExtra() const { return _obstacleExtra; }
    float FlapPhase() const { return _flapPhase; }
    Ref<Node> WingL() const { return _wingL; }
    Ref<Node> WingR() const { return _wingR; }
    const std::vector<Ref<Node>>& Flaps() const { return _flaps; }
    /// The wing tint.
    Color Energy() const { return _energy; }
    int OwnMaterialCount() const { return static_cast<int>(_ownMats.size()); }

    void SetEquippedLocal(bool on);

    // ---- What fills a wing ----

    MaterialPtr WingMat(const TexturePtr& texture, Color color) const;
    TexturePtr LoadWingTex() const;
    TexturePtr BakeWingTex() const;
    static MeshPtr QuadMesh();
    static std::vector<MeshPtr> StrandMeshes(float rootU, float rootV, int n, float pad);
    Ref<Node> LoadWingModel() const;
    static TexturePtr SmokeTex();

private:
    void OnLateFrame() override;

    void BuildWingVisual();
    Ref<Node> MakeWing(const std::string& name, float side, const std::vector<MaterialPtr>& materials);
    Quat SideRotation(float side) const;
    /// Wears the picture wings, or takes them off; both entry points of the picture wings come here.
    void ApplyArt(bool on, const std::string& textureName, std::optional<Color> tint);
    void ShowWings(bool show);
    void SyncMoveAnim();
    void DestroyWings();
    float UpdateObstacleLift(bool active, float dt);
    Ref<ObjectControl> OwnActor() const;

    void FillQuads(Ref<Node> flap, const std::vector<MaterialPtr>& materials, Vec2 root);
    void FillStrands(Ref<Node> flap, const MaterialPtr& material, Vec2 root);
    void AttachModel(Ref<Node> flap, Ref<Node> model, const MaterialPtr& layerMaterial);
    void AddSmoke(Ref<Node> flap, Vec2 root);
    MaterialPtr SmokeMat() const;

    Color _energy = Color::White;
    bool _equipped = false;
    bool _built = false;
    bool _isArt = false;
    Ref<Node> _anchorBone;
    Ref<Node> _wingL;
    Ref<Node> _wingR;
    std::vector<Ref<Node>> _flaps;
    std::vector<Ref<Node>> _strands;
    std::vector<Ref<ParticleSystem>> _smokes;
    std::vector<MaterialPtr> _ownMats;
    float _baseY = 0;
    float _baseZ = 0;
    float _lift = 0;
    float _obstacleExtra = 0;
    float _obstacleTarget = 0;
    double _obstacleNextScan = 0;
    Vec3 _obstacleLastPos;
    bool _obstaclePosInit = false;
    float _flapPhase = 0;
    float _moveBlend = 0;
    Vec3 _moveLastPos;
    bool _movePosInit = false;
    bool _smokeOn = true;
    Vec3 _smokeLastPos;
    bool _smokePosInit = false;
    float _flyTiltLast = 0;
    mutable Ref<ObjectControl> _ownCtl;

    static inline std::string _lastCostumeKey;
    static inline const bool kRunKept = RunState::Keep(_lastCostumeKey);
};

}  // namespace vorlane
