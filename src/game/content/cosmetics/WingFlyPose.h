#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/Component.h"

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

/// The phoenix's wings of fire.
class WingFire : public Component {
public:
    static void SetEquipped(Ref<ObjectControl> ctl, bool on);
    /// Whether the actor's model shows them.
    static bool Shown(Ref<ObjectControl> ctl);
};

}  // namespace vorlane
