// What automatic casting needs to know of the skills that help the caster's own side.

#include <algorithm>

#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane {
namespace {

/// Whether the skill is a BUFF whose first row helps allies and lasts in that way.
bool IsAllySkill(const Tables::Skill* skill, BUFF_DURATIONTYPE duration) {
    // The null test has to come first, because TypeOf works on the dereferenced skill.
    if (!skill || TypeOf(*skill) != SKILL_TYPE::BUFF) return false;
    const Tables::BuffData* buff = Tables::BuffData::Get(skill->BuffKey);
    // IsAllyBuffData is false for a null row, so DurationOf is reached only when BuffKey led to a
    // real one.
    return ObjectControl::IsAllyBuffData(buff) && DurationOf(*buff) == duration;
}

}  // namespace

bool ObjectControl::IsAllyBuffData(const Tables::BuffData* buff) {
    return buff && (TargetOf(*buff) == BUFF_TARGET_TYPE::ALLY_ONE || TargetOf(*buff) == BUFF_TARGET_TYPE::ALLY_ALL);
}

bool ObjectControl::IsInstantAllyBuffSkill(const Tables::Skill* skill) {
    if (!IsAllySkill(skill, BUFF_DURATIONTYPE::TIME)) return false;
    // The second row is optional. If present, it must also help allies and must not be a TICK row,
    // so a TIME buff paired with a heal over time is refused here.
    const Tables::BuffData* second = Tables::BuffData::Get(skill->BuffKey2);
    return !second || (IsAllyBuffData(second) && DurationOf(*second) != BUFF_DURATIONTYPE::TICK);
}

bool ObjectControl::IsAllyHealSkill(const Tables::Skill* skill) {
    return IsAllySkill(skill, BUFF_DURATIONTYPE::TICK);
}

float ObjectControl::BuffRemainingByKey(int buffKey, int senderKey) const {
    // -1 means that no matching buff runs. Otherwise the longest match wins: with a retentionTime
    // of 10, states at CurTime 4 and 7 leave 6 and 3, and the result is 6.
    float remaining = -1;
    const Tables::BuffData* buff = Tables::BuffData::Get(buffKey);
    if (!buff) return remaining;

    for (const int stat : buff->targetStat) {
        for (const auto& state : StatesOn(static_cast<BUFF_STAT>(stat))) {
            // Both keys must match, so the same buff row sent by another skill does not count as
            // this skill's buff.
            if (state->buffKey != buffKey || state->SenderKey != senderKey) continue;
            remaining = std::max(remaining, buff->retentionTime - state->CurTime);
        }
    }
    return remaining;
}

float ObjectControl::SkillBuffRemaining(const Tables::Skill* skill) const {
    if (!skill) return -1;
    return std::max(BuffRemainingByKey(skill->BuffKey, skill->key), BuffRemainingByKey(skill->BuffKey2, skill->key));
}

bool ObjectControl::NeedHealSkill(const Tables::Skill* skill, std::int64_t maxHP) const {
    // A maximum below 1 counts as wounded, which leaves the decision to the remaining time alone.
    const bool wounded = maxHP < 1 || HealthPoint < SatLong(static_cast<float>(maxHP) * HEAL_SKILL_HP_RATE);
    return wounded && SkillBuffRemaining(skill) <= 0;
}

bool ObjectControl::CastInstantAllyBuff(const Tables::Skill* skill) {
    if (!skill || !listener) return false;
    // The target list can stay empty because SetBuffToTarget picks the receivers of an ally buff
    // from the team.
    listener->BuffOrDeBuff(skill, {}, this);

    if (BattleState::EffectsOn()) {
        ShowAttachedEffect(NameAt(skill->ActionFx));
        if (skill->SkillTier > 1) ShowAttachedEffect(NameAt(skill->CastingFx));
    }

    const Ref<SoundManager> sounds = SoundManager::Instance();
    sounds->PlaySkillEffect(skill->key);
    if (!skill->Sound.empty() && !skill->Sound.front().empty()) sounds->PlayEffect(skill->Sound.front());
    return true;
}

}  // namespace vorlane
