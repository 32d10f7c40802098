/*
 * Turns a rift tab into the dungeon row of its boss, and a rift stage into the boss attack it aims
 * at. A tab is read as a weekday, whose remote settings name a boss slot and a floor; in the
 * weekly cycle the slot comes from the tab or the week number instead. BattleRow lays the row
 * found that way over the personal or raid base row. AttackLvFor runs the formula of
 * StageBossAttack backwards, from a wanted attack to a level.
 */
#include "game/modes/rift/CrystalBossRotation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/Numbers.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalRemoteConfig.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

// A percentage per level, multiplied by 0.01 where it is used; kFallbackAttackRate is already a
// fraction, so the two are not interchangeable.
constexpr float kDefaultAttackIncrease = 20;
constexpr double kFallbackAttackRate = 0.195;

/// A table row handed out as if it were a copy; rows live as long as the process.
std::shared_ptr<Tables::Dungeon> Borrowed(Tables::Dungeon* row) {
    return std::shared_ptr<Tables::Dungeon>(row, [](Tables::Dungeon*) {});
}

}  // namespace

int CrystalBossRotation::TodayTab(CrystalManager::Phase /*phase*/) {
    if (CrystalCycle::Weekly) return CrystalCycle::WeekBossTab();
    // Days count from Monday as 0, so Saturday (5) and Sunday (6) both land on the weekend tab.
    return std::min(CrystalRemoteConfig::TodayDow(), WEEKEND_TAB);
}

// The weekend tab stands for two days: it reads Sunday's settings on a Sunday and Saturday's on
// any other day, so a look at it on a Wednesday shows Saturday's boss.
int CrystalBossRotation::DowOfTab(int tab) {
    if (tab >= 0 && tab < WEEKDAY_TABS) return tab;
    return CrystalRemoteConfig::TodayDow() == 6 ? 6 : 5;
}

int CrystalBossRotation::ChallengeTabOf(int tab) {
    if (CrystalCycle::Weekly) return tab >= 0 && tab < WEEKDAY_TABS ? tab : CrystalCycle::WeekBossTab();
    const int assigned = CrystalRemoteConfig::DayOf(DowOfTab(tab)).tab;
    // The configured slot wins when it lies in 0 to 4. Otherwise a weekday tab uses its own
    // number, and the weekend tab takes the day number modulo 5: day 20003 gives slot 3.
    if (assigned >= 0 && assigned < CrystalCycle::BOSS_COUNT) return assigned;
    if (tab >= 0 && tab < WEEKDAY_TABS) return tab;
    const std::int64_t day = CrystalCycle::DayN(static_cast<std::int64_t>(CrystalCycle::NowMs()));
    return static_cast<int>(FloorMod(day, std::int64_t{CrystalCycle::BOSS_COUNT}));
}

int CrystalBossRotation::BossFloorOf(int tab) {
    const int floor = CrystalRemoteConfig::DayOf(DowOfTab(tab)).floor;
    return floor >= 1 && floor <= FLOORS ? floor : BOSS_FLOOR_DEFAULT;
}

const Tables::Dungeon* CrystalBossRotation::ChallengeRow(int tab, int /*floor*/) {
    const int t = ChallengeTabOf(tab);
    // A dedicated rift boss row comes before the challenge row. Slot 2 tries 9103 first, then 5201
    // when the floor is 1.
    if (const auto* row = Tables::Dungeon::Get(CRYSTAL_BOSS_BASE + 1 + t)) return row;
    return Tables::Dungeon::Get(CHALLENGE_BASE + 100 * t + BossFloorOf(tab));
}

std::shared_ptr<Tables::Dungeon> CrystalBossRotation::BattleRow(bool personal, int tab, int /*stage*/) {
    Tables::Dungeon* base =
        Tables::Dungeon::Get(personal ? CrystalManager::DUNGEON_PERSONAL : CrystalManager::DUNGEON_RAID);
    if (base == nullptr) return nullptr;
    const Tables::Dungeon* boss = ChallengeRow(tab, BossFloorOf(tab));
    // Here the caller gets the table's own row, so a write through it would reach every other
    // reader of that row.
    if (boss == nullptr) return Borrowed(base);
    std::shared_ptr<Tables::Dungeon> row = base->CrystalCloneWithBoss(boss);
    const CrystalRemoteConfig::Day& day = CrystalRemoteConfig::DayOf(DowOfTab(tab));
    // One positive level is enough for this step, and both are passed on, even if the other is 0.
    if (day.bossLv > 0 || day.bossAtkLv > 0) return row->CrystalWithBossLv(day.bossLv, day.bossAtkLv);
    return row;
}

int CrystalBossRotation::FloorOfStage(int stage) {
    if (stage <= CrystalRemoteConfig::FloorMax1) return 1;
    return stage <= CrystalRemoteConfig::FloorMax2 ? 2 : 3;
}

