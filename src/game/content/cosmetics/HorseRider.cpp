// The rider in the saddle: the hips held, the legs in a seat that straddles the barrel, the body tilted with the
// horse, the hand prop kept in the hand and the cape laid over the horse's back. Undone before every animation step.

#include <algorithm>
#include <cmath>

#include "game/battle/actors/ObjectControl.h"
#include "game/content/cosmetics/HorseMount.h"

namespace vorlane {
namespace {

// Bounds the cape chain; a chain shorter than kCapeLeast is dropped whole.
constexpr std::size_t kCapeMost = 16;
constexpr std::size_t kCapeLeast = 3;
constexpr const char* kCapeRoot = "Bip001 Xtra01";
// Share of the gap closed per posed frame: after 14 calm frames about half of it is left.
constexpr float kRestFollow = 0.05F;
constexpr float kPelvisFollow = 0.08F;
// Twelve steps of 4 degrees let a thigh splay by 48 degrees at most.
constexpr int kSplaySteps = 12;
constexpr float kSplayStep = 4;

// A vector too short to have a direction becomes zero, which DrapeCape tests for before turning a
// bone.
Vec3 NormalOrZero(Vec3 v) {
    const float length = v.Length();
    return length <= 0.00001F ? Vec3::Zero : v / length;
}

}  // namespace

// Finds the rider's bones anew and drops what was derived from the old ones, so the seat is
// rebuilt at the next pose.
void HorseMount::Bind() {
    _b.fill(nullptr);
    _seatBuilt = false;
    _cape.clear();
    _capeAnimRot.clear();
    _capeSaved = false;
    Ref<Node> capeRoot;
    for (const Ref<Node>& bone : node->Tree()) {
        // The horse hangs below the same node, and its bones must not be taken for the rider's.
        if (_horse && bone->IsWithin(_horse)) continue;
        const std::string& name = bone->Name();
        if (!name.starts_with("Bip001")) continue;
        if (!capeRoot && name == kCapeRoot) capeRoot = bone;
        for (int i = 0; i < N; ++i) {
            // The first bone of a name in tree order wins; later duplicates are ignored.
            if (!_b.at(i) && name == NAMES[i]) {
                _b.at(i) = bone;
                break;
            }
        }
    }
    // Follows a single chain downwards, taking the first child at each level whose name starts
    // with the cape's prefix. Side branches are left out.
    for (Ref<Node> bone = capeRoot; bone && _cape.size() < kCapeMost;) {
        _cape.push_back(bone);
        Ref<Node> next;
        for (Node* child : bone->ChildrenInPlace()) {
            if (child->Name().starts_with(kCapeRoot)) {
                next = child;
                break;
            }
        }
        bone = next;
    }
    if (_cape.size() < kCapeLeast) _cape.clear();
    // Kept the same length as _cape, since DrapeCape and Restore index both with one counter.
    _capeAnimRot.resize(_cape.size());
}

void HorseMount::MeasurePelvis(bool snap) {
    if (!_b[PELVIS]) return;
    const Vec3 p = node->PointToLocal(_b[PELVIS]->Position());
    // Follows slowly, 8% per call, so that the clip's small hip movements hardly show; the first
    // measurement or a snap is taken whole.
    _pelvisLocal = snap || !_pelInit ? p : Vec3::LerpUnclamped(_pelvisLocal, p, kPelvisFollow);
    _pelInit = true;
}

// The turn is multiplied on the left, so the axis is in world space. Children turn along, so
// callers go from thigh to calf to foot.
void HorseMount::Rot(int i, Vec3 axis, float ang) {
    const Ref<Node>& bone = _b.at(i);
    if (!bone || std::abs(ang) < 0.01F) return;
    bone->SetRotation(Quat::AngleAxis(ang, axis) * bone->Rotation());
}

void HorseMount::PoseRider(float horsePitch, float gallopW, Vec3 seatShiftWorld, float rearLean) {
    const float w = _on;
    // Leaves before _applied is set, so Restore has nothing to undo for a model without these
    // bones.
    if (!_b[L_THIGH] || !_b[R_THIGH] || !_b[BIP]) return;
    const Vec3 right = node->Right();
    const Vec3 forward = node->Forward();

    // The clip's pose is saved before the first change; Restore needs it, and so does the blending
    // below.
    for (int i = 0; i < N; ++i) {
        if (_b.at(i)) _animRot.at(i) = _b.at(i)->LocalRotation();
    }
    _animBipPos = _b[BIP]->LocalPosition();
    if (_b[PROP]) _animPropPos = _b[PROP]->LocalPosition();
    _gripTaken = _b[PROP] && _b[R_HAND];
    // Records how the clip holds the prop, relative to the right hand, while both are still
    // untouched. The hand moves with the body below, and the prop is set back into this grip near
    // the end.
    if (_gripTaken) {
        const Quat hand = _b[R_HAND]->Rotation().Inverse();
        _gripRot = hand * _b[PROP]->Rotation();
        _gripOffset = hand * (_b[PROP]->Position() - _b[R_HAND]->Position());
    }
    _applied = true;
    const bool calm = !_ctl || _ctl->m_ObjectState == OBJ_STATE::IDLE || _ctl->m_ObjectState == OBJ_STATE::MOVE;

    // The hips: the clip's bobbing and stepping are cancelled against a rest that follows it only while calm.
    if (!_bipRestInit) {
        _bipRest = _animBipPos;
        _bipRestInit = true;
    } else if (calm) {
        _bipRest = Vec3::LerpUnclamped(_bipRest, _animBipPos, kRestFollow);
    }
    // The spine's world rotation as the clip has it, read before the hips are locked, so that the
    // upper body can keep its attack motion.
    const Quat s0 = _b[SPINE] ? _b[SPINE]->Rotation() : Quat::Identity;
    _b[BIP]->SetLocalPosition(Vec3::Lerp(_animBipPos, _bipRest, w));
    const Quat pelvisAnim = _b[PELVIS] ? _animRot[PELVIS] : Quat::Identity;
    if (!_bipRotInit) {
        _bipRotRest = _animRot[BIP];
        _pelRotRest = pelvisAnim;
        _bipRotInit = true;
    } else if (calm) {
        _bipRotRest = Quat::Slerp(_bipRotRest, _animRot[BIP], kRestFollow);
        _pelRotRest = Quat::Slerp(_pelRotRest, pelvisAnim, kRestFollow);
    }
    _b[BIP]->SetLocalRotation(Quat::Slerp(_animRot[BIP], _bipRotRest, w * LowerLock));
    if (_b[PELVIS]) _b[PELVIS]->SetLocalRotation(Quat::Slerp(pelvisAnim, _pelRotRest, w * LowerLock));

    // Builds the seat once by bending the legs for real, reading the result relative to the model,
    // and putting the clip's rotations back. The calves undo 85% of the spread: 45 degrees out at
    // the thigh, 38.25 back, so the shins hang 6.75 degrees from their unspread direction.
    if (!_seatBuilt) {
        Rot(L_THIGH, right, ThighForward);
        Rot(R_THIGH, right, ThighForward);
        Rot(L_THIGH, forward, -ThighSpread);
        Rot(R_THIGH, forward, ThighSpread);
        Rot(L_CALF, forward, ThighSpread * CalfUnspread);
        Rot(R_CALF, forward, -ThighSpread * CalfUnspread);
        Rot(L_CALF, right, CalfBend);
        Rot(R_CALF, right, CalfBend);
        Rot(L_FOOT, right, FootDown);
        Rot(R_FOOT, right, FootDown);
        const Quat modelInverse = node->Rotation().Inverse();
        for (int i = L_THIGH; i <= R_FOOT; ++i) {
            if (_b.at(i)) _seatRel.at(i) = modelInverse * _b.at(i)->Rotation();
        }
        for (int i = L_THIGH; i <= R_FOOT; ++i) {
            if (_b.at(i)) _b.at(i)->SetLocalRotation(_animRot.at(i));
        }
        _seatBuilt = true;
    }

    // The rider takes 80% of the horse's pitch: 20 degrees become a turn of -16 about his right
    // axis. partTilt is the same turn faded by the ride's weight.
    const Quat tilt = Quat::AngleAxis(-0.8F * horsePitch, right);
    const Quat partTilt = Quat::Slerp(Quat::Identity, tilt, w);
    _b[BIP]->SetRotation(partTilt * _b[BIP]->Rotation());
    if (_b[SPINE]) {
        // Brings the spine back to the clip's own direction plus the tilt, 95% of the way at full
        // weight, so locking the hips does not stiffen the strikes.
        _b[SPINE]->SetRotation(Quat::Slerp(_b[SPINE]->Rotation(), partTilt * s0, w * UpperFollow));
        if (rearLean > 0.01F) Rot(SPINE, right, w * RearRiderLean * rearLean);
    }
    const Quat model = node->Rotation();
    // Thighs come before calves and calves before feet, because turning a parent carries its
    // children. The full tilt is used here, as the blend by w already fades it.
    for (int i = L_THIGH; i <= R_FOOT; ++i) {
        const Ref<Node>& bone = _b.at(i);
        // A calf and foot below a thigh are set whole by the knee's clearance next, which overwrites this.
        if (!bone || (i != L_THIGH && i != R_THIGH && KneeClears(i == L_CALF || i == L_FOOT ? L_THIGH : R_THIGH, w))) {
            continue;
        }
        bone->SetRotation(Quat::Slerp(bone->Rotation(), tilt * model * _seatRel.at(i), w));
    }
    KneeClear(L_THIGH, L_CALF, L_FOOT, -1, tilt, w);
    KneeClear(R_THIGH, R_CALF, R_FOOT, 1, tilt, w);
    // Measured before the seat shift is added, so that shift does not feed into the smoothed
    // pelvis position.
    MeasurePelvis(false);
    if (gallopW > 0.01F && _b[SPINE]) Rot(SPINE, right, w * GallopLean * gallopW);

    // The spine is final by now, so the hand is where it will stay relative to the body, and the
    // prop can be fitted to it.
    if (_gripTaken && w > 0) {
        const Ref<Node>& prop = _b[PROP];
        const Ref<Node>& hand = _b[R_HAND];
        prop->SetRotation(Quat::Slerp(prop->Rotation(), hand->Rotation() * _gripRot, w));
        prop->SetPosition(Vec3::Lerp(prop->Position(), hand->Position() + hand->Rotation() * _gripOffset, w));
    }
    if (seatShiftWorld.SqrLength() > 1e-8F) _b[BIP]->Move(seatShiftWorld * w);
    // Last, because the drape works from the cape bones' final world positions.
    DrapeCape(w);
}

// Shared by PoseRider's loop and KneeClear: if the two disagreed, a calf could be skipped by one
// and never set by the other.
bool HorseMount::KneeClears(int thigh, float w) const {
    return w > 0 && _b.at(thigh) && _b.at(thigh == L_THIGH ? L_CALF : R_CALF);
}

void HorseMount::KneeClear(int thigh, int calf, int foot, float side, Quat horseTilt, float w) {
    const Ref<Node>& upper = _b.at(thigh);
    const Ref<Node>& lower = _b.at(calf);
    if (!KneeClears(thigh, w)) return;
    // Half the barrel plus a margin, grown with the fade. At a horse size of 4.3 and a factor of 1
    // it is 0.5375 + 0.14 = 0.6775, and half of that at half weight.
    const float width = (BarrelHalfWidth * _horseWorldNow + KneeMargin * _kNow) * w;
    const Vec3 centre = _horse ? _horse->Position() : node->Position();
    const Vec3 right = node->Right();
    const Vec3 forward = node->Forward();
    // The splay is stepped on the calf's offset from the hip, which turns with the thigh, and the thigh is turned
    // once by all the steps that it took: the skeleton is moved and read again once, not at every step.
    const Vec3 hip = upper->Position();
    Vec3 knee = lower->Position() - hip;
    const Quat step = Quat::AngleAxis(kSplayStep * side, forward);
    Quat splay = Quat::Identity;
    bool splayed = false;
    for (int taken = 0; taken < kSplaySteps; ++taken) {
        // Multiplying by side makes outward positive for both legs. A knee that is already wide
        // enough takes no step at all.
        if (Vec3::Dot(hip + knee - centre, right) * side >= width) break;
        knee = step * knee;
        splay = step * splay;
        splayed = true;
    }
    if (splayed) upper->SetRotation(splay * upper->Rotation());
    const Quat model = node->Rotation();
    // The splayed thigh has carried the shin outward, so calf and foot get their seat directions
    // again, the calf first because it moves the foot.
    lower->SetRotation(horseTilt * model * _seatRel.at(calf));
    if (_b.at(foot)) _b.at(foot)->SetRotation(horseTilt * model * _seatRel.at(foot));
}

void HorseMount::DrapeCape(float w) {
    // Needs a rider's cape and a bound horse root; without either the clip's cape is left as it
    // is.
    if (_cape.size() < kCapeLeast || !_capeBound || !_root || w <= 0 || CapeDrape <= 0) return;
    for (std::size_t i = 0; i < _cape.size(); ++i) {
        _capeAnimRot.at(i) = _cape.at(i) ? _cape.at(i)->LocalRotation() : Quat::Identity;
    }
    // Tells Restore that the cape rotations are valid; without it they would not be put back and
    // the drape would add up frame by frame.
    _capeSaved = true;
    _applied = true;

    const float o = CapeClear * _kNow;
    const Vec3 af = _root->PointToWorld(_capeARoot) + Vec3::Up * o;
    const Vec3 bf = _root->PointToWorld(_capeBRoot) + Vec3::Up * o;
    const Vec3 f = node->Forward();
    const float strength = Clamp01(CapeDrape * w);
    // Goes from the top down, so each bone is read after its parent has turned. The last bone only
    // gives the one above it a direction.
    for (std::size_t i = 0; i + 1 < _cape.size(); ++i) {
        const Ref<Node>& bone = _cape.at(i);
        const Ref<Node>& next = _cape.at(i + 1);
        if (!bone || !next) continue;
        const Vec3 p = bone->Position();
        const Vec3 g = next->Position() - p;
        if (g.SqrLength() < 1e-10F) continue;

        Vec3 target;
        // Picks where the bone should point. Past the rear back point it hangs down and slightly
        // backwards; low down or behind the front point it heads for the rear point; otherwise it
        // heads for the front point, so the cape follows the back instead of cutting through it.
        if (Vec3::Dot(f, p - bf) <= 0.02F * _kNow) {
            target = f * -0.22F - Vec3::Up;
        } else if (p.y <= af.y + 0.1F * _kNow || Vec3::Dot(f, p - af) <= 0) {
            target = bf - p;
        } else {
            target = af - p;
        }
        target = NormalOrZero(target);
        const Vec3 gd = NormalOrZero(g);
        // Keeps 18% of the clip's own direction for some life, but vertically only upwards: a
        // target of -0.5 stays when the clip points to -0.9, and rises to -0.428 when it points to
        // -0.1.
        target.x += 0.18F * (gd.x - target.x);
        target.z += 0.18F * (gd.z - target.z);
        target.y += 0.18F * std::max(0.0F, gd.y - target.y);
        target = NormalOrZero(target);
        if (target == Vec3::Zero || gd == Vec3::Zero) continue;
        bone->SetRotation(Quat::Slerp(Quat::Identity, Quat::FromTo(gd, target), strength) * bone->Rotation());
    }
}

// Does its work once per pose; a second call returns at once, so newer clip values are not
// overwritten by old ones. Besides the rotations, only the root bone and the prop had their local
// positions set, so only those two go back.
void HorseMount::Restore() {
    if (!_applied) return;
    _applied = false;
    for (int i = 0; i < N; ++i) {
        if (_b.at(i)) _b.at(i)->SetLocalRotation(_animRot.at(i));
    }
    if (_b[BIP]) _b[BIP]->SetLocalPosition(_animBipPos);
    if (_b[PROP]) _b[PROP]->SetLocalPosition(_animPropPos);
    if (_capeSaved) {
        for (std::size_t i = 0; i < _cape.size(); ++i) {
            if (_cape.at(i)) _cape.at(i)->SetLocalRotation(_capeAnimRot.at(i));
        }
        _capeSaved = false;
    }
}

}  // namespace vorlane
