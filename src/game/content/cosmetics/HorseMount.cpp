// The horse under the hero: attaching it, the fade, the hero's measured motion and the horse's answers to attacks.

#include "game/content/cosmetics/HorseMount.h"

#include <algorithm>
#include <cmath>

#include "engine/Errors.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingAura.h"

namespace vorlane {
namespace {

// At 4 per second the fade between standing and riding takes a quarter of a second, about 15
// frames at 60 a second.
constexpr float kFadeRate = 4;
// Limits both the fade step and the motion step, so one long frame moves the fade by at most 0.4.
constexpr float kStepCap = 0.1F;
// Units per second: a faster measured step is taken for a jump in position and counts as standing
// still.
constexpr float kTeleportSpeed = 40;
constexpr float kMaxYawRate = 360;
constexpr float kFastSpeed = 1;
constexpr float kRearDescent = 0.62F;
constexpr float kBeatTimerDrop = 0.02F;
constexpr std::size_t kSmallMeshVertices = 100;
constexpr const char* kHorsePath = "Model/Mount/Horse02/Horse02";
constexpr const char* kVariantPrefix = "Model/Mount/Horse02/Horse02_";
constexpr const char* kVariantMatPrefix = "Model/Mount/Horse02/Horse_";
constexpr const char* kPlainMat = "Model/Mount/Horse01/Horse01_mat";

Ref<Node> ModelOf(const Ref<ObjectControl>& ctl) {
    return ctl && ctl->listener ? ctl->listener->node : nullptr;
}

// Relies on the order of OBJ_STATE: whatever is declared from ATTACK through WIN counts as an
// action, so a state inserted between them becomes one too.
bool Acting(int state) {
    return state >= static_cast<int>(OBJ_STATE::ATTACK) && state <= static_cast<int>(OBJ_STATE::WIN);
}

}  // namespace

// ---- On an actor ----

void HorseMount::Apply(Ref<ObjectControl> ctl, int mountKey) {
    // A key below 1 never creates the component, but it is still written to an existing one.
    // WantRide then turns false and OnLateFrame fades the horse out, so taking the mount off needs
    // no removal.
    Errors::Guard("HorseMount::Apply", [&] {
        if (!ctl || ctl->ObjectType != OBJ_TYPE::PLAYER) return;
        const Ref<Node> model = ModelOf(ctl);
        if (!model) return;
        Ref<HorseMount> mount = model->Get<HorseMount>();
        if (!mount) {
            if (mountKey < 1) return;
            mount = model->Add<HorseMount>();
        }
        mount->MountKey = mountKey;
    });
}

void HorseMount::Ensure(Ref<ObjectControl> ctl) {
    Apply(ctl, MountCostume::ActiveMount());
}

Ref<HorseMount> HorseMount::Of(Ref<ObjectControl> ctl) {
    const Ref<Node> model = ModelOf(ctl);
    return model ? model->Get<HorseMount>() : nullptr;
}

bool HorseMount::Riding(Ref<ObjectControl> ctl) {
    if (!ctl || ctl->ObjectType != OBJ_TYPE::PLAYER) return false;
    const Ref<HorseMount> mount = Of(ctl);
    return mount && mount->IsActiveAndEnabled() && mount->WantRide();
}

std::optional<std::string> HorseMount::Variant(int costumeKey) {
    switch (costumeKey) {
        case 810314: return "WhiteDragon";
        case 810315: return "RedHare";
        case 810317: return "Skeleton";
        default: return std::nullopt;
    }
}

// Asked anew every late frame, so death or a wing hover fades the horse out and the ride resumes
// by itself afterwards, with MountKey untouched.
bool HorseMount::WantRide() const {
    if (MountKey < 1 || !_ctl || _ctl->m_isDead || _ctl->m_ObjectState == OBJ_STATE::DEAD) return false;
    return !WingAura::HoverMove(_ctl);
}

// Only the weight is forced here. MountKey must be at least 1 as well, or the next late frame
// starts fading the horse out again.
void HorseMount::PreviewInit(Ref<ObjectControl> ctl) {
    _ctl = ctl;
    Bind();
    _on = 1;
    SpawnHorse();
}

// ---- Life ----

void HorseMount::OnCreate() {
    _ctl = node->GetInParents<ObjectControl>();
    Bind();
}

void HorseMount::OnFrame() {
    // Before the clips move on: the pose they find is their own.
    Restore();
}

// Resets the model's height only when the flag says that a lift was written, so a height set by
// other code is left alone.
void HorseMount::ClearLift() {
    if (!_liftWritten) return;
    const Vec3 local = node->LocalPosition();
    node->SetLocalPosition({local.x, 0, local.z});
    _liftWritten = false;
}

void HorseMount::OnLateFrame() {
    // Cleared ahead of the early returns, so a landing is reported for one frame and does not
    // linger once the horse is hidden.
    HoofLandMask = 0;
    float dt = Time::Delta();
    const float realDt = Time::UnscaledDelta();
    // Runs on unscaled time, so mounting and dismounting go on while game time is slowed or
    // stopped.
    _on = Math::MoveTowards(_on, WantRide() ? 1.0F : 0.0F, kFadeRate * std::min(realDt, kStepCap));

    // Fully faded out, the horse is hidden and kept for the next ride. Dropping _posInit makes
    // that ride measure from where the hero then stands.
    if (_on <= 0) {
        if (_horse && _horse->ActiveSelf()) _horse->SetActive(false);
        ClearLift();
        _posInit = false;
        return;
    }

    SpawnHorse();
    if (!_horse) return;
    if (!_horse->ActiveSelf()) _horse->SetActive(true);
    // Tries again every frame until the pelvis is found, for a model whose bones were not there at
    // creation.
    if (!_b[PELVIS]) Bind();

    const Vec3 pos = _ctl ? _ctl->node->Position() : node->Position();
    const float yaw = node->EulerAngles().y;
    dt = std::min(dt, kStepCap);
    // The first frame measures against itself and gives zero speed and turn, instead of a leap
    // from a stale position.
    if (!_posInit) {
        _lastPos = pos;
        _lastYaw = yaw;
        _posInit = true;
    }

    const float dx = pos.x - _lastPos.x;
    const float dz = pos.z - _lastPos.z;
    // A stopped clock gives a step of 0, which must not be divided by; the horse then counts as
    // standing.
    float raw = dt > 0 ? std::sqrt(dx * dx + dz * dz) / dt : 0;
    if (raw > kTeleportSpeed) raw = 0;
    // Exponential smoothing keeps the response alike at different frame rates: a step of 1/60 s
    // closes about 10% of the gap, one of 0.1 s about 45%.
    _speed = Math::LerpUnclamped(_speed, raw, Clamp01(1 - std::exp(-6 * dt)));

    // Takes the short way round: from 350 to 10 degrees gives 20, and from 10 to 350 gives 340,
    // which becomes -20.
    float turn = Math::Repeat(yaw - _lastYaw, 360);
    if (turn > 180) turn -= 360;
    const float rawYawRate = dt > 0 ? std::clamp(turn / dt, -kMaxYawRate, kMaxYawRate) : 0;
    _yawRate = Math::LerpUnclamped(_yawRate, rawYawRate, Clamp01(1 - std::exp(-5 * dt)));

    _lastPos = pos;
    _lastYaw = yaw;
    // Takes the raw speed, so a start or stop counts without the smoothing's delay, and runs
    // before Tick so that a reaction begun now is already set there.
    DetectRiderBeat(raw);
    Tick(dt, _speed, _yawRate);
}

// Puts the clip's pose back first, then clears the motion, so the next ride fades in from nothing
// and rebuilds its seat. The attack state and timer are taken as they stand, so that an action
// already seen is not mistaken for a new beat on return.
void HorseMount::OnDisable() {
    Restore();
    if (_horse && _horse->ActiveSelf()) _horse->SetActive(false);
    ClearLift();
    _rearT = _lungeT = _swingT = -1;
    _on = 0;
    _speed = 0;
    _yawRate = 0;
    _moveW = 0;
    _posInit = false;
    _seatBuilt = false;
    _pelInit = false;
    if (_ctl) {
        _lastState = static_cast<int>(_ctl->m_ObjectState);
        _lastAnimTimer = _ctl->m_AnimTimer;
    }
}

void HorseMount::OnDestroy() {
    if (_horse) _horse->Destroy();
}

// ---- The horse ----

void HorseMount::SpawnHorse() {
    // Makes the horse once; later calls return here, which is why OnLateFrame can call this every
    // frame. The costume is therefore read only when the horse is made.
    if (_horse) return;
    const std::optional<std::string> variant = Variant(Appearance::Costume());
    Ref<Node> made;
    MaterialPtr material;
    bool variantLoaded = false;
    if (variant) {
        made = Resources::Spawn(kVariantPrefix + *variant, node);
        variantLoaded = static_cast<bool>(made);
        material = Resources::Load<Material>(kVariantMatPrefix + *variant + "_mat");
    }
    // Plain model when the costume has no variant or the variant fails to load. The variant's
    // material may still have loaded, and then it dresses the plain horse.
    if (!made) made = Resources::Spawn(kHorsePath, node);
    // Clearing the key makes WantRide false, so the fade runs out and the loading is not repeated
    // frame after frame.
    if (!made) {
        MountKey = 0;
        return;
    }
    _horse = made;
    _horse->SetName(HORSE_NAME);
    _horse->SetLayerOfTree(node->Layer());
    // The bones are posed by code, and a running clip would overwrite that pose.
    if (const Ref<ClipPlayer> clips = _horse->Get<ClipPlayer>()) {
        clips->StopAll();
        clips->SetEnabled(false);
    }

    // The plain material is a last resort. A variant model without a separate material keeps the
    // ones it came with.
    if (!variantLoaded && !material) material = Resources::Load<Material>(kPlainMat);
    if (material) {
        for (const Ref<SkinnedMeshRenderer>& skin : _horse->GetAllInChildren<SkinnedMeshRenderer>()) {
            // Meshes of 100 vertices or fewer keep their own material; only the larger ones are
            // dressed.
            if (skin->mesh && skin->mesh->Vertices().size() > kSmallMeshVertices) skin->SetSharedMaterial(material);
        }
    }
    if (variantLoaded && *variant == "Skeleton" && !_horse->Get<HorseFlameFx>()) _horse->Add<HorseFlameFx>();
    BindHorse();
}

// Records the current bone rotations as the rest pose, so it must run before anything has posed
// the horse.
void HorseMount::BindHorse() {
    const auto find = [this](const char* name) { return _horse->FindDeep(name); };
    static constexpr const char* kLegs[4][3] = {{"HL_Upper", "HL_Lower", "HL_Cannon"},
                                                {"FL_Upper", "FL_Lower", "FL_Cannon"},
                                                {"HR_Upper", "HR_Lower", "HR_Cannon"},
                                                {"FR_Upper", "FR_Lower", "FR_Cannon"}};
    _legsBound = false;
    for (int i = 0; i < 4; ++i) {
        Leg& leg = _legs.at(i);
        leg.a = find(kLegs[i][0]);
        leg.b = find(kLegs[i][1]);
        leg.c = find(kLegs[i][2]);
        // Follows the order of kLegs: 1 and 3 are the front legs, 0 and 1 the left ones.
        // HoofLandMask and _stompLeg use the same indices.
        leg.front = i == 1 || i == 3;
        leg.left = i < 2;
        if (leg.a) leg.ra = leg.a->LocalRotation();
        if (leg.b) leg.rb = leg.b->LocalRotation();
        if (leg.c) leg.rc = leg.c->LocalRotation();
        _legsBound = _legsBound || leg.a;
    }
    _spine0 = find("Hip");
    _spine1 = find("Chest");
    _neck = find("Neck");
    _head = find("Head");
    _tail = find("Tail1");
    _tail2 = find("Tail2");
    _root = find("Root");
    if (_spine1) _rSpine1 = _spine1->LocalRotation();
    if (_neck) _rNeck = _neck->LocalRotation();
    if (_head) _rHead = _head->LocalRotation();
    if (_tail) _rTail = _tail->LocalRotation();
    if (_tail2) _rTail2 = _tail2->LocalRotation();
    if (_root) {
        _rootRestPos = _root->LocalPosition();
        _rootRestRot = _root->LocalRotation();
    }
    _seatPoint = SeatPoint;
    _capeBound = static_cast<bool>(_root);
    // The two back points are given in the horse's space and kept in the root bone's, so that
    // DrapeCape finds them again wherever the root has been moved or tilted.
    if (_capeBound) {
        _capeARoot = _root->PointToLocal(_horse->PointToWorld(CapeBackA));
        _capeBRoot = _root->PointToLocal(_horse->PointToWorld(CapeBackB));
    }
}

// ---- Answers to the rider's attacks ----

void HorseMount::DetectRiderBeat(float rawSpeed) {
    if (!_ctl) return;
    const int state = static_cast<int>(_ctl->m_ObjectState);
    const float timer = _ctl->m_AnimTimer;
    // A beat is a change into an acting state, or a restart of the same one, seen by its timer
    // falling back. From 0.60 to 0.05 counts; from 0.60 to 0.59 is within the tolerance of 0.02.
    const bool beat = Acting(state) && (state != _lastState || timer < _lastAnimTimer - kBeatTimerDrop);
    _lastState = state;
    _lastAnimTimer = timer;

    const bool fast = rawSpeed > kFastSpeed;
    const bool halted = state == static_cast<int>(OBJ_STATE::MOVE) || state == static_cast<int>(OBJ_STATE::DEAD) ||
                        state == static_cast<int>(OBJ_STATE::STUN);
    // Moving off, dying or being stunned cuts a rear short by skipping to its descent: progress
    // 0.3 jumps to 0.62, while 0.7 is left alone.
    if (_rearT >= 0 && _rearT < kRearDescent && (fast || halted)) _rearT = kRearDescent;
    if (!beat) return;
    ++_atkCount;

    const double now = _t;
    float swing = 0;
    float lunge = 0;
    // Acting states from SKILL1 upward get the strong answer: a full rear if the horse stands, is
    // not rearing and has had its cooldown, otherwise a full swing and lunge. They ignore
    // ReactMinGap but restart it, so a plain attack right after one goes unanswered.
    if (state >= static_cast<int>(OBJ_STATE::SKILL1)) {
        _lastReact = now;
        if (!fast && _rearT < 0 && now - _lastRear >= RearCooldown) {
            _rearT = 0;
            _rearScale = 1;
            _rearDur = RearTime;
            _lastRear = now;
            return;
        }
        swing = 1;
        lunge = 1;
    } else {
        if (now - _lastReact < ReactMinGap) return;
        _lastReact = now;
        // Every beat is counted, even one dropped by the gap above. When the count is a multiple
        // of three and the horse stands, it half rears; this neither waits for the full rear's
        // cooldown nor starts it.
        if (!fast && _rearT < 0 && _atkCount % 3 == 0) {
            TriggerRear(HalfRearScale);
            return;
        }
        swing = 0.75F;
        lunge = 0.5F;
    }
    TriggerHeadSwing(swing);
    // The head may swing during a rear, but a lunge would compete with it.
    if (_rearT < 0) TriggerLunge(lunge);
}

// Only a scale of at least 0.99 counts as full, with the long duration and a new cooldown.
// HalfRearScale, 0.55, gets HalfRearTime and leaves _lastRear as it was.
void HorseMount::TriggerRear(float scale) {
    _rearScale = std::clamp(scale, 0.2F, 1.0F);
    _rearT = 0;
    const bool full = _rearScale >= 0.99F;
    _rearDur = full ? RearTime : HalfRearTime;
    if (full) _lastRear = _t;
}

void HorseMount::TriggerLunge(float amp) {
    _lungeT = 0;
    // Alternates between the two front legs, 1 and 3; as it starts at 1, the first lunge stomps
    // with 3.
    _stompLeg = _stompLeg == 1 ? 3 : 1;
    _lungeAmp = std::clamp(amp, 0.2F, 1.2F);
}

void HorseMount::TriggerHeadSwing(float amp) {
    _swingT = 0;
    // Each swing goes to the other side from the last.
    _swingDir = -_swingDir;
    _swingAmp = std::clamp(amp, 0.2F, 1.2F);
}

}  // namespace vorlane
