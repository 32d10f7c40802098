// The moment at which a cast takes effect: whom it hits, what it sends flying and whom it buffs.

#include <algorithm>

#include "engine/Errors.h"
#include "engine/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Shape.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/DestroyObjectControl.h"
#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/actors/companions/VivuziPillarSkill.h"
#include "game/battle/actors/visuals/VivuziPillarField.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/FxPool.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/SkillProjectile.h"
#include "game/content/cosmetics/CostumeElementFx.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaRemoteConfig.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane {
namespace {

using Actors = std::vector<Ref<ObjectControl>>;

constexpr int kNoSlot = -1;
// Measured from the middle, so the whole bar is 0.5 high.
constexpr float kBarHalfHeight = 0.25f;
constexpr const char* kFallbackTrail = "FireballRedTest";

/// The slot from which the actor is casting, or kNoSlot.
int CastingSlot(const ObjectControl& caster) {
    int slot = kNoSlot;
    if (!caster.IsHeroKind() && !caster.IsMonsterObjType() && !caster.IsMercenaryKind()) return slot;

    for (int index = 0; index < ObjectControl::kSkillSlots; ++index) {
        if (!caster.Skills[index] || caster.Skills[index]->key != caster.currentSkillIndex) continue;
        slot = index;
        // A mercenary takes the first slot that matches, the others the last. If slots 0 and 1
        // hold the same key, a mercenary casts from 0 and a hero from 1.
        if (caster.IsMercenaryKind()) break;
    }
    return slot;
}

bool IsSector(SKILL_TYPE type) {
    // SHOOT_Exp is a sector but not a direct skill, so it hits its area and also sends off a
    // trail.
    return type == SKILL_TYPE::ANGLE || type == SKILL_TYPE::SHOOT_Exp;
}

/// Whether the skill's whole effect is its direct hit, with nothing sent flying or left on the field.
bool IsDirect(SKILL_TYPE type) {
    return type == SKILL_TYPE::ONE || type == SKILL_TYPE::ANGLE || type == SKILL_TYPE::BAR;
}

bool HasDebuff(const Tables::Skill& skill) {
    return ObjectControl::IsEnemyTargetBuff(Tables::BuffData::Get(skill.BuffKey)) ||
           ObjectControl::IsEnemyTargetBuff(Tables::BuffData::Get(skill.BuffKey2));
}

/// Hits them all, and gives those who are still standing.
Actors HitAll(Actors victims, Ref<ObjectControl> caster, int number) {
    for (const Ref<ObjectControl>& victim : victims) {
        if (victim) Errors::Guard("Skill hit", [&] { victim->SetSkillDamage(caster, number); });
    }
    // Done after all the hits, so that whoever fell to this very skill is not buffed afterwards.
    std::erase_if(victims, [](const Ref<ObjectControl>& victim) { return !victim || !victim->IsReadyBattle(); });
    return victims;
}

/// Whether a pillar cast begun in `mode` may still hit.
bool IsCastAlive(Ref<ObjectControl> caster, GAME_MODE mode) {
    if (!caster || caster->m_isDead || !GameManager::Instance) return false;
    if (BattleState::Mode() != mode || BattleState::IsWon()) return false;

    // A mercenary's cast ends when its leader falls. Other casters depend only on themselves, and
    // a leader who is not there does not stop the cast.
    Ref<ObjectControl> leader;
    if (caster->ObjectType == OBJ_TYPE::MERCENARY) leader = PlayerControl::Instance;
    if (caster->ObjectType == OBJ_TYPE::ARENA_MERCENARY) leader = ArenaEnemyControl::Instance;
    return !leader || !leader->m_isDead;
}

}  // namespace

const Tables::Skill* AniEventListener::GetSkill() const {
    if (!IsOnField()) return nullptr;
    // In the arena and in PIECE mode the victim is not in the monster list, so an empty list says
    // nothing there.
    const bool hasVictims = !MonsterManager::Instance->MonsterList.empty() || BattleState::Mode() == GAME_MODE::PIECE ||
                            BattleState::InArena();
    return hasVictims ? Tables::Skill::Get(m_Object->currentSkillIndex) : nullptr;
}

