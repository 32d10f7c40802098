#pragma once

// Popups, tabs and sounds.
// The numbers are part of the table and save formats: never renumber a member.

#include "base/Enum.h"

namespace vorlane {

/// A popup's kind. Reinforce, Enchant and Socket are one popup and share a value.
VORLANE_ENUM(POPUP_TYPE, None = 0, Bag = 1, Equipment = 2, Dungoen = 3, Character = 4, Skill = 6, StatUp_Normal = 7,
             Reinforce = 8, Enchant = 8, Socket = 8, Summon = 9, WorldMap = 10, Advertisement = 13, Mission = 14,
             Dispatch = 15, Event = 16, PassTicket = 17, Manufacturing = 18, Relic = 19, Boss = 20,
             QuicklyBattleReward = 21, RestReward = 22, Shop = 23, Collection = 24, Ranking = 25, Arena = 26,
             Crystal = 27, Guild = 28);

/// The full-screen popup that is open.
VORLANE_ENUM(FULL_POPUP_TYPE, NONE = 0, MANUFACTURING = 1, ENHANCEMENT = 2, RUNE = 3, GEM = 4, JEWEL = 5, ENCHANT = 6,
             SUMMON = 7, DUNGEON = 8, BOSS = 9, RELIC_MANUFACTURING = 10, RELIC_ENHANCEMENT = 11, SHOP = 12,
             COLLECTION = 13, ARENA = 14, WORLDMAP = 15, PAY_SHOP = 16, EVENT = 17, CRYSTAL = 18, MAX = 19);

/// Tabs of the attendance popup.
VORLANE_ENUM(AttendanceTabType, Special = 0, Login = 1, HotTime = 2, Achieve = 3);

/// The two reward tracks of a pass.
VORLANE_ENUM(PassTicketType, Normal = 0, Premium = 1);

/// Tabs of the season pass.
VORLANE_ENUM(PassTicketTab, None = -1, Attendance = 0, EliteMonster = 1, Monster = 2, Stage = 3, Level = 4);

/// The two mission slots of the battle HUD.
VORLANE_ENUM(InGameMissionSlotType, NormalMission = 0, GuideMission = 1);

/// Index of a music track in the sound manager's list.
enum class SOUND_BGM {
    // clang-format off
    NO_0, NO_1, NO_2, NO_3, NO_4, NO_5, NO_6, NO_7,
    // clang-format on
};

/// Index of an effect clip in the sound manager's list.
enum class SOUND_EFFECT {
    // clang-format off
    NO_0, NO_1, NO_2, NO_3, NO_4, NO_5, NO_6, NO_7, NO_8, NO_9,
    NO_10, NO_11, NO_12, NO_13, NO_14, NO_15, NO_16, NO_17, NO_18, NO_19,
    NO_20, NO_21, NO_22, NO_23, NO_24, NO_25, NO_26, NO_27, NO_28, NO_29,
    NO_30, NO_31, NO_32, NO_33, NO_34, NO_35, NO_36, NO_37, NO_38, NO_39,
    NO_40, NO_41, NO_42, NO_43, NO_44, NO_45, NO_46, NO_47, NO_48, NO_49,
    NO_50, NO_51, NO_52, NO_53, NO_54, NO_55, NO_56, NO_57, NO_58, NO_59,
    NO_60, NO_61, NO_62, NO_63, NO_64, NO_65, NO_66, NO_67, NO_68, NO_69,
    NO_70, NO_71, NO_72, NO_73, NO_74, NO_75, NO_76, NO_77,
    // clang-format on
};

}  // namespace vorlane
