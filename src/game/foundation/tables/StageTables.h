#pragma once

// Where the fighting happens. Chances are in percent; an attack level of 0 or below means the ordinary level.

#include "game/foundation/tables/Table.h"

namespace vorlane::Tables {

/// A stage, in play order: key = world * 1000000 + chapter * 10000 + 100 + position.
struct Stage : Table<Stage> {
    int key = 0;
    int Dfficulty = 0;  ///< The world.
    int Chapter = 0;
    int Zone = 0;
    int Stage_Type = 0;                        ///< STAGE_TYPE
    std::int64_t Stage_Battle_Difficulty = 0;  ///< Recommended power.
    int SpawnCount = 0;                        ///< Groups per wave, and steps until the boss is due.
    int BossIndex = 0;
    std::int64_t BossLv = 0;
    std::int64_t BossAtkLv = 0;
    std::vector<int> BossDropItem;  ///< `Drops` keys.
    std::vector<float> BossDropItemRate;
    int BossExp = 0;
    int BossGold = 0;
    int BossDia = 0;
    std::vector<int> SpawnGroup;  ///< `StageSpawn` keys.
    std::int64_t MonsterLv = 0;
    std::int64_t MonsterAtkLv = 0;
    std::vector<int> EliteMonsterDrop;
    std::vector<float> EliteMonsterDropRate;
    int EliteMonsterGold = 0;
    int EliteMonsterExp = 0;
    std::vector<int> DropItem;
    std::vector<float> DropItemRate;
    int MonsterGold = 0;
    int MonsterExp = 0;
    std::vector<float> ItemDropRate;
    std::string GoblinReward;      ///< `Reward` key of the treasure goblin.
    std::vector<float> SoulGauge;  ///< Fever gauge per kill: [ordinary, elite, boss].
    std::vector<float> SoulGaugeProb;
    std::vector<int> GetPurifiedStone;  ///< Stones per kill during fever: [ordinary, elite, boss].
    std::vector<int> RestReward;        ///< Item keys.
    std::vector<int> RestRewardCount;   ///< Per minute.
    std::vector<int> RestRewardRate;    ///< Chance per minute; certain above 99.
    std::vector<int> Fast_Battle_Reward;
    std::vector<int> Fast_Battle_Reward_Count;
    std::vector<int> Fast_Battle_Reward_Count_Rate;
    std::string ChapterName;
    std::string StageName;     ///< A format that takes the key modulo 100.
    std::string StagePrefabs;  ///< Map name.
    int Stage_TipGuide = 0;    ///< `TipGuide` key.

    VORLANE_JSON_FIELDS(key, Dfficulty, Chapter, Zone, Stage_Type, Stage_Battle_Difficulty, SpawnCount, BossIndex,
                        BossLv, BossAtkLv, BossDropItem, BossDropItemRate, BossExp, BossGold, BossDia, SpawnGroup,
                        MonsterLv, MonsterAtkLv, EliteMonsterDrop, EliteMonsterDropRate, EliteMonsterGold,
                        EliteMonsterExp, DropItem, DropItemRate, MonsterGold, MonsterExp, ItemDropRate, GoblinReward,
                        SoulGauge, SoulGaugeProb, GetPurifiedStone, RestReward, RestRewardCount, RestRewardRate,
                        Fast_Battle_Reward, Fast_Battle_Reward_Count, Fast_Battle_Reward_Count_Rate, ChapterName,
                        StageName, StagePrefabs, Stage_TipGuide);
};

/// A group of monsters that spawns together.
struct StageSpawn : Table<StageSpawn> {
    int key = 0;
    std::vector<int> MonsterIndex;      ///< The last one is the elite.
    std::vector<int> MonsterSpawnRate;  ///< Cumulative thresholds out of 100.
    int MonsterCount = 0;
    int MonsterSpawn = 0;

    /// A group outside the table that takes `count` monsters from the tower's own pool.
    static std::shared_ptr<StageSpawn> TowerCount(int count);

