#pragma once

// Effects, costs and grants. Remote tuning and events edit rows of `InGamePrice`, `Reward` and `BM` in place.

#include "game/foundation/tables/Table.h"

namespace vorlane::Tables {

/// A buff, an equipment option, a possession effect or a jewel's effect.
struct BuffData : Table<BuffData> {
    int key = 0;
    int useType = 0;  ///< BUFF_USETYPE
    int useBuff = 0;  ///< 1 when enchanting can roll it.
    int buffGrade = 0;
    std::vector<int> Buff_List;         ///< ITEM_OPTION codes.
    int targetType = 0;                 ///< BUFF_TARGET_TYPE
    float chanceActivation = 0;         ///< A fraction of 1.
    std::vector<float> coefficientMin;  ///< Range of the value, for each entry of `referenceStat`.
    std::vector<float> coefficientMax;
    float retentionTime = 0;                     ///< Seconds.
    int durationType = 0;                        ///< BUFF_DURATIONTYPE
    float DotSkillTime = 0;                      ///< Seconds between ticks.
    std::vector<int> referenceStat;              ///< The BUFF_STAT that each value changes.
    std::vector<int> targetStat;                 ///< The BUFF_STAT that picks each awakening coefficient.
    int targetMonRank = 0;                       ///< BUFF_TARGET_MONSTER
    int valueType = 0;                           ///< 1 for ratios, 0 for flat amounts.
    std::vector<int> AddcoefficientValue;        ///< Flat growth per level.
    std::vector<int> AwakeningcoefficientValue;  ///< Flat growth per awakening step.
    std::vector<float> AddCoefficient;           ///< Ratio growth per level.
    std::vector<float> AwakeningCoefficient;     ///< Ratio growth per awakening step.
    std::string nameKey;
    std::string descriptionKey;
    std::string iconName;
    std::string fxName;

    VORLANE_JSON_FIELDS(key, useType, useBuff, buffGrade, Buff_List, targetType, chanceActivation, coefficientMin,
                        coefficientMax, retentionTime, durationType, DotSkillTime, referenceStat, targetStat,
                        targetMonRank, valueType, AddcoefficientValue, AwakeningcoefficientValue, AddCoefficient,
                        AwakeningCoefficient, nameKey, descriptionKey, iconName, fxName);
};

/// A price. Keys come in families such as "SkillLvCost_Rank<tier>_<level>". Loaded after the other tables.
struct InGamePrice : NamedTable<InGamePrice> {
    std::string key;
    int demandGoodsType = 0;  ///< GOODS_TYPE of the main cost.
    int demandGoodsQty = 0;
    int demandGoodsIncrease = 0;  ///< Added per level.
    int demandPieceType = 0;      ///< GOODS_TYPE of a second cost.
    int demandPieceQty = 0;
    int demandExpType = 0;
    std::int64_t demandExpQty = 0;  ///< The summons that a summon level takes.
    std::vector<int> demandItemKey;
    std::vector<int> demandItemQty;
    std::string rewardKey;

    /// Changes the main cost until the table is loaded again.
    void SetQtyOverride(int qty) { demandGoodsQty = qty; }

    VORLANE_JSON_FIELDS(key, demandGoodsType, demandGoodsQty, demandGoodsIncrease, demandPieceType, demandPieceQty,
                        demandExpType, demandExpQty, demandItemKey, demandItemQty, rewardKey);
};

/// A bundle of things that are granted together.
struct Reward : NamedTable<Reward> {
    std::string key;
    std::vector<int> ItemKey;
    std::vector<int> ItemQty;
    std::vector<float> ItemRate;    ///< Percent chance of each line, where a feature rolls them.
    std::vector<int> Reward_Types;  ///< 2 marks the lines that a monthly pass grants every day.
    int Exp = 0;

