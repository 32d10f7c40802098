/*
 * Swings the cape of a costume model with components that work on its bones late in the frame,
 * after the clips. CapeWind finds the cape chains, adds a simulation to each and eases wind and
 * flutter into it, from how fast the model moves over the ground. Each simulation keeps points in
 * world space, steps them, then turns its bones to point along them. The calm comes first in a
 * frame: it draws the clip's pose towards the bind pose, and the simulations then take that pose
 * as their target.
 */
#include "game/content/cosmetics/CapeWind.h"

#include <algorithm>
#include <cmath>

#include "engine/Errors.h"
#include "engine/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/content/cosmetics/CostumeElementFx.h"

namespace vorlane {
namespace {

// Ground speed, in units a second, at which the flutter reaches FlutterMove; at half of it, 3, the
// flutter aims for 0.12 + 0.10 * 0.5 = 0.17.
constexpr float kFullFlutterSpeed = 6;
/// Where no picture is made, a look steps a chain through at most the last quarter second before it, in at most as
/// many frames as that is at 60 a second: by then the chain has forgotten where it was.
constexpr float kLongFrame = 0.25F;
constexpr int kMostUnseenFrames = 15;

bool IsCapeBone(const Node& node) {
    return node.Name().starts_with("Bip001 Xtra");
}

}  // namespace

// ---- The wind ----

void CapeWind::OnCostumeChanged(Ref<ObjectControl> ctl) {
    Errors::Guard("CapeWind::OnCostumeChanged", [&] {
        if (!ctl || ctl->ObjectType != OBJ_TYPE::PLAYER || !ctl->listener) return;
        // A model worn again keeps its component, so Rebuild has to replace the simulations of the
        // last time.
        const Ref<CapeWind> wind = ctl->listener->node->GetOrAdd<CapeWind>();
        wind->_ctl = ctl;
        wind->Rebuild();
    });
}

void CapeWind::Rebuild() {
    // The old simulations go first, or two of them would turn the same bones.
    for (const Ref<CapeJigglePhysics>& sim : _sims) {
        if (sim) Destroy(sim);
    }
    _sims.clear();

    for (const Ref<Node>& top : node->Tree()) {
        // Only the top of a chain gets a simulation. A bone without children has no next point to
        // be turned towards, and one below another cape bone already belongs to that bone's chain.
        if (!IsCapeBone(*top) || top->ChildrenInPlace().empty()) continue;
        const Ref<Node> parent = top->Parent();
        if (parent && IsCapeBone(*parent)) continue;
        const Ref<CapeJigglePhysics> sim = top->Add<CapeJigglePhysics>();
        sim->Root = top;
        sim->Stiffness = 0.13F;
        sim->Damping = 0.38F;
        sim->Gravity = 1;
        sim->Inertia = 0.85F;
        sim->FlutterSpeed = 2.5F;
        sim->Wind = Vec3::Zero;
        sim->Flutter = FlutterIdle;
        _sims.push_back(sim);
    }
    _lastPos = node->Position();
    // The new simulations start switched on, and so is what this remembers: the next step switches them off at once
    // while costume effects are not allowed.
    _shown = true;
    // The idle wind's direction is taken once, in world space, and stays until the next rebuild
    // even when the model turns.
    _ambientDir = -node->Forward();
}

void CapeWind::ResetAll() {
    for (const Ref<CapeJigglePhysics>& sim : _sims) {
        if (sim) sim->ResetSim();
    }
    _lastPos = node->Position();
}

void CapeWind::OnLateFrame() {
    if (_sims.empty()) return;
    const bool allowed = CostumeElementFx::Allowed();
    if (allowed != _shown) {
        _shown = allowed;
        for (const Ref<CapeJigglePhysics>& sim : _sims) {
            if (sim) sim->SetEnabled(allowed);
        }
        if (!allowed) return;
        // The points stood still while switched off and the model may have walked on, so they
        // start again from the bones.
        ResetAll();
    } else if (!allowed) {
        return;
    }

    const float dt = Time::Delta();
    if (dt <= 0) return;
    const Vec3 p = node->Position();
    // Height is left out: a jump or a fall raises no wind.
    const Vec3 d{p.x - _lastPos.x, 0, p.z - _lastPos.z};
    _lastPos = p;
    const float dist = std::sqrt(d.SqrLength());
    // A jump this long within one frame would fling the cape, so the chains are put back on their
    // bones instead.
    if (dist > TeleportDist) {
        ResetAll();
        return;
    }

    const float speed = dist / dt;
    const float m = std::clamp(speed / kFullFlutterSpeed, 0.0F, 1.0F);
    const Vec3 direction = dist > 0.0001F ? Vec3(-d.x / dist, 0, -d.z / dist) : _ambientDir;
    // At speed 2 the strength is 0.6 + 2 * 0.9 = 2.4; from about 2.9 upwards MaxWind holds it at
    // 3.2.
    const Vec3 wind = direction * (AmbientWind + std::min(speed * WindPerSpeed, MaxWind));
    const float flutter = FlutterIdle + (FlutterMove - FlutterIdle) * m;
    // The exponential makes the easing independent of the frame rate: with Smooth at 4, about 63%
    // of the gap closes in a quarter second, however many frames that takes.
    const float b = std::clamp(1 - std::exp(-Smooth * dt), 0.0F, 1.0F);
    for (const Ref<CapeJigglePhysics>& sim : _sims) {
        if (!sim) continue;
        sim->Wind = sim->Wind + (wind - sim->Wind) * b;
        sim->Flutter += (flutter - sim->Flutter) * b;
    }
}

// ---- One chain ----

void CapeJigglePhysics::OnStart() {
    _started = true;
    Build();
}

void CapeJigglePhysics::OnEnable() {
    _span.Restart();
    // Before OnStart nothing is built, as Rebuild sets Root and the other values only after adding
    // the component.
    if (_started && _particles.empty()) Build();
}

// Follows the first child at each bone, so other branches get no points. The lengths are measured
// in the pose of this moment and Step holds the chain to them; the top's is 0.
void CapeJigglePhysics::Build() {
    _particles.clear();
    Ref<Node> bone = Root ? Root : node;
    const Ref<Node> start = bone;
    Vec3 previous = bone->Position();
    while (bone) {
        const Vec3 position = bone->Position();
        _particles.push_back({bone, position, position, _particles.empty() ? 0 : (position - previous).Length()});
        previous = position;
        const auto children = bone->ChildrenInPlace();
        bone = children.empty() ? nullptr : Ref<Node>(children.front());
    }
    _prevRootPos = start->Position();
    _ready = _particles.size() > 1;
    _span.Restart();
}

void CapeJigglePhysics::ResetSim() {
    for (Particle& particle : _particles) {
        if (!particle.bone) continue;
        // Equal positions mean no speed, since Step reads the speed from their difference.
        particle.pos = particle.prevPos = particle.bone->Position();
    }
    if (!_particles.empty() && _particles.front().bone) _prevRootPos = _particles.front().bone->Position();
    _span.Restart();
}

void CapeJigglePhysics::OnLateFrame() {
    if (!_ready) return;
    // Step and Turn use every bone unchecked, so one lost bone stops the whole chain.
    for (const Particle& particle : _particles) {
        if (!particle.bone) return;
    }
    // Where no picture is made this runs only for a look, and makes up for every frame since the last.
    const EyeSpan::Frames frames = _span.Take(kLongFrame, kMostUnseenFrames);
    if (frames.count == 0 || frames.seconds <= 0) return;

    const Vec3 r = _particles.front().bone->Position();
    const Vec3 u = r - _prevRootPos;
    _prevRootPos = r;
    if (frames.Plain()) {
        Step(frames.seconds, Time::Now(), Vec3::Zero, u * Inertia);
        Turn();
        return;
    }

    // The root is taken to have moved evenly, on a straight line, from where the last run saw it; the model moves
    // along with it as a whole. After a longer gap the chain starts from its bones a quarter second before the look.
    const auto count = static_cast<float>(frames.count);
    const Vec3 each = u * (frames.share / count);
    if (frames.restart) {
        for (Particle& particle : _particles)
            particle.pos = particle.prevPos = particle.bone->Position() - each * count;
    }
    for (int frame = 0; frame < frames.count; ++frame) {
        // With three frames this runs 2, 1, 0: the model is set back by two moves, then one, and
        // the last step ends where it stands now.
        const auto behind = static_cast<float>(frames.count - 1 - frame);
        Step(frames.seconds, Time::Now() - behind * frames.seconds, -each * behind, each * Inertia);
    }
    // Turned only after the last step, because Step reads the clip's pose from the bones and would
    // otherwise be pulled towards its own result.
    Turn();
}

// Verlet integration: each point moves on by its last move and the forces, then is pulled to the
// clip's pose and set at its bone's length from the point above. The top is pinned to its bone.
void CapeJigglePhysics::Step(float t, double time, Vec3 offset, Vec3 carry) {
    Particle& top = _particles.front();
    top.pos = top.prevPos = top.bone->Position() + offset;

    const auto clock = static_cast<float>(time);
    const Vec3 right = top.bone->Right();
    for (std::size_t i = 1; i < _particles.size(); ++i) {
        Particle& particle = _particles[i];
        Vec3 push;
        if (Flutter > 0) {
            const auto fi = static_cast<float>(i);
            push = right * (std::sin(clock * FlutterSpeed + 0.7F * fi) * std::cos(0.6F * clock * FlutterSpeed + fi) *
                            t * Flutter);
        }
        // With Rebuild's damping of 0.38, 62% of the last step's move carries on.
        const Vec3 next = particle.pos + (particle.pos - particle.prevPos) * (1 - Damping) - carry +
                          Vec3::Down * (Gravity * t * t) + Wind * (t * t) + push;
        particle.prevPos = particle.pos;
        particle.pos = next;
    }

    const float s = std::clamp(Stiffness, 0.0F, 1.0F);
    // Runs from top to tip, as each point is placed from the final position of the one before it.
    for (std::size_t i = 1; i < _particles.size(); ++i) {
        Particle& particle = _particles[i];
        const Particle& previous = _particles[i - 1];
        const Vec3 c = previous.bone->PointToWorld(particle.bone->LocalPosition()) + offset;
        particle.pos = particle.pos + (c - particle.pos) * s;
        const auto unit = [](Vec3 v) { return v.SqrLength() > 1e-10F ? v / std::sqrt(v.SqrLength()) : Vec3::Zero; };
        Vec3 direction = unit(particle.pos - previous.pos);
        // A point that fell onto the one above has no direction of its own and takes the clip's.
        if (direction.SqrLength() < 1e-4F) direction = unit(c - previous.pos);
        particle.pos = previous.pos + direction * particle.boneLength;
    }
}

void CapeJigglePhysics::Turn() {
    // Top first: turning a bone moves those below it, so each clip direction is measured after the
    // turns above. The last bone has no next point and keeps its local rotation.
    for (std::size_t i = 0; i + 1 < _particles.size(); ++i) {
        const Ref<Node>& bone = _particles[i].bone;
        const Vec3 clip = bone->PointToWorld(_particles[i + 1].bone->LocalPosition()) - bone->Position();
        const Vec3 simulated = _particles[i + 1].pos - _particles[i].pos;
        if (clip.SqrLength() < 1e-8F || simulated.SqrLength() < 1e-8F) continue;
        bone->SetRotation(Quat::FromTo(clip, simulated) * bone->Rotation());
    }
}

// ---- The calm ----

void CostumeCapeCalm::Attach(Ref<ObjectControl> ctl, bool on) {
    if (!ctl || !ctl->listener) return;
    const Ref<Node> model = ctl->listener->node;
    if (on) {
        const Ref<CostumeCapeCalm> calm = model->GetOrAdd<CostumeCapeCalm>();
        calm->_ctl = ctl;
        calm->SetEnabled(true);
        // The bones are gathered again on the next late frame; `_keep` stays, so the blend goes on
        // from its last share.
        calm->_built = false;
        calm->_bones.clear();
        calm->_rest.clear();
    } else if (const Ref<CostumeCapeCalm> calm = model->Get<CostumeCapeCalm>()) {
        calm->SetEnabled(false);
    }
}

void CostumeCapeCalm::Build() {
    // Set before the search, so that a model without such bones is searched once and not every
    // frame.
    _built = true;
    _bones.clear();
    _rest.clear();
    for (const Ref<SkinnedMeshRenderer>& skin : node->GetAllInChildren<SkinnedMeshRenderer>(Search::All)) {
        // Bones and bind poses are read by the same index, so their counts must agree.
        if (!skin->mesh || skin->bones.empty() || skin->mesh->bindPoses.size() != skin->bones.size()) continue;
        for (std::size_t i = 0; i < skin->bones.size(); ++i) {
            const Ref<Node>& bone = skin->bones[i];
            if (!bone || !bone->Name().starts_with("Bip001 Xtra01") || bone->Name().ends_with("Nub")) continue;
            const Ref<Node> parent = bone->Parent();
            const auto found = std::ranges::find(skin->bones, parent);
            if (!parent || found == skin->bones.end()) continue;
            const Mat4& parentBind = skin->mesh->bindPoses[found - skin->bones.begin()];
            // A bind pose leads from mesh space to bone space. The child's inverse followed by the
            // parent's bind pose therefore gives the child's rest pose within its parent, which
            // needs both bones in the same skin.
            const Mat4 local = parentBind * skin->mesh->bindPoses[i].Inverse();
            _bones.push_back(bone);
            _rest.push_back(Quat::Look(local.Column(2), local.Column(1)));
        }
        if (!_bones.empty()) return;
    }
}

void CostumeCapeCalm::OnLateFrame() {
    if (!_built) Build();
    if (_bones.empty()) return;
    const auto state = _ctl ? static_cast<int>(_ctl->m_ObjectState) : -1;
    // Relies on the order of OBJ_STATE: the states from ATTACK to WIN count as action and keep
    // less of the swing. Without an actor, -1 falls to the idle share.
    const float target = state >= static_cast<int>(OBJ_STATE::ATTACK) && state <= static_cast<int>(OBJ_STATE::WIN)
                             ? KeepAction
                             : KeepIdle;
    // Negative means no share yet, so the first frame takes the target without a blend.
    if (_keep < 0) {
        _keep = target;
    } else {
        _keep += (target - _keep) * std::clamp(1 - std::exp(-Blend * Time::Delta()), 0.0F, 1.0F);
    }
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        const Ref<Node>& bone = _bones[i];
        if (!bone) continue;
        Quat q = Quat::Slerp(_rest[i], bone->LocalRotation(), _keep);
        // A quaternion and its negative are the same rotation, hence the absolute value; the cap
        // at 1 keeps rounding from giving acos an input outside its range.
        const float c = std::min(std::abs(Quat::Dot(q, _rest[i])), 1.0F);
        const float angle = c > 0.999999F ? 0 : 2 * std::acos(c) * Math::kRadToDeg;
        // An 80 degree swing at the idle share leaves 36, over the limit, so 28 / 36 of that is
        // kept: 28 degrees.
        if (angle > MaxDeg) q = Quat::Slerp(_rest[i], q, MaxDeg / angle);
        bone->SetLocalRotation(q);
    }
}

}  // namespace vorlane
