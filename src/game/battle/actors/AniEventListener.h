#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

class SkinnedMeshRenderer;

/// Sits on an actor's model and turns its clips' events into hits, missiles, effects and sounds.
/// It also keeps the model's effect templates and the instances made from them.
class AniEventListener : public Component {
public:
    /// The most effects that one model keeps while it waits in the pool.
    static constexpr std::size_t PARK_MAX = 40;

    /// Gives a figure's root its listener, or finds the one it has. Every model that the game makes passes through
    /// here; the caller then fills `EffectList` and hands it to ObjectControl::BindModel.
    static Ref<AniEventListener> AttachTo(Ref<Node> model);
    /// Instantiates the figure at a resource path, under its template's name, and attaches the listener.
    /// Empty when there is no such figure.
    static Ref<AniEventListener> SpawnModel(std::string_view path, Ref<Node> parent);

    Ref<ObjectControl> m_Object;
    bool isRangeAttacker = false;  ///< The normal attack launches a missile.
    /// Templates: first the EFFECT_OBJ slots, any of them empty, then those that skills find by name.
    std::vector<Ref<Node>> EffectList;
    std::vector<Ref<Node>> RunEffectList;  ///< Playing outside the pool.
    Ref<SkinnedMeshRenderer> bodyRenderer;

    // ---- Clip events ----

    /// The melee hit.
    void attack();
    /// Shows the template of that slot; slot 2 is the missile.
    void effect(int type);
    /// Delivers the skill being cast: hits, trail and buffs.
    void Skill();
    /// @param type an index into the skill's `ActionFx`.
    void SkillEffect(int type);
    void SkillTierAura();
    /// @param type an index into the skill's `Sound`.
    void SkillSound(int type);
    /// @param number a SOUND_EFFECT.
    void PlaySound(int number);
    void PlayerAttackSound();

    // ---- The effect pool (ModelEffects.cpp) ----

    /// The template in a slot; empty when the model has none there.
    Ref<Node> EffectTemplate(EFFECT_OBJ slot) const;
    /// Fills the actor's pool, with the parked effects if there are any.
    void CreatePool();
    void AddRunEffect(Ref<Node> instance);
    void PushEffect(Ref<Node> instance);
    /// Takes back everything that plays.
    void PushAll();
    /// Pushes `instance` back after that much engine time.
    Routine DestroyEffect(Ref<Node> instance, float time);
    /// Keeps the effects under `poolHolder` with this model while it is away from an actor.
    void ParkEffects(Ref<Node> poolHolder);
    bool RestoreParked();
    /// Hands templates, effects and missiles to the model that replaces this one, and binds that to the hero.
    void CloneData(Ref<AniEventListener> next);

    // ---- Missiles (Missiles.cpp) ----

    void RemoveProjectile();
    int FlyingMissiles() const { return static_cast<int>(missiles.size()); }

    // ---- Skills (SkillDelivery.cpp) ----

    /// The skill being cast, while there is something to cast it at.
    const Tables::Skill* GetSkill() const;
    void BuffOrDeBuff(const Tables::Skill* skill, ObjectControl::Targets targets, Ref<ObjectControl> sender);
    /// @param angle degrees to either side of the model's facing.
    bool IsTargetInAngle(Ref<ObjectControl> target, float angle) const;
    bool IsTargetInBar(Ref<ObjectControl> target, float width, float range) const;
    bool IsSkillRange(Ref<ObjectControl> target, float range) const;
    /// The number by which a hit in the arena names its skill: the key or the slot.
    int ArenaSkillNum(const Tables::Skill* skill, int slot) const;
    /// Sends the skill's projectile or field towards the actor's target.
    void TrailEffect(const Tables::Skill* skill);
    /// The pillar skill.
    void VivuziCast(const Tables::Skill* skill, int slot);

private:
    /// A normal attack on its way.
    struct Missile {
        Ref<Node> body;
        Ref<ObjectControl> target;
        Vec3 targetPos;
        float stepLength = 0;  ///< Grows as it flies.
    };

    void OnClipEvent(std::string_view event, int argument) override;
    void OnFixedStep() override;
    void OnCloned() override;
    void OnDestroy() override;

    using VictimTest = std::function<bool(Ref<ObjectControl>)>;

    bool IsOnField() const;
    /// A list of its own, since a hit can kill and so change the field's.
    static std::vector<Ref<ObjectControl>> MonstersWhere(const VictimTest& test);
    void HeroAttack();

    void LaunchMissile();
    /// Tells whether the missile has arrived.
    bool FlyMissile(Missile& missile, float gameSpeed);
    void Strike(const Missile& missile);
    void LandShot(Ref<ObjectControl> target, Vec3 at);
    void ShowMissileHit(Vec3 at);
    void ReturnAfter(Ref<Node> instance, float seconds);

    bool IsInSkillArea(const Tables::Skill& skill, Ref<ObjectControl> victim) const;
    /// Gives the monsters that were hit and are still standing.
    std::vector<Ref<ObjectControl>> HitSkillArea(const Tables::Skill& skill, int slot);
    Ref<Node> LastTemplateNamed(std::string_view name) const;
    Routine PillarTicks(const Tables::Skill* skill, int number, std::vector<Vec3> points, float radius, GAME_MODE mode);

    std::vector<Missile> missiles;
    std::vector<Ref<Node>> _parked;
};

}  // namespace vorlane
