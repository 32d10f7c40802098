/*
 * Moves the plumes and lights the metal of the costume model that the hero wears. Attach puts the
 * component on that model and clears _ready, so the next late frame rebuilds the chains and the
 * list of metal slots. Each late frame then advances the glow first and the plumes after it,
 * through StepFrame for a plain frame or CatchUp for several unseen ones. Simulate moves points in
 * world space, and Turn rotates the bones towards them. OnSkill only raises the glow and notes the
 * time; AdvanceGlow sends it to the renderers.
 */
#include "game/content/cosmetics/CostumePolish.h"

#include <algorithm>
#include <cmath>

#include "engine/Errors.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/content/cosmetics/CapeWind.h"
#include "game/content/cosmetics/CostumeElementFx.h"

namespace vorlane {
namespace {

constexpr const char* kMetalShader = "ZR/CostumeMetal";
// In seconds. StepFrame restarts the plumes after a longer frame instead of simulating across the
// gap.
constexpr float kLongFrame = 0.25F;
// Limits the work of one frame: at a STEP of 1/60 s at most 4/60 s is simulated, and time beyond
// that is dropped, not carried over.
constexpr int kMostSteps = 4;
/// Where no picture is made, the frames that one look steps through at most: a long frame's worth at 60 a second.
constexpr int kMostUnseenFrames = 15;
// Smaller differences from the value last sent are not passed on to the renderers.
constexpr float kGlowChange = 0.01F;
/// The sway's clock is read in single precision; it is wound back now and then.
constexpr float kClockWrap = 4096;

Ref<Node> ModelOf(const Ref<ObjectControl>& ctl) {
    return ctl && ctl->listener ? ctl->listener->node : nullptr;
}

bool IsSkill(OBJ_STATE state) {
    return state >= OBJ_STATE::SKILL1 && state <= OBJ_STATE::SKILL6;
}

// A vector too short to have a usable direction gives zero, which avoids dividing by a length near
// 0.
Vec3 NormalOrZero(Vec3 v) {
    const float length = v.Length();
    return length <= 1e-5F ? Vec3::Zero : v / length;
}

}  // namespace

// ---- Entry points ----

void CostumePolish::Attach(Ref<ObjectControl> ctl, const std::string& costumeKey) {
    Errors::Guard("CostumePolish::Attach", [&] {
        const Ref<Node> model = ModelOf(ctl);
        if (!model) return;
        // Comes before the test for plumes and metal, so that a costume with neither still gets
        // its cape setting.
        CostumeCapeCalm::Attach(ctl, CAPE_CALM.contains(costumeKey));
        Ref<CostumePolish> polish = model->Get<CostumePolish>();
        if (!HasPlume(model) && !HasMetal(model)) {
            if (polish) polish->SetEnabled(false);
            return;
        }
        if (!polish) polish = model->Add<CostumePolish>();
        polish->_ctl = ctl;
        polish->SetEnabled(true);
        // Makes the next late frame run Build even on a model that had the component before, so
        // its bones and materials are looked up afresh.
        polish->_ready = false;
    });
}

void CostumePolish::OnSkill(Ref<ObjectControl> ctl) {
    const Ref<Node> model = ModelOf(ctl);
    if (!model) return;
    const Ref<CostumePolish> polish = model->Get<CostumePolish>();
    if (!polish || !polish->IsActiveAndEnabled()) return;
    // Taking the larger value keeps skills from adding up: one that comes while the glow is at 1.5
    // lifts it to 2.6, not to 4.1.
    polish->_glow = std::max(polish->_glow, polish->GlowSkill);
    polish->_skillAt = Time::Now();
}

bool CostumePolish::HasPlume(const Ref<Node>& root) {
    for (const Ref<Node>& bone : root->Tree()) {
        if (bone != root && bone->Name().starts_with(PLUME_PREFIX)) return true;
    }
    return false;
}

bool CostumePolish::HasMetal(const Ref<Node>& root) {
    for (const Ref<SkinnedMeshRenderer>& skin : root->GetAllInChildren<SkinnedMeshRenderer>()) {
        for (const MaterialPtr& material : skin->materials) {
            if (material && material->GetShader().name == kMetalShader) return true;
        }
    }
    return false;
}

// ---- Building ----

void CostumePolish::Build() {
    // Must come before the chains are cleared. Build reads the rest rotations off the bones, and
    // would otherwise take the swayed pose of the last step for the rest pose.
    RestoreRest();
    _chains.clear();
    _glowSlots.clear();
    _glowR.clear();
    for (const Ref<Node>& top : node->Tree()) {
        if (top == node || !top->Name().starts_with(PLUME_PREFIX)) continue;
        const Ref<Node> parent = top->Parent();
        // A plume bone below another plume bone is already in that one's chain. Only the topmost
        // starts a chain, which then follows first children down to the end, whatever their names.
        if (parent && parent->Name().starts_with(PLUME_PREFIX)) continue;
        Chain chain;
        for (Ref<Node> bone = top; bone; bone = bone->ChildCount() > 0 ? bone->Child(0) : nullptr) {
            chain.bones.push_back(bone);
        }
        // A single bone has no next bone to point at, and Simulate divides by the bone count less
        // one.
        if (chain.bones.size() < 2) continue;
        for (const Ref<Node>& bone : chain.bones) chain.restRot.push_back(bone->LocalRotation());
        chain.pos.resize(chain.bones.size());
        chain.prev.resize(chain.bones.size());
        chain.len.resize(chain.bones.size());
        _chains.push_back(std::move(chain));
    }
    for (const Ref<SkinnedMeshRenderer>& skin : node->GetAllInChildren<SkinnedMeshRenderer>()) {
        for (std::size_t k = 0; k < skin->materials.size(); ++k) {
            const MaterialPtr& material = skin->materials[k];
            if (!material || material->GetShader().name != kMetalShader) continue;
            // Added once for each metal slot, so _glowR and _glowSlots keep the same length and
            // order, and a renderer with two metal slots is listed twice.
            _glowR.push_back(skin);
            _glowSlots.push_back(static_cast<int>(k));
        }
    }
    _simOn = false;
    _ready = true;
    // The glow is never below 0, so -1 is far enough from any value that the next AdvanceGlow
    // sends it.
    _glowSent = -1;
}

void CostumePolish::RestoreRest() {
    for (const Chain& chain : _chains) {
        for (std::size_t i = 0; i < chain.bones.size(); ++i) {
            if (chain.bones[i]) chain.bones[i]->SetLocalRotation(chain.restRot[i]);
        }
    }
    _simOn = false;
}

void CostumePolish::SendGlow(float g) {
    _glowSent = g;
    // Our renderers hold one block of values each, which every slot of theirs reads.
    for (const Ref<Renderer>& renderer : _glowR) {
        if (renderer) renderer->overrides.SetFloat(ID_GLOW, g);
    }
}

// ---- Each frame ----

void CostumePolish::OnEnable() {
    _span.Restart();
}

void CostumePolish::OnDisable() {
    RestoreRest();
    _glow = 0;
    // Sent directly, as no late frame of this component follows to bring the glow down.
    SendGlow(0);
}

void CostumePolish::OnLateFrame() {
    if (!_ready) Build();
    const bool allowed = CostumeElementFx::Allowed();
    const int off = allowed ? 0 : 1;
    // Our metal shader has no global numbers to read; the switch is kept here for it.
    if (off != _offSent) _offSent = off;

    // Where no picture is made this runs only for a look, and makes up for every frame since the last.
    const EyeSpan::Frames frames = _span.Take(kLongFrame, kMostUnseenFrames);
    if (frames.count == 0 || frames.seconds <= 0) return;
    AdvanceGlow(frames.Total(), allowed);
    if (_chains.empty() || !allowed) {
        AdvanceClock(frames.Total());
        // RestoreRest clears _simOn, so the plumes are laid back once and not on every frame while
        // effects are not allowed. The clock runs on meanwhile.
        if (!_chains.empty() && _simOn) RestoreRest();
        return;
    }
    if (frames.Plain()) {
        StepFrame(frames.seconds);
    } else {
        CatchUp(frames);
    }
}

void CostumePolish::AdvanceGlow(float dt, bool allowed) {
    if (_glowSlots.empty()) return;
    // A skill since the last run raised the glow when it came, and the glow falls from then on; at least a frame's
    // worth, as in the frame that it came in.
    if (_skillAt > Time::Now() - dt) {
        // With 0.2 s since the last run and a skill 0.05 s ago, only 0.05 s of fading is taken
        // off, provided the current frame is no longer than that.
        dt = std::min(dt, std::max(static_cast<float>(Time::Now() - _skillAt), Time::Delta()));
    }
    const float hold = _ctl && IsSkill(_ctl->m_ObjectState) && allowed ? GlowHold : 0;
    // Falls at a steady rate but not below the hold. From 2.6 at 2.2 a second it reaches the hold
    // of 0.9 after about 0.77 s, and without a hold it reaches 0 after about 1.18 s.
    _glow = allowed ? std::max(hold, _glow - dt * GlowDecay) : 0;
    if (std::abs(_glow - _glowSent) > kGlowChange) SendGlow(_glow);
}

void CostumePolish::AdvanceClock(float dt) {
    _t += dt;
    if (_t > kClockWrap) _t -= kClockWrap;
}

void CostumePolish::StepFrame(float dt) {
    AdvanceClock(dt);
    if (dt > kLongFrame) {
        _simOn = false;
        _acc = 0;
    }
    _acc = std::min(_acc + dt, kMostSteps * STEP);
    int steps = 0;
    // After a restart the first step runs even if less than a STEP has gathered, because that step
    // places the points. The max below keeps this early step from leaving a negative remainder.
    while ((_acc >= STEP || (steps == 0 && !_simOn)) && steps < kMostSteps) {
        Simulate(STEP, steps == 0);
        _acc = std::max(_acc - STEP, 0.0F);
        ++steps;
    }
    // At 120 frames a second about every other frame holds no full step. The points stand in world
    // space while the model may have moved, so the bones are turned to them again.
    if (steps == 0) ApplyLast();
}

void CostumePolish::CatchUp(const EyeSpan::Frames& frames) {
    const Ref<Node>& top = _chains.front().bones.front();
    if (!top) return;
    AdvanceClock(frames.skipped);
    const Vec3 r = top->Position();
    const float s = std::max(node->WorldScale().y, 0.0001F);
    // The root is taken to have moved evenly, on a straight line, from where the last step saw it; the model moves
    // along with it as a whole. A move that is a teleport in itself restarts the plumes where the root is now.
    Vec3 moved = _simOn ? (r - _lastRoot) * frames.share : Vec3::Zero;
    if (frames.restart || moved.Length() > s * TeleportDist) {
        _simOn = false;
        _acc = 0;
    }
    // After a teleport all the frames are stepped at the place where the root is now.
    if (moved.Length() > s * TeleportDist) moved = Vec3::Zero;
    const Vec3 each = moved / static_cast<float>(frames.count);
    for (int frame = 0; frame < frames.count; ++frame) {
        // Runs up to 0 in the last frame: for three frames the offsets are -2, -1 and 0 times the
        // move of one frame.
        _rootOffset = each * static_cast<float>(frame + 1 - frames.count);
        StepFrame(frames.seconds);
    }
    // Simulate and Turn add or subtract this offset in plain frames too, so it must not outlast
    // the catch-up.
    _rootOffset = Vec3::Zero;
}

void CostumePolish::Simulate(float dt, bool firstStep) {
    const float s = std::max(node->WorldScale().y, 0.0001F);
    const Ref<Node>& top = _chains.front().bones.front();
    if (!top) return;
    const Vec3 r = top->Position() + _rootOffset;
    // When this is false, after a restart or a jump, the step only lays the points on the rest
    // pose and measures the bone lengths again.
    const bool continuing = _simOn && Vec3::Distance(_lastRoot, r) <= s * TeleportDist;
    // The root moves once a frame, so only the first of its steps carries the move; later steps
    // would count it twice.
    const Vec3 u = _simOn && firstStep ? r - _lastRoot : Vec3::Zero;
    if (firstStep) _lastRoot = r;
    _simOn = true;
    // The share of its speed that a point keeps. Damping is given per 1/60 s: at 0.2 and a step of
    // that length, 0.8 is kept.
    const float d = std::pow(1 - Damping, dt * 60);

    for (std::size_t c = 0; c < _chains.size(); ++c) {
        Chain& chain = _chains[c];
        const std::size_t n = chain.bones.size();
        if (std::ranges::any_of(chain.bones, [](const Ref<Node>& bone) { return !bone; })) continue;
        // The positions and directions read below must be those of the rest pose, not of the last
        // step's turns.
        for (std::size_t i = 0; i < n; ++i) chain.bones[i]->SetLocalRotation(chain.restRot[i]);
        if (!continuing) {
            for (std::size_t j = 0; j < n; ++j) {
                chain.pos[j] = chain.prev[j] = chain.bones[j]->Position() + _rootOffset;
                chain.len[j] = j == 0 ? 0 : Vec3::Distance(chain.bones[j]->Position(), chain.bones[j - 1]->Position());
            }
            continue;
        }
        chain.pos[0] = chain.prev[0] = chain.bones[0]->Position() + _rootOffset;
        const Ref<Node> parent = chain.bones[0]->Parent();
        const Vec3 axis = parent ? parent->Forward() : node->Right();
        const float w = _t * SwaySpeed;
        const auto fc = static_cast<float>(c);
        for (std::size_t j = 1; j < n; ++j) {
            // Grows from the root to 1 at the tip, and gravity and sway grow with it. A chain of
            // five bones gives 0.25, 0.5, 0.75 and 1.
            const float f = static_cast<float>(j) / static_cast<float>(n - 1);
            if (firstStep) {
                // Both points shift alike, so the plume is carried along without gaining speed. At
                // an Inertia of 0.5 it follows half of the move and trails by the other half.
                chain.pos[j] += u * (1 - Inertia);
                chain.prev[j] += u * (1 - Inertia);
            }
            const Vec3 next =
                chain.pos[j] + (chain.pos[j] - chain.prev[j]) * d + Vec3::Down * (s * Gravity * dt * dt * f);
            chain.prev[j] = chain.pos[j];
            chain.pos[j] = next;
            const float amount =
                f * s * SwayAmp * std::sin(1.3F * f + 1.9F * fc + w) * std::cos(0.53F * w + fc) * dt * dt * 60;
            chain.pos[j] += axis * amount;
        }
        // Goes from root to tip because each point is set from the finished point above it. With
        // the default values, halfway down the stiffness is 0.45 + 0.5 * (0.14 - 0.45) = 0.295.
        for (std::size_t j = 1; j < n; ++j) {
            const float f = static_cast<float>(j) / static_cast<float>(n - 1);
            const float stiffness = RootStiffness + f * (TipStiffness - RootStiffness);
            const float m = std::clamp(1 - std::pow(1 - stiffness, dt * 60), 0.0F, 1.0F);
            const Ref<Node>& above = chain.bones[j - 1];
            const Vec3 rest = NormalOrZero(above->PointToWorld(chain.bones[j]->LocalPosition()) - above->Position());
            chain.pos[j] += (chain.pos[j - 1] + rest * chain.len[j] - chain.pos[j]) * m;
            const Vec3 between = chain.pos[j] - chain.pos[j - 1];
            Vec3 dir = NormalOrZero(between.SqrLength() < 1e-10F ? rest : between);
            const float angle = rest.Length() * dir.Length() < 1e-15F ? 0 : Vec3::Angle(rest, dir);
            // Bends the bone back to the limit: an angle of 48 against a limit of 32 takes two
            // thirds of the way from rest, which is 32.
            if (angle > MaxStretchAngle) dir = Vec3::Slerp(rest, dir, MaxStretchAngle / angle);
            // Setting the point at the measured length undoes any stretch from the pull and the
            // sway.
            chain.pos[j] = chain.pos[j - 1] + dir * chain.len[j];
        }
        Turn(chain);
    }
}

void CostumePolish::Turn(Chain& chain) {
    // The order matters: turning a bone moves those below it, so their positions are read only
    // after the bones above have turned. The last bone has nothing to point at and keeps its rest
    // rotation.
    for (std::size_t i = 0; i + 1 < chain.bones.size(); ++i) {
        const Vec3 bone = chain.bones[i + 1]->Position() - chain.bones[i]->Position();
        // The points were simulated where the model stood in the stepped frame, while the bones
        // stand where it is now; taking the offset off brings both together.
        const Vec3 simulated = chain.pos[i + 1] - _rootOffset - chain.bones[i]->Position();
        if (bone.SqrLength() < 1e-10F || simulated.SqrLength() < 1e-10F) continue;
        chain.bones[i]->SetRotation(Quat::FromTo(bone, simulated) * chain.bones[i]->Rotation());
    }
}

void CostumePolish::ApplyLast() {
    for (Chain& chain : _chains) {
        if (std::ranges::any_of(chain.bones, [](const Ref<Node>& bone) { return !bone; })) continue;
        for (std::size_t i = 0; i < chain.bones.size(); ++i) chain.bones[i]->SetLocalRotation(chain.restRot[i]);
        Turn(chain);
    }
}

}  // namespace vorlane