// Runs a cast in a fixed order: checks, quake and sound, hits, trail, buffs. The checks come first
// so that a cast that cannot take effect is neither seen nor heard. The buffs come last because
// they go to those whom HitSkillArea leaves standing.
void AniEventListener::Skill() {
    const Tables::Skill* skill = GetSkill();
    if (!skill || !PlayerControl::Instance) return;
    if (BattleState::InArena() && !ArenaEnemyControl::Instance) return;
    if (BattleState::Mode() == GAME_MODE::PIECE && !MonsterManager::Instance->DestroyObjectControl) return;

    const Ref<ObjectControl> caster = m_Object;
    const SKILL_TYPE type = TypeOf(*skill);
    // This leans on the order of the enum: every type placed before SUMMONS hits its area at once.
    // A new type has to go on the right side of it.
    const bool hitsAtOnce = type < SKILL_TYPE::SUMMONS;
    const int slot = CastingSlot(*caster);
    // Heroes and monsters always need a slot. A companion can do without one, as long as its skill
    // does not hit at once.
    if (slot == kNoSlot && (hitsAtOnce || caster->IsHeroKind() || caster->IsMonsterObjType())) return;

    if (CameraControl::Instance) CameraControl::Instance->PlayQuake();
    SoundManager::Instance()->PlaySkillEffect(skill->key);
    // This skill leaves before the ordinary area hit, because its damage and its buffs come later,
    // from PillarTicks.
    if (IsSector(type) && skill->key == MercSkillScale::VIVUZI_PILLAR) {
        VivuziCast(skill, slot);
        return;
    }

    Actors targets;
    if (hitsAtOnce) {
        targets = HitSkillArea(*skill, slot);
    } else if (type == SKILL_TYPE::BUFF && HasDebuff(*skill)) {
        // A debuff skill of type BUFF hits nobody, so its receivers are gathered here, with no
        // limit of range.
        targets = MonstersWhere([](Ref<ObjectControl>) { return true; });
    }
    if (!IsDirect(type)) TrailEffect(skill);
    BuffOrDeBuff(skill, targets, caster);
}

bool AniEventListener::IsInSkillArea(const Tables::Skill& skill, Ref<ObjectControl> victim) const {
    if (IsSector(TypeOf(skill))) {
        // Only sectors take their range and width from MercSkillScale, which is also given the
        // caster. The other shapes use the plain numbers of the row.
        return IsSkillRange(victim, MercSkillScale::RangeF(m_Object, &skill)) &&
               IsTargetInAngle(victim, MercSkillScale::WidthF(m_Object, &skill));
    }
    const auto range = static_cast<float>(skill.SkillRange);
    if (!IsSkillRange(victim, range)) return false;
    // For ONE, being in range is enough. A bar must pass both tests, range and overlap.
    return TypeOf(skill) == SKILL_TYPE::ONE || IsTargetInBar(victim, static_cast<float>(skill.SkillWidth), range);
}

// Chooses the victims by mode and by side, then hits those in the area. Only monsters from the
// list come back as survivors. A sole victim is hit directly and the result stays empty, so the
// caller has no target to hand to the buffs.
Actors AniEventListener::HitSkillArea(const Tables::Skill& skill, int slot) {
    const Ref<ObjectControl> caster = m_Object;
    const SKILL_TYPE type = TypeOf(skill);
    const auto isInArea = [&](Ref<ObjectControl> victim) { return IsInSkillArea(skill, victim); };

    // A mercenary's hit counts only under the skill's key. Its shots do their damage by the projectile alone.
    int number = caster->ObjectType == OBJ_TYPE::MERCENARY && IsDirect(type) ? skill.key : slot;
    Ref<ObjectControl> soleVictim;
    if (BattleState::InArena()) {
        // The arena has its own rule for the number, which replaces the one chosen above.
        number = ArenaSkillNum(&skill, slot);
        if (caster->IsAlly()) soleVictim = ArenaEnemyControl::Instance;
        if (caster->IsArenaSide()) soleVictim = PlayerControl::Instance;
    } else if (caster->IsMonsterObjType()) {
        soleVictim = PlayerControl::Instance;
    } else if (caster->IsAlly() && BattleState::Mode() == GAME_MODE::PIECE) {
        if (type != SKILL_TYPE::ONE) soleVictim = MonsterManager::Instance->DestroyObjectControl;
    } else {
        Actors monsters = MonstersWhere(isInArea);
        // The first monster in the list is kept. Distances are not compared here.
        if (type == SKILL_TYPE::ONE && monsters.size() > 1) monsters.resize(1);
        return HitAll(std::move(monsters), caster, number);
    }

    if (soleVictim && isInArea(soleVictim)) soleVictim->SetSkillDamage(caster, number);
    return {};
}

bool AniEventListener::IsTargetInBar(Ref<ObjectControl> target, float width, float range) const {
    if (!target) return false;
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    // The hero's bar starts at the indicator, if there is one, so that the hit matches it. Any
    // other caster's bar starts at its own node.
    const Ref<Node> origin = hero == m_Object && hero->SkillIndicator2 ? hero->SkillIndicator2 : m_Object->node;
    const Vec3 facing = node->Forward();
    // The box is centred half the range ahead, so it begins at the origin. A range of 6 and a
    // width of 2 cover 0 to 6 forward and 1 to either side.
    const Shape bar{.center = origin->Position() + facing * (range / 2),
                    .rotation = Quat::Look(facing),
                    .halfSize = {width / 2, kBarHalfHeight, range / 2}};

    if (const Ref<Collider> collider = target->node->Get<Collider>()) {
        // A collider that is switched off means no hit. The body radius below is only for targets
        // that have no collider at all.
        return collider->IsActiveAndEnabled() && Overlap(bar, collider->WorldShape());
    }
    return Overlap(bar, {.center = target->node->Position(), .radius = target->GetDistanceBodyRenderer()});
}

