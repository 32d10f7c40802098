#pragma once

// The player's goals and what they pay.

#include "game/foundation/tables/Table.h"

namespace vorlane::Tables {

/// A mission. After c clears its goal is `Value + c * NextValue`.
struct Quest : Table<Quest> {
    int key = 0;
    int QuestGroupType = 0;  ///< QUEST_TYPE
    int QuestType = 0;       ///< MISSION_TYPE
    int loop = 0;
    int Value = 0;
    int NextValue = 0;  ///< 0 when it can be cleared only once.
    int Value_End = 0;
    std::string QuestName;
    std::string QuestDescription;
    std::vector<std::string> QuestReward;  ///< `Reward` keys.

    VORLANE_JSON_FIELDS(key, QuestGroupType, QuestType, loop, Value, NextValue, Value_End, QuestName, QuestDescription,
                        QuestReward);
};

/// One step of the guide line, which runs in key order. Names, goals and rewards are listed per sub-step.
struct GuideQuest : Table<GuideQuest> {
    int key = 0;
    std::vector<int> GuideQuestType;  ///< [GUIDE_MISSION_TYPE, sub-type].
    int StageRestrictions = 0;        ///< The best stage from which its arrows show.
    std::vector<std::string> GuideQuestName;
    std::vector<int> GuideQuestValue;
    std::vector<std::string> GuideQuestRewardString;
    std::vector<int> GuideQuestIconlocation;  ///< [1 HUD or 2 menu grid, position, later taps...].
    int GuideQuestIconlocation_Add = 0;       ///< Key of the thing that the arrow points at.
    std::vector<int> GuideQuestmoving;        ///< [popup, tabs inside it...].
    std::vector<std::string> GuideQuestChatWindow;
    std::vector<int> GuideQuestLoopType;
    std::vector<int> GuideQuestNextValue;  ///< How far the counter may run past the goal.

    VORLANE_JSON_FIELDS(key, GuideQuestType, StageRestrictions, GuideQuestName, GuideQuestValue, GuideQuestRewardString,
                        GuideQuestIconlocation, GuideQuestIconlocation_Add, GuideQuestmoving, GuideQuestChatWindow,
                        GuideQuestLoopType, GuideQuestNextValue);
};

/// A lockable content, such as "OpenGuild".
struct Manager : NamedTable<Manager> {
    std::string key;
    int NeedLevel = 0;
    int NeedStage = 0;         ///< The best stage that opens it; 0 or below for no such rule.
    int NeedGuideQuest = 0;    ///< The guide step after which it opens.
    std::string OpenContents;  ///< A content that must be open as well, or "0".
    std::string OpenContentsImage;
    std::string StoreProductIndex;
    std::string LockText;
    std::string OpenText;

    VORLANE_JSON_FIELDS(key, NeedLevel, NeedStage, NeedGuideQuest, OpenContents, OpenContentsImage, StoreProductIndex,
                        LockText, OpenText);
};

/// A reward of a dated or timed event. Keys: 10001-11000 daily, 11001-12000 special, 12001-13000 new player,
/// 30001-40000 play time, 40001 and 40002 the hot times.
struct Attendance : Table<Attendance> {
    int key = 0;
    int Type = 0;           ///< 2 for a season-pass tier, whatever its key.
    int RenewalVer = 0;     ///< 1 marks a retired tier.
    int NeedValueType = 0;  ///< A tier's PassTicketTab.
    int NeedValue = 0;
    int Event_Start_Time = 0;  ///< Minute of the day.
    int Event_End_Time = 0;    ///< Minute of the day, or the play time needed.
    std::string RewardIndex;
    std::string PremiumRewardIndex;
    std::vector<int> Buff_Index;  ///< `BuffData` keys active during a hot time.

    VORLANE_JSON_FIELDS(key, Type, RenewalVer, NeedValueType, NeedValue, Event_Start_Time, Event_End_Time, RewardIndex,
                        PremiumRewardIndex, Buff_Index);
};

/// A buff bought by watching an ad, keyed "BattleScenes_<First..Fourth>_Ad_Buff".
struct ADBuffData : NamedTable<ADBuffData> {
    std::string key;
    int Buff_Index = 0;
    std::string Ad_Buff_Icon;
    std::string Ad_Buff_Name;
    std::string Ad_Buff_Description;
    int Ad_Buff_Max_Count = 0;   ///< Uses per day.
    int Ad_Buff_Time = 0;        ///< Seconds.
    int Ad_Buff_Free_Count = 0;  ///< Uses per day that need no ad.
    int Ad_Buff_Free_Time = 0;
    int Ad_Buff_Action_Condition_Type = 0;
    std::vector<std::string> Ad_Buff_Action_Condition_Index;

    VORLANE_JSON_FIELDS(key, Buff_Index, Ad_Buff_Icon, Ad_Buff_Name, Ad_Buff_Description, Ad_Buff_Max_Count,
                        Ad_Buff_Time, Ad_Buff_Free_Count, Ad_Buff_Free_Time, Ad_Buff_Action_Condition_Type,
                        Ad_Buff_Action_Condition_Index);
};

/// One reward bracket of a leaderboard.
struct RankReward : Table<RankReward> {
    int key = 0;
    int Rank_Type = 0;
    int Rank_value_Tpye = 0;  ///< 1 by rank, 2 by percentile.
    int Rank_Row_Rating = 0;  ///< First rank.
    int Rank_Top_Rating = 0;  ///< Last rank (0: only the first; below 0: no end), or the percent ceiling.
    std::string Reward_Index;

    VORLANE_JSON_FIELDS(key, Rank_Type, Rank_value_Tpye, Rank_Row_Rating, Rank_Top_Rating, Reward_Index);
};

}  // namespace vorlane::Tables
