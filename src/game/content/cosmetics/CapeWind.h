#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/EyeSpan.h"

namespace vorlane {

class ObjectControl;
class CapeJigglePhysics;

/// Makes the hero's cape swing: gives each cape chain of the current costume model a spring simulation, and blows
/// wind against the direction of travel. The simulations rest while costume effects are not allowed.
class CapeWind : public Component {
public:
    float WindPerSpeed = 0.9F;
    float MaxWind = 2.6F;
    float AmbientWind = 0.6F;
    float FlutterIdle = 0.12F;
    float FlutterMove = 0.22F;
    float Smooth = 4;
    float TeleportDist = 3;

    /// After each costume switch of an actor.
    static void OnCostumeChanged(Ref<ObjectControl> ctl);

    /// Gives every cape chain of the model a fresh simulation.
    void Rebuild();
    /// Puts every chain back on its bones, as after a teleport.
    void ResetAll();

    const std::vector<Ref<CapeJigglePhysics>>& Sims() const { return _sims; }
    bool Shown() const { return _shown; }

private:
    void OnLateFrame() override;

    std::vector<Ref<CapeJigglePhysics>> _sims;
    Ref<ObjectControl> _ctl;
    Vec3 _lastPos;
    Vec3 _ambientDir;
    bool _shown = false;
};

/// One cape chain as a row of point masses after the clips: pulled towards the clip's pose, carried by the root's
/// motion, gravity, wind and a flutter wave, and turning the bones to follow.
class CapeJigglePhysics : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    struct Particle {
        Ref<Node> bone;
        Vec3 pos;
        Vec3 prevPos;
        float boneLength = 0;
    };

    Ref<Node> Root;
    float Stiffness = 0.12F;
    float Damping = 0.25F;
    float Gravity = 1.2F;
    float Inertia = 0.85F;
    Vec3 Wind;
    float Flutter = 0.15F;
    float FlutterSpeed = 6;

    void Build();
    void ResetSim();

    const std::vector<Particle>& Particles() const { return _particles; }
    bool Ready() const { return _ready; }

private:
    void OnStart() override;
    void OnEnable() override;
    void OnLateFrame() override;
    /// One frame of `t` seconds ending at game time `time`, with the model `offset` from where it stands now; `carry`
    /// is how far the points are moved against the root's motion in it.
    void Step(float t, double time, Vec3 offset, Vec3 carry);
    void Turn();

    std::vector<Particle> _particles;
    Vec3 _prevRootPos;
    EyeSpan _span;
    bool _ready = false;
    bool _started = false;
};

/// Holds one costume's cape nearer its bind pose than the clips swing it: a share of their swing remains, and never
/// more than a few degrees a bone. Runs before the cape's springs, which take the calmed pose as the clip's.
class CostumeCapeCalm : public Component {
public:
    float KeepIdle = 0.45F;
    float KeepAction = 0.22F;
    float MaxDeg = 28;
    float Blend = 10;

    /// On every costume switch of the hero: `on` for the costume whose cape is calmed.
    static void Attach(Ref<ObjectControl> ctl, bool on);
    void Build();

    const std::vector<Ref<Node>>& Bones() const { return _bones; }
    float Keep() const { return _keep; }

private:
    void OnLateFrame() override;
    int LatePriority() const override { return -50; }

    Ref<ObjectControl> _ctl;
    std::vector<Ref<Node>> _bones;
    bool _built = false;
    std::vector<Quat> _rest;
    float _keep = -1;
};

}  // namespace vorlane
