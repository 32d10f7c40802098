// The wing renderer: entry points, building and the per-frame motion.

#include "game/content/cosmetics/WingAura.h"

#include <algorithm>
#include <cmath>

#include "engine/Errors.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/cosmetics/CostumeElementFx.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/cosmetics/WingFlyPose.h"

namespace vorlane {
namespace {

// Puts wings on an actor's model and, each late frame, lifts the model and moves the wings. The
// equipping entry points find or add the component on the model node, set its look and end in
// SetEquippedLocal, which builds wings when none stand and shows or hides them. A change of
// picture or of fire calls DestroyWings first, because the look is fixed at build time.
// OnLateFrame works from that shared state in a set order: obstacle lift, model height, wing
// roots, flaps, smoke, strands. Taking wings off hides them and keeps the nodes.
constexpr double kObstacleScanSeconds = 0.1;
constexpr float kProbeHeight = 20;
// The ray starts kProbeHeight above the probed point, so a length of 40 reaches 20 units below it.
constexpr float kProbeLength = 40;
constexpr float kMovingSpeedSqr = 0.36F;  // 0.6 units a second
constexpr float kUprightDegrees = 0.05F;

// Does not clamp, so x must already lie in 0 to 1; OnLateFrame clamps the blend before it calls
// this.
float Smooth(float x) {
    return x * x * (3 - 2 * x);
}

// The share of the remaining gap to close in this step. The exponential makes two half steps equal
// one whole step, so easing does not depend on the frame rate: rate 3.5 and dt 0.02 give about
// 0.068. A dt of zero or less gives 1, which lands on the target at once.
float Approach(float rate, float dt) {
    return dt <= 0 ? 1 : Clamp01(1 - std::exp(-rate * dt));
}

// Maps an angle into -180 up to 180, so 350 becomes -10 and a tiny negative tilt reported as
// 359.99 counts as small. fmod keeps the sign of its input, hence the added turn for negative
// results.
float Wrapped(float degrees) {
    float wrapped = std::fmod(degrees + 180, 360.0F);
    if (wrapped < 0) wrapped += 360;
    return wrapped - 180;
}

Ref<Node> ModelOf(const Ref<ObjectControl>& actor) {
    return actor && actor->listener ? actor->listener->node : nullptr;
}

bool IsPlayerKind(const Ref<ObjectControl>& actor) {
    return actor && actor->ObjectType == OBJ_TYPE::PLAYER;
}

float TintDistanceSqr(Color a, Color b) {
    const float r = a.r - b.r;
    const float g = a.g - b.g;
    const float bl = a.b - b.b;
    const float al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

template <class Work>
void Quietly(std::string_view where, Work&& work) {
    Errors::Guard(where, std::forward<Work>(work));
}

}  // namespace

// ---- Entry points ----

void WingAura::SetEquipped(Ref<ObjectControl> actor, bool on, std::optional<Color> tint) {
    const Ref<Node> model = ModelOf(actor);
    if (!model || !IsPlayerKind(actor)) return;
    Quietly("WingAura::SetEquipped", [&] {
        const Ref<WingAura> wing = model->GetOrAdd<WingAura>();
        // The tint has to be stored before SetEquippedLocal, because a first build copies it into
        // the layer materials.
        if (tint) wing->_energy = *tint;
        wing->SetEquippedLocal(on);
    });
}

void WingAura::SetEquippedArt(Ref<ObjectControl> actor, bool on, const std::string& textureName,
                              std::optional<Color> tint) {
    const Ref<Node> model = ModelOf(actor);
    if (!model || !IsPlayerKind(actor)) return;
    Quietly("WingAura::SetEquippedArt", [&] {
        const Ref<WingAura> wing = model->GetOrAdd<WingAura>();
        wing->ApplyArt(on, textureName, tint);
    });
}

void WingAura::ApplyArt(bool on, const std::string& textureName, std::optional<Color> tint) {
    if (on) {
        // Fire wings have bare flap joints with nothing drawn by this class, so they cannot be
        // turned into picture wings and are torn down.
        if (FireWings) {
            FireWings = false;
            DestroyWings();
        }
        // A new picture, or a tint that differs, builds the wings again.
        const bool retinted = tint && TintDistanceSqr(*tint, _energy) >= 1e-10F;
        // Runs before _energy is overwritten below, since the retint test compares the new tint
        // with the old one. An empty name keeps the present picture and skips the rebuild.
        if (!textureName.empty() && (textureName != WingTextureName || !WingModelName.empty() || retinted)) {
            WingTextureName = textureName;
            WingModelName.clear();
            DestroyWings();
        }
    }
    if (tint) _energy = *tint;
    SetEquippedLocal(on);
}

void WingAura::SetEquippedArtAny(Ref<ObjectControl> actor, bool on, const std::string& textureName,
                                 std::optional<Color> tint) {
    const Ref<Node> model = ModelOf(actor);
    if (!model) return;
    Quietly("WingAura::SetEquippedArtAny", [&] {
        Ref<WingAura> wing = model->Get<WingAura>();
        // Taking wings off an actor that never had any must not add a component to its model.
        if (!wing && !on) return;
        if (!wing) wing = model->Add<WingAura>();
        wing->ApplyArt(on, textureName, tint);
    });
}

void WingAura::SetEquippedFire(Ref<ObjectControl> actor, bool on) {
    const Ref<Node> model = ModelOf(actor);
    if (!model) return;
    Quietly("WingAura::SetEquippedFire", [&] {
        Ref<WingAura> wing = model->Get<WingAura>();
        if (!wing && !on) return;
        if (!wing) wing = model->Add<WingAura>();
        // MakeWing reads FireWings to decide whether to fill the flaps, so a flipped flag needs
        // new wings. An unchanged flag keeps the standing ones.
        if (on != wing->FireWings) {
            wing->FireWings = on;
            wing->DestroyWings();
        }
        wing->SetEquippedLocal(on);
    });
}

void WingAura::OnCostumeChanged(Ref<ObjectControl> actor, const std::string& costumeKey) {
    if (!IsPlayerKind(actor)) return;
    if (actor == PlayerControl::Instance) {
        _lastCostumeKey = costumeKey;
        // For the hero a chosen wing outlives a costume change: WingCostume puts it on again and
        // the removal below is skipped. Other players, and a hero without a wing, fall through and
        // lose theirs.
        if (WingCostume::HasWing()) {
            WingCostume::Sync(actor, true);
            return;
        }
    }
    const Ref<Node> model = ModelOf(actor);
    if (const Ref<WingAura> wing = model ? model->Get<WingAura>() : nullptr) wing->SetEquippedLocal(false);
}

void WingAura::ReapplyCostumeWing(Ref<ObjectControl> actor) {
    OnCostumeChanged(actor, _lastCostumeKey);
}

bool WingAura::HoverMove(Ref<ObjectControl> actor) {
    if (!IsPlayerKind(actor)) return false;
    const Ref<Node> model = ModelOf(actor);
    const Ref<WingAura> wing = model ? model->Get<WingAura>() : nullptr;
    // Differs from ObstaclePass in the last test: a hero showing a set costume rides, so it does
    // not glide, though its wings still count for passing obstacles.
    return wing && wing->_equipped && CostumeElementFx::Allowed() && !MountCostume::SetRider(actor);
}

bool WingAura::ObstaclePass(Ref<ObjectControl> actor) {
    if (!IsPlayerKind(actor)) return false;
    const Ref<Node> model = ModelOf(actor);
    const Ref<WingAura> wing = model ? model->Get<WingAura>() : nullptr;
    return wing && wing->_equipped && CostumeElementFx::Allowed();
}

// ---- State ----

bool WingAura::IsShown() const {
    return _equipped && CostumeElementFx::Allowed();
}

Ref<ObjectControl> WingAura::OwnActor() const {
    // Looked up on first need and then kept. While no parent has an ObjectControl the result stays
    // null and the search is repeated on the next call.
    if (!_ownCtl) _ownCtl = node->GetInParents<ObjectControl>();
    return _ownCtl;
}

bool WingAura::NoHover() const {
    return MountCostume::SetRider(OwnActor());
}

// The bone's world position in the model's own space, where the wing roots live. Without a bone
// the wings hang one unit above the model's origin.
Vec3 WingAura::AnchorLocal() const {
    return _anchorBone ? node->PointToLocal(_anchorBone->Position()) : Vec3(0, 1, 0);
}

void WingAura::SetEquippedLocal(bool on) {
    const bool before = _equipped;
    _equipped = on;
    if (on) {
        if (!_built) BuildWingVisual();
        WingFlyPose::Ensure(this);
        ShowWings(CostumeElementFx::Allowed());
    } else {
        ShowWings(false);
    }
    // Comes after _equipped has changed, so that code asking HoverMove during the animation change
    // gets the new answer. Repeated calls with the same value do not restart the animation.
    if (before != on) SyncMoveAnim();
}

void WingAura::SyncMoveAnim() {
    const Ref<ObjectControl> actor = OwnActor();
    // Asks for the MOVE animation again although the state is already MOVE, so an actor in
    // mid-step has its movement animation chosen anew.
    if (actor && actor->m_ObjectState == OBJ_STATE::MOVE) actor->ChangeAnimation(OBJ_STATE::MOVE);
}

// ---- Building ----

void WingAura::BuildWingVisual() {
    _built = true;
    _baseY = WingBaseY;
    _baseZ = WingBaseZ;

    _anchorBone = node->FindDeep("Bip001 Spine1");
    if (!_anchorBone) _anchorBone = node->FindDeep("Bip001 Neck");

    const TexturePtr art = LoadWingTex();
    _isArt = art != nullptr;
    const TexturePtr texture = _isArt ? art : BakeWingTex();

    Color base = _energy;
    if (_isArt) {
        const float mix = Clamp01(ArtTintMix);
        // Pulls the tint towards white so that a picture keeps most of its own colours. With a mix
        // of 0.25, a red of 0.2 becomes 1 + (0.2 - 1) * 0.25 = 0.8.
        base = {1 + (base.r - 1) * mix, 1 + (base.g - 1) * mix, 1 + (base.b - 1) * mix, 1 + (base.a - 1) * mix};
    }
    const int layers = std::max(WingLayers, 1);
    std::vector<MaterialPtr> materials;
    for (int i = 0; i < layers; ++i) {
        // Layers dim evenly from full strength to 0.7 at the last one. Two layers at intensity 1.1
        // get 1.1 and 0.77. A single layer takes the first branch, which avoids dividing by zero.
        const float f =
            WingLayers < 2 ? 1 : 1 - 0.3F * Clamp01(static_cast<float>(i) / static_cast<float>(WingLayers - 1));
        const float k = std::max(WingIntensity, 0.02F) * f;
        MaterialPtr material = WingMat(texture, {base.r * k, base.g * k, base.b * k, base.a * k});
        _ownMats.push_back(material);
        materials.push_back(std::move(material));
    }
    _wingL = MakeWing("WingL", 1, materials);
    _wingR = MakeWing("WingR", -1, materials);
}

Quat WingAura::SideRotation(float side) const {
    // Yaw and roll change sign with the side so that the two wings turn as mirror images; pitch is
    // the same for both.
    return Quat::Euler(SideEuler.x, SideEuler.y * side, SideEuler.z * side);
}

Ref<Node> WingAura::MakeWing(const std::string& name, float side, const std::vector<MaterialPtr>& materials) {
    const Ref<Node> root = node->AddChild(name);
    // The -1 in the x scale mirrors the whole wing, which is why one flap rotation later serves
    // both sides. The root carries place and lean, the flap below it carries the beat, so the two
    // can be set independently.
    root->SetLocalPose(AnchorLocal() + Vec3(WingBaseX * side, _baseY, _baseZ), SideRotation(side), {side, 1, 1});
    const Ref<Node> flap = root->AddChild("flap");
    flap->SetLocalRotation(Quat::Euler(WingTiltX, WingYaw, WingRoll));
    _flaps.push_back(flap);
    if (FireWings) return root;

    const Vec2 rootUv = _isArt ? ArtRootUV : ROOT_UV;
    // A loaded model wins over strands, and strands over stacked quads. Model and strands use the
    // first, brightest material; the quads use one for each layer.
    if (const Ref<Node> model = LoadWingModel()) {
        AttachModel(flap, model, materials.front());
    } else if (_isArt && StrandCount > 1) {
        FillStrands(flap, materials.front(), rootUv);
    } else {
        FillQuads(flap, materials, rootUv);
    }
    AddSmoke(flap, rootUv);
    return root;
}

void WingAura::ShowWings(bool show) {
    if (_wingL) _wingL->SetActive(show);
    if (_wingR) _wingR->SetActive(show);
}

void WingAura::DestroyWings() {
    if (_wingL) _wingL->Destroy();
    if (_wingR) _wingR->Destroy();
    _wingL = nullptr;
    _wingR = nullptr;
    _flaps.clear();
    _strands.clear();
    _smokes.clear();
    _built = false;
    // New smoke starts with its emission on, so the flag must say so too; otherwise OnLateFrame
    // would see no change and leave it running on a wing that stands still.
    _smokeOn = true;
    _smokePosInit = false;
    // The layer materials are this wing's own; the shared textures and meshes stay.
    _ownMats.clear();
}

// ---- Every frame ----

float WingAura::UpdateObstacleLift(bool active, float dt) {
    float target = 0;
    if (!active) {
        _obstacleTarget = 0;
        _obstaclePosInit = false;
    } else if (Time::Now() >= _obstacleNextScan) {
        _obstacleNextScan = Time::Now() + kObstacleScanSeconds;
        const Ref<Node> parent = node->Parent();
        // Measured at the parent because the model's own height already contains the lift, which
        // would feed back into the next result.
        const Vec3 p = parent ? parent->Position() : node->Position();
        Vec3 d;
        if (_obstaclePosInit) {
            const Vec3 moved{p.x - _obstacleLastPos.x, 0, p.z - _obstacleLastPos.z};
            if (moved.SqrLength() > 1e-6F) d = moved.Normalized();
        }
        _obstacleLastPos = p;
        _obstaclePosInit = true;

        // A moving actor is probed at 0, 1/3, 2/3 and all of the look-ahead, so with 3.2 at 0,
        // 1.07, 2.13 and 3.2 units. One that has not moved since the last scan is probed just
        // where it stands.
        const int probes = d.SqrLength() > 0 ? 4 : 1;
        float rise = 0;
        for (int i = 0; i < probes; ++i) {
            const Vec3 point = p + d * (ObstacleLookAhead * static_cast<float>(i) / 3);
            const Vec3 from = point + Vec3(0, kProbeHeight, 0);
            for (const CastHit& hit :
                 Physics::RayCastAll(from, Vec3::Down, kProbeLength, kAllLayers, Triggers::Ignore)) {
                const Ref<Node> owner = hit.node ? hit.node->Parent() : nullptr;
                // Just colliders whose parent node is named "Collision" count as obstacles.
                // Starting from zero, rise ignores surfaces below the actor.
                if (owner && owner->Name() == "Collision") rise = std::max(rise, hit.point.y - p.y);
            }
        }
        const float scale = parent ? std::max(parent->WorldScale().y, 0.01F) : 1;
        // World height is divided by the parent's scale because the lift is a local offset, and
        // the normal hover height is taken off since it is already there. At scale 1 a rise of 2
        // gives 2.35 - 1.2 = 1.15 extra; a rise of 0.5 needs none.
        _obstacleTarget = std::max(0.0F, (rise + ObstacleClearance) / scale - LiftHeight);
        target = _obstacleTarget;
    } else {
        target = _obstacleTarget;
    }
    const float rate = target > _obstacleExtra ? ObstacleRiseSpeed : ObstacleFallSpeed;
    _obstacleExtra += (target - _obstacleExtra) * Approach(rate, dt);
    return target;
}

void WingAura::OnLateFrame() {
    const bool show = CostumeElementFx::Allowed() && _equipped;
    // Catches changes in CostumeElementFx::Allowed that come without any equip call.
    if (_built && show != (_wingL && _wingL->ActiveSelf())) ShowWings(show);

    const float dt = Time::Delta();
    float target = 0;
    bool hovering = false;
    if (show) {
        const bool noHover = NoHover();
        UpdateObstacleLift(!noHover, dt);
        target = noHover ? 0 : LiftHeight + _obstacleExtra;
        hovering = !noHover;
    } else {
        UpdateObstacleLift(false, dt);
    }
    // Eased even when the wings are hidden, so the model sinks to the ground over several frames.
    // That is why the return for hidden wings stands below the height code.
    _lift += (target - _lift) * Approach(TakeoffSpeed, dt);

    const Vec3 local = node->LocalPosition();
    if (target > 0 || _lift > 0.001F) {
        const float bob = hovering ? BobAmp * std::sin(static_cast<float>(Time::Now()) * BobSpeed) : 0;
        node->SetLocalPosition({local.x, _lift + bob, local.z});
    } else if (local.y != 0) {
        node->SetLocalPosition({local.x, 0, local.z});
    }
    if (!show) return;

    const Vec3 euler = node->EulerAngles();
    if (std::abs(Wrapped(euler.x)) > kUprightDegrees || std::abs(Wrapped(euler.z)) > kUprightDegrees) {
        node->SetRotation(Quat::Euler(0, euler.y, 0));
    }

    if (_built) {
        const Vec3 anchor = AnchorLocal();
        if (_wingL) _wingL->SetLocalPosition(anchor + Vec3(WingBaseX, _baseY, _baseZ));
        if (_wingR) _wingR->SetLocalPosition(anchor + Vec3(-WingBaseX, _baseY, _baseZ));
        const float tilt = FlyPose && FlyPose->IsActiveAndEnabled() ? FlyPose->WingTilt : 0;
        // The second test lets one more pass through after the tilt returns to zero, which puts
        // the roots back upright; after that they are left alone.
        if (tilt != 0 || _flyTiltLast != 0) {
            _flyTiltLast = tilt;
            const Quat lean = Quat::AngleAxis(tilt, Vec3::Right);
            if (_wingL) _wingL->SetLocalRotation(lean * SideRotation(1));
            if (_wingR) _wingR->SetLocalRotation(lean * SideRotation(-1));
        }
    }
    if (_flaps.empty()) return;

    const float step = std::max(dt, 0.0001F);
    const Vec3 position = node->Position();
    // The speed includes the bob, whose peak at the default settings is 0.18 * 2.2 = 0.396 units a
    // second at scale 1. Squared that is 0.157, below the threshold, so hovering on the spot does
    // not count as moving.
    const float speedSqr = _movePosInit ? (position - _moveLastPos).SqrLength() / (step * step) : 0;
    _moveLastPos = position;
    _movePosInit = true;
    const Ref<ObjectControl> actor = OwnActor();
    const bool moving = speedSqr > kMovingSpeedSqr || (actor && actor->m_ObjectState == OBJ_STATE::MOVE);
    _moveBlend = Math::MoveTowards(_moveBlend, moving ? 1.0F : 0.0F, step * MoveBlendSpeed);

    const float g = Smooth(Clamp01(_moveBlend));
    // The phase is summed up step by step, not computed from the clock, so a change of flap speed
    // cannot make the wings jump.
    _flapPhase += dt * FlapSpeed * Math::LerpUnclamped(IdleFlapMul, MoveFlapMul, g);
    // Takes off 159 whole turns of 2 pi, so the sine carries on unbroken while the float stays
    // small enough to be precise.
    if (_flapPhase > 1000) _flapPhase -= 999.0265F;
    const float f = std::sin(_flapPhase) * FlapAngle * Math::LerpUnclamped(IdleAngleMul, MoveAngleMul, g);
    const float h = 0.35F * f;

    float roll = 0;
    float yaw = 0;
    if (FoldAnim) {
        float m = 0;
        if (FoldDebug >= 0) {
            m = Clamp01(FoldDebug);
        } else {
            const float breath = std::sin(2 * Math::kPi * static_cast<float>(Time::Now()) / std::max(FoldPeriod, 0.5F));
            // m is how far the wings are open, from 0 to 1. At rest it breathes between 0.33 and
            // 0.57 with the default spread, and movement draws it to 1. A folded wing beats at a
            // quarter of the roll.
            m = Clamp01(IdleSpread + 0.12F * breath);
            m += g * (1 - m);
        }
        roll = WingRoll + (1 - m) * FoldRoll + f * (0.25F + 0.75F * m);
        yaw = WingYaw + (1 - m) * FoldYaw + h * m;
    } else {
        roll = WingRoll + f;
        yaw = WingYaw + (1 - g) * StopTuckYaw + h;
    }
    const Quat flapRotation = Quat::Euler(WingTiltX, yaw, roll);
    for (const Ref<Node>& flap : _flaps) {
        if (flap) flap->SetLocalRotation(flapRotation);
    }

    if (!_smokes.empty()) {
        const float smokeSpeedSqr = _smokePosInit ? (position - _smokeLastPos).SqrLength() / (step * step) : 0;
        _smokeLastPos = position;
        _smokePosInit = true;
        const bool smokeOn = smokeSpeedSqr > kMovingSpeedSqr;
        if (smokeOn != _smokeOn) {
            _smokeOn = smokeOn;
            // Smoke is emitted by distance travelled, and a flapping wing travels even when the
            // actor stands still, so the rate is set to zero at rest.
            for (const Ref<ParticleSystem>& smoke : _smokes) {
                if (smoke) smoke->rateOverDistance = smokeOn ? 7 : 0;
            }
        }
    }

    if (!_strands.empty()) {
        const int n = std::max(StrandCount, 1);
        const auto now = static_cast<float>(Time::Now());
        for (int i = 0; i < std::ssize(_strands); ++i) {
            const Ref<Node>& strand = _strands[i];
            if (!strand) continue;
            // The list holds the n strands of the first wing and then those of the second, so i %
            // n finds the matching strand on either side. The second wing runs 0.9 radians ahead,
            // which keeps the pair from swaying in step.
            const auto k = static_cast<float>(i % n);
            const float second = i >= n ? 0.9F : 0;
            const float a =
                (1 + 0.25F * std::sin(k * 2.3F)) * StrandAngle * std::sin(now * StrandSpeed + k * 0.55F + second);
            strand->SetLocalRotation(Quat::AngleAxis(a, Vec3::Forward));
        }
    }
}

}  // namespace vorlane
