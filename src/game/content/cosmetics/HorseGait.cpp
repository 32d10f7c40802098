// The horse's gait and body, posed in code: a four-beat walk blending into a gallop paced so that the hooves do not
// slide, the rears, lunges and head swings, and the horse kept under the rider's hips.

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Random.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/content/cosmetics/CostumeElementFx.h"
#include "game/content/cosmetics/HorseMount.h"

namespace vorlane {
namespace {

constexpr float kTau = 2 * Math::kPi;
// In degrees; a smaller swing is skipped and leaves the joint as it is.
constexpr float kSmallestTurn = 0.01F;
// Speed, in the horse's own units per second, above which the walk fades in.
constexpr float kMovingV = 0.04F;
// Turns that speed into body lengths per second, the measure the gait limits are given in.
constexpr float kBodyLength = 1.06F;
/// The cycle only matters by its fraction; whole cycles are taken off now and then so that it keeps its precision.
constexpr float kCycleWrap = 1024;
/// The horse's clock is read in single precision by the waves it drives, so it is wound back now and then, before
/// it grows coarse; the waves jump once when it is.
constexpr double kClockWrap = 2048;

// Flooring wraps negatives upwards, so -0.25 becomes 0.75.
float Frac(float x) {
    return x - std::floor(x);
}

/// A vector of `from`'s space in `to`'s space, scales included.
Vec3 VectorBetween(const Ref<Node>& from, const Ref<Node>& to, Vec3 v) {
    // Subtracting the transformed origin removes the translation but keeps rotation and scale. A
    // null target leaves the result in world space, which Tick relies on for the seat shift.
    const Vec3 world = from->PointToWorld(v) - from->PointToWorld(Vec3::Zero);
    if (!to) return world;
    return to->PointToLocal(to->Position() + world);
}

// Moves the bone around the pivot as well as turning it, so whatever hangs from it swings as one
// rigid piece. Turn and pivot are in world space.
void TurnAbout(const Ref<Node>& bone, Quat turn, Vec3 pivot) {
    bone->SetPosition(pivot + turn * (bone->Position() - pivot));
    bone->SetRotation(turn * bone->Rotation());
}

/// A bone of the horse turned about world axes from its rest, to the bit as `SetRotation(turn * Rotation())` turns
/// it, but from its parent's world rotation kept here: a leg or the neck turned bone by bone is not worked out again
/// by the engine, from the horse's root down, after each turn.
class Turned {
public:
    /// The bone at its rest, hanging from `above` where that is its parent.
    Turned(const Ref<Node>& bone, Quat rest, const Turned* above = nullptr) : _bone(bone), _local(rest) {
        // Starting from rest each time keeps one frame's turns from piling up on the last.
        _bone->SetLocalRotation(rest);
        FollowParent(above);
    }

