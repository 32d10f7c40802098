#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/RunState.h"
#include "game/modes/rift/CrystalManager.h"

namespace vorlane {

namespace Tables {
struct Dungeon;
}

/// Which boss each tab of the rift fights, the dungeon rows of a rift battle, the stage floors and the boss attack
/// that a rift stage aims at.
class CrystalBossRotation {
public:
    static constexpr int WEEKDAY_TABS = 5;
    static constexpr int WEEKEND_TAB = 5;
    static constexpr int TAB_COUNT = 6;
    static constexpr int FLOORS = 3;
    static constexpr int BOSS_FLOOR_DEFAULT = 1;
    static constexpr int CHALLENGE_BASE = 5000;
    static constexpr int CRYSTAL_BOSS_BASE = 9100;
    static constexpr int ATK_WORLD_LO = 1;

    static int TodayTab(CrystalManager::Phase phase);
    static int DowOfTab(int tab);
    static int ChallengeTabOf(int tab);
    static int BossFloorOf(int tab);
    static const Tables::Dungeon* ChallengeRow(int tab, int floor);
    /// A copy dressed as the tab's boss, the base row itself when there is no boss row, or null without a base row.
    static std::shared_ptr<Tables::Dungeon> BattleRow(bool personal, int tab, int stage);
    static int FloorOfStage(int stage);
    static void StageRange(int floor, int& lo, int& hi);
    static double StageAttackTarget(int stage);
    static std::int64_t AttackLvFor(const Tables::Dungeon* row, int stage);
    static int LastChapterOf(int difficulty);
    static double StageBossAttack(int difficulty, int chapter, bool last);
    static std::string TabName(int tab);
    static std::string Msg(std::string_view ko, std::string_view en);

private:
    /// The attack target of rift stages 1 to 10, made on first use: a first call before the stage table is loaded
    /// leaves them at 0.
    static inline std::optional<std::array<double, CrystalManager::MAX_STAGE>> _atkTargets;
    static inline const bool kKept = RunState::Keep(_atkTargets);
};

}  // namespace vorlane
