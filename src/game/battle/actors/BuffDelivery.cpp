// Who receives a buff that an actor sends.

#include <algorithm>
#include <array>

#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/actors/SkillAreas.h"
#include "game/foundation/account/AccountManager.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/social/arena/ArenaPetControl.h"

namespace vorlane {
namespace {

/// One side of a battle. A member who is not in the party is empty.
struct Team {
    Ref<ObjectControl> hero;
    std::array<Ref<ObjectControl>, 2> companions;  ///< The mercenary, then the pet.
};

Team PlayerTeam() {
    Team team{.hero = PlayerControl::Instance};
    const Ref<AccountManager> account = AccountManager::Existing();
    // The account decides who is in the party, not the control's Instance. Without an account the
    // team is the hero alone.
    if (account && account->Mercenary) team.companions[0] = MercenaryControl::Instance;
    if (account && account->Pet) team.companions[1] = PetControl::Instance;
    return team;
}

Team OpponentTeam() {
    Team team{.hero = ArenaEnemyControl::Instance};
    const Ref<AccountManager> account = AccountManager::Existing();
    // Each link is tested before the next is read; if one is missing, the opponent's hero still
    // stands alone in the team.
    if (!account || !account->ArenaEnemy || !account->ArenaEnemy->xprofile) return team;
    if (account->ArenaEnemy->xprofile->Mercenary) team.companions[0] = ArenaMercenaryControl::Instance;
    if (account->ArenaEnemy->xprofile->Pet) team.companions[1] = ArenaPetControl::Instance;
    return team;
}

bool ReachesAll(const Tables::BuffData& buff) {
    return TargetOf(buff) == BUFF_TARGET_TYPE::ALLY_ALL || TargetOf(buff) == BUFF_TARGET_TYPE::ENEMY_ALL;
}

bool IsForEnemies(const Tables::BuffData& buff) {
    return TargetOf(buff) == BUFF_TARGET_TYPE::ENEMY_ONE || TargetOf(buff) == BUFF_TARGET_TYPE::ENEMY_ALL;
}

bool LandsOn(const Tables::BuffData& debuff, const ObjectControl& target) {
    // The rank must match the type exactly: a COMMON debuff does not land on an ELITE. A value
    // outside the listed ranks lands on nobody.
    switch (static_cast<BUFF_TARGET_MONSTER>(debuff.targetMonRank)) {
        case BUFF_TARGET_MONSTER::COMMON: return target.ObjectType == OBJ_TYPE::MONSTER;
        case BUFF_TARGET_MONSTER::ELITE: return target.ObjectType == OBJ_TYPE::ELITE;
        case BUFF_TARGET_MONSTER::BOSS: return target.ObjectType == OBJ_TYPE::BOSS;
        case BUFF_TARGET_MONSTER::ALL: return true;
        default: return false;
    }
}

}  // namespace

void ObjectControl::SetBuffToTarget(const Tables::BuffData* buff, Targets targets, int senderKey,
                                    Ref<ObjectControl> caster, float offset) {
    // A caster who has died sends nothing, even if the skill was started earlier.
    if (!buff || !caster || caster->m_isDead) return;
    if (BattleState::InArena()) {
        TargetBuffArena(buff, targets, senderKey, caster, offset);
    } else if (IsAllyBuffData(buff)) {
        const Team team = PlayerTeam();
        // For ally buffs the target list is ignored. The hero receives every one of them, the
        // companions only those that reach all.
        if (team.hero) team.hero->AddBuff(buff, senderKey, caster, offset);
        for (const Ref<ObjectControl>& companion : team.companions) {
            if (companion && ReachesAll(*buff)) companion->AddBuff(buff, senderKey, caster, offset);
        }
    } else if (IsForEnemies(*buff)) {
        for (const Ref<ObjectControl>& target : targets) {
            if (!target || !LandsOn(*buff, *target)) continue;
            target->AddBuff(buff, senderKey, caster, offset);
            // The break follows a successful landing, so a single-target debuff goes to the first
            // target of a fitting rank. With a BOSS debuff and the targets MONSTER, BOSS, BOSS,
            // the first is skipped, the second receives it and the third is not reached.
            if (!ReachesAll(*buff)) break;
        }
    }
}

void ObjectControl::TargetBuffArena(const Tables::BuffData* buff, Targets targets, int senderKey,
                                    Ref<ObjectControl> caster, float offset) {
    if (!buff || !(IsAllyBuffData(buff) || IsForEnemies(*buff))) return;

    const bool forEnemies = IsForEnemies(*buff);
    // Equal flags mean the player's team: an opponent's debuff (true, true) or the player side's
    // own buff (false, false). Unequal flags, such as the player side's debuff (false, true),
    // select the opponents.
    const Team team = IsArenaSide() == forEnemies ? PlayerTeam() : OpponentTeam();
    // The hero receives the buff without a stun check or a rank check; only companions can be
    // missed.
    if (team.hero) team.hero->AddBuff(buff, senderKey, caster, offset);
    if (!ReachesAll(*buff)) return;

    for (const Ref<ObjectControl>& companion : team.companions) {
        if (!companion || (forEnemies && ArenaStunMiss(buff, targets, companion, senderKey, caster))) continue;
        companion->AddBuff(buff, senderKey, caster, offset);
    }
}

bool ObjectControl::IsArenaAlly(Ref<ObjectControl> actor) {
    return actor && (actor->IsAlly() || actor->IsArenaSide()) && !actor->IsHeroKind();
}

bool ObjectControl::ArenaStunMiss(const Tables::BuffData* buff, Targets targets, Ref<ObjectControl> who, int senderKey,
                                  Ref<ObjectControl> caster) {
    // False means that the buff is not withheld, so anything other than a pure stun passes
    // straight through.
    if (!buff || !IsOnly(*buff, ITEM_OPTION::STUN)) return false;
    if (!who) return true;
    // Someone already among the skill's targets cannot be missed; the area is worked out only for
    // the rest.
    if (std::find(targets.begin(), targets.end(), who) != targets.end()) return false;
    // The sender key is looked up as a skill key. If that gives no skill, the area test fails and
    // the stun misses.
    return !ArenaInSkillArea(caster, who, Tables::Skill::Get(senderKey));
}

bool ObjectControl::ArenaInSkillArea(Ref<ObjectControl> caster, Ref<ObjectControl> who, const Tables::Skill* skill) {
    constexpr float kNoLengthSquared = 1e-4f;
    constexpr int kFullCircle = 360;

    if (!caster || !who || !skill || !who->node->ActiveInHierarchy()) return false;
    const SKILL_TYPE type = TypeOf(*skill);
    // These types have no area to stand in, so nobody counts as inside.
    if (type == SKILL_TYPE::SUMMONS || type == SKILL_TYPE::BUFF) return false;
    const auto range = static_cast<float>(skill->SkillRange);
    const auto width = static_cast<float>(skill->SkillWidth);
    if (caster->GetTargetDistance(who) > range) return false;

    // Height is removed, so the shape is tested on the ground plane only.
    const Vec3 offset = (who->node->Position() - caster->node->Position()).Flat();
    // Closer than 0.01 units (0.0001 squared) there is no usable direction, and the target counts
    // as inside.
    if (offset.SqrLength() < kNoLengthSquared) return true;
    const Vec3 facing = (caster->listener ? caster->listener->node : caster->node)->Forward().Flat();

    if (type == SKILL_TYPE::BAR || type == SKILL_TYPE::SHOOT_Pier) {
        // A facing with almost no horizontal length cannot be normalized sensibly, so the bar then
        // points along Vec3::Forward.
        const Vec3 axis = facing.SqrLength() < kNoLengthSquared ? Vec3::Forward : facing.Normalized();
        return SkillAreas::InBar(axis, offset, width, range);
    }
    // SkillWidth is an angle here, but a width for bars. From 360 degrees on, or without a
    // listener, the range test above is enough.
    return skill->SkillWidth >= kFullCircle || !caster->listener || SkillAreas::InSector(facing, offset, width);
}

}  // namespace vorlane
