// How the wings of fire move: the hero's motion measured, its actions turned into poses, pulses and bursts, the eight
// blades bent, and their ribbons and sprites rebuilt facing the camera.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "base/Random.h"
#include "engine/render/Camera.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/content/cosmetics/CostumeElementFx.h"
#include "game/content/cosmetics/WingAura.h"
#include "game/content/cosmetics/WingFlyPose.h"

namespace vorlane {
namespace {

// In model units per second: ReadMotion multiplies it by the node's world scale and counts
// anything faster as a jump, not as motion.
constexpr float kTeleportSpeed = 60;
// A squared speed, compared with SqrLength to spare the root: 0.35 * 0.35 = 0.1225, so the hero
// counts as moving above 0.35 units per second.
constexpr float kMovingSqr = 0.1225F;
constexpr float kBeatGap = 0.22F;
// How far the animation timer must fall between two updates before the same action counts as
// started again; smaller backward jitter is ignored.
constexpr float kTimerDrop = 0.02F;

// Eases from 0 to 1 with no slope at either end, so envelope pieces joined at those ends meet
// without a kink; 0.25 gives 0.0625 * 2.5 = 0.156.
float Smooth(float x) {
    x = std::clamp(x, 0.0F, 1.0F);
    return x * x * (3 - 2 * x);
}

float Clamped01(float x) {
    return std::clamp(x, 0.0F, 1.0F);
}

// A range test on the enum's order: a state inserted between ATTACK and WIN becomes an action that
// can trigger beats.
bool Acting(int state) {
    return state >= static_cast<int>(OBJ_STATE::ATTACK) && state <= static_cast<int>(OBJ_STATE::WIN);
}

std::uint8_t Byte(float share) {
    return static_cast<std::uint8_t>(Clamped01(share) * 255);
}

/// The direction from which the camera sees a point of the model's space.
struct View {
    // With no camera these defaults stand, and every point is seen along +Z.
    bool flat = true;
    Vec3 position;
    Vec3 forward{0, 0, 1};

    View(const Ref<Node>& model, const Ref<Camera>& cam) {
        if (!cam) return;
        forward = model->DirectionToLocal(cam->node->Forward());
        position = model->PointToLocal(cam->node->Position());
        flat = cam->orthographic;
    }
    // An orthographic camera has parallel rays; otherwise the ray runs from the camera to the
    // point. The result is not normalised, which suffices because BuildRibbons normalises the
    // cross product made from it.
    Vec3 At(Vec3 point) const { return flat ? forward : point - position; }
};

/// The cosine and sine of an angle c0 + c1 a + c2 a^2 at a = (j + 0.5) / SEG for j = 0, 1, ...: three angles are
/// worked out, and each next one is the last turned by a step that turns by a constant angle itself.
struct Turning {
    float cos = 1, sin = 0;
    float stepCos = 1, stepSin = 0;
    float growCos = 1, growSin = 0;

