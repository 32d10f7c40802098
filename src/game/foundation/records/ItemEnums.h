#pragma once

// Items, equipment, goods, tickets, summons and the shop.
// The numbers are part of the table and save formats: never renumber a member.

#include "base/Enum.h"

namespace vorlane {

/// The part of the body that a piece of equipment covers (`Item::ItemType`).
VORLANE_ENUM(ITEM_TYPE, None = 0, WEAPON = 1, ARMOR = 2, GLOVE = 3, BOOTS = 4, RING = 5, NECKLACE = 6, WING = 7,
             MAX = 8);

/// Position of an equipment slot.
VORLANE_ENUM(EQUIP_TYPE, WEAPON = 0, ARMOR = 1, GLOVE = 2, BOOTS = 3, RING = 4, ACCESSORY = 5, WING = 6, MAX = 7);

/// Who wears an item (`Item::Job`).
VORLANE_ENUM(ITEM_JOB, CHAR = 1, MER_BOW = 2, MER_MAG = 3, MER_HEAL = 4, MER_ALL = 5, PET = 6, MAX = 7);

/// A companion's job (`Party::Job`); anything above 8 is a pet.
VORLANE_ENUM(PARTY_JOB, NONE = 0, MER_BOW = 1, MER_MAG = 2, MER_HEAL = 3, PET = 9, MAX = 10);

/// Base abilities of equipment and costumes; also the key of the `Ability` table.
VORLANE_ENUM(ITEM_ABILITY, NONE = 0, ATTACK = 1, HP = 2, HP_REGEN = 3, DEFENCE = 4, ATTACK_SPEED = 5, MP = 6,
             MP_REGEN = 7, CRI_DAMAGE = 8, CRI_RATE = 9, HIT = 10, DODGE = 11);

/// Effect codes of options and buffs (`BuffData::Buff_List`).
VORLANE_ENUM(ITEM_OPTION, NONE = 0, ATTACK_UP = 101, HP_MAX = 102, DEFENCE = 103, HP_GEN = 104, MANA_UP = 105,
             MP_GEN = 106, ATTACK_SPEED_UP = 107, MOVE_SPEED_UP = 108, DODGE = 109, HIT_RATE = 110, CRIDAM_UP = 111,
             CRIRATE_UP = 112, GET_SOUL_NORMAL = 113, GET_SOUL_ELETE = 114, GET_SOUL_BOSS = 115,
             GET_PURIFIED_STONE = 116, PURIFIED_TIME = 117, ADD_EXP_UP = 118, ADD_GOLD_UP = 119, GAME_SPEED_UP = 120,
             GET_STONE_ALL = 121, DAM_UP_NORMAL = 122, DAM_UP_ELETE = 123, DAM_UP_BOSS = 124, COOLTIME_DOWN = 201,
             STUN = 202, BLEEDING = 203, BURNS = 204, POISON = 205, BLIND = 206, SILENCE = 208, ATTACK_DOWN = 301,
             DEFENCE_DOWN = 302, HP_GEN_DOWN = 303, MP_GEN_DOWN = 304, MANA_DOWN = 305, MOVE_SPEED_DOWN = 306,
             ATTACK_SPEED_DOWN = 307, FIRE_ATTRIBUTE = 401, WATER_ATTRIBUTE = 402, WIND_ATTRIBUTE = 403,
             EARTH_ATTRIBUTE = 404, DARK_ATTRIBUTE = 405, LIGHT_ATTRIBUTE = 406, MAX = 407);

/// What a `Jewel` row is mounted as.
VORLANE_ENUM(JEWEL_TYPE, NONE = 0, SOCKET = 1, RUNE = 2, GEM = 3);

/// The stat that a jewel stands for.
VORLANE_ENUM(JEWEL_STAT, ATTACK = 1, DEFENCE = 2, HP = 3, MP = 4, HP_GEN = 5, MP_GEN = 6, ATK_SPD = 7, CRI_RATE = 8,
             CRI_DMG = 9, FIRE_ATTRIBUTE = 10, WATER_ATTRIBUTE = 11, WIND_ATTRIBUTE = 12, EARTH_ATTRIBUTE = 13,
             DARK_ATTRIBUTE = 14, LIGHT_ATTRIBUTE = 15, MAX = 16);

/// How a box picks its content (`UseItem::UseItemBoxType`).
VORLANE_ENUM(ITEMBOX_TYPE, ALL = 0, RANDOM = 1, CHOICE = 2);

/// The table that a box's content comes from (`UseItem::UseItmeValue`).
VORLANE_ENUM(REFERENCE_TABLE, ITEM = 1, JEWEL = 2, MATERIAL = 3, SKILL = 4, PIECE = 5, PARTY = 6, TICKET = 7,
             GOODS = 8);

/// Kinds of inventory cells. CONSUME holds materials, ETC jewels.
VORLANE_ENUM(INFOTYPE, ITEM = 0, CONSUME = 1, ETC = 2, USEITEM = 3, PIECE = 4, SKILL = 5, PARTY_MER = 6, PARTY_PET = 7,
             MONSTER = 8, RELIC = 9, TICKET = 10, COSTUME = 11);

/// Where the item popup was opened from.
VORLANE_ENUM(ITEM_POPUP_TYPE, INVENTORY = 0, CHAR_INFO = 1, ETC = 2);

/// The currencies; the value is the item key.
VORLANE_ENUM(GOODS_TYPE, NONE = 0, GOLD = 1, DIA = 2, PURIFIED_STONE = 3, DUNGEON_COIN = 4, ARENACOIN = 5,
             MEMORYPIECE = 6, FLASHBACKORB = 7, MILEAGE = 8, MAX = 9);

/// Ticket counters (`Ticket::TicketType`).
VORLANE_ENUM(TICKET_TYPE, NONE = 0, DUNGEON = 1, SUMMON = 2, BOSS = 3, ARENA = 4, CRYSTAL = 5, CRYSTAL_RAID = 6);

/// Summon kinds; indexes the account's summon counts.
VORLANE_ENUM(SUMMON_TYPE_RENEWAL, WEAPON = 0, ARMOR = 1, ACCESSORY = 2, SKILL = 3, MERCENARY = 4, MERCENARY_ITEM = 5,
             PET = 6, PET_ITEM = 7, MAX = 8);

/// The period of a purchase limit (`BM::BM_PurchaseLimit`).
VORLANE_ENUM(BM_BUY_COUNT_TYPE, NONE = 0, DALIY = 1, WEEKLY = 2, MONTHLY = 3, MONTHLY_PASS = 4);

}  // namespace vorlane