    VORLANE_JSON_FIELDS(key, ItemKey, ItemQty, ItemRate, Reward_Types, Exp);
};

/// Rates and costs of one summon level: key 10000 + summon type * 1000 + level.
struct Gacha : Table<Gacha> {
    int key = 0;
    int Type = 0;                 ///< Summon type + 1.
    std::vector<float> ItemRate;  ///< Weight of each grade, from grade 1.
    std::vector<int> PickupItemRank;
    std::vector<int> PickupItemKey;
    std::vector<float> PickupItemRate;
    std::vector<int> GachaCostType;  ///< This and the three cost lists hold [tickets, goods].
    std::vector<int> OneGachaCost;
    std::vector<int> TenGachaCost;
    std::vector<int> ThirtyGachaCost;

    VORLANE_JSON_FIELDS(key, Type, ItemRate, PickupItemRank, PickupItemKey, PickupItemRate, GachaCostType, OneGachaCost,
                        TenGachaCost, ThirtyGachaCost);
};

/// A crafting recipe.
struct ProductionItem : Table<ProductionItem> {
    int key = 0;
    int ProductionClassification = 0;  ///< 1 relic; 3, 2, 4, 8 the jewel tabs; 5 mercenary; 6 pet; 7 skill.
    std::vector<int> MaterialKey;
    std::vector<int> MaterialCount;
    int ProductionGoodsKey = 0;
    int ProductionGoodsCost = 0;
    std::vector<std::string> GetLocation;
    float ProductionProbability = 0;  ///< Percent.
    int ResultItem = 0;
    int ResultCategory = 0;  ///< Above 0: draw from the pool of 1 mercenaries, 2 pets or 3 skills.
    int ResultGrade = 0;

    VORLANE_JSON_FIELDS(key, ProductionClassification, MaterialKey, MaterialCount, ProductionGoodsKey,
                        ProductionGoodsCost, GetLocation, ProductionProbability, ResultItem, ResultCategory,
                        ResultGrade);
};

/// A shop product.
struct BM : Table<BM> {
    int key = 0;
    int BM_Hot_Ad = 0;  ///< 1 lists it in the hot list too.
    int BM_SalesLocation = 0;
    std::vector<int> BM_SalesLocation_Tep;  ///< Shop tabs; the first one places it.
    std::string BM_PID;                     ///< Store product id; empty when bought with goods or an ad.
    int BM_BasePrice = 0;
    std::string Sales_Start_Date;
    std::string Sales_End_Date;
    int BM_Type = 0;  ///< The layout of its cell.
    std::string BM_Name_Text;
    std::string BM_Description_Text;
    std::string BM_Image;
    int BM_Unlock_Type = 0;  ///< 0 always open, 1 after a guide step, 2 after a product.
    int BM_Unlock = 0;
    int BM_Special_Time = 0;
    int BM_PurchaseLimit = 0;  ///< BM_BUY_COUNT_TYPE
    int BM_PurchaseCount = 0;  ///< Purchases per period; below 1 for no limit.
    int BMFree_PriceType = 0;  ///< 1 store, 2 diamonds, 3 mileage, 4 ad.
    int BM_Price = 0;
    int BM_Efficiency = 0;
    std::string BM_MonthlyPayment;        ///< The `Reward` that a monthly payment mails every day.
    std::vector<std::string> BM_Rewards;  ///< `Reward` keys.

    VORLANE_JSON_FIELDS(key, BM_Hot_Ad, BM_SalesLocation, BM_SalesLocation_Tep, BM_PID, BM_BasePrice, Sales_Start_Date,
                        Sales_End_Date, BM_Type, BM_Name_Text, BM_Description_Text, BM_Image, BM_Unlock_Type, BM_Unlock,
                        BM_Special_Time, BM_PurchaseLimit, BM_PurchaseCount, BMFree_PriceType, BM_Price, BM_Efficiency,
                        BM_MonthlyPayment, BM_Rewards);
};

/// A product that pops up while its posting window is open.
struct PopUpStore : Table<PopUpStore> {
    int key = 0;
    int bmKey = 0;
    std::string titel;
    std::string productName;
    std::string catchphrase;
    std::string configurationName;
    std::string postringStartDate;
    std::string postringEndDate;
    std::string productImgName;
    std::string bgImgName;

    VORLANE_JSON_FIELDS(key, bmKey, titel, productName, catchphrase, configurationName, postringStartDate,
                        postringEndDate, productImgName, bgImgName);
};

}  // namespace vorlane::Tables
