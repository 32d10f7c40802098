#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

class ObjectControl;
class ParticleSystem;

/// The horse that the hero rides. It sits under the hero's model, which keeps playing its own clips: after them,
/// every frame, this lifts the hero into the saddle, bends it into a riding seat, walks or gallops the horse at the
/// hero's ground speed and lets it rear, lunge and toss its head when the hero strikes. The horse has no clips.
class HorseMount : public Component {
public:
    /// One horse leg: the upper, lower and cannon bones and their rest rotations.
    struct Leg {
        Ref<Node> a, b, c;
        Quat ra, rb, rc;
        bool front = false;
        bool left = false;
    };

    // Rider bones.
    static constexpr int PELVIS = 0, L_THIGH = 1, R_THIGH = 2, L_CALF = 3, R_CALF = 4, L_FOOT = 5, R_FOOT = 6, BIP = 7,
                         SPINE = 8, PROP = 9, R_HAND = 10, N = 11;
    static constexpr const char* NAMES[N] = {
        "Bip001 Pelvis", "Bip001 L Thigh", "Bip001 R Thigh", "Bip001 L Calf", "Bip001 R Calf", "Bip001 L Foot",
        "Bip001 R Foot", "Bip001",         "Bip001 Spine",   "Bip001 Prop1",  "Bip001 R Hand",
    };
    static constexpr const char* HORSE_NAME = "HorseMount_Horse";
    static constexpr float HoofLen = 0.157F;
    static constexpr std::array<float, 4> OffWalk{0, 0.25F, 0.5F, 0.75F};
    static constexpr std::array<float, 4> OffGal{0, 0.58F, 0.12F, 0.46F};

    float HorseScale = 4.3F;
    float HorseYaw = 90;
    float RefScale = 2;
    float HorseForward = 0;
    float SaddleHeight = 0.24F;
    float GroundClear = 0.05F;
    Vec3 SeatPoint{0.05F, 0.505F, 0};
    float LegLength = 0.38F;
    float WalkAmp = 20, GallopAmp = 32;
    float WalkStance = 0.62F, GallopStance = 0.42F;
    float WalkMaxBL = 0.9F, GallopMinBL = 2;
    float FrontKnee = 70, HindKnee = 55;
    float MaxFreq = 2.6F;
    float SwingSign = -1;
    float ThighForward = -35, ThighSpread = 45, CalfBend = 45, CalfUnspread = 0.85F;
    float FootDown = 0;
    float BarrelHalfWidth = 0.125F, KneeMargin = 0.14F;
    float GallopLean = 14;
    float LowerLock = 1, UpperFollow = 0.95F;
    float RearAngle = 27;
    float RearTime = 0.95F, HalfRearTime = 0.62F;
    float RearCooldown = 3;
    float HalfRearScale = 0.55F;
    float LungeTime = 0.45F;
    float ReactMinGap = 0.42F;
    float HeadSwingAngle = 110, HeadSwingTime = 0.7F;
    float RearRiderLean = 0.85F;
    Vec3 CapeBackA{0.15F, 0.5F, 0}, CapeBackB{0.41F, 0.44F, 0};
    float CapeClear = 0.035F, CapeDrape = 1;
    int MountKey = 0;

    /// Bit i is set when leg i (hind left, front left, hind right, front right) touched down this frame.
    int HoofLandMask = 0;

    // ---- On an actor; each does nothing without the actor or its model ----

    /// Seats the hero on the mount of that costume key, or takes it off for a key below 1. Only the player rides.
    static void Apply(Ref<ObjectControl> ctl, int mountKey);
    /// Seats the hero on its active mount.
    static void Ensure(Ref<ObjectControl> ctl);
    /// Whether the hero wants to ride now: true from the first frame, before the horse has faded in.
    static bool Riding(Ref<ObjectControl> ctl);
    static Ref<HorseMount> Of(Ref<ObjectControl> ctl);
    /// The horse of a set costume, or none for the plain horse.
    static std::optional<std::string> Variant(int costumeKey);
    /// How far a rear has pitched the horse at that progress, 0 to 1 with a small dip at the end.
    static float RearCurve(float u);

    bool WantRide() const;
    /// Sits the actor on the horse at once, without the fade.
    void PreviewInit(Ref<ObjectControl> ctl);
    void TriggerRear(float scale);
    void TriggerLunge(float amp);
    void TriggerHeadSwing(float amp);
    /// Where the hoof of that leg is, when the leg has a cannon bone.
    bool HoofTip(int leg, Vec3& p) const;

    Ref<Node> Horse() const { return _horse; }
    float Weight() const { return _on; }
    float Speed() const { return _speed; }
    float MoveWeight() const { return _moveW; }
    float Gait() const { return _gait; }
    float Cycle() const { return _cycle; }
    float RearProgress() const { return _rearT; }
    float LungeProgress() const { return _lungeT; }
    float SwingProgress() const { return _swingT; }
    float RearScale() const { return _rearScale; }
    int RestLeg() const { return _restLeg; }
    float HeadShake() const { return _headShake; }
    bool CapeDraped() const { return _cape.size() >= 3; }
    int CapeLength() const { return static_cast<int>(_cape.size()); }

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    int LatePriority() const override { return 50; }

