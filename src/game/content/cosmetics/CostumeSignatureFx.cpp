// The signature effects of the four set costumes: which layers each builds, where they are placed every frame on the
// model's bones and weapon, and the burst of a ring and sparks on skills.

#include "game/content/cosmetics/CostumeSignatureFx.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Errors.h"
#include "engine/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/content/cosmetics/CostumeElementFx.h"
#include "game/content/cosmetics/CostumePolish.h"
#include "game/content/cosmetics/WingAura.h"

namespace vorlane {
namespace {

// Runs the effects as one component on the hero's model node. Attach picks the kind from the
// costume key and leaves the layers unbuilt; OnLateFrame builds them once CostumeElementFx allows
// it, then places them again on every late frame while they are visible. The _shown flag ties the
// rest together: OnFrame and Burst do nothing until OnLateFrame has set it, and OnDisable drops it
// so that the layers are started afresh. OnEffect is the separate path from combat, and it leads
// to Burst only for skills.
constexpr float kTau = 6.28318530718F;
constexpr float kBlinkPeriod = 4.2F;
constexpr float kBlinkLength = 0.12F;

/// How each kind places its blade layer and orbit points, and how many sparks its burst throws.
struct KindPlacement {
    // Position of the layer along the weapon, as a share of the way from the grip end to the far
    // end.
    float bladePoint;
    // Edge radius as a share of the weapon's length. For each kind with a blade layer it adds up
    // to 1 with bladePoint, as in 0.72 + 0.28, so an edge reaching that far to either side ends at
    // the tip.
    float bladeEdge;
    float attackRate;
    float otherRate;
    // Radians per second: at 1.6 a lap takes about 3.9 seconds, at 2.6 about 2.4.
    float orbitSpeed;
    float orbitRadius;
    float orbitBob;
    int sparks;
};

KindPlacement PlacementOf(CostumeSignatureFx::Kind kind) {
    switch (kind) {
        // The blade values are zero because Build gives this kind a tip trail and orbit points but
        // no blade layer.
        case CostumeSignatureFx::Kind::Brannic: return {0, 0, 0, 0, 2.6F, 0.55F, 0.55F, 30};
        case CostumeSignatureFx::Kind::Orveth: return {0.72F, 0.28F, 34, 14, 0, 0, 0, 30};
        case CostumeSignatureFx::Kind::Caldrune: return {0.72F, 0.28F, 40, 12, 0, 0, 0, 44};
        case CostumeSignatureFx::Kind::Grimveil: return {0.62F, 0.38F, 44, 20, 1.6F, 0.62F, 0.25F, 30};
        default: return {0, 0, 0, 0, 0, 0, 0, 30};
    }
}

// Relies on the six skill states standing next to each other, in order, in OBJ_STATE.
bool IsSkill(OBJ_STATE state) {
    return state >= OBJ_STATE::SKILL1 && state <= OBJ_STATE::SKILL6;
}

// Accepts either case, so "Sword_W" and "sword_w" both match. The length check keeps size() - 2
// from wrapping around, and the casts are needed because tolower is undefined for negative char
// values.
bool EndsInWeaponMark(const std::string& name) {
    if (name.size() < 2) return false;
    return std::tolower(static_cast<unsigned char>(name[name.size() - 2])) == '_' &&
           std::tolower(static_cast<unsigned char>(name.back())) == 'w';
}

Ref<Node> ModelOf(const Ref<ObjectControl>& ctl) {
    return ctl && ctl->listener ? ctl->listener->node : nullptr;
}

// Leaves a system that is already playing alone, so its particles are not disturbed; switching off
// also removes the ones still alive.
void Play(const Ref<ParticleSystem>& ps, bool on) {
    if (!ps) return;
    if (!on) {
        ps->StopAndClear();
    } else if (!ps->IsPlaying()) {
        ps->Play();
    }
}

/// Turns a layer so that its edge emitter runs from a to b.
void AlongEdge(const Ref<Node>& layer, Vec3 a, Vec3 b) {
    // Two ends that nearly coincide give no direction, so the layer keeps its last rotation. The
    // limit is on the squared length, which makes it 0.001 units.
    if ((b - a).SqrLength() > 0.000001F) layer->SetRotation(Quat::FromTo(Vec3::Forward, b - a));
}

}  // namespace

// ---- Kinds ----

CostumeSignatureFx::Kind CostumeSignatureFx::KindOf(const std::string& costumeKey) {
    if (costumeKey == "810314") return Kind::Brannic;
    if (costumeKey == "810315") return Kind::Orveth;
    if (costumeKey == "810316") return Kind::Caldrune;
    if (costumeKey == "810317") return Kind::Grimveil;
    return Kind::None;
}

// Within this file the colour reaches only the burst's ring and sparks; the layers in Build carry
// their own colour values, so a change of tint has to be made in both places.
Color CostumeSignatureFx::MainColor(Kind k) {
    switch (k) {
        case Kind::Brannic: return {0.2F, 0.48F, 1.0F, 1};
        case Kind::Orveth: return {0.92F, 0.12F, 0.08F, 1};
        case Kind::Caldrune: return {0.55F, 0.72F, 1.0F, 1};
        case Kind::Grimveil: return {1.0F, 0.3F, 0.04F, 1};
        default: return Color::White;
    }
}

Color CostumeSignatureFx::HotColor(Kind k) {
    switch (k) {
        case Kind::Brannic: return {0.78F, 0.92F, 1.0F, 1};
        case Kind::Orveth: return {1.0F, 0.8F, 0.36F, 1};
        case Kind::Caldrune: return {1.0F, 1.0F, 1.0F, 1};
        case Kind::Grimveil: return {1.0F, 0.75F, 0.3F, 1};
        default: return Color::White;
    }
}

// ---- Entry points ----

void CostumeSignatureFx::Attach(Ref<ObjectControl> ctl, const std::string& costumeKey) {
    Errors::Guard("CostumeSignatureFx::Attach", [&] {
        const Ref<Node> model = ModelOf(ctl);
        if (!model) return;
        // Comes before the kind is looked at, so costumes without a signature effect get their
        // polish too.
        CostumePolish::Attach(ctl, costumeKey);
        const Kind wanted = KindOf(costumeKey);
        Ref<CostumeSignatureFx> fx = model->Get<CostumeSignatureFx>();
        if (wanted == Kind::None) {
            // The component is switched off, not removed, and keeps its kind and layers. Going
            // from 810316 to a plain costume and back therefore ends at the equal-kind return
            // below, with nothing to rebuild.
            if (fx) fx->SetEnabled(false);
            return;
        }
        if (!fx) fx = model->Add<CostumeSignatureFx>();
        fx->_ctl = ctl;
        fx->SetEnabled(true);
        if (fx->kind == wanted) return;
        fx->kind = wanted;
        fx->_built = false;
    });
}

void CostumeSignatureFx::OnEffect(Ref<ObjectControl> ctl) {
    Errors::Guard("CostumeSignatureFx::OnEffect", [&] {
        const Ref<Node> model = ModelOf(ctl);
        // A model implies a non-null ctl, so reading its state here is fine. Effects taken outside
        // the six skills are ignored.
        if (!model || !IsSkill(ctl->m_ObjectState)) return;
        CostumePolish::OnSkill(ctl);
        const Ref<CostumeSignatureFx> fx = model->Get<CostumeSignatureFx>();
        if (fx && fx->IsActiveAndEnabled()) fx->Burst();
    });
}

// ---- Building ----

void CostumeSignatureFx::Build() {
    // Set before the work starts, so a build that fails partway is not tried again on every frame.
    _built = true;
    FindBones();
    const Color main = MainColor(kind);
    const Color hot = HotColor(kind);
    // Puts each trail's node in _orbit and the trail itself in _orbitTrails at the same index. The
    // trails emit from the start because SetAll shows and hides them by activating their nodes.
    const auto orbit = [this](const std::string& name, int count, Color trailMain, Color trailHot, float time,
                              float width) {
        for (int i = 0; i < count; ++i) {
            const Ref<TrailRenderer> trail = NewTrail(name + std::to_string(i), trailMain, trailHot, time, width);
            trail->emitting = true;
            _orbit.push_back(trail->node);
            _orbitTrails.push_back(trail);
        }
    };
    switch (kind) {
        case Kind::Brannic:
            _tipTrail = NewTrail("SigFx_TipTrail", {0.2F, 0.48F, 1, 1}, {0.78F, 0.92F, 1, 1}, 0.26F, 0.17F);
            orbit("SigFx_Orbit", 2, {0.2F, 0.48F, 1, 1}, {0.78F, 0.92F, 1, 1}, 0.55F, 0.12F);
            _orbitHeads = OrbitHeads({0.2F, 0.48F, 1, 1}, {0.78F, 0.92F, 1, 1});
            break;
        case Kind::Orveth:
            _ground = GroundAura({0.92F, 0.12F, 0.08F, 1}, {1, 0.8F, 0.36F, 1});
            _groundGlow = GroundGlow({0.92F, 0.12F, 0.08F, 1});
            _blade = Blade({0.92F, 0.12F, 0.08F, 1}, {1, 0.8F, 0.36F, 1}, -0.6F, 0.9F, 0.07F, 0.15F, 14, false);
            break;
        case Kind::Caldrune:
            _eye = Eye({0.55F, 0.85F, 1, 1}, {1, 1, 1, 1});
            _blade = Blade({0.75F, 0.85F, 1, 1}, {1, 0.85F, 0.55F, 1}, 1.6F, 0.8F, 0.05F, 0.09F, 12, true);
            break;
        case Kind::Grimveil:
            _blade = Blade({1, 0.3F, 0.04F, 1}, {1, 0.75F, 0.3F, 1}, -0.35F, 0.7F, 0.14F, 0.3F, 20, false);
            orbit("SigFx_Soul", 3, {1, 0.35F, 0.05F, 1}, {1, 0.85F, 0.4F, 1}, 0.7F, 0.12F);
            _orbitHeads = OrbitHeads({1, 0.4F, 0.06F, 1}, {1, 0.9F, 0.5F, 1});
            _fpScorch = FootScorch();
            _fpGlow = FootGlow();
            _fpHalo = FootHalo();
            _fpFlame = FootFlame();
            _fpEmber = FootEmber();
            BladeFire();
            HeadFlame();
            break;
        case Kind::None: break;
    }
    _burstRing = BurstRing(main);
    _burstSparks = BurstSparks(main, hot);
    // Makes OnLateFrame, which calls this, see a change of visibility right afterwards and start
    // the new layers through SetAll.
    _shown = false;
}

void CostumeSignatureFx::FindBones() {
    _prop = _head = _footL = _footR = nullptr;
    for (const Ref<Node>& bone : node->Tree()) {
        const std::string& name = bone->Name();
        if (name == "Bip001 Prop1") _prop = bone;
        if (name == "Bip001 Head") _head = bone;
        if (name == "Bip001 L Foot") _footL = bone;
        if (name == "Bip001 R Foot") _footR = bone;
    }
    _weapon = nullptr;
    Ref<Renderer> weapon;
    for (const Ref<Renderer>& renderer : node->GetAllInChildren<Renderer>()) {
        // Effect layers hang under the same model and must not be mistaken for the weapon.
        if (renderer.As<ParticleRenderer>() || renderer.As<TrailRenderer>()) continue;
        if (!EndsInWeaponMark(renderer->node->Name())) continue;
        // The first match is a fallback; one under the prop bone replaces it, and among several
        // under that bone the last wins.
        if (!weapon || (_prop && renderer->node->IsWithin(_prop))) weapon = renderer;
    }
    // Without a weapon PlaceBlade returns at once, so the blade layers are never placed.
    if (!weapon) return;
    _weapon = weapon->node;

    Bounds bounds{Vec3::Zero, Vec3::One * 0.25F};
    if (const auto skin = weapon.As<SkinnedMeshRenderer>(); skin && skin->mesh) {
        bounds = skin->mesh->LocalBounds();
    } else if (const auto mesh = weapon.As<MeshRenderer>(); mesh && mesh->mesh) {
        bounds = mesh->mesh->LocalBounds();
    }
    const Vec3 size = bounds.Size();
    // Takes the longest side as the weapon's direction, with ties going to x, then y. A size of
    // (0.1, 1.2, 0.05) gives axis 1.
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
    Vec3 half;
    half[axis] = bounds.extents[axis];
    // The two ends of the centre line in the weapon's own space: a centre of 0.5 and an extent of
    // 0.6 along the axis give -0.1 and 1.1.
    const Vec3 a = bounds.center - half;
    const Vec3 b = bounds.center + half;
    // The end nearer the prop bone counts as the grip, or nearer the weapon's own origin when
    // there is no such bone. Blade positions and the tip trail depend on this order.
    const Vec3 from = _prop ? _prop->Position() : _weapon->Position();
    const bool aNearer =
        Vec3::Distance(_weapon->PointToWorld(a), from) <= Vec3::Distance(_weapon->PointToWorld(b), from);
    _wLocalA = aNearer ? a : b;
    _wLocalB = aNearer ? b : a;
}

// Needs _head to be set; OnLateFrame checks that before calling.
Vec3 CostumeSignatureFx::EyePos() const {
    return _head->PointToWorld(EyeHeadLocal);
}

// ---- Showing ----

void CostumeSignatureFx::SetAll(bool on) {
    for (const Ref<ParticleSystem>& ps :
         {_ground, _groundGlow, _blade, _orbitHeads, _eye, _hfFlame, _hfCore, _hfEmber, _bladeFire}) {
        Play(ps, on);
    }
    for (const Ref<TrailRenderer>& trail : {_tipTrail, _swingTrail}) {
        if (!trail) continue;
        // Stays off even when showing, since PlaceBlade turns emission on during attacks only.
        trail->emitting = false;
        if (!on) trail->Clear();
    }
    for (const Ref<Node>& point : _orbit) {
        if (point) point->SetActive(on);
    }
    // The footprint layers are only cleared here, when hiding; showing does not start them.
    if (on) return;
    for (const Ref<ParticleSystem>& ps : {_fpScorch, _fpGlow, _fpHalo, _fpFlame, _fpEmber}) {
        if (ps) ps->StopAndClear();
    }
    _fpInit = false;
}

void CostumeSignatureFx::OnDisable() {
    for (const Ref<ParticleSystem>& ps : node->GetAllInChildren<ParticleSystem>()) {
        // Limited by name prefix, so particle systems that others put under the same model are
        // left alone.
        if (ps->node->Name().starts_with("SigFx")) ps->Clear();
    }
    for (const Ref<TrailRenderer>& trail : {_tipTrail, _swingTrail}) {
        if (trail) trail->Clear();
    }
    for (const Ref<TrailRenderer>& trail : _orbitTrails) {
        if (trail) trail->Clear();
    }
    // Lets the first late frame after enabling notice a change and call SetAll again.
    _shown = false;
    _fpInit = false;
}

void CostumeSignatureFx::OnFrame() {
    if (!_orbitHeads || _orbit.empty() || !_shown) return;
    // Emitted in world space, so sized with the model here.
    const float s = std::max(node->WorldScale().y, 0.0001F);
    Particle head{.color = Color::White, .size = 0.17F * s, .lifetime = _orbitHeads->startLifetime.max};
    // Drops one particle at each orbit point per frame, which forms the glowing head of its trail.
    for (const Ref<Node>& point : _orbit) {
        if (!point) continue;
        head.position = point->Position();
        head.color = _orbitHeads->startColor.color;
        _orbitHeads->Emit(head);
    }
}

void CostumeSignatureFx::PlaceBlade(float s, bool attacking) {
    if (!_weapon) return;
    const KindPlacement placement = PlacementOf(kind);
    // Taken anew on each call, because the weapon moves with the animation.
    const Vec3 a = _weapon->PointToWorld(_wLocalA);
    const Vec3 b = _weapon->PointToWorld(_wLocalB);
    const float length = Vec3::Distance(a, b);
    if (_tipTrail) {
        _tipTrail->node->SetPosition(b);
        _tipTrail->emitting = attacking;
    }
    if (_blade) {
        _blade->node->SetPosition(a + (b - a) * placement.bladePoint);
        AlongEdge(_blade->node, a, b);
        // Dividing by the model's scale turns the world length back into model units: a length of
        // 2.4 at scale 2 with an edge share of 0.28 gives 0.336.
        _blade->shape.radius = length / s * placement.bladeEdge;
        _blade->rateOverTime = attacking ? placement.attackRate : placement.otherRate;
    }
    if (_bladeFire) {
        _bladeFire->node->SetPosition(a + (b - a) * 0.6F);
        AlongEdge(_bladeFire->node, a, b);
        _bladeFire->shape.radius = length / s * 0.36F;
        _bladeFire->rateOverTime = attacking ? 30 : 16;
        _bladeFire->rateOverDistance = 0;
    }
    if (_swingTrail) {
        _swingTrail->node->SetPosition(a + (b - a) * 0.78F);
        _swingTrail->emitting = attacking;
    }
}

void CostumeSignatureFx::OnLateFrame() {
    if (kind == Kind::None) return;
    const bool allowed = CostumeElementFx::Allowed();
    if (allowed && !_built) Build();
    const Ref<WingAura> wing = node->Get<WingAura>();
    const bool hovering = wing && wing->Hovering();
    const bool visible = allowed && _built;
    // SetAll runs only when visibility flips. Losing permission hides the layers but keeps them
    // built, so they can return without another Build.
    if (visible != _shown) {
        _shown = visible;
        SetAll(visible);
    }
    if (!visible) return;

    _t += Time::Delta();
    // Subtracts a whole number of blink periods, 17203.2 seconds, so the float keeps its precision
    // and the blink does not skip.
    if (_t > 4096 * kBlinkPeriod) _t -= 4096 * kBlinkPeriod;
    // Wider than IsSkill: every state from ATTACK to SKILL6 counts, which again depends on the
    // enum's order.
    const bool attacking = _ctl && _ctl->m_ObjectState >= OBJ_STATE::ATTACK && _ctl->m_ObjectState <= OBJ_STATE::SKILL6;
    // The floor keeps PlaceBlade from dividing by zero when the model is scaled to nothing.
    const float s = std::max(node->WorldScale().y, 0.0001F);

    for (const Ref<ParticleSystem>& ground : {_ground, _groundGlow}) {
        // While the wing hovers no new ground particles appear, and those already out live to
        // their end.
        if (ground) ground->rateOverTime = hovering ? 0 : ground == _ground ? 30 : 1.6F;
    }
    PlaceBlade(s, attacking);

    if (!_orbit.empty()) {
        const KindPlacement placement = PlacementOf(kind);
        const Vec3 base = node->Position() + Vec3{0, 1.15F * s, 0};
        const auto n = static_cast<float>(_orbit.size());
        for (std::size_t i = 0; i < _orbit.size(); ++i) {
            const auto fi = static_cast<float>(i);
            // Spreads the points evenly around the circle: three of them start at 0, 2.09 and 4.19
            // radians, and all turn at the same speed.
            const float theta = fi * kTau / n + _t * placement.orbitSpeed;
            // Offsets each point's height so that they do not rise together. For Brannic at time
            // 0, point 0 has phase 0 and point 1 has sin(1.57 + 1), about 0.54, which lifts it by
            // 0.3 at scale 1.
            const float phase = kind == Kind::Brannic ? std::sin(theta / 2 + fi) : std::sin(2 * fi + 1.3F * theta);
            const float radius = s * placement.orbitRadius;
            _orbit[i]->SetPosition(
                base + Vec3{radius * std::cos(theta), s * placement.orbitBob * phase, radius * std::sin(theta)});
        }
    }
    if (_head) {
        const Vec3 flame = _head->PointToWorld(HeadFlameLocal);
        for (const Ref<ParticleSystem>& ps : {_hfFlame, _hfCore, _hfEmber}) {
            if (ps) ps->node->SetPosition(flame);
        }
    }
    // Build makes this layer for Grimveil alone, so its presence selects the fire footprints.
    if (_fpGlow) FireTrail(hovering, s);
    if (_eye && _head) {
        _eye->node->SetPosition(EyePos());
        // For the first 0.12 seconds of each 4.2 the glow shrinks to 0.018, which reads as a
        // blink.
        const float blink = std::fmod(_t, kBlinkPeriod) < kBlinkLength ? 0.018F : 0.12F;
        const float n = Math::Noise(6 * _t, 0.3F);
        _eye->startSize = (0.85F + 0.3F * n) * blink;
    }
}

void CostumeSignatureFx::Burst() {
    if (!_shown) return;
    const double now = Time::Now();
    // One skill can report several effects, so bursts are spaced out: after one at 10.0 seconds, a
    // call at 10.8 is dropped and the next is accepted from 11.2.
    if (now < _nextBurst) return;
    _nextBurst = now + kBurstGap;
    const float s = node->WorldScale().y;
    const Vec3 p = node->Position() + Vec3{0, 0.05F * s, 0};
    if (_burstRing) {
        _burstRing->Emit(Particle{.position = p,
                                  .color = _burstRing->startColor.color,
                                  .size = s,
                                  .lifetime = _burstRing->startLifetime.max});
    }
    if (_burstSparks) {
        // The node is moved only for the emission and then put back, so its resting place does not
        // drift from burst to burst.
        const Vec3 saved = _burstSparks->node->Position();
        _burstSparks->node->SetPosition(p + Vec3{0, 0.15F * s, 0});
        _burstSparks->Emit(PlacementOf(kind).sparks);
        _burstSparks->node->SetPosition(saved);
    }
}

}  // namespace vorlane
