/*
 * Works out a monster's stats from its table row, its growth row and the level that the current
 * stage or dungeon sets. GetStat is the way in: it lets the tower answer first, then grows the
 * base value by GrowthLevel and applies the boss and world multipliers. ClampStat keeps the grown
 * values within a range that still converts to a 64-bit integer.
 */
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/stages/World7Rules.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/modes/rift/CrystalBossPhaseControl.h"
#include "game/modes/tower/InfiniteTower.h"

namespace vorlane {
namespace {

// Just under the largest signed 64-bit integer, about 9.22e18.
constexpr double kMaxStat = 9e18;
/// The share of its health that the boss of an ordinary stage has.
constexpr float kPlainBossHpShare = 0.35f;
/// The one monster type whose elites have a growth row of their own, the next.
constexpr int kTypeWithEliteGrowth = 6;

/// A stat at level 0, and the percent of that which each level adds.
struct Growth {
    double base = 0;
    float percent = 0;
};

Growth GrowthOf(STAT stat, const Tables::Monster& row, const Tables::MonsterIncrease& increase) {
    switch (stat) {
        case STAT::ATTACK: return {static_cast<double>(row.Attack), increase.AttackIncrease};
        case STAT::DEFENSE: return {static_cast<double>(row.DefencePoint), increase.DefencePointIncrease};
        case STAT::HP: return {static_cast<double>(row.HealthPoint), increase.HealthPointIncrease};
        case STAT::HIT: return {row.Hit, increase.HitIncrease};
        case STAT::DODGE: return {row.Dodge, increase.DodgeIncrease};
        // A stat without a growth entry has base 0, so it comes out as 0 at any level.
        default: return {};
    }
}

/// Attack has a level of its own, where the row gives one.
std::int64_t PickLevel(STAT stat, std::int64_t level, std::int64_t attackLevel) {
    // An attack level of 0 means that none is given, and the common level is used.
    return stat == STAT::ATTACK && attackLevel > 0 ? attackLevel : level;
}

std::int64_t DungeonMinionLevel(STAT stat, const Tables::Dungeon& dungeon) {
    const std::int64_t steps = MonsterManager::Instance ? MonsterManager::Instance->offset : 0;
    if (stat == STAT::ATTACK && dungeon.MonsterAtkLv > 0) {
        // With attack level 10, an increase of 2 and an offset of 3, the result is 16. Saturating
        // arithmetic holds large offsets at the limit instead of wrapping.
        return SaturatingAdd(dungeon.MonsterAtkLv, SaturatingMul(dungeon.MonsterAtkLvIncrease, steps));
    }
    return SaturatingAdd(dungeon.MonsterLv, SaturatingMul(dungeon.MonsterLvIncrease, steps));
}

float StageBossHealthFactor() {
    const Tables::Stage* stage = BattleState::Stage();
    const bool isBossStage = stage && stage->Stage_Type == ToInt(STAGE_TYPE::BOSS);
    // On a stage that is not a boss stage, a boss with 1000 health is left with about 350.
    return isBossStage ? MonsterControl::NORMAL_BOSS_HP_MULT : kPlainBossHpShare;
}

}  // namespace

double MonsterControl::ClampStat(double v) {
    // NaN fails the comparison and becomes 0, as negative values do.
    return v > 0 ? std::min(v, kMaxStat) : 0;
}

// Level 0 leaves the base stat without growth. That is the result for other object types, and when
// neither a normal stage nor a dungeon applies.
std::int64_t MonsterControl::GrowthLevel(STAT stat) const {
    if (!IsMonsterObjType()) return 0;
    const bool isBoss = ObjectType == OBJ_TYPE::BOSS;

    const Tables::Stage* stage = BattleState::Stage();
    if (stage && BattleState::Mode() == GAME_MODE::NORMAL) {
        return isBoss ? PickLevel(stat, stage->BossLv, stage->BossAtkLv)
                      : PickLevel(stat, stage->MonsterLv, stage->MonsterAtkLv);
    }
    const Tables::Dungeon* dungeon = GameManager::Instance ? GameManager::Instance->CurrentDungeonTb : nullptr;
    if (!dungeon) return 0;
    return isBoss ? PickLevel(stat, dungeon->BossLv, dungeon->BossAtkLv) : DungeonMinionLevel(stat, *dungeon);
}

float MonsterControl::GetStat(STAT stat) {
    // A value from the tower is final: no growth, boss share or world multiplier is added to it.
    if (double value = 0; InfiniteTower::Active() && InfiniteTower::TryMonsterStat(this, stat, value)) {
        return static_cast<float>(value);
    }
    if (!Stat) return 0;
    const bool hasEliteGrowth = Stat->MonsterType == kTypeWithEliteGrowth && ObjectType == OBJ_TYPE::ELITE;
    // An elite of type 6 reads growth row 7, while other monsters read the row of their own type.
    const auto* increase = Tables::MonsterIncrease::Get(Stat->MonsterType + (hasEliteGrowth ? 1 : 0));
    if (!increase) return 0;

    const Growth growth = GrowthOf(stat, *Stat, *increase);
    // The percent is per level. A base of 200 with 5 percent at level 10 has a gain of 0.5 and
    // ends at 300.
    const float gain = growth.percent * static_cast<float>(GrowthLevel(stat)) * 0.01f;
    auto value = static_cast<float>(ClampStat(growth.base + growth.base * gain));

    const bool isBoss = ObjectType == OBJ_TYPE::BOSS;
    if (stat == STAT::HP) {
        const bool isStageBoss = isBoss && BattleState::Mode() == GAME_MODE::NORMAL;
        // Health returns here, so the multipliers below never touch it.
        return isStageBoss ? static_cast<float>(ClampStat(value * StageBossHealthFactor())) : value;
    }
    if (stat == STAT::ATTACK && World7Rules::InWorld7Now()) {
        value = static_cast<float>(ClampStat(World7Rules::AttackMul(BattleState::Stage(), isBoss, this) * value));
    }
    // Applies to a boss's other stats, and for attack it comes on top of the world multiplier.
    return isBoss ? value * CrystalBossPhaseControl::StatMulOf(this) : value;
}

}  // namespace vorlane