// The inverse of FloorOfStage, with both ends included. With limits of 4 and 7, floor 2 covers
// stages 5 to 7 and floor 3 starts at 8; the two methods must change together.
void CrystalBossRotation::StageRange(int floor, int& lo, int& hi) {
    if (floor < 2) {
        lo = 1;
        hi = CrystalRemoteConfig::FloorMax1;
    } else if (floor == 2) {
        lo = CrystalRemoteConfig::FloorMax1 + 1;
        hi = CrystalRemoteConfig::FloorMax2;
    } else {
        lo = CrystalRemoteConfig::FloorMax2 + 1;
        hi = CrystalManager::MAX_STAGE;
    }
}

int CrystalBossRotation::LastChapterOf(int difficulty) {
    int last = 0;
    for (const auto& stage : Tables::Stage::data()) {
        if (stage.Dfficulty == difficulty) last = std::max(last, stage.Chapter);
    }
    return last;
}

double CrystalBossRotation::StageBossAttack(int difficulty, int chapter, bool /*last*/) {
    std::vector<const Tables::Stage*> rows;
    for (const auto& stage : Tables::Stage::data()) {
        if (stage.Dfficulty == difficulty && stage.Chapter == chapter) rows.push_back(&stage);
    }
    if (rows.empty()) return 0;
    // The last row is the chapter's highest zone; among equal zones the stable sort keeps table
    // order, so the later row wins.
    std::ranges::stable_sort(rows, {}, &Tables::Stage::Zone);
    const Tables::Stage* stage = rows.back();
    const Tables::Monster* boss = Tables::Monster::Get(stage->BossIndex);
    if (boss == nullptr) return 0;
    const double level = static_cast<double>(stage->BossAtkLv < 1 ? stage->BossLv : stage->BossAtkLv);
    const auto* increase = Tables::MonsterIncrease::Get(boss->MonsterType);
    const double rate = increase != nullptr ? increase->AttackIncrease : kDefaultAttackIncrease;
    // With a rate of 20, level 50 and a base attack of 1000 this is (10 + 1) * 1000 = 11000.
    return (rate * level * 0.01 + 1) * boss->Attack;
}

double CrystalBossRotation::StageAttackTarget(int stage) {
    auto& targets = _atkTargets;
    if (!targets) {
        const double reference = StageBossAttack(ATK_WORLD_LO, LastChapterOf(ATK_WORLD_LO), true);
        targets.emplace();
        // Every stage starts from the same reference, the boss attack of the last chapter in
        // difficulty ATK_WORLD_LO. Differences between stages come only from the multiplier below.
        targets->fill(reference > 0 ? reference : 0);
    }
    const double v = CrystalRemoteConfig::StageVal(CrystalRemoteConfig::StageAtkMul, stage);
    if (v > 0 && (*targets)[0] > 0) return v * (*targets)[0];
    return (*targets)[Clamp(stage, 1, CrystalManager::MAX_STAGE) - 1];
}

std::int64_t CrystalBossRotation::AttackLvFor(const Tables::Dungeon* row, int stage) {
    if (row == nullptr) return 0;
    const double target = StageAttackTarget(stage);
    // Written as a negation so that a NaN target is turned away along with zero and negative ones.
    if (!(target > 0)) return 0;
    const Tables::Monster* boss = Tables::Monster::Get(row->BossIndex);
    if (boss == nullptr || boss->Attack <= 0) return 0;
    const auto* increase = Tables::MonsterIncrease::Get(boss->MonsterType);
    const double rate =
        increase != nullptr && increase->AttackIncrease > 0 ? increase->AttackIncrease * 0.01 : kFallbackAttackRate;
    // For a target of 11000, a base attack of 1000 and a rate of 0.2 this gives (11 - 1) / 0.2 =
    // 50. A derived level is at least 1, so 0 keeps its meaning of no level found.
    return std::max<std::int64_t>(1, RoundToInt64((target / boss->Attack - 1) / rate));
}

std::string CrystalBossRotation::TabName(int tab) {
    // Weekly tabs carry the boss's name, since they no longer stand for days; a missing row or an
    // empty text falls through to the day names.
    if (CrystalCycle::Weekly && tab >= 0 && tab < WEEKDAY_TABS && UiManager::Instance) {
        if (const Tables::Dungeon* row = ChallengeRow(tab, BossFloorOf(tab))) {
            std::string name = UiManager::GetText(row->DungeonName);
            if (!name.empty()) return name;
        }
    }
    switch (tab) {
        case 0: return UiText::Get("UiMsg_Crystal_110", "월요일", "Mon");
        case 1: return UiText::Get("UiMsg_Crystal_111", "화요일", "Tue");
        case 2: return UiText::Get("UiMsg_Crystal_112", "수요일", "Wed");
        case 3: return UiText::Get("UiMsg_Crystal_113", "목요일", "Thu");
        case 4: return UiText::Get("UiMsg_Crystal_114", "금요일", "Fri");
        default: return UiText::Get("UiMsg_Crystal_115", "토·일", "Weekend");
    }
}

std::string CrystalBossRotation::Msg(std::string_view ko, std::string_view en) {
    return std::string(Utility::Language() == SystemLanguage::Korean ? ko : en);
}

}  // namespace vorlane
