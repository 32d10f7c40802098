/*
 * Lays a flying pose over what the animation clips left on the hero's bones, and shrinks the
 * cape's bones out of sight. The pose runs in a cycle: the late step saves the bound bones' local
 * rotations and turns them, and the next frame step puts the saved ones back before the clips run.
 * One weight fades the pose in and out, another blends hovering into gliding. The cape part works
 * by itself on the listener's node.
 */
#include "game/content/cosmetics/WingFlyPose.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/content/cosmetics/CapeWind.h"
#include "game/content/cosmetics/WingAura.h"

namespace vorlane {
namespace {

constexpr double kRebindSeconds = 2;
// Caps the real time counted in one frame: at the default speed of 3, a long stall moves the pose
// by at most 0.3 of its weight, so it still fades instead of snapping.
constexpr float kRealStepCap = 0.1F;
constexpr float kSmallestTurn = 0.01F;
constexpr float kHiddenCapeScale = 0.001F;

float Smooth(float x) {
    return x * x * (3 - 2 * x);
}

}  // namespace

// ---- The flight pose ----

void WingFlyPose::Ensure(Ref<WingAura> wing) {
    Errors::Guard("WingFlyPose::Ensure", [&] {
        if (!wing || wing->node->Get<WingFlyPose>()) return;
        const Ref<ObjectControl> actor = wing->node->GetInParents<ObjectControl>();
        if (actor && actor->ObjectType == OBJ_TYPE::PLAYER) wing->node->Add<WingFlyPose>();
    });
}

void WingFlyPose::OnCreate() {
    _wing = node->Get<WingAura>();
    if (_wing) _wing->FlyPose = this;
    _ctl = node->GetInParents<ObjectControl>();
    Bind();
}

// Where bones share a name, the first met in the tree is kept. Clearing the applied mark drops
// rotations saved from the old bones, so they are not written to new ones.
void WingFlyPose::Bind() {
    _b.fill(nullptr);
    _bound = false;
    _applied = false;
    for (const Ref<Node>& bone : node->Tree()) {
        const std::string& name = bone->Name();
        if (!name.starts_with("Bip001")) continue;
        for (int i = 0; i < N; ++i) {
            if (!_b[i] && name == NAMES[i]) {
                _b[i] = bone;
                break;
            }
        }
    }
    _bound = RequiredAlive();
}

// Spine, neck, head, feet and arms may be missing: their turns are skipped and the rest of the
// pose still works.
bool WingFlyPose::RequiredAlive() const {
    return _b[PELVIS] && _b[L_THIGH] && _b[R_THIGH] && _b[L_CALF] && _b[R_CALF];
}

void WingFlyPose::Restore() {
    if (!_applied) return;
    _applied = false;
    for (int i = 0; i < N; ++i) {
        if (_b[i]) _b[i]->SetLocalRotation(_base[i]);
    }
}

void WingFlyPose::OnFrame() {
    // Before the clips move on: the pose they find is their own.
    Restore();
}

void WingFlyPose::OnDisable() {
    Restore();
    _on = 0;
    _move = 0;
    WingTilt = 0;
}

void WingFlyPose::OnDestroy() {
    if (_wing && _wing->FlyPose == Ref<WingFlyPose>(this)) _wing->FlyPose = nullptr;
}

// Multiplying on the left turns the bone about a world axis, whichever way the bone itself points.
void WingFlyPose::Turn(int bone, float degrees, Vec3 axis) {
    if (!_b[bone] || std::abs(degrees) <= kSmallestTurn) return;
    _b[bone]->SetRotation(Quat::AngleAxis(degrees, axis) * _b[bone]->Rotation());
}

void WingFlyPose::OnLateFrame() {
    const double now = Time::Unscaled();
    // While bones are missing, the tree is searched at most once in two seconds; a bound pose that
    // loses a required bone searches at once.
    if (!_bound) {
        if (now < _rebindAt) {
            WingTilt = 0;
            return;
        }
        _rebindAt = now + kRebindSeconds;
        Bind();
        if (!_bound) {
            WingTilt = 0;
            return;
        }
    } else if (!RequiredAlive()) {
        _rebindAt = now + kRebindSeconds;
        Bind();
        if (!_bound) {
            WingTilt = 0;
            return;
        }
    }

    if (!_ctl) _ctl = node->GetInParents<ObjectControl>();
    const OBJ_STATE state = _ctl ? _ctl->m_ObjectState : OBJ_STATE::IDLE;
    // Death drops the pose at once instead of fading it.
    if (state == OBJ_STATE::DEAD) _on = 0;
    const bool wanted = _wing && _wing->Hovering() && _ctl && state != OBJ_STATE::DEAD;
    _on = Math::MoveTowards(_on, wanted ? 1.0F : 0.0F, OnOffSpeed * std::min(Time::UnscaledDelta(), kRealStepCap));
    if (_on <= 0) {
        _move = 0;
        WingTilt = 0;
        return;
    }

    // Saved before the first turn: any later, the saved pose would hold part of the lean, which
    // would then build up frame by frame.
    for (int i = 0; i < N; ++i) {
        if (_b[i]) _base[i] = _b[i]->LocalRotation();
    }
    _applied = true;

    const bool moving = state == OBJ_STATE::MOVE;
    // Runs on scaled time, unlike the fade above, which runs on real time.
    _move = Math::MoveTowards(_move, moving ? 1.0F : 0.0F, MoveBlendSpeed * Time::Delta());

    const Vec3 r = node->Right();
    const Vec3 f = node->Forward();
    const auto time = static_cast<float>(Time::Now());
    const float d = std::sin(SwaySpeed * time);
    const float e = std::sin(SwaySpeed * time + 1.7F);
    const float gb = Smooth(_move);
    const float g = Clamp01(gb);
    const float s = Smooth(_on);
    const bool calm = state == OBJ_STATE::IDLE || state == OBJ_STATE::MOVE;
    // With the defaults and the pose fully on, standing gives 4 degrees, a full glide 17 and
    // halfway 10.5. An action while hovering gets 4 * 0.35 = 1.4.
    const float lean = s * Math::LerpUnclamped(HoverLean, GlideLean, g) * (calm ? 1 : ActionLeanMul);

    Turn(PELVIS, lean, r);
    // The upper body takes back 0.25 + 0.35 + 0.25 = 0.85 of the lean: 14.45 of 17 degrees in a
    // full glide.
    Turn(SPINE1, -lean * HeadCounter.x, r);
    Turn(NECK, -lean * HeadCounter.y, r);
    Turn(HEAD, -lean * HeadCounter.z, r);
    // Hovering legs sway out of step through the 1.7 phase shift; gliding thighs share one wave
    // with opposite signs, at half the swing.
    Turn(L_THIGH, s * Math::LerpUnclamped(HoverThigh.x + d * SwayAngle, GlideThigh.x + 0.5F * d * SwayAngle, g), r);
    Turn(R_THIGH, s * Math::LerpUnclamped(HoverThigh.y - e * SwayAngle, GlideThigh.y - 0.5F * d * SwayAngle, g), r);
    Turn(L_CALF, s * Math::LerpUnclamped(HoverCalf.x + 1.25F * d * SwayAngle, GlideCalf.x, g), r);
    Turn(R_CALF, s * Math::LerpUnclamped(HoverCalf.y + 1.25F * e * SwayAngle, GlideCalf.y, g), r);
    Turn(L_FOOT, s * Math::LerpUnclamped(HoverFoot.x, GlideFoot.x, g), r);
    Turn(R_FOOT, s * Math::LerpUnclamped(HoverFoot.y, GlideFoot.y, g), r);
    // In other states the arms stay as the clip has them. Opposite signs about the forward axis
    // mirror the left and right arm.
    if (calm) {
        Turn(L_ARM, s * gb * GlideArmBack, r);
        Turn(R_ARM, s * gb * GlideArmBack, r);
        Turn(L_ARM, -s * gb * GlideArmOut, f);
        Turn(R_ARM, s * gb * GlideArmOut, f);
    }
    WingTilt = lean * WingTiltMul;
}

// ---- The cape hider ----

void WingCapeHider::Set(Ref<ObjectControl> ctl, bool hide) {
    Errors::Guard("WingCapeHider::Set", [&] {
        const Ref<Node> model = ctl && ctl->listener ? ctl->listener->node : nullptr;
        if (!model) return;
        Ref<WingCapeHider> hider = model->Get<WingCapeHider>();
        if (!hider) {
            // A model without a hider has nothing to undo.
            if (!hide) return;
            hider = model->Add<WingCapeHider>();
        }
        hider->_scanned = false;
        hider->Hide = hide;
        if (hide) {
            hider->PhysicsOff();
        } else {
            // Comes first because it refreshes the root list that the loop below scales back.
            hider->PhysicsOn();
            for (const Ref<Node>& root : hider->_bones) {
                if (root) root->SetLocalScale(1);
            }
        }
    });
}

// Collects just the top bone of each chain, since scaling it shrinks what hangs below: "Bip001
// Xtra01" under "Bip001 Spine1" counts, an Xtra bone under that one does not.
void WingCapeHider::FindRoots() {
    if (_scanned) return;
    _scanned = true;
    _bones.clear();
    for (const Ref<Node>& bone : node->Tree()) {
        if (!bone->Name().starts_with("Bip001 Xtra")) continue;
        const Ref<Node> parent = bone->Parent();
        if (!parent || parent->Name().starts_with("Bip001 Xtra")) continue;
        if (parent->Name().find("Spine") != std::string::npos) _bones.push_back(bone);
    }
}

void WingCapeHider::PhysicsOff() {
    FindRoots();
    for (const Ref<Node>& root : _bones) {
        const Ref<CapeJigglePhysics> physics = root ? root->Get<CapeJigglePhysics>() : nullptr;
        if (!physics) continue;
        // A second hide must not record again: it would note the physics as off, and showing the
        // cape would then leave it off.
        const bool known =
            std::ranges::any_of(_physicsBefore, [&](const auto& entry) { return entry.first == physics; });
        if (!known) _physicsBefore.emplace_back(physics, physics->Enabled());
        physics->SetEnabled(false);
    }
}

void WingCapeHider::PhysicsOn() {
    FindRoots();
    for (const Ref<Node>& root : _bones) {
        const Ref<CapeJigglePhysics> physics = root ? root->Get<CapeJigglePhysics>() : nullptr;
        if (!physics) continue;
        const auto found =
            std::ranges::find_if(_physicsBefore, [&](const auto& entry) { return entry.first == physics; });
        // Physics that was already off before hiding stays off; one without a record is switched
        // on.
        physics->SetEnabled(found == _physicsBefore.end() || found->second);
    }
    _physicsBefore.clear();
}

// Written anew in each late step, so a scale set earlier in the frame does not bring the cape
// back.
void WingCapeHider::OnLateFrame() {
    if (!Hide) return;
    FindRoots();
    for (const Ref<Node>& root : _bones) {
        if (root) root->SetLocalScale(kHiddenCapeScale);
    }
}

}  // namespace vorlane
