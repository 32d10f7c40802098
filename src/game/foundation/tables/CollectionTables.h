#pragma once

// The collections. Only rows whose `Display` is 1 are shown and counted.

#include "game/foundation/tables/Table.h"

namespace vorlane::Tables {

/// One thing in the knowledge collection.
struct Collection_knowledge : Table<Collection_knowledge> {
    int key = 0;
    int Knowledg_Classification = 0;    ///< COL_KNOW_CLASS
    int Knowledg_Classification_W = 0;  ///< 1-6: a tab of the equipment page.
    int Display = 0;
    int Knowledg_List_key = 0;  ///< Key of the thing collected.
    int Knowledge_Unlock = 0;
    int Knowledge_Unlock_Reward = 0;
    int Knowledge_Unlock_Reward_Count = 0;
    std::vector<int> Retained_Status_Count;  ///< `BuffData` keys of its bonus.
    std::string Information_Description;

    VORLANE_JSON_FIELDS(key, Knowledg_Classification, Knowledg_Classification_W, Display, Knowledg_List_key,
                        Knowledge_Unlock, Knowledge_Unlock_Reward, Knowledge_Unlock_Reward_Count, Retained_Status_Count,
                        Information_Description);
};

/// A set of items that completes together.
struct Collection_Combination : Table<Collection_Combination> {
    int key = 0;
    int Collection_Sortation = 0;       ///< 1 memory, 2 truth.
    int Collection_Classification = 0;  ///< Tab: 1-7 for memory, 101-105 for truth.
    int Display = 0;
    std::string Collection_Name;
    std::vector<int> Collection_Unlock_Item;
    int Collection_Unlock_Goods = 0;
    int Collection_Unlock_Goods_Count = 0;
    std::vector<int> Retained_Status;  ///< `BuffData` keys of its bonus.
    std::string Collection_Story;

    VORLANE_JSON_FIELDS(key, Collection_Sortation, Collection_Classification, Display, Collection_Name,
                        Collection_Unlock_Item, Collection_Unlock_Goods, Collection_Unlock_Goods_Count, Retained_Status,
                        Collection_Story);
};

/// A set of owned things whose levels raise the collection step by step.
struct Collection_Enhance : Table<Collection_Enhance> {
    int key = 0;
    int Collection_Enhance_Classification = 0;  ///< Tab.
    int Display = 0;
    std::string Collection_Enhance_Name;
    std::vector<int> Collection_Unlock_Enhance_Item;  ///< The members.
    std::vector<int> Collection_Unlock_Enhance_Condition;
    int Collection_Enhance_Unlock_Goods = 0;  ///< The goods shown and tested.
    int Collection_Enhance_Unlock_Goods_Count = 0;
    std::vector<int> Collection_Enhance_Condition;  ///< Each member's level step per enhancement.
    int Collection_Enhance_Goods = 0;               ///< The goods deducted.
    int Collection_Enhance_Goods_Count = 0;
    int Collection_Enhance_Goods_Count_increase = 0;
    int Collection_Enhance_Condition_MexSlots = 0;
    std::vector<int> Collection_Enhance_Condition_Mex;  ///< Each member's level cap.
    std::vector<int> Retained_Enhance_Status;           ///< `BuffData` keys of its bonus.

    VORLANE_JSON_FIELDS(key, Collection_Enhance_Classification, Display, Collection_Enhance_Name,
                        Collection_Unlock_Enhance_Item, Collection_Unlock_Enhance_Condition,
                        Collection_Enhance_Unlock_Goods, Collection_Enhance_Unlock_Goods_Count,
                        Collection_Enhance_Condition, Collection_Enhance_Goods, Collection_Enhance_Goods_Count,
                        Collection_Enhance_Goods_Count_increase, Collection_Enhance_Condition_MexSlots,
                        Collection_Enhance_Condition_Mex, Retained_Enhance_Status);
};

/// A title.
struct Collection_title : Table<Collection_title> {
    int key = 0;
    int Display = 0;
    std::string Title_name;
    int Title_unlock1 = 0;  ///< COLLECTION_TITLE_TYPE
    int Title_unlock2 = 0;  ///< The equipment group counted, or the costume to own.
    int Title_unlock_Value = 0;
    std::string Title_unlock_Text;
    std::vector<int> Title_Retained_status;  ///< `BuffData` keys of its bonus.

    VORLANE_JSON_FIELDS(key, Display, Title_name, Title_unlock1, Title_unlock2, Title_unlock_Value, Title_unlock_Text,
                        Title_Retained_status);
};

/// A milestone of the collection status screen.
struct Collector : Table<Collector> {
    int key = 0;
    int CollectorClassification = 0;    ///< COLLECTION_TYPE + 1.
    int CollectorClassification_W = 0;  ///< Sub-group.
    int CollectorGoal = 0;
    std::string CollectorRewards_Key;

    VORLANE_JSON_FIELDS(key, CollectorClassification, CollectorClassification_W, CollectorGoal, CollectorRewards_Key);
};

}  // namespace vorlane::Tables