    Turning(float c0, float c1, float c2) {
        const auto at = [&](float a) { return c0 + c1 * a + c2 * a * a; };
        constexpr float kSeg = WingFire::SEG;
        const float first = at(0.5F / kSeg);
        const float step = at(1.5F / kSeg) - first;
        // The second difference of a quadratic is constant: 2 * c2 * h * h with h = 1 / SEG. It is
        // therefore the fixed angle by which the step itself turns at each point.
        const float grow = 2 * c2 / (kSeg * kSeg);
        cos = std::cos(first);
        sin = std::sin(first);
        stepCos = std::cos(step);
        stepSin = std::sin(step);
        growCos = std::cos(grow);
        growSin = std::sin(grow);
    }
    // The angle must turn by the present step before that step grows, and the new cosines wait in
    // c and sc because the sine lines still need the old ones.
    void Next() {
        const float c = cos * stepCos - sin * stepSin;
        sin = sin * stepCos + cos * stepSin;
        cos = c;
        const float sc = stepCos * growCos - stepSin * growSin;
        stepSin = stepSin * growCos + stepCos * growSin;
        stepCos = sc;
    }
};

/// How the core narrows along a blade, point by point: the same for every wing and frame.
const std::array<float, WingFire::PTS>& CoreTaper() {
    static const std::array<float, WingFire::PTS> taper = [] {
        std::array<float, WingFire::PTS> made{};
        for (int m = 0; m < WingFire::PTS; ++m) {
            const float along = static_cast<float>(m) / WingFire::SEG;
            // The first factor thins the blade towards the tip, the second narrows it at the root:
            // the share is 0.55 at the root, about 0.95 at along = 0.3 and 0.15 at the tip.
            made.at(m) = (1 - 0.85F * std::pow(along, 2.4F)) * (0.55F + 0.45F * Smooth(along / 0.3F));
        }
        return made;
    }();
    return taper;
}

}  // namespace

// Reaches 1 at x = rise, then fades exponentially, down to about 0.37 one decay later. Time before
// the start gives 0, which lets callers subtract a delay per blade freely.
float WingFire::Env(float x, float rise, float decay) {
    if (x <= 0) return 0;
    if (x < rise) return Smooth(x / rise);
    return std::exp(-(x - rise) / decay);
}

// Shoots up to 1 by 0.15 s, holds until 0.5 s, drops through zero to -0.45 at 0.62 s and eases
// back to 0 at 1.05 s. The pieces meet at their borders, so changing one time or level means
// changing its neighbour too.
float WingFire::SkillEnv(float x) {
    if (x <= 0 || x >= 1.05F) return 0;
    if (x < 0.15F) {
        const float r = 1 - x / 0.15F;
        return 1 - r * r;
    }
    if (x < 0.5F) return 1;
    if (x < 0.62F) return 1 - 1.45F * Smooth((x - 0.5F) / 0.12F);
    return -0.45F * (1 - Smooth((x - 0.62F) / 0.43F));
}

// A slower shape of the same kind: up by 0.55 s, held to 0.9 s, down to -0.2 at 1.3 s and back to
// 0 at 1.9 s.
float WingFire::StretchEnv(float x) {
    if (x <= 0 || x >= 1.9F) return 0;
    if (x < 0.55F) return Smooth(x / 0.55F);
    if (x < 0.9F) return 1;
    if (x < 1.3F) return 1 - 1.2F * Smooth((x - 0.9F) / 0.4F);
    return -0.2F * (1 - Smooth((x - 1.3F) / 0.6F));
}

Vec3 WingFire::Sample(int blade, float u) const {
    const float x = Clamped01(u) * SEG;
    // Capped at the last segment so that u = 1 still has a point after it: x = SEG gives a = SEG -
    // 1 and a fraction of 1, which is exactly the tip.
    const int a = std::min(static_cast<int>(x), SEG - 1);
    const Vec3 p0 = _pts.at(blade * PTS + a);
    const Vec3 p1 = _pts.at(blade * PTS + a + 1);
    return p0 + (p1 - p0) * (x - static_cast<float>(a));
}

// There is one pulse at a time: a new one overwrites the last, even halfway through. UpdatePose
// multiplies the delay by the blade's index, so the beat runs across the wing.
void WingFire::Pulse(float amp, float rise, float decay, float delay) {
    _pulseT0 = _t;
    _pulseAmp = amp;
    _pulseRise = rise;
    _pulseDecay = decay;
    _pulseDelay = delay;
}

Vec3 WingFire::AnchorLocal() const {
    return _anchor ? node->PointToLocal(_anchor->Position()) : Vec3{0, 1, 0};
}

// ---- Motion and actions ----

void WingFire::ReadMotion(float dt) {
    const Ref<Node> parent = node->Parent();
    const Vec3 p = parent ? parent->Position() : node->Position();
    const float yaw = node->EulerAngles().y;
    // The first call has no earlier place to measure from, so it starts from the present one and
    // finds zero speed. A step without time also moves the reference here, leaving the smoothed
    // values alone and avoiding a division by almost nothing.
    if (!_posInit || dt <= 0) {
        _lastRootPos = p;
        _lastYaw = yaw;
        _posInit = true;
        if (dt <= 0) return;
    }
    const float step = std::max(dt, 0.0001F);
    Vec3 v = (p - _lastRootPos) / step;
    const float m = std::max(node->WorldScale().y, 0.0001F);
    // The limit grows with the model: at scale 2 it is 120 world units per second. A jump is fed
    // in as zero speed, so the wings do not whip back when the hero is moved.
    if (v.Length() > kTeleportSpeed * m) v = Vec3::Zero;
    const Vec3 local = node->DirectionToLocal(v) / m;
    // The exponential share makes smoothing nearly independent of frame rate; at 60 frames a
    // second about 15 percent of the difference is taken up per frame.
    _velLocal += (local - _velLocal) * Clamped01(1 - std::exp(-10 * dt));
    const float turn = std::clamp(Math::DeltaAngle(_lastYaw, yaw) / step, -360.0F, 360.0F);
    _yawRate += (turn - _yawRate) * Clamped01(1 - std::exp(-6 * dt));
    _lastRootPos = p;
    _lastYaw = yaw;
}

void WingFire::UpdateState(float dt) {
    int state = _ctl ? static_cast<int>(_ctl->m_ObjectState) : 0;
    float timer = _ctl ? _ctl->m_AnimTimer : 0;
    if (TestState >= 0) {
        state = TestState;
        // The wrap every 0.7 s makes the timer fall, which the trigger test below reads as the
        // action starting anew, so a test action repeats.
        timer = std::fmod(_t, 0.7F);
    }
    if (TestStretch) {
        TestStretch = false;
        _idleFor = 999;
    }
    const bool inMove = state == static_cast<int>(OBJ_STATE::MOVE);
    const bool moving = inMove || _velLocal.SqrLength() > kMovingSqr;
    // An action triggers on entering its state, or when its timer drops while the state stays:
    // 0.60 to 0.05 is a repeat, 0.60 to 0.59 is not. The last state and timer may be stored only
    // after this test.
    const bool trigger = Acting(state) && (state != _lastState || timer < _lastAnimTimer - kTimerDrop);
    _lastState = state;
    _lastAnimTimer = timer;

    _moveW = Math::MoveTowards(_moveW, moving ? 1.0F : 0.0F, 4 * dt);
    const bool rides = _wa && _wa->IsShown() && !_wa->Hovering();
    _mountW = Math::MoveTowards(_mountW, rides ? 1.0F : 0.0F, 3 * dt);

    // The resting pose, replaced by the first matching case below. Actions are tested before
    // movement, so a hero attacking on the move takes the attack pose.
    float spread = 0.55F;
    float sweep = 8;
    const bool skill = state >= static_cast<int>(OBJ_STATE::SKILL1) && state <= static_cast<int>(OBJ_STATE::SKILL6);
    if (state == static_cast<int>(OBJ_STATE::DEAD)) {
        spread = 0.12F;
        sweep = 34;
    } else if (state == static_cast<int>(OBJ_STATE::WIN)) {
        spread = 1.05F + 0.07F * std::sin(2.2F * _t);
        sweep = 4;
    } else if (skill) {
        spread = 0.5F;
        sweep = 5;
    } else if (state == static_cast<int>(OBJ_STATE::ATTACK)) {
        spread = 0.48F;
        sweep = 6;
    } else if (moving) {
        spread = 0.7F;
        sweep = 48;
    }
    const float follow = Clamped01(1 - std::exp(-5 * dt));
    _baseS += (spread - _baseS) * follow;
    _baseY += (sweep - _baseY) * follow;

    // A skill ignores the beat gap and makes no pulse, since UpdatePose shapes it from _skillT0
    // through SkillEnv. Setting _lastBeat also holds back an ordinary beat for the next 0.22 s.
    if (trigger && skill) {
        _skillT0 = _t;
        _skillBurst = false;
        _lastBeat = _t;
    } else if (trigger && _t - _lastBeat >= kBeatGap) {
        _lastBeat = _t;
        Pulse(state == static_cast<int>(OBJ_STATE::ATTACK) ? 0.68F : 0.35F, 0.06F, 0.2F, 0.045F);
        Burst(0.7F, 6);
    }

    bool restCounted = true;
    if (moving != _wasMoving) {
        if (moving) {
            Pulse(0.55F, 0.1F, 0.3F, 0.04F);
            Burst(1, 10);
            _idleFor = 0;
            // Moving the start far into the past cancels a running stretch: StretchEnv then gives
            // 0, and the time window of its burst below is missed as well.
            if (_t - _stretchT0 < 1.8F) _stretchT0 = -99;
            restCounted = false;
        } else {
            // UpdatePose swings the sweep against this moment, so the wings overshoot forward when
            // the hero stops.
            _brakeT0 = _t;
            Pulse(0.32F, 0.1F, 0.32F, 0.05F);
            Burst(0.5F, 4);
        }
        _wasMoving = moving;
    }
    if (restCounted) {
        if (moving || (state >= static_cast<int>(OBJ_STATE::ATTACK) && state <= static_cast<int>(OBJ_STATE::DEAD))) {
            _idleFor = 0;
            if (_t - _stretchT0 < 1.8F) _stretchT0 = -99;
        } else {
            _idleFor += dt;
            if (_idleFor >= _nextStretch) {
                _stretchT0 = _t;
                _stretchBurst = false;
                _idleFor = 0;
                _nextStretch = CostumeElementFx::ShowRandom().Range(5.0F, 8.0F);
            }
        }
    }

    // The burst comes at 0.5 s, as SkillEnv begins its downstroke. The flag allows one per skill,
    // and the upper limit keeps a start long past from setting one off.
    if (!_skillBurst && _t - _skillT0 >= 0.5F && _t - _skillT0 < 1.2F) {
        _skillBurst = true;
        Burst(1, 18);
    }
    if (!_stretchBurst && _t - _stretchT0 >= 0.6F && _t - _stretchT0 < 1.5F) {
        _stretchBurst = true;
        Burst(0.8F, 12);
    }
    // Falls from 1 to 0 in about 0.38 s, but is held at 1 or more from 0.08 to 0.5 s into a skill,
    // so the glow begins to fade with the downstroke.
    _boost = std::max(0.0F, _boost - 2.6F * dt);
    if (_t - _skillT0 > 0.08F && _t - _skillT0 < 0.5F) _boost = std::max(_boost, 1.0F);
}

// ---- The skeleton ----

void WingFire::UpdatePose(float dt) {
    const Vec3 anchor = AnchorLocal();
    const float tilt = _wa && _wa->FlyPose && _wa->FlyPose->IsActiveAndEnabled() ? _wa->FlyPose->WingTilt : 0;
    const Quat qTilt = Quat::AngleAxis(tilt, Vec3::Right);
    const float yawN = std::clamp(_yawRate / 150, -1.0F, 1.0F);
    const float fwd = std::clamp(7 * _velLocal.z, -8.0F, 30.0F);
    // With no time passed the lagging angles stay where they are.
    const float k = dt > 0 ? Clamped01(1 - std::exp(-9 * dt)) : 0;
    const float brake = 30 * Env(_t - _brakeT0, 0.1F, 0.3F);

    for (int side = 0; side < SIDES; ++side) {
        const float sigma = side == 0 ? 1.0F : -1.0F;
        // Only one side opens further in a turn: side 0 for a negative yaw rate, side 1 for a
        // positive one, in full from 150 degrees per second.
        const float turn = 0.28F * std::max(0.0F, side == 0 ? -yawN : yawN);
        for (int i = 0; i < BLADES; ++i) {
            const int w = side * BLADES + i;
            const auto fi = static_cast<float>(i);
            // Everything that opens the wing is added here: turn, state pose, slow sway at rest or
            // quick flutter on the move, pulse, skill and stretch. Delays grow with the blade's
            // index. The state's 0.5 and a full skill's 0.78 make 1.28, still below the upper
            // limit of 1.38.
            const float e = std::clamp(
                turn + _baseS + 0.1F * (1 - _moveW) * std::sin(1.5F * _t - 0.75F * fi) +
                    0.035F * _moveW * std::sin(0.8F * static_cast<float>(side) + 1.9F * fi + 19 * _t) +
                    _pulseAmp * Env(_t - _pulseT0 - _pulseDelay * fi, _pulseRise, _pulseDecay) +
                    0.78F * SkillEnv(_t - _skillT0 - 0.03F * fi) + 0.62F * StretchEnv(_t - _stretchT0 - 0.1F * fi),
                0.02F, 1.38F);
            const float v = Clamped01(e);
            const float sweep = 6 * _mountW + 10 * (1 - v) + _baseY - brake * (1 - 0.12F * fi);
            // Uses e rather than the clamped v, so a strong stroke carries the blade past its open
            // angle; e = 1.2 overshoots by a fifth of the way from fold to open.
            float theta = FoldAngle.at(i) + e * (OpenAngle.at(i) - FoldAngle.at(i));
            // Riding blends towards max(theta, 26) + 16, which keeps each blade at 42 degrees or
            // higher at full weight: 10 becomes 42, 50 becomes 66.
            theta += Clamped01(_mountW) * (std::max(theta, 26.0F) + 16 - theta);
            // On the first pose the lag starts at the target; otherwise the blades would bend
            // sharply from whatever the arrays held.
            if (!_poseInit) {
                _lagTheta.at(w) = theta;
                _lagSweep.at(w) = sweep;
            } else {
                _lagTheta.at(w) += (theta - _lagTheta.at(w)) * k;
                _lagSweep.at(w) += (sweep - _lagSweep.at(w)) * k;
            }
            // The bend comes from how far the slow copy trails the target: 60 degrees against 50
            // gives 16. BendBlade subtracts it by the square of the distance along the blade, so
            // the tip drags behind the root and straightens as the lag catches up.
            const float bend = std::clamp(1.6F * (theta - _lagTheta.at(w)), -38.0F, 38.0F);
            const float sweepBend = std::clamp(1.4F * (sweep - _lagSweep.at(w)), -30.0F, 30.0F);
            _spread.at(w) = e;
            _theta.at(w) = theta;
            _sweep.at(w) = sweep;

            const Vec3 root{anchor.x + sigma * BaseX, anchor.y + BaseY + 0.2F * _mountW, anchor.z + BaseZ};
            // The length of one segment, so SEG of them make the blade; a folded blade has 86
            // percent of its full length.
            const float length = (0.86F + 0.14F * v) * Length.at(i) * Size / SEG;
            const BladeBend bent{.theta = theta,
                                 .curl = Curl.at(i),
                                 .bend = bend,
                                 .sweep = sweep,
                                 .forward = fwd,
                                 .sweepBend = sweepBend};
            BendBlade(root, sigma, length, bent, tilt != 0 ? &qTilt : nullptr,
                      std::span<Vec3, PTS>(_pts.data() + w * PTS, PTS));
        }
    }
    _poseInit = true;
}

// Writes the root as the first point, then adds SEG steps. Sigma mirrors x for the other side.
// Each direction has length 1, so bending never stretches the blade; zero elevation and sweep
// point it straight out sideways, and positive sweep turns it towards -z.
void WingFire::BendBlade(Vec3 root, float sigma, float length, const BladeBend& bent, const Quat* tilt,
                         std::span<Vec3, PTS> points) {
    // Along the blade, at a = (j + 0.5) / SEG, the elevation is theta + a curl - a^2 bend and the sweep
    // sweep + a^2 (forward - sweepBend): each a quadratic in j, whose turns are stepped on by products.
    Turning elevation(bent.theta * Math::kDegToRad, bent.curl * Math::kDegToRad, -bent.bend * Math::kDegToRad);
    Turning psi(bent.sweep * Math::kDegToRad, 0, (bent.forward - bent.sweepBend) * Math::kDegToRad);
    Vec3 p = root;
    points[0] = p;
    for (int j = 0; j < SEG; ++j) {
        Vec3 d{sigma * psi.cos * elevation.cos, elevation.sin, -elevation.cos * psi.sin};
        if (tilt) d = *tilt * d;
        p += d * length;
        points[static_cast<std::size_t>(j) + 1] = p;
        elevation.Next();
        psi.Next();
    }
}

// ---- Ribbons and sprites ----

void WingFire::BuildRibbons(const Ref<Camera>& cam, bool blades) {
    // The core and the blades follow one skeleton seen from one camera: the side of each point is worked out once,
    // by the core, and the blades take it.
    if (!blades) {
        // BuildCore must run after UpdatePose and before BuildBlades, or the blades take sides
        // from an earlier pose or camera. The sides are filled before the mesh is checked, so the
        // blades get them even without a core mesh.
        const View view(node, cam);
        for (int w = 0; w < WINGS; ++w) {
            for (int m = 0; m < PTS; ++m) {
                const Vec3 p = _pts.at(w * PTS + m);
                // The ends have one neighbour only, so the index is held inside the blade and the
                // tangent there spans one segment instead of two.
                const Vec3 before = _pts.at(w * PTS + std::max(m - 1, 0));
                const Vec3 after = _pts.at(w * PTS + std::min(m + 1, PTS - 1));
                const Vec3 side = Vec3::Cross(after - before, view.At(p));
                const float length = side.Length();
                // A blade pointing straight along the view has no side; Up stands in and avoids a
                // division by zero.
                _side.at(w * PTS + m) = length <= 1e-6F ? Vec3::Up : side / length;
            }
        }
    }
    const MeshPtr& mesh = blades ? _bladeMesh : _coreMesh;
    if (!mesh) return;
    const std::span<MeshVertex> vertices = mesh->EditVertices();
    const float lite = _tier == Tier::Lite ? 1.15F : 1;
    for (int w = 0; w < WINGS; ++w) {
        const float s = Clamped01(_spread.at(w));
        const int i = w % BLADES;
        Color32 color{255, 255, 255, Byte((1 + 0.4F * _boost) * (0.5F + 0.45F * s))};
        float width = (0.85F + 0.25F * s + 0.15F * _boost) * lite * CoreWidth.at(i) * Size;
        const Vec3 facing = w < BLADES ? Vec3{0.6F, 1, 0} : Vec3{-0.6F, 1, 0};
        if (blades) {
            const std::uint8_t g = Byte(0.86F + 0.14F * _boost);
            color = {255, g, g, Byte(0.8F + 0.2F * s)};
            width = (0.92F + 0.12F * s) * BladeWidth.at(i) * Size;
        }
        for (int m = 0; m < PTS; ++m) {
            const Vec3 p = _pts.at(w * PTS + m);
            Vec3 n = _side.at(w * PTS + m);
            float half = width * 0.5F;
            if (!blades) {
                half *= CoreTaper().at(m);
            } else if (Vec3::Dot(n, facing) < 0) {
                // Turns the side to the wing's outward and upward direction, so the left and right
                // edges of the blade do not swap as the camera goes round.
                n = -n;
            }
            // Each point owns two neighbouring vertices, so the mesh needs 2 * WINGS * PTS of them
            // in this order.
            MeshVertex& left = vertices[(w * PTS + m) * 2];
            MeshVertex& right = vertices[(w * PTS + m) * 2 + 1];
            left.position = p - n * half;
            right.position = p + n * half;
            left.color = color;
            right.color = color;
        }
    }
    mesh->SetBounds(Bounds{_pts.at(0), Vec3::One * (3 * Size)});
}

void WingFire::BuildCore(const Ref<Camera>& cam) {
    BuildRibbons(cam, false);
}

void WingFire::BuildBlades(const Ref<Camera>& cam) {
    BuildRibbons(cam, true);
}

// Quad q owns vertices 4q to 4q + 3, with corners passed as near, across, up, and across and up.
// The mesh is not checked here; BuildDeco returns early without one.
void WingFire::SetQuad(int q, Color32 color, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    const std::span<MeshVertex> vertices = _decoMesh->EditVertices();
    const std::array<Vec3, 4> corners{p0, p1, p2, p3};
    for (int c = 0; c < 4; ++c) {
        vertices[4 * q + c].position = corners.at(c);
        vertices[4 * q + c].color = color;
    }
}

void WingFire::BuildDeco(const Ref<Camera>& cam) {
    if (!_decoMesh) return;
    const Vec3 anchor = AnchorLocal();
    const Vec3 f = cam ? node->DirectionToLocal(cam->node->Forward()) : Vec3{0, 0, 1};
    Vec3 r = Vec3::Cross(Vec3::Up, f);
    // When the camera looks straight up or down the cross product vanishes, and the model's own
    // right is used.
    r = r.SqrLength() < 1e-6F ? Vec3::Right : r / r.Length();
    // Keeping r towards +x and u upwards stops the sprites from changing sides or turning upside
    // down when the camera moves behind the hero.
    if (r.x < 0) r = -r;
    Vec3 u = Vec3::Cross(f, r).Normalized();
    if (u.y < 0) u = -u;
    for (int side = 0; side < SIDES; ++side) {
        const float sigma = side == 0 ? 1.0F : -1.0F;
        const float phi = 1.7F * static_cast<float>(side) + 1.3F * _t;
        const Vec3 b{anchor.x + sigma * BaseX, anchor.y + BaseY + 0.2F * _mountW, anchor.z + BaseZ - 0.02F};

        // The glow follows the third blade of its side, growing from 0.85 to 1.05 with its spread,
        // and breathes by 6 percent; the side's offset in phi keeps the two out of step.
        const float g =
            Size * 1.55F * (1 + 0.06F * std::sin(phi)) * (0.85F + 0.2F * Clamped01(_spread.at(4 * side + 2)));
        const Vec3 c = b + r * (0.62F * Size * sigma) + u * (0.3F * Size) - Vec3{0, 0, 0.1F};
        const float alpha = 6 * std::sin(0.7F * _t + static_cast<float>(side)) * Math::kDegToRad;
        // Half the quad's edges, rocked by up to 6 degrees either way; sigma mirrors the first so
        // both glows face outwards.
        const Vec3 qa = (r * std::cos(alpha) + u * std::sin(alpha)) * (sigma * g / 2);
        const Vec3 qb = (u * std::cos(alpha) - r * std::sin(alpha)) * (g / 2);
        const std::uint8_t glow = Byte((0.5F + 0.14F * std::sin(1.4F * phi)) * (1 + 0.3F * _boost));
        SetQuad(side, {255, 230, 200, glow}, c - qa - qb, c + qa - qb, c - qa + qb, c + qa + qb);

        const Vec3 p0 = b + r * (0.02F * sigma) - u * 0.06F;
        const Vec3 across = r * (0.6F * Size * sigma);
        const Vec3 up = u * (0.62F * Size);
        // Quads 0 and 1 are the glows, 2 and 3 these larger sprites, 4 and 5 the small ones; the
        // offsets rely on there being two sides.
        SetQuad(side + 2, {255, 255, 255, 255}, p0, p0 + across, p0 + up, p0 + across + up);

        const Vec3 p1 = b + r * (0.1F * sigma) - u * 0.2F;
        const float small = 0.42F * Size;
        SetQuad(side + 4, {255, 255, 255, 235}, p1, p1 + r * (small * sigma), p1 + u * small,
                p1 + (r * sigma + u) * small);
    }
    _decoMesh->SetBounds(Bounds{anchor, Vec3::One * (3 * Size)});
}

}  // namespace vorlane
