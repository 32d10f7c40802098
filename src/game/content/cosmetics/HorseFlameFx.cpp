// The flames of the skeletal horse: along its neck, along its tail and at its hooves.

#include <algorithm>

#include "base/Random.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/cosmetics/CostumeElementFx.h"
#include "game/content/cosmetics/CostumeSignatureFx.h"
#include "game/content/cosmetics/HorseMount.h"

namespace vorlane {
namespace {

// Longest frame, in seconds, that counts towards emission; a half-second hitch yields a tenth of a
// second of flames, not a sudden burst.
constexpr float kStepCap = 0.1F;
// World scale at which the flame sizes apply as written; a horse at 2.15 gets them halved.
constexpr float kRefHorseScale = 4.3F;

}  // namespace

// Runs once, on the first allowed frame. Bones are found by name, and a missing one stays null,
// which OnLateFrame checks before using it.
void HorseFlameFx::Build() {
    _built = true;
    for (const Ref<Node>& bone : node->Tree()) {
        const std::string& name = bone->Name();
        if (name == "Neck") _neck = bone;
        if (name == "Head") _head = bone;
        if (name == "Tail1") _tail1 = bone;
        if (name == "Tail2") _tail2 = bone;
        if (name == "FL_Cannon" || name == "FR_Cannon" || name == "HL_Cannon" || name == "HR_Cannon") {
            _hooves.push_back(bone);
        }
    }
    // Taken once here, so a later change of scale moves the emission points, which use the current
    // scale, but leaves flame size and rising speed as they were.
    _s = std::max(node->WorldScale().y, 0.0001F) / kRefHorseScale;
    _mane = Flame("HorseFx_Mane", 0.95F, 1.3F, 0.55F, 0.9F, 60);
    _tail = Flame("HorseFx_Tail", 1.0F, 1.35F, 0.5F, 0.85F, 50);
    _hoof = Flame("HorseFx_Hoof", 0.55F, 0.75F, 0.3F, 0.5F, 30);
}

// The rate and shape radius are zero because EmitAt supplies the particles, with their positions
// worked out from the bones.
Ref<ParticleSystem> HorseFlameFx::Flame(const std::string& name, float size0, float size1, float life0, float life1,
                                        int max) {
    const MaterialPtr material = CostumeSignatureFx::FlameMat();
    const Ref<Node> holder = node->AddChild(name);
    holder->SetLayer(node->Layer());
    const Ref<ParticleSystem> ps = holder->Add<ParticleSystem>();
    ps->StopAndClear();
    if (material) ps->GetRenderer()->SetSharedMaterial(material);
    ps->playOnEnable = false;
    ps->loop = true;
    ps->worldSpace = true;
    ps->maxParticles = max;
    ps->startLifetime = {life0, life1};
    ps->startSpeed = 0;
    ps->startSize = {_s * size0, _s * size1};
    ps->startColor = Color::White;
    CostumeSignatureFx::SetupFlameRenderer(*ps, material != nullptr);
    ps->rateOverTime = 0;
    ps->shape.radius = 0;
    ps->sizeOverLife = ScaleRamp{{0, 0.7F}, {0.3F, 1.05F}, {1, 0.9F}};
    return ps;
}

// Fills in the whole particle by hand, drawing size, rotation and lifetime from the ranges stored
// on the system. The rise scales with the horse; the sideways drift does not.
void HorseFlameFx::EmitAt(ParticleSystem& ps, Vec3 at) {
    RandomStream& dice = CostumeElementFx::ShowRandom();
    Particle particle{
        .position = at,
        .velocity = {dice.Range(-0.05F, 0.05F), dice.Range(_s * 0.12F, _s * 0.3F), dice.Range(-0.05F, 0.05F)},
        .color = Color::White,
        .size = dice.Range(ps.startSize.min, ps.startSize.max),
        .rotation = dice.Range(ps.startRotation.min, ps.startRotation.max),
        .lifetime = dice.Range(ps.startLifetime.min, ps.startLifetime.max),
        .random = dice.Value()};
    ps.Emit(particle);
}

// Null systems are skipped, so OnDisable may call this before Build has run.
void HorseFlameFx::ShowAll(bool on) {
    for (const Ref<ParticleSystem>& ps : {_mane, _tail, _hoof}) {
        if (!ps) continue;
        if (on) {
            ps->Play();
        } else {
            ps->StopAndClear();
        }
    }
}

void HorseFlameFx::OnLateFrame() {
    const bool allowed = CostumeElementFx::Allowed();
    if (allowed && !_built) Build();
    if (!_built) return;
    // Plays or clears on a change alone; doing it each frame would keep restarting or wiping the
    // flames.
    if (allowed != _shown) {
        _shown = allowed;
        ShowAll(allowed);
    }
    if (!allowed) return;

    RandomStream& dice = CostumeElementFx::ShowRandom();
    const float k = std::max(node->WorldScale().y, 0.0001F);
    const float dt = std::min(Time::Delta(), kStepCap);
    // Fractions carry over between frames, which keeps the rate independent of frame time. A rate
    // of 40 at 0.016 seconds adds 0.64: nothing on the first frame, one particle on the second,
    // 0.28 left.
    _maneAcc += kManeRate * dt;
    _tailAcc += kTailRate * dt;
    _hoofAcc += kHoofRate * dt;

    if (_mane && _neck && _head) {
        const Vec3 neck = _neck->Position();
        const Vec3 head = _head->Position();
        for (; _maneAcc >= 1; _maneAcc -= 1) {
            const float r = dice.Value();
            // Stretching by 1.05 and clamping puts roughly the last 5% of the draws exactly at the
            // head. The upward offset shrinks from 0.075 at the neck to 0.045 there, times the
            // scale.
            const float g = std::clamp(1.05F * r, 0.0F, 1.0F);
            EmitAt(*_mane, neck + (head - neck) * g + Vec3::Up * (((1 - r) * 0.03F + 0.045F) * k));
        }
    }
    if (_tail && _tail1) {
        const Vec3 root = _tail1->Position();
        // Extends the line past the second bone by 0.9 of the distance between the two, to cover
        // the tail beyond its last bone. Without that bone the flames stay at the root.
        const Vec3 end = _tail2 ? _tail2->Position() + (_tail2->Position() - root) * 0.9F : root;
        for (; _tailAcc >= 1; _tailAcc -= 1) EmitAt(*_tail, root + (end - root) * dice.Value());
    }
    if (_hoof && !_hooves.empty()) {
        for (; _hoofAcc >= 1; _hoofAcc -= 1) {
            const Ref<Node>& bone = _hooves.at(dice.Range(0, static_cast<int>(_hooves.size())));
            // The loop still takes its 1 off the count, so a null bone costs one particle and
            // cannot stall the loop.
            if (!bone) continue;
            Vec3 at = bone->Position() + bone->Up() * (0.157F * k);
            // Keeps the flame from sinking below the node's own height when the cannon bone tilts.
            at.y = std::max(at.y, node->Position().y);
            EmitAt(*_hoof, at);
        }
    }
    // What could not be spent on a missing part is not owed later.
    _maneAcc = std::min(_maneAcc, 1.0F);
    _tailAcc = std::min(_tailAcc, 1.0F);
    _hoofAcc = std::min(_hoofAcc, 1.0F);
}

void HorseFlameFx::OnDisable() {
    ShowAll(false);
    // Makes the next allowed frame see a change and play the systems again.
    _shown = false;
}

}  // namespace vorlane
