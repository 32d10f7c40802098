/*
 * Receives the named events of an actor's animation clips and turns them into damage, missiles,
 * effects and sounds. OnClipEvent picks the handler by name, and the handlers work on m_Object,
 * the actor that wears the model. A melee hit runs through attack, which settles the victim by
 * game mode and actor type and ends in SetDamage; the hero's own hit goes through HeroAttack and
 * can reach several monsters. A ranged hit starts in effect instead, which launches a missile or,
 * on the sleep screen, lands the shot at once.
 */
#include "game/battle/actors/AniEventListener.h"

#include "base/Random.h"
#include "engine/Resources.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/DestroyObjectControl.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/actors/SkillAreas.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/SafeObjectControl.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane {
namespace {

/// The hero's normal attack cleaves this many degrees to either side.
constexpr float kCleaveAngle = 70;
constexpr int kFirstAttackSound = 15;
constexpr int kAttackSounds = 4;

}  // namespace

Ref<AniEventListener> AniEventListener::AttachTo(Ref<Node> model) {
    // Calling this again for the same model is harmless: GetOrAdd returns the listener already
    // there, and the renderer is looked up only while it is unset.
    if (!model) return nullptr;
    const Ref<AniEventListener> listener = model->GetOrAdd<AniEventListener>();
    if (!listener->bodyRenderer) listener->bodyRenderer = model->GetInChildren<SkinnedMeshRenderer>();
    return listener;
}

Ref<AniEventListener> AniEventListener::SpawnModel(std::string_view path, Ref<Node> parent) {
    const Ref<Node> model = Resources::Spawn(path, parent);
    if (model) model->SetName(std::string(Resources::NameOf(path)));
    return AttachTo(model);
}

void AniEventListener::OnCloned() {
    // These lists refer to instances that belong to the model that was copied. Keeping them would
    // let two listeners manage the same effects and missiles, so the copy starts with none, while
    // EffectList is left as it is.
    RunEffectList.clear();
    missiles.clear();
    _parked.clear();
}

void AniEventListener::OnClipEvent(std::string_view event, int argument) {
    // Names are compared exactly, including case: "effect" and "Skill" are matched as written, and
    // an unknown name does nothing.
    if (event == "attack") return attack();
    if (event == "effect") return effect(argument);
    if (event == "Skill") return Skill();
    if (event == "SkillEffect") return SkillEffect(argument);
    if (event == "SkillTierAura") return SkillTierAura();
    if (event == "SkillSound") return SkillSound(argument);
    if (event == "PlaySound") return PlaySound(argument);
    if (event == "PlayerAttackSound") return PlayerAttackSound();
}

bool AniEventListener::IsOnField() const {
    return m_Object && GameManager::Instance && MonsterManager::Instance;
}

void AniEventListener::attack() {
    if (!IsOnField()) return;
    const Ref<ObjectControl> attacker = m_Object;
    const Ref<MonsterManager> field = MonsterManager::Instance;
    const GAME_MODE mode = BattleState::Mode();
    if (mode == GAME_MODE::PIECE && !field->DestroyObjectControl) return;
    // HeroAttack dereferences the arena enemy without a test of its own and relies on this check.
    if (mode == GAME_MODE::ARENA && !ArenaEnemyControl::Instance) return;

    if (attacker->ObjectType == OBJ_TYPE::PLAYER) {
        HeroAttack();
        return;
    }

    Ref<ObjectControl> victim;
    if (!attacker->IsColleagueType()) {
        // Actors that are not colleagues hit the player, or the guarded object in SAFE_OBJECT
        // mode, whatever their current target is.
        victim = mode == GAME_MODE::SAFE_OBJECT ? Ref<ObjectControl>(field->SafeObject) : PlayerControl::Instance;
    } else if (mode == GAME_MODE::PIECE) {
        victim = field->DestroyObjectControl;
    } else if (!field->MonsterList.empty()) {
        // A colleague hits its own target, but only while the field still lists monsters; with an
        // empty list the swing hits nothing.
        victim = attacker->m_TargetObject;
    }
    if (victim) victim->SetDamage(attacker);
}

