#pragma once

// Missions, rankings, collections and the profile.
// The numbers are part of the table and save formats: never renumber a member.

#include "base/Enum.h"

namespace vorlane {

/// The events that missions count (`Quest::QuestGroupType`).
VORLANE_ENUM(QUEST_TYPE, KILL_MONSTER = 101, KILL_BOSS = 102, USE_DIA = 103, USE_GOLD = 104, SUMMON = 105,
             GET_ITEM = 106, ENHANCE = 107, GROWTH_LEVEL_UP = 108, CHAR_LEVEL_UP = 109, COMPLETE_DAILY_MISSION = 110,
             ACHIEVE_POWER = 121, STAGE_CLEAR = 122, TRANSFORM = 123, DUNGEON_CLEAR = 124, ACCESS_TIME = 201,
             DISPATCH = 202, ALL_GROWTH_LEVEL = 203, USE_BOX = 204, COMBINE_ITEM = 211, SKILL_LEVEL_UP = 212,
             COLLEAGUE_LEVEL_UP = 213, ENCHANT = 214, MANUFACTURING = 215, CHALLENGE_BOSS = 216);

/// Mission categories (`Quest::QuestType`).
VORLANE_ENUM(MISSION_TYPE, DAILY = 0, WEEKLY = 1, ACHIEVE = 3, SPECIAL = 5);

/// Leaderboards. The name is the board's identifier in the cloud.
VORLANE_ENUM(RANKING_TYPE, POWER = 0, STAGE = 1, PVP_1 = 2, PVP_2 = 3, PVP_3 = 4, DUNGEON_1 = 5, DUNGEON_2 = 6,
             DUNGEON_3 = 7, DUNGEON_4 = 8, BOSS_1_1 = 9, BOSS_1_2 = 10, BOSS_1_3 = 11, BOSS_2_1 = 12, BOSS_2_2 = 13,
             BOSS_2_3 = 14, BOSS_3_1 = 15, BOSS_3_2 = 16, BOSS_3_3 = 17, BOSS_4_1 = 18, BOSS_4_2 = 19, BOSS_4_3 = 20,
             BOSS_5_1 = 21, BOSS_5_2 = 22, BOSS_5_3 = 23, LEVEL = 24, DUNGEON_SUM = 25, MAX = 26);

/// Collection kinds.
VORLANE_ENUM(COLLECTION_TYPE, KNOWLEDGE = 0, MEMORY = 1, TRUTH = 2, TITLE = 3, ENHANCEMENT = 4, MAX = 5);

/// How far a collection entry is: in progress, complete, or claimed.
VORLANE_ENUM(COLLECTION_STATE, ING = -1, CLEAR = 0, RECEIVED = 1);

/// Kinds of knowledge entries (`Collection_knowledge::Knowledg_Classification`).
VORLANE_ENUM(COL_KNOW_CLASS, NONE = 0, EQUIPMENT = 1, MERCENARY = 2, PET = 3, SKILL = 4, MONSTER = 5, RELIC = 6,
             WORLD = 7, COSTUME = 8);

/// What unlocks a title (`Collection_title::Title_unlock1`).
VORLANE_ENUM(COLLECTION_TITLE_TYPE, EQUIPMENT = 1, STAGE = 2, LEVEL = 3, PAYMENT = 4, COSTUME = 5);

/// The equipment group that a title counts.
VORLANE_ENUM(COLLECTION_TITLE_EQUIPMENT_TYPE, WEAPONE = 1, ARMOR = 2, GLOVES = 3, SHOES = 4, RING = 5, ACCESSORY = 6,
             PET = 7, ALL = 8);

/// Kinds of things that can be collected.
VORLANE_ENUM(COLLECTION_DIFFERENT_TYPES, NONE = 0, ITEM = 1, MERCENARY = 2, PET = 3, SKILL = 4, MONSTER = 5, RELIC = 6,
             STAGE = 7);

/// How a profile picture is unlocked.
VORLANE_ENUM(PROFILE_UNLOCK_TYPE, NONE = 0, COSTUME = 1, MER = 2, PET = 3, RANK = 101, ENVENT = 201);

}  // namespace vorlane
