/*
 * Gathers distinct spawn groups and bosses from the time-attack dungeons, then maps a floor onto
 * each list by remainder, so floors past the end of a list start it over.
 */
#include "game/modes/tower/InfiniteTowerSpawnTable.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "game/foundation/records/CombatEnums.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"

namespace vorlane {
namespace {

bool AllMonstersExist(const Tables::StageSpawn& group) {
    // all_of is true for an empty list, so a group without monsters has to be turned down here.
    if (group.MonsterIndex.empty()) return false;
    return std::ranges::all_of(group.MonsterIndex, [](int key) { return Tables::Monster::Get(key) != nullptr; });
}

}  // namespace

bool InfiniteTowerSpawnTable::Ensure() {
    if (!_groups.empty() && !_bosses.empty()) return true;
    _groups.clear();
    _bosses.clear();
    std::unordered_set<int> seen;

    for (const Tables::Dungeon& row : Tables::Dungeon::data()) {
        if (row.Type != static_cast<int>(GAME_MODE::TIME_ATTACK)) continue;
        if (row.BossIndex != 0 && Tables::Monster::Get(row.BossIndex) &&
            std::ranges::find(_bosses, row.BossIndex) == _bosses.end()) {
            _bosses.push_back(row.BossIndex);
        }
        for (const int key : row.SpawnGroup) {
            // A key is marked as seen before its group is checked, so a rejected group is not
            // looked up again in this build.
            if (key == 0 || !seen.insert(key).second) continue;
            const Tables::StageSpawn* group = Tables::StageSpawn::Get(key);
            if (group && AllMonstersExist(*group)) _groups.push_back(group);
        }
    }
    return !_groups.empty() && !_bosses.empty();
}

const Tables::StageSpawn* InfiniteTowerSpawnTable::GroupOf(int floor) {
    if (_groups.empty()) return nullptr;
    return _groups[static_cast<std::size_t>(std::abs(floor - 1)) % _groups.size()];
}

int InfiniteTowerSpawnTable::BossOf(int floor) {
    if (_bosses.empty()) return 0;
    // Ten floors share an index: with 3 bosses, floors 10 to 19 take entry 1 and floor 30 wraps to
    // entry 0.
    return _bosses[static_cast<std::size_t>(std::abs(floor / 10)) % _bosses.size()];
}

}  // namespace vorlane
