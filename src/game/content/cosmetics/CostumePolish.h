#pragma once

#include <set>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/EyeSpan.h"

namespace vorlane {

class ObjectControl;
class Renderer;

/// The finish of a costume: its plumes sway and trail behind the hero on a fixed-step spring, and its metal glows up
/// when the hero uses a skill. It also decides, on each costume switch, whether the cape is calmed.
class CostumePolish : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    /// Bones of one plume, top first.
    struct Chain {
        std::vector<Ref<Node>> bones;
        std::vector<Quat> restRot;
        std::vector<Vec3> pos;
        std::vector<Vec3> prev;
        std::vector<float> len;
    };

    static constexpr const char* PLUME_PREFIX = "CosPlume_";
    static constexpr float STEP = 1.0F / 60;
    static constexpr const char* ID_GLOW = "_GlowBoost";
    static constexpr const char* ID_OFF = "_CosPolishOff";
    static inline const std::set<std::string, std::less<>> CAPE_CALM{"810314"};

    float RootStiffness = 0.45F;
    float TipStiffness = 0.14F;
    float Damping = 0.2F;
    float Inertia = 0.5F;
    float Gravity = 0.9F;
    float SwayAmp = 0.3F;
    float SwaySpeed = 1.7F;
    float MaxStretchAngle = 32;
    float TeleportDist = 2.5F;
    float GlowSkill = 2.6F;
    float GlowHold = 0.9F;
    float GlowDecay = 2.2F;

    /// After a costume switch of the hero.
    static void Attach(Ref<ObjectControl> ctl, const std::string& costumeKey);
    /// Each time the hero takes the effect of a skill.
    static void OnSkill(Ref<ObjectControl> ctl);
    static bool HasPlume(const Ref<Node>& root);
    static bool HasMetal(const Ref<Node>& root);
    /// The value last given to the metal's switch: 1 while costume effects are not allowed, 0 while they are.
    static int PolishOff() { return _offSent; }

    const std::vector<Chain>& Chains() const { return _chains; }
    float Glow() const { return _glow; }
    float GlowSent() const { return _glowSent; }
    int GlowSlots() const { return static_cast<int>(_glowSlots.size()); }
    bool SimOn() const { return _simOn; }

private:
    void OnLateFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    int LatePriority() const override { return 60; }

    void Build();
    void RestoreRest();
    void SendGlow(float g);
    void AdvanceGlow(float dt, bool allowed);
    void AdvanceClock(float dt);
    void StepFrame(float dt);
    void CatchUp(const EyeSpan::Frames& frames);
    void Simulate(float dt, bool firstStep);
    void ApplyLast();
    void Turn(Chain& chain);

    std::vector<Chain> _chains;
    Ref<ObjectControl> _ctl;
    std::vector<Ref<Renderer>> _glowR;
    std::vector<int> _glowSlots;
    float _glow = 0;
    float _glowSent = -1;
    float _t = 0;
    float _acc = 0;
    bool _simOn = false;
    bool _ready = false;
    Vec3 _lastRoot;
    EyeSpan _span;
    /// When the last skill raised the glow, in game time.
    double _skillAt = -1;
    /// While frames that passed unseen are stepped through: where the model stood in the frame being stepped,
    /// against where it stands now.
    Vec3 _rootOffset;

    static inline int _offSent = -1;
    static inline const bool kRunKept = RunState::Keep(_offSent);
};

}  // namespace vorlane