void AniEventListener::HeroAttack() {
    const Ref<ObjectControl> hero = m_Object;
    if (BattleState::InArena()) {
        // In the arena neither range nor angle is tested; the enemy only has to be alive.
        if (!ArenaEnemyControl::Instance->m_isDead) ArenaEnemyControl::Instance->SetDamage(hero);
        return;
    }

    const auto isCleaved = [this, range = static_cast<float>(hero->AttackRange)](Ref<ObjectControl> victim) {
        // The range test must stay first, since it rejects an empty victim that IsTargetInAngle
        // would dereference. With 70 degrees to either side, the cleave covers an arc of 140
        // degrees.
        return IsSkillRange(victim, range) && IsTargetInAngle(victim, kCleaveAngle);
    };
    if (BattleState::Mode() == GAME_MODE::PIECE) {
        const Ref<ObjectControl> box = MonsterManager::Instance->DestroyObjectControl;
        if (isCleaved(box)) box->SetDamage(hero);
        return;
    }
    for (const Ref<ObjectControl>& monster : MonstersWhere(isCleaved)) {
        if (monster) monster->SetDamage(hero);
    }
}

std::vector<Ref<ObjectControl>> AniEventListener::MonstersWhere(const VictimTest& test) {
    std::vector<Ref<ObjectControl>> found;
    for (const Ref<MonsterControl>& monster : MonsterManager::Instance->MonsterList) {
        // Monsters not ready for battle are dropped before the caller's test runs, so a test need
        // not check for that or for an empty entry.
        if (monster && monster->IsReadyBattle() && test(monster)) found.emplace_back(monster);
    }
    return found;
}

bool AniEventListener::IsSkillRange(Ref<ObjectControl> target, float range) const {
    return target && m_Object->GetTargetDistance(target) <= range;
}

bool AniEventListener::IsTargetInAngle(Ref<ObjectControl> target, float angle) const {
    // The facing comes from the model's node, while the direction to the target is measured
    // between the actors' nodes.
    return SkillAreas::InSector(node->Forward(), target->node->Position() - m_Object->node->Position(), angle);
}

void AniEventListener::effect(int type) {
    if (!m_Object) return;
    const auto slot = static_cast<EFFECT_OBJ>(type);
    const Ref<ObjectControl> target = m_Object->m_TargetObject;
    if (!target || !target->IsReadyBattle()) return;

    const bool isShot = slot == EFFECT_OBJ::PROJECTILE && isRangeAttacker;
    // This comes before the sleep branch, so a target that has moved out of range is spared
    // whether or not the field is shown.
    if (isShot && !IsSkillRange(target, static_cast<float>(m_Object->AttackRange))) return;
    if (BattleState::IsAsleep()) {
        // Nothing flies while the screen sleeps, so the shot lands directly at the target's
        // position. Other slots are purely visual and are skipped.
        if (isShot) LandShot(target, target->node->Position());
        return;
    }

    if (slot == EFFECT_OBJ::PROJECTILE) {
        // Launching does not depend on EffectsOn, because the missile carries the attack; only the
        // templates below obey that setting.
        LaunchMissile();
    } else if (const Ref<Node> original = EffectTemplate(slot); original && BattleState::EffectsOn()) {
        m_Object->ShowAttachedEffect(original->Name(), slot == EFFECT_OBJ::ATTACK);
    }
}

void AniEventListener::SkillEffect(int type) {
    const Tables::Skill* skill = GetSkill();
    if (!skill || !BattleState::EffectsOn()) return;

    const std::string_view name = NameAt(skill->ActionFx, type);
    // Index 0 is shown attached to the actor; any other index takes an instance from GetEffect and
    // plays that.
    if (type == 0) {
        m_Object->ShowAttachedEffect(name);
    } else if (!name.empty()) {
        m_Object->PlayEffect(m_Object->GetEffect(name, true));
    }
}

void AniEventListener::SkillTierAura() {
    const Tables::Skill* skill = GetSkill();
    if (skill && skill->SkillTier > 1) m_Object->ShowAttachedEffect(NameAt(skill->CastingFx));
}

void AniEventListener::SkillSound(int type) {
    const Tables::Skill* skill = GetSkill();
    const std::string_view sound = skill ? NameAt(skill->Sound, type) : std::string_view();
    if (!sound.empty()) SoundManager::Instance()->PlayEffect(sound);
}

void AniEventListener::PlaySound(int number) {
    SoundManager::Instance()->PlayEffect(static_cast<SOUND_EFFECT>(number));
}

void AniEventListener::PlayerAttackSound() {
    // Without an actor the sound follows the character voice setting.
    const bool isEnemy = m_Object && m_Object->IsEnemyObject();
    const bool voiceOn = isEnemy ? SoundManager::EnemyVoiceOn() : SoundManager::CharVoiceOn();
    if (voiceOn && SoundManager::Instance()->PlayCostumeAttackVoice()) return;
    // Reached when the voice is switched off or no costume voice was played. The draw is added to
    // the first number, so a draw of 2 plays sound 17.
    PlaySound(kFirstAttackSound + Random::Range(0, kAttackSounds));
}

}  // namespace vorlane
