#pragma once

// Stats, buffs, game modes and stages.
// The numbers are part of the table and save formats: never renumber a member.

#include "base/Enum.h"

namespace vorlane {

/// The stats of a fighting unit.
VORLANE_ENUM(STAT, NONE = 0, ATTACK = 1, DEFENSE = 2, HP = 3, MP = 4, HP_GEN = 5, MP_GEN = 6, HIT = 7, DODGE = 8,
             ATTACK_SPD = 9, MOVE_SPD = 10, CRI_RATE = 11, CRI_DMG = 12, ADD_EXP = 13, ADD_GOLD = 14);

/// The stats that a buff, option or bonus changes. The names are stored in saved option lines.
VORLANE_ENUM(BUFF_STAT, NONE = 0, ATTACK = 1, DEFENSE = 2, HP_CURRENT = 3, HP_MAX = 4, MP_CURRENT = 5, MP_MAX = 6,
             HP_REGEN = 7, MP_REGEN = 8, HIT = 9, DODGE = 10, ATTACK_SPEED = 11, MOVE_SPEED = 12, CRITICAL_RATE = 13,
             CRITICAL_DAMAGE = 14, TOTAL_DMG = 15, GOLD = 16, EXP = 17, DROPRATE = 18, COOLTIME = 19,
             PURIFICATION_STONE = 20, FEVERTIME = 21, GET_PURIFICATION_STONE = 22, DMG_RESIST = 23, SKILL_RESIST = 24,
             RESONANCE_RATE = 25, RESONANCE_AMP = 26, RESONANCE_KEEP = 27);

/// Stat upgrades; the `StatReinforce` key is the value plus one.
VORLANE_ENUM(UPGRADE_TYPE, NONE = -1, ATTACK = 0, HP = 1, HP_GEN = 2, MP = 3, MP_GEN = 4, DEFENSE = 5, ATTACK_SPD = 6,
             MOVE_SPD = 7, DODGE = 8, HIT = 9, CRI_DMG = 10, CRI_RATE = 11, GET_SOUL_NORMAL = 12, GET_SOUL_ELITE = 13,
             GET_SOUL_BOSS = 14, GET_PURIFIED_STONE = 15, PURIFIED_TIME = 16, GET_EXP = 17, GET_GOLD = 18,
             INCREASE_FAST = 19, MAX = 20);

/// Who a buff applies to (`BuffData::useType`).
VORLANE_ENUM(BUFF_USETYPE, CHARACTER = 1, MER = 2, PET = 3, ITEM = 4, ALL = 5, RETENTION = 6, COLLECTION = 7, RELIC = 8,
             JEWEL = 9);

/// How long a buff lasts (`BuffData::durationType`).
VORLANE_ENUM(BUFF_DURATIONTYPE, PERMANENT = 0, ONCE = 1, TICK = 2, TIME = 3);

/// Who receives a buff (`BuffData::targetType`).
VORLANE_ENUM(BUFF_TARGET_TYPE, NONE = 0, ALLY_ONE = 1, ALLY_ALL = 2, ENEMY_ONE = 3, ENEMY_ALL = 4, MAX = 5);

/// The monsters that a buff works against (`BuffData::targetMonRank`).
VORLANE_ENUM(BUFF_TARGET_MONSTER, NONE = 0, COMMON = 1, ELITE = 2, BOSS = 3, ALL = 4, MAX = 5);

/// Kinds of possession effects.
VORLANE_ENUM(RETENTION_TYPE, NONE = 0, ATTACK = 1001, HP = 1002, DEFENSE = 1003, MP = 1004, HP_GEN = 1005,
             MP_GEN = 1006, DODGE = 1007, HIT = 1008, CRI_RATE = 1009, CRI_DMG = 1010, SUMMON_TIME = 2001,
             DEBUFF_REDUCE = 2002, COOL_REDUCE = 2003, FIRE_DMG = 2004, WATER_DMG = 2005, WIND_DMG = 2006,
             LIGHT_DMG = 2007, DARK_DMG = 2008, EARTH_DMG = 2009, NORMAL_MON_DMG = 2010, ELITE_MON_DMG = 2011,
             BOSS_MON_DMG = 2012, GET_GOLD = 2013, GET_EXP = 2014, MAX = 2015);

/// Sources of possession effects, which the account recomputes one by one.
VORLANE_ENUM(RETENTIONOPTION_TYPE, ITEM = 0, SKILL = 1, COLLEAGUE = 2, RELIC = 3, COSTUME = 4);

/// Elements.
VORLANE_ENUM(PROPERTY_TYPE, NONE = 0, FIRE = 1, WATER = 2, EARTH = 3, WIND = 4, LIGHT = 5, DARK = 6);

/// How many times a blow is critical. The lower-case name selects the damage label's look.
VORLANE_ENUM(CRITICAL_TYPE, NONE = 0, CRITICAL = 1, DOUBLE = 2, TRIPLE = 3, QUADRA = 4, PENTA = 5);

/// Who casts a skill (`Skill::SkillUse`).
VORLANE_ENUM(SKILL_USE, NONE = 0, PLAYER = 1, MERCENARY = 2, PET = 3);

/// The effect slots of an actor.
VORLANE_ENUM(EFFECT_OBJ, ATTACK = 0, HIT = 1, PROJECTILE = 2, SKILL1 = 3, SKILL1_HIT = 4, SKILL1_MISSILE_FX = 5,
             SKILL1_TARGET_FX = 6, DEAD = 7, HIT_BOSS = 8, MAX = 9);

/// Monster kinds (`Monster::MonsterType`).
VORLANE_ENUM(MONSTER_TYPE, COMMON = 0, ELITE = 1, BOSS = 2, ZONEBOSS = 3, WORLDBOSS = 4, TREASURE_GOBLIN = 5);

/// What the battle session is running.
VORLANE_ENUM(GAME_MODE, NORMAL = 0, TIME_ATTACK = 1, SAFE_OBJECT = 2, PARTY_TRAINING = 3, PIECE = 4, BOSS = 5,
             ARENA = 6, TOWER = 7);

/// The object pools of the field.
VORLANE_ENUM(POOL_TYPE, EFFECT = 0, PET = 1, MERCENARY = 2, MONSTER = 3, PROJECTILE = 4, MAP = 5);

/// Stage kinds (`Stage::Stage_Type`).
VORLANE_ENUM(STAGE_TYPE, NONE = 0, NORMAL = 1, BOSS = 2, PARKING = 3, ELETE = 4);

/// The state that the expedition popup shows.
VORLANE_ENUM(DISPATCH_STATUS, SLOT = 0, RESULT = 1, RUN = 2, CANCLE = 3);

}  // namespace vorlane