    VORLANE_JSON_FIELDS(key, MonsterIndex, MonsterSpawnRate, MonsterCount, MonsterSpawn);
};

/// One floor of a separate battle. The rift and the tower fight on copies that never enter the table.
struct Dungeon : Table<Dungeon> {
    int key = 0;
    int Type = 0;  ///< GAME_MODE
    int Floor = 0;
    std::string DungeonName;
    std::string DungeonDiscription;
    std::string StagePrefabs;  ///< Map name.
    std::int64_t RecommendPower = 0;
    int CrystalKey = 0;  ///< `Character` key of the object to protect.
    std::int64_t MonsterLv = 0;
    std::int64_t MonsterLvIncrease = 0;  ///< Added per monster spawned in the run.
    std::int64_t MonsterAtkLv = 0;
    std::int64_t MonsterAtkLvIncrease = 0;
    int TimeLimit = 0;                    ///< Seconds.
    std::vector<std::int64_t> ClearTime;  ///< Rank thresholds; a boss challenge's first one is its damage goal.
    int PerfectClear = 0;
    std::vector<std::string> ClearReward;  ///< `Reward` key of each rank.
    std::vector<std::string> FailReward;
    int BossIndex = 0;
    std::int64_t BossLv = 0;
    std::int64_t BossAtkLv = 0;
    std::vector<int> SpawnGroup;  ///< `StageSpawn` keys; a single 0 marks a battle with only its boss.

    /// A copy that takes its boss, map, names and floor from `boss`, when there is one.
    std::shared_ptr<Dungeon> CrystalCloneWithBoss(const Dungeon* boss) const;

    /// A copy with other boss levels; a level of 0 or below is left as it is.
    std::shared_ptr<Dungeon> CrystalWithBossLv(std::int64_t bossLv, std::int64_t bossAtkLv) const;

    std::shared_ptr<Dungeon> CrystalWithTimeLimit(int sec) const;

    /// A copy prepared as the infinite tower's row, with no map, waves or rewards of its own.
    std::shared_ptr<Dungeon> TowerClone() const;

    /// Sets a row made by `TowerClone` up for one floor.
    void TowerSet(int floor, std::int64_t monsterLv, std::int64_t bossLv, int bossIndex, int timeLimit,
                  std::int64_t monsterAtkLv, std::int64_t bossAtkLv);

    VORLANE_JSON_FIELDS(key, Type, Floor, DungeonName, DungeonDiscription, StagePrefabs, RecommendPower, CrystalKey,
                        MonsterLv, MonsterLvIncrease, MonsterAtkLv, MonsterAtkLvIncrease, TimeLimit, ClearTime,
                        PerfectClear, ClearReward, FailReward, BossIndex, BossLv, BossAtkLv, SpawnGroup);
};

/// One level of an expedition area. Rows with the same two types form a ladder.
struct DispatchDungeon : Table<DispatchDungeon> {
    int key = 0;
    int dispatchType = 0;  ///< 1 mercenaries, 2 pets.
    int dispatchUnlock = 0;
    std::string dispatchUnlockText;
    int UseExp = 0;  ///< Experience needed to pass this level; 0 on the last one.
    std::string dispatchAreaName;
    std::string RewardIcon;
    int dungeonType = 0;   ///< The companion grade that the area takes.
    int dungeonIndex = 0;  ///< Level within the ladder.
    int ClearTime = 0;     ///< Seconds.
    int restrictionGrade = 0;
    int restrictionLevel = 0;
    std::vector<int> rewardItemType;
    std::vector<int> rewardItemKey;
    std::vector<int> rewardItemQty;

    VORLANE_JSON_FIELDS(key, dispatchType, dispatchUnlock, dispatchUnlockText, UseExp, dispatchAreaName, RewardIcon,
                        dungeonType, dungeonIndex, ClearTime, restrictionGrade, restrictionLevel, rewardItemType,
                        rewardItemKey, rewardItemQty);
};

/// A stage of the rift crystal, from 1.
struct Crystal : Table<Crystal> {
    int key = 0;
    int NeedDonate = 0;  ///< Shards that fill it.
    float BossMul = 0;
    double RaidHp = 0;
    std::string CrystalPrefab;  ///< Model, under "Prefabs/Crystal/".
    std::string RewardIndex;

    VORLANE_JSON_FIELDS(key, NeedDonate, BossMul, RaidHp, CrystalPrefab, RewardIndex);
};

/// Loaded, but not used by the game.
struct Advent : Table<Advent> {
    int key = 0;
    int Duration = 0;
    int GetPurifiedStoneMin = 0;
    int GetPurifiedStoneMax = 0;
    float Speed = 0;

    VORLANE_JSON_FIELDS(key, Duration, GetPurifiedStoneMin, GetPurifiedStoneMax, Speed);
};

}  // namespace vorlane::Tables
