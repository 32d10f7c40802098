#pragma once

#include <vector>

#include "engine/Component.h"
#include "game/battle/actors/visuals/ProjectileOrigin.h"

namespace vorlane {

class AniEventListener;
class ObjectControl;

/// Where a pet breathes from: its mouth, in its head bone's space. Its missiles start there.
class PetBreathMouth : public Component, public IProjectileOrigin {
public:
    /// Gives a pet's new model its mouth, at its jaw when it has one, else at the front of its head.
    static void Equip(Ref<AniEventListener> model);

    Ref<Node> Head;
    Vec3 HeadLocalOffset;

    /// Half a unit above the pivot when there is no head bone.
    Vec3 MouthPosition() const;
    /// This model's forward, level; world forward when it points straight up or down.
    Vec3 BreathForward() const;

    /// Gives the mouth's position in any case; true only when there is a head bone.
    bool TryGetOrigin(Vec3& worldPos) const override;
    /// Receives the launch event of the pet's animation; nothing needs to follow it.
    void OnLaunch() override {}
};

/// Keeps an effect at its actor's breath origin and pointed along its breath, frame after frame.
class FxFollowMouth : public Component {
public:
    /// Called as an actor's effect starts: its attack effect rides the mouth when the model has one.
    static void Ride(const ObjectControl& actor, Ref<Node> effect);

    /// Whether a mouth was found since the effect was last enabled.
    bool Found() const { return static_cast<bool>(_mouth); }

private:
    void OnEnable() override;
    void OnFrame() override { Follow(); }
    void OnLateFrame() override { Follow(); }

    void Follow();

    Ref<PetBreathMouth> _mouth;
    bool _looked = false;
};

/// A second pair of wings that copies a pet's animated wing bones, and flaps on its own while the pet moves.
class PetWingFollow : public Component {
public:
    /// The model's own wing bones, and the names of the second pair's: root and tip of the left wing, then the right.
    static constexpr const char* SOURCE_BONES[] = {"L Wing", "L Wing", "R Wing", "R Wing"};
    static constexpr const char* FOLLOWER_BONES[] = {"L Wing2", "L Wing2Tip", "R Wing2", "R Wing2Tip"};
    static constexpr float MAX_STEP = 0.1F;
    static constexpr float JUMP_SPEED = 40;  ///< Faster than this is a teleport, not a walk.
    static constexpr float MOVING_SPEED = 0.3F;
    static constexpr float FADE_IN = 6;  ///< Weight a second.
    static constexpr float FADE_OUT = 3.5F;

    /// Gives a pet's new model the follower when it has the second pair of wing bones.
    static void Equip(Ref<AniEventListener> model);

    std::vector<Ref<Node>> src;
    std::vector<Ref<Node>> dst;  ///< Pair by pair with `src`: left root and tip, then right root and tip.
    float FlapAngle = 26;        ///< Degrees at the root.
    float FlapTipAngle = 16;
    float FlapFreq = 3.4F;  ///< Flaps a second.
    float FlapSign = 1;     ///< -1 mirrors the flap.

    float MoveWeight() const { return _moveW; }
    float Phase() const { return _phase; }

private:
    void OnLateFrame() override;
    void OnDisable() override;

    void Flap();

    Vec3 _lastPos;
    bool _posInit = false;
    float _moveW = 0;
    float _phase = 0;  ///< Radians, kept within one turn.
};

/// Pulls a weapon onto its grip point in a hand bone after the animation has moved the hand.
class WeaponGripFollow : public Component {
public:
    Ref<Node> hand;
    Vec3 gripInHand;
    float weight = 1;  ///< 1 puts the weapon on the grip; less leaves it that share of the way from its parent.

private:
    void OnLateFrame() override;
};

}  // namespace vorlane