    /// Takes the parent's world rotation again, after `above` has turned.
    void FollowParent(const Turned* above) {
        const Ref<Node> parent = _bone->Parent();
        // The kept rotation is used if `above` really is the parent; otherwise the engine is
        // asked, so a skeleton with bones in between still poses correctly.
        _parent = above && parent == above->_bone ? above->World() : parent ? parent->Rotation() : Quat::Identity;
    }
    /// The bone's world rotation, as the engine works it out from its parent's.
    Quat World() const { return _local == Quat::Identity ? _parent : _parent * _local; }
    void Turn(Quat turn) {
        // Applies the turn in world space, then takes the parent's rotation back out to get the
        // local one. Normalizing keeps repeated products a unit rotation.
        _local = (_parent.Inverse() * (turn * World())).Normalized();
        _bone->SetLocalRotation(_local);
    }

private:
    Ref<Node> _bone;
    Quat _local;
    Quat _parent;
};

}  // namespace

float HorseMount::RearCurve(float u) {
    if (u < 0.28F) {
        const float x = 1 - u / 0.28F;
        return 1 - x * x;
    }
    if (u < 0.62F) return 1 - 0.05F * std::sin(kTau * (u - 0.28F) / 0.34F);
    if (u < 0.85F) {
        const float x = (u - 0.62F) / 0.23F;
        return 1 - x * x;
    }
    return -0.1F * std::sin(Math::kPi * (u - 0.85F) / 0.15F);
}

// Uses the horse scale stored by the last Tick. On failure p is zero, so the return value has to
// be checked.
bool HorseMount::HoofTip(int leg, Vec3& p) const {
    p = Vec3::Zero;
    if (leg < 0 || leg >= 4 || !_legs.at(leg).c) return false;
    const Ref<Node>& cannon = _legs.at(leg).c;
    p = cannon->Position() + cannon->Up() * (_horseWorldNow * HoofLen);
    return true;
}

// The order matters: the clocks and weights come first, then the horse is placed under the rider,
// then the root is posed, then legs and body, which start from the root's new rotation. The rider
// comes last because it needs the final seat shift.
void HorseMount::Tick(float dt, float worldSpeed, float yawRate) {
    SpawnHorse();
    if (!_horse) return;
    _t += dt;
    if (_t > kClockWrap) {
        _t -= kClockWrap;
        // The stored times move back with the clock, so the waits between them stay the same: an
        // idle act due at 2050 when the clock reads 2049 is due at 2 when it reads 1.
        _nextIdleAct -= kClockWrap;
        _lastReact -= kClockWrap;
        _lastRear -= kClockWrap;
    }
    const float m = std::max(node->WorldScale().y, 0.0001F);
    const float k = m / RefScale;
    const float H = std::max(HorseScale * k, 0.0001F);
    _kNow = k;
    _horseWorldNow = H;
    // Measured in horse sizes, so that it can be set against the unscaled leg length below.
    const float v = worldSpeed / H;

    // Starting takes about 0.29 seconds and stopping about 0.45.
    _moveW = v > kMovingV ? Math::MoveTowards(_moveW, 1, 3.5F * dt) : Math::MoveTowards(_moveW, 0, 2.2F * dt);
    const float target =
        GallopMinBL == WalkMaxBL ? 0 : Clamp01((v / kBodyLength - WalkMaxBL) / (GallopMinBL - WalkMaxBL));
    // Exponential smoothing, with a time constant of a third of a second, that gives the same
    // blend at different frame rates.
    _gait = Math::LerpUnclamped(_gait, target, Clamp01(1 - std::exp(-3 * dt)));
    const float G = Clamp01(_gait);
    const float s = Math::LerpUnclamped(WalkStance, GallopStance, G);
    const float a = Math::LerpUnclamped(WalkAmp, GallopAmp, G);

    if (_moveW > 0) {
        // The ground a hoof covers while planted, swinging from a to -a. The floor keeps the
        // division below finite.
        const float stride = std::max(2 * LegLength * std::sin(a * Math::kDegToRad), 0.01F);
        // The stance takes the fraction s of a cycle and must last as long as the body needs to
        // pass over one stride. With a speed of 2, s of 0.6 and a stride of 1, that is 1.2 cycles
        // a second: half a second planted, covering 1. Above MaxFreq the hooves start to slide.
        _cycle += std::min(v * s / stride, MaxFreq) * dt;
        if (_cycle > kCycleWrap) _cycle -= kCycleWrap;
    } else {
        _cycle = Clamp01(Frac(_cycle));
    }

    // Rears, lunges and head swings speed up with the game, from normal pace at 1.5 to 2.2 times
    // at 3.3 and beyond; the gait keeps to plain dt.
    const float h = _ctl ? dt * std::clamp(_ctl->CurGameSpeed() / 1.5F, 1.0F, 2.2F) : dt;

    float r = 0;
    // A negative time means that no rear is running; the lunge and head swing follow the same
    // convention.
    if (_rearT >= 0) {
        const float before = _rearT;
        _rearT += h / std::max(_rearDur, 0.2F);
        if (_rearT >= 1) {
            _rearT = -1;
        } else {
            r = RearCurve(_rearT);
            // Comparing the time before and after the step catches the landing on a single frame,
            // whatever its length.
            if (before < 0.85F && _rearT >= 0.85F) _headShake = std::max(_headShake, 0.55F);
        }
    }
    // Drops the overshoot above 1 and the dip below 0, which still reach the body's pitch through
    // r.
    const float W = Clamp01(r);
    if (W > 0) _restLeg = -1;

    float L = 0;
    float pL = 0;
    if (_lungeT >= 0) {
        _lungeT += h / std::max(LungeTime, 0.15F);
        if (_lungeT >= 1) {
            _lungeT = -1;
        } else {
            // A rear in progress fades the lunge out, so the two do not add up.
            L = (1 - W) * std::sin(Math::kPi * _lungeT) * _lungeAmp;
            pL = _lungeT;
        }
    }

    float S = 0;
    float pS = 0;
    if (_swingT >= 0) {
        _swingT += h / std::max(HeadSwingTime, 0.2F);
        if (_swingT >= 1) {
            _swingT = -1;
        } else {
            const float p = _swingT;
            // The product swings to one side and then the other, about 0.71 at a quarter and -0.71
            // at three quarters, and is zero at both ends, so the head neither starts nor stops
            // with a jerk.
            S = std::sin(Math::kPi * p) * std::sin(kTau * p) * HeadSwingAngle * _swingAmp * _swingDir;
            pS = p;
        }
    }

    const float c = _cycle;
    // The first two waves run twice a cycle for the walk, the next two once a cycle for the
    // gallop.
    const float s4 = std::sin(2 * kTau * c);
    const float c4 = std::cos(2 * kTau * c);
    const float c2 = std::cos(kTau * c);
    const float t2 = std::sin(kTau * c + 0.6F);

    // The horse, turned across the rider: its forward is the rider's right, its right the rider's back.
    _horse->SetLocalScale(H / m);
    _horse->SetLocalRotation(Quat::AngleAxis(HorseYaw, Vec3::Up));
    const Vec3 lat = _horse->Forward();
    const Vec3 lng = _horse->Right();
    const Vec3 up = _horse->Up();

    const float bank = std::clamp(-0.035F * yawRate, -9.0F, 9.0F);
    // Where the seat lies from the horse's origin, in the units of the rider's node.
    const Vec3 e = _horse->LocalRotation() * (_seatPoint * (H / m));
    if (!_pelInit) MeasurePelvis(true);
    const Vec3 P = _pelvisLocal;

    const float bob = _moveW * Math::LerpUnclamped(0.012F * c4, 0.045F * c2, G);
    // The rise in world units: ground clearance, the body's bob, the height by which the seat
    // stands above the hips, and the saddle. All of it fades with _on.
    const float lift = _on * (k * GroundClear + H * bob + m * std::max(0.0F, e.y - P.y) + k * SaddleHeight);
    const Ref<Node> parent = node->Parent();
    const float parentScale = parent ? parent->WorldScale().y : 1;
    const Vec3 local = node->LocalPosition();
    node->SetLocalPosition({local.x, lift / std::max(parentScale, 0.0001F), local.z});
    _liftWritten = true;
    // Takes the rider's lift back off the horse. With a scale of 1, a lift of 1.2 and a clearance
    // of 0.1, the horse goes to -1.1 and so ends 0.1 above the ground. The bob is cancelled here
    // too and given to the root below.
    _horse->SetLocalPosition({P.x - e.x, -(lift - _on * k * GroundClear) / m, P.z - e.z + k * HorseForward / m});

    const float Bp = 2.5F * L + _moveW * Math::LerpUnclamped(1.2F * s4, 6.5F * t2, G);
    const float A = r * RearAngle * _rearScale;

    _seatShift = Vec3::Zero;
    if (_root) {
        _root->SetLocalPosition(_rootRestPos + VectorBetween(_horse, _root->Parent(), {-0.025F * L, bob, 0}));
        _root->SetLocalRotation(_rootRestRot);
        // Pitch and bank turn about the middle of the back, which keeps the seat nearly still.
        const Vec3 pivot = _spine0 && _spine1 ? (_spine0->Position() + _spine1->Position()) * 0.5F : _root->Position();
        TurnAbout(
            _root,
            Quat::AngleAxis(-SwingSign * Bp, lat) * Quat::AngleAxis(0.04F * S + bank * std::max(_moveW, 0.3F), -lng),
            pivot);
        _seatShift = VectorBetween(_horse, nullptr, {-0.025F * L, 0, 0});
        if (std::abs(A) > 0.01F && _spine0) {
            // The rear turns about the midpoint between the tops of legs 0 and 2, or about the
            // first spine bone when either is missing.
            const Vec3 pivot2 = _legs[0].a && _legs[2].a ? (_legs[0].a->Position() + _legs[2].a->Position()) * 0.5F
                                                         : _spine0->Position();
            const Quat rr = Quat::AngleAxis(SwingSign * A, lat);
            const Vec3 q = _horse->PointToWorld(_seatPoint) + _seatShift;
            // Carries the seat point through the same turn as the root and adds how far it moved,
            // so the rider stays in the saddle while the horse rears.
            _seatShift = _seatShift + (pivot2 + rr * (q - pivot2)) - q;
            TurnAbout(_root, rr, pivot2);
        }
    }

    if (_legsBound) PoseLegs(dt, c, s, a, G, W, A, pL, lat);
    PoseBody(dt, c, G, W, L, pL, S, pS, yawRate, lat, up, lng);

    PoseRider(A + Bp, _gait * _moveW, _seatShift, std::max(A, 0.0F));
}

void HorseMount::PoseLegs(float dt, float c, float s, float a, float G, float W, float A, float pL, Vec3 lat) {
    const auto t = static_cast<float>(_t);
    if (_moveW <= 0.01F) {
        // While standing, an act comes every 4.5 to 8.5 seconds: 45% of them start or end resting
        // a leg, 30% shake the head, and the rest do nothing.
        if (_t >= _nextIdleAct) {
            _nextIdleAct = _t + CostumeElementFx::ShowRandom().Range(4.5F, 8.5F);
            const auto x = static_cast<float>(CostumeElementFx::ShowRandom().NextDouble());
            if (x < 0.45F) {
                _restLeg = _restLeg < 0 ? (CostumeElementFx::ShowRandom().Value() < 0.5F ? 0 : 2) : -1;
            } else if (x < 0.75F) {
                _headShake = 1;
            }
        }
    } else {
        _restLeg = -1;
    }
    _restLegW = Math::MoveTowards(_restLegW, _restLeg >= 0 ? 1.0F : 0.0F, 1.5F * dt);
    // The stomp takes the first 70% of the lunge, peaking at 0.35; the clamp holds it at zero
    // after that.
    const float sc = std::sin(Math::kPi * Clamp01(pL / 0.7F));

    for (int i = 0; i < 4; ++i) {
        Leg& leg = _legs.at(i);
        if (!leg.a) continue;
        const float phi = Clamp01(Frac(c + Math::LerpUnclamped(OffWalk.at(i), OffGal.at(i), G)));
        // A hoof lands when its phase wraps from swing back into stance: with s at 0.6, going from
        // 0.98 to 0.01 sets its bit. Bits are added to the mask and not cleared here.
        if (_moveW > 0.5F && phi < s && _legPh.at(i) >= s) HoofLandMask |= 1 << i;
        _legPh.at(i) = phi;

        float d = 0;
        float q = 0;
        if (phi < s) {
            // Linear on the ground, to match a steady speed, and eased through the air below,
            // where d lifts the hoof and is zero at both ends.
            q = a - 2 * a * Clamp01(phi / s);
        } else {
            const float u = (phi - s) / (1 - s);
            d = std::sin(Math::kPi * u);
            q = 2 * a * Clamp01(u * u * (3 - 2 * u)) - a;
        }
        q *= _moveW;
        d *= _moveW;

        if (leg.front) {
            if (_lungeT >= 0 && i == _stompLeg) {
                const float w = (1 - W) * sc * _lungeAmp;
                q += 10 * w;
                d = std::max(d, 0.8F * w);
            }
            if (W > 0) {
                const float paw = 0.5F + 0.5F * std::sin(11 * t + (leg.left ? 0 : Math::kPi));
                // Blends from the gait's angle to a pawing one between 14 and 24 degrees; left and
                // right are half a wave apart.
                q += W * (10 * paw + 14 - q);
                d = std::max(d, W * (0.4F * paw + 0.55F));
            }
        } else if (i == _restLeg) {
            d = std::max(d, 0.35F * _restLegW);
        }

        // Each joint from its rest, swung about the horse's side.
        const auto swing = [&](std::optional<Turned>& bone, float deg) {
            if (bone && std::abs(deg) >= kSmallestTurn) bone->Turn(Quat::AngleAxis(-SwingSign * deg, lat));
        };
        std::optional<Turned> upper;
        std::optional<Turned> lower;
        std::optional<Turned> cannon;
        upper.emplace(leg.a, leg.ra);
        swing(upper, -q);
        // Undoes the rear's pitch on the hind legs, so they stay standing while the body tips.
        if (!leg.front && std::abs(A) > 0.01F) swing(upper, A);
        if (leg.b) lower.emplace(leg.b, leg.rb, &*upper);
        if (leg.c) cannon.emplace(leg.c, leg.rc, lower ? &*lower : &*upper);
        swing(cannon, 0.7F * q * (1 - d));
        swing(lower, leg.front ? -0.25F * FrontKnee * d : 0.7F * HindKnee * d);
        // The lower bone has turned since the cannon was set up, so its parent rotation must be
        // taken again. Otherwise the last swing would be worked out from an outdated one.
        if (cannon) cannon->FollowParent(lower ? &*lower : &*upper);
        swing(cannon, leg.front ? FrontKnee * d : -0.6F * HindKnee * d);
    }
}

void HorseMount::PoseBody(float dt, float c, float G, float W, float L, float pL, float S, float pS, float yawRate,
                          Vec3 lat, Vec3 up, Vec3 lng) {
    const auto t = static_cast<float>(_t);
    // Fades from 1 in about 0.83 seconds. It is squared where it is used, so at half strength the
    // shake is down to a quarter, 3.5 of its 14 degrees.
    _headShake = Math::MoveTowards(_headShake, 0, 1.2F * dt);
    const float b = std::sin(1.6F * t);
    // Breathing shows at a standstill and fades out as the horse moves.
    const float B = (1 - _moveW) * b;
    const float gw = Math::LerpUnclamped(5 * std::sin(2 * kTau * c + 1.2F), 9 * std::sin(kTau * c + 2.2F), Clamp01(G));
    const float ln = std::sin(kTau * pL) * (_lungeT >= 0 ? _lungeAmp : 0);
    const float sn = std::sin(Math::kPi * pS) * (_swingT >= 0 ? _swingAmp : 0);
    // The head looks into the turn, reaching its limit of 18 degrees at a yaw rate of 300.
    const float look = std::clamp(0.06F * yawRate, -18.0F, 18.0F);
    const float n = Math::Noise(0.18F * t, 3.1F);
    const float sw = std::sin(28 * t);
    const float ld = _swingT >= 0 ? 0.3F : 1;
    const float Np = 1.5F * B + _moveW * gw + (1 - W) * (-6 * ln) - 8 * W + 6 * sn;
    // The wandering gaze is for standing still, and is cut to 30% during a head swing so as not to
    // blur it.
    const float Ny = look + 30 * (n - 0.5F) * (1 - _moveW) * ld;

    // The chest, neck and head, and the tail's two bones, each from its rest and each hanging from the one before.
    std::optional<Turned> chest;
    std::optional<Turned> neck;
    if (_spine1) {
        chest.emplace(_spine1, _rSpine1);
        chest->Turn(Quat::AngleAxis(0.12F * S, up) * Quat::AngleAxis(1.2F * B * SwingSign, lat));
    }
    if (_neck) {
        neck.emplace(_neck, _rNeck, chest ? &*chest : nullptr);
        // Turns add up down the chain because each bone hangs from the one before. The head swing
        // is split 0.12, 0.55 and 0.45 over chest, neck and head, and the look half and half over
        // neck and head.
        neck->Turn(Quat::AngleAxis(0.55F * S + 0.5F * Ny, up) * Quat::AngleAxis(0.6F * Np * SwingSign, lat));
    }
    if (_head) {
        Turned(_head, _rHead, neck ? &*neck : nullptr)
            .Turn(Quat::AngleAxis(0.45F * S + 0.5F * Ny, up) *
                  Quat::AngleAxis(0.18F * S + 14 * sw * _headShake * _headShake, -lng) *
                  Quat::AngleAxis(0.5F * Np * SwingSign, lat));
    }
    const float s4 = std::sin(2 * kTau * c);
    std::optional<Turned> tail;
    if (_tail) {
        tail.emplace(_tail, _rTail);
        const float tn = Math::Noise(0.6F * t, 7.7F);
        tail->Turn(
            Quat::AngleAxis(0.6F * (12 * std::sin(1.7F * t) + 16 * (tn - 0.5F) + 6 * _moveW * s4 - 0.6F * S), up) *
            Quat::AngleAxis((-14 * W - 9 * L - 10 * _moveW * _gait) * SwingSign, lat));
    }
    if (_tail2) {
        // The waves lag behind those of the first tail bone, so the motion travels down the tail.
        Turned(_tail2, _rTail2, tail ? &*tail : nullptr)
            .Turn(Quat::AngleAxis(0.8F * (12 * std::sin(1.7F * t - 0.7F) + 6 * _moveW * std::sin(2 * kTau * c - 0.8F)),
                                  up));
    }
}

}  // namespace vorlane
