/*
 * Builds dungeon and spawn rows at run time for battles that need values other than the table's.
 * The copying methods are const and return a new row, so the source stays unchanged. The tower
 * takes two steps: TowerClone makes the row, then TowerSet overwrites it in place for a floor.
 */
#include "game/foundation/tables/StageTables.h"

#include "game/foundation/records/CombatEnums.h"

namespace vorlane::Tables {

namespace {

/// A reward key that no `Reward` row has: the tower pays by its own rules.
constexpr const char* kNoTowerReward = "__tower_none__";

}  // namespace

std::shared_ptr<StageSpawn> StageSpawn::TowerCount(int count) {
    auto group = std::make_shared<StageSpawn>();
    group->MonsterCount = count;
    return group;
}

std::shared_ptr<Dungeon> Dungeon::CrystalCloneWithBoss(const Dungeon* boss) const {
    auto copy = std::make_shared<Dungeon>(*this);
    if (!boss) return copy;

    // The boss's levels are not taken: the copy keeps its own, which CrystalWithBossLv can
    // replace.
    copy->BossIndex = boss->BossIndex;
    copy->StagePrefabs = boss->StagePrefabs;
    copy->DungeonName = boss->DungeonName;
    copy->DungeonDiscription = boss->DungeonDiscription;
    copy->Floor = boss->Floor;
    return copy;
}

std::shared_ptr<Dungeon> Dungeon::CrystalWithBossLv(std::int64_t bossLv, std::int64_t bossAtkLv) const {
    auto copy = std::make_shared<Dungeon>(*this);
    // Each level is judged alone: (500, 0) sets BossLv to 500 and keeps BossAtkLv.
    if (bossLv > 0) copy->BossLv = bossLv;
    if (bossAtkLv > 0) copy->BossAtkLv = bossAtkLv;
    return copy;
}

std::shared_ptr<Dungeon> Dungeon::CrystalWithTimeLimit(int sec) const {
    auto copy = std::make_shared<Dungeon>(*this);
    copy->TimeLimit = sec;
    return copy;
}

std::shared_ptr<Dungeon> Dungeon::TowerClone() const {
    // Starts from a blank row, not from this one, so whatever is not assigned below, such as
    // SpawnGroup or the attack levels, keeps its default.
    auto tower = std::make_shared<Dungeon>();
    tower->Type = static_cast<int>(GAME_MODE::TOWER);
    tower->ClearReward = {kNoTowerReward};
    tower->FailReward = {kNoTowerReward};

    tower->Floor = Floor;
    tower->RecommendPower = RecommendPower;
    tower->CrystalKey = CrystalKey;
    tower->MonsterLv = MonsterLv;
    tower->TimeLimit = TimeLimit;
    tower->BossIndex = BossIndex;
    tower->BossLv = BossLv;
    return tower;
}

void Dungeon::TowerSet(int floor, std::int64_t monsterLv, std::int64_t bossLv, int bossIndex, int timeLimit,
                       std::int64_t monsterAtkLv, std::int64_t bossAtkLv) {
    Floor = floor;
    MonsterLv = monsterLv;
    MonsterAtkLv = monsterAtkLv;
    // Cleared so that the attack level given for the floor does not grow with each spawn.
    MonsterAtkLvIncrease = 0;
    BossIndex = bossIndex;
    BossLv = bossLv;
    BossAtkLv = bossAtkLv;
    TimeLimit = timeLimit;
}

}  // namespace vorlane::Tables
