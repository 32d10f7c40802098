#pragma once

#include "base/Enum.h"

namespace vorlane {

/// What an actor is.
VORLANE_ENUM(OBJ_TYPE, NONE = 0, PLAYER = 1, MONSTER = 2, ELITE = 3, BOSS = 4, TREASURE_GOBLIN = 5, PET = 6,
             MERCENARY = 7, SAFEOBJECT = 8, DESTROYOBJ = 9, ARENA_ENEMY = 10, ARENA_MERCENARY = 11, ARENA_PET = 12,
             MAX = 13);

/// What an actor is doing. SKILL1 to SKILL6 stand for skill slots 0 to 5. MAX is never stored: as an argument it
/// means no particular state.
VORLANE_ENUM(OBJ_STATE, IDLE = 0, MOVE = 1, ATTACK = 2, SKILL1 = 3, SKILL2 = 4, SKILL3 = 5, SKILL4 = 6, SKILL5 = 7,
             SKILL6 = 8, WIN = 9, DEAD = 10, STUN = 11, MAX = 12);

/// How a skill reaches its victims (`Tables::Skill::SkillType`).
VORLANE_ENUM(SKILL_TYPE, ONE = 0, ANGLE = 1, BAR = 2, SHOOT_Exp = 3, SHOOT_Pier = 4, SUMMONS = 5, BUFF = 6, MAX = 7);

constexpr bool IsSkillState(OBJ_STATE state) {
    return state >= OBJ_STATE::SKILL1 && state <= OBJ_STATE::SKILL6;
}

/// Standing, walking or attacking: a skill may be cast, or a costume changed.
constexpr bool IsCalmState(OBJ_STATE state) {
    return state == OBJ_STATE::IDLE || state == OBJ_STATE::MOVE || state == OBJ_STATE::ATTACK;
}

/// The slot that a skill state casts.
constexpr int SkillSlotOf(OBJ_STATE state) {
    return ToInt(state) - ToInt(OBJ_STATE::SKILL1);
}

/// The state in which a slot is cast.
constexpr OBJ_STATE SkillStateOf(int slot) {
    return static_cast<OBJ_STATE>(ToInt(OBJ_STATE::SKILL1) + slot);
}

}  // namespace vorlane