int AniEventListener::ArenaSkillNum(const Tables::Skill* skill, int slot) const {
    // CompanionCast accepts a mercenary's hit only under the skill's key. While the remote switch
    // is off, the slot goes out instead, and such a hit is ignored unless the two numbers happen
    // to be equal.
    const bool byKey = skill && m_Object && m_Object->IsMercenaryKind() && ArenaRemoteConfig::MercSkillDamageOn();
    return byKey ? skill->key : slot;
}

void AniEventListener::BuffOrDeBuff(const Tables::Skill* skill, ObjectControl::Targets targets,
                                    Ref<ObjectControl> sender) {
    if (!skill || !m_Object) return;
    for (const int buffKey : {skill->BuffKey, skill->BuffKey2}) {
        m_Object->SetBuffToTarget(Tables::BuffData::Get(buffKey), targets, skill->key, sender);
    }
}

Ref<Node> AniEventListener::LastTemplateNamed(std::string_view name) const {
    // The search runs from the back, so of several templates with the same name the one added last
    // wins.
    const auto found = std::find_if(EffectList.rbegin(), EffectList.rend(),
                                    [name](const Ref<Node>& original) { return original && original->Name() == name; });
    return found == EffectList.rend() ? nullptr : *found;
}

void AniEventListener::TrailEffect(const Tables::Skill* skill) {
    if (!skill || !IsOnField() || !m_Object->m_TargetObject) return;
    const Ref<ObjectControl> target = m_Object->m_TargetObject;
    const auto borrow = [this](Ref<Node> original) {
        const Ref<Node> instance = FxPool::Get(original);
        if (instance) CostumeElementFx::Tint(m_Object, instance);
        return instance;
    };

    const std::string_view trailName = NameAt(skill->TrailFx);
    const std::string_view impactName = NameAt(skill->TargetFx);
    // The fallback is only for a skill that names neither effect. A name without a template gives
    // no trail, and if both come to nothing the method ends without a projectile.
    const bool namesNone = trailName.empty() && impactName.empty();
    const Ref<Node> trail = borrow(namesNone ? Resources::Template(kFallbackTrail) : LastTemplateNamed(trailName));
    const Ref<Node> impact = borrow(LastTemplateNamed(impactName));
    if (!trail && !impact) return;

    const Ref<Node> carrier = FxPool::Get(Resources::Template(SkillProjectile::kTemplate));
    if (!carrier) return;
    const Vec3 from = m_Object->node->Position();
    carrier->SetParent(GameManager::Instance->EffectTrans);
    // The projectile starts one unit from the caster towards the target. From (0, 0, 0) with a
    // target at (10, 0, 0), that is (1, 0, 0).
    carrier->SetPosition(from + (target->node->Position() - from).Normalized());
    carrier->Get<SkillProjectile>()->Set(m_Object, target, trail, impact, skill);
}

void AniEventListener::VivuziCast(const Tables::Skill* skill, int slot) {
    if (!skill || !m_Object) return;
    int number = m_Object->ObjectType == OBJ_TYPE::MERCENARY ? skill->key : slot;
    if (BattleState::InArena()) number = ArenaSkillNum(skill, slot);

    // The points are fixed at the moment of the cast. Both strikes land there, even if the caster
    // moves or turns meanwhile.
    std::vector<Vec3> points = VivuziPillarSkill::Points(m_Object, node->Forward());
    const float radius = VivuziPillarSkill::Radius(m_Object->SenderSkillAwake(MercSkillScale::VIVUZI_KEY));

    // Only the picture depends on this setting; the strikes are started either way. It has to come
    // before the points are moved into the routine.
    if (BattleState::EffectsOn()) {
        const Ref<Node> visual = m_Object->ShowAttachedEffect(NameAt(skill->ActionFx));
        const Ref<VivuziPillarField> field = visual ? visual->Get<VivuziPillarField>() : nullptr;
        if (field) field->PlayVisual(m_Object, points, radius);
    }
    Start(PillarTicks(skill, number, std::move(points), radius, BattleState::Mode()));
}

// The points are held by value, because the routine goes on after VivuziCast has returned. The
// mode is the one at the cast, so a change of mode during a wait ends the routine.
Routine AniEventListener::PillarTicks(const Tables::Skill* skill, int number, std::vector<Vec3> points, float radius,
                                      GAME_MODE mode) {
    co_await Seconds(VivuziPillarSkill::LAND_SEC + VivuziPillarSkill::DROP_WINDOW);
    if (!IsCastAlive(m_Object, mode)) co_return;
    // Victims are looked up anew for each strike, so a monster that walks in between the two is
    // hit by the second alone.
    const Actors standing = HitAll(VivuziPillarSkill::HitsAt(m_Object, points, radius), m_Object, number);
    // The buffs go out once, after the first strike, and only if it leaves somebody standing. The
    // second strike brings damage only.
    if (!standing.empty()) BuffOrDeBuff(skill, standing, m_Object);

    co_await Seconds(VivuziPillarSkill::TICK_GAP);
    if (IsCastAlive(m_Object, mode)) HitAll(VivuziPillarSkill::HitsAt(m_Object, points, radius), m_Object, number);
}

}  // namespace vorlane
