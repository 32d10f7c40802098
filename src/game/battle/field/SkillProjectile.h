#pragma once

#include <vector>

#include "engine/Component.h"

namespace vorlane {

class MonsterControl;
class ObjectControl;

namespace Tables {
struct Skill;
}

/// A skill's damage on the field: a projectile if it has a trail effect, otherwise a field that ticks where the target
/// stood. It comes from the FxPool, as its effects do, and gives all three back.
class SkillProjectile : public Component {
public:
    /// The path of its template.
    static constexpr const char* kTemplate = "SkillProjectile";

    const Tables::Skill* skill = nullptr;
    Ref<ObjectControl> host;  ///< The caster.
    Ref<ObjectControl> target;
    Ref<Node> targetEffect;
    Ref<Node> trailEffect;
    Vec3 targetPos;
    bool isOn = false;
    bool isPiercing = false;   ///< It has gone through its target.
    bool isMoveSkill = false;  ///< A projectile, not a field.

    /// Arms it where it stands. Either effect may be empty.
    void Set(Ref<ObjectControl> caster, Ref<ObjectControl> victim, Ref<Node> trail, Ref<Node> impact,
             const Tables::Skill* row);
    void ReturnToPool();
    /// Returns it after a wait, unless it has been returned or armed again by then.
    void DestroyThis(float seconds);

private:
    enum class Repeat { Hit, Spare };

    void OnFrame() override;

    void AttachTargetEffect();
    void Fly(float delta);
    void Pierce();
    void Explode();
    void TickField(float delta);
    void Finish();
    void ShowTargetEffect() const;
    Routine ReturnAfter(float seconds);

    float ReachTo(Ref<ObjectControl> actor) const;
    /// Whether the piece dungeon's destructible takes the monsters' place. If so, it is hit when in reach.
    bool HitDestructible(float extraRadius);
    void HitMonsters(Repeat repeat);

    // These three run at the game's speed.
    float summonTime = 0;                       ///< What is left of a field's life.
    float time = 0;                             ///< In flight.
    float tickTime = 0;                         ///< Since the field's last tick.
    float destroyTime = 0;                      ///< How long the impact is shown.
    Vec3 nomal;                                 ///< The direction of flight along the ground.
    std::vector<Ref<MonsterControl>> monsters;  ///< Pierced already.
    int _gen = 0;                               ///< Counts its uses and returns.
};

/// A field that is destroyed at its end instead of being pooled.
class SkillSummon : public Component {
public:
    const Tables::Skill* skill = nullptr;
    Ref<Node> effect;
    Ref<ObjectControl> host;
    Ref<ObjectControl> target;
    bool isOn = false;

    void Set(Ref<ObjectControl> caster, Ref<ObjectControl> victim, Ref<Node> fieldEffect, const Tables::Skill* row);
    void DestroyThis(float seconds) { node->DestroyAfter(seconds); }

private:
    void OnFrame() override;

    float time = 0;  ///< What is left of its life.
    float tickTime = 0;
};

}  // namespace vorlane