    // HorseMount.cpp
    void SpawnHorse();
    void BindHorse();
    void DetectRiderBeat(float rawSpeed);
    void ClearLift();

    // HorseGait.cpp
    void Tick(float dt, float worldSpeed, float yawRate);
    void PoseLegs(float dt, float c, float s, float a, float G, float W, float A, float pL, Vec3 lat);
    void PoseBody(float dt, float c, float G, float W, float L, float pL, float S, float pS, float yawRate, Vec3 lat,
                  Vec3 up, Vec3 lng);

    // HorseRider.cpp
    void Bind();
    void PoseRider(float horsePitch, float gallopW, Vec3 seatShiftWorld, float rearLean);
    void MeasurePelvis(bool snap);
    /// Whether the knee of that thigh is cleared of the barrel this frame, which sets its calf and foot whole.
    bool KneeClears(int thigh, float w) const;
    void KneeClear(int thigh, int calf, int foot, float side, Quat horseTilt, float w);
    void DrapeCape(float w);
    void Rot(int i, Vec3 axis, float ang);
    void Restore();

    Ref<ObjectControl> _ctl;
    Ref<Node> _horse;
    float _on = 0;
    bool _liftWritten = false;
    Vec3 _lastPos;
    float _lastYaw = 0;
    bool _posInit = false;
    float _speed = 0;
    float _yawRate = 0;

    float _rearT = -1, _lungeT = -1, _swingT = -1;
    float _rearScale = 1, _rearDur = 1.05F;
    float _lungeAmp = 0, _swingAmp = 0, _swingDir = 1;
    int _stompLeg = 1;

    int _lastState = 0;
    float _lastAnimTimer = 0;
    int _atkCount = 0;
    double _lastReact = -99;
    double _lastRear = -99;

    // The horse's skeleton.
    std::array<Leg, 4> _legs{};
    bool _legsBound = false;
    Ref<Node> _spine0, _spine1, _neck, _head, _tail, _tail2, _root;
    Quat _rSpine1, _rNeck, _rHead, _rTail, _rTail2;
    Vec3 _rootRestPos;
    Quat _rootRestRot;
    Vec3 _capeARoot, _capeBRoot;
    bool _capeBound = false;
    Vec3 _seatPoint;

    // The gait. The clock is a double, wrapped, so that a horse that stands for days keeps moving smoothly.
    float _cycle = 0;
    float _gait = 0;
    float _moveW = 0;
    double _t = 0;
    int _restLeg = -1;
    float _restLegW = 0;
    double _nextIdleAct = 0;
    float _headShake = 0;
    std::array<float, 4> _legPh{-1, -1, -1, -1};
    float _horseWorldNow = 4.3F;
    float _kNow = 1;
    Vec3 _seatShift;

    // The rider.
    std::array<Ref<Node>, N> _b{};
    std::array<Quat, N> _animRot{};
    Vec3 _animBipPos, _animPropPos;
    bool _applied = false;
    Vec3 _bipRest;
    Quat _bipRotRest, _pelRotRest;
    bool _bipRestInit = false, _bipRotInit = false;
    std::array<Quat, N> _seatRel{};
    bool _seatBuilt = false;
    Vec3 _pelvisLocal;
    bool _pelInit = false;
    std::vector<Ref<Node>> _cape;
    std::vector<Quat> _capeAnimRot;
    bool _capeSaved = false;
    bool _gripTaken = false;
    Quat _gripRot;
    Vec3 _gripOffset;
};

/// The burning mane, tail and hooves of the skeletal horse, fed every frame on the horse's final pose.
class HorseFlameFx : public Component {
public:
    static constexpr float kManeRate = 30, kTailRate = 18, kHoofRate = 10;

    Ref<ParticleSystem> Mane() const { return _mane; }
    Ref<ParticleSystem> Tail() const { return _tail; }
    Ref<ParticleSystem> Hoof() const { return _hoof; }
    bool Built() const { return _built; }
    bool Shown() const { return _shown; }

private:
    void OnLateFrame() override;
    void OnDisable() override;
    int LatePriority() const override { return 110; }

    void Build();
    Ref<ParticleSystem> Flame(const std::string& name, float size0, float size1, float life0, float life1, int max);
    void EmitAt(ParticleSystem& ps, Vec3 at);
    void ShowAll(bool on);

    Ref<ParticleSystem> _mane, _tail, _hoof;
    Ref<Node> _neck, _head, _tail1, _tail2;
    std::vector<Ref<Node>> _hooves;
    bool _built = false;
    bool _shown = false;
    float _maneAcc = 0, _tailAcc = 0, _hoofAcc = 0;
    float _s = 1;
};

}  // namespace vorlane
