// Where the player stands in the stage sequence. A key is group * 10000 + 100 + index, with group = world * 100 +
// chapter.

#include <algorithm>

#include "base/Numbers.h"
#include "game/actions/NetworkManager.h"
#include "game/content/stages/UIWorldMapRenewal.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/StageTables.h"

namespace vorlane {

namespace {

constexpr int kKeysPerWorld = 1'000'000;
constexpr int kKeysPerGroup = 10'000;
// Example: 4020105 is world 4, group 402, index 5.
constexpr int kIndexOffset = 100;

int WorldOf(int key) {
    return key / kKeysPerWorld;
}

int GroupOf(int key) {
    return key / kKeysPerGroup;
}

int IndexInGroup(int key) {
    return key % kKeysPerGroup - kIndexOffset;
}

/// The largest index that a since shortened world once had; 0 for the other worlds.
int LegacyMaxZone(int world) {
    switch (world) {
        case 4: return 1000;
        case 5: return 2000;
        default: return 0;
    }
}

/// The index that lies as far into today's group as `oldIndex` did into the old one.
int RescaledIndex(int world, int oldIndex, int lastIndex) {
    const int oldLastIndex = LegacyMaxZone(world);
    if (oldLastIndex == 0) return lastIndex;
    // Integer division rounds down: index 500 of 1000 in a group that now ends at 50 gives 25. A
    // small index can give 0, which the caller clamps.
    if (world == 4) return oldIndex * lastIndex / oldLastIndex;

    // Counting from 0 maps both ends exactly, 1 to 1 and 2000 to lastIndex. With lastIndex 100,
    // index 1000 gives 49.47, rounded to 49, plus 1 is 50.
    const float scaled = static_cast<float>((oldIndex - 1) * (lastIndex - 1)) / static_cast<float>(oldLastIndex - 1);
    return RoundToInt(scaled) + 1;
}

/// The largest stage key that is not above `key`; 0 when there is none.
int LastStageUpTo(int key) {
    int best = 0;
    // Scans the whole table, so it does not rely on the row order.
    for (const Tables::Stage& stage : Tables::Stage::data()) {
        if (stage.key <= key) best = std::max(best, stage.key);
    }
    return best;
}

// Starts inverted, so a group without stages keeps last at 0, which callers must test before
// clamping.
struct IndexRange {
    int first = kKeysPerGroup;
    int last = 0;
};

IndexRange IndicesOfGroup(int group) {
    IndexRange range;
    for (const Tables::Stage& stage : Tables::Stage::data()) {
        if (GroupOf(stage.key) != group) continue;
        range.first = std::min(range.first, IndexInGroup(stage.key));
        range.last = std::max(range.last, IndexInGroup(stage.key));
    }
    return range;
}

}  // namespace

void AccountManager::SetBestStage(int stageKey) {
    bestStage = stageKey;
    NetworkManager::Instance()->RenewalScore(EnumName(RANKING_TYPE::STAGE), stageKey, {});
}

// Keys that are in the table come back unchanged, so migrating twice is harmless.
int AccountManager::MigrateStageKey(int key) {
    auto& stages = Tables::Stage::data();
    if (key <= 0 || stages.empty() || stages.contains(key)) return key;

    const IndexRange group = IndicesOfGroup(GroupOf(key));
    // The whole group is gone: fall back to the nearest earlier stage, or to the table's first
    // when the key lies before them all.
    if (group.last <= 0) {
        const int earlier = LastStageUpTo(key);
        return earlier != 0 ? earlier : stages.at(0).key;
    }

    const int oldIndex = IndexInGroup(key);
    const int wanted = oldIndex > group.last ? RescaledIndex(WorldOf(key), oldIndex, group.last) : oldIndex;
    // Indices may have gaps, so the clamped key is lowered to a real stage. As the group's first
    // stage exists, the result stays inside the group.
    return LastStageUpTo(key - oldIndex + std::clamp(wanted, group.first, group.last));
}

int AccountManager::MigrateWorld4Key(int key) {
    return WorldOf(key) == 4 ? MigrateStageKey(key) : key;
}

// An unknown bestStage restarts at the first stage, whereas GetNextStageOf hands an unknown key
// back.
int AccountManager::GetNextStage() const {
    auto& stages = Tables::Stage::data();
    if (!stages.empty() && !stages.contains(bestStage)) return stages.at(0).key;
    return GetNextStageOf(bestStage);
}

int AccountManager::GetNextStageOf(int key) {
    auto& stages = Tables::Stage::data();
    const int position = stages.IndexOf(key);
    if (position < 0 || position + 1 == std::ssize(stages)) return key;

    const int next = stages.at(position + 1).key;
    // Getting the same key back means there is no next stage, either at the table's end or because
    // the next world is not open yet.
    return WorldOf(next) > UIWorldMapRenewal::OpenWorldCount() ? key : next;
}

// Steps back from GameStage, not bestStage. The first stage is its own predecessor, and an unknown
// one yields the table's last.
int AccountManager::GetPrevStage() const {
    auto& stages = Tables::Stage::data();
    if (stages.empty()) return GameStage;

    const int position = stages.IndexOf(GameStage);
    if (position < 0) return stages.at(stages.size() - 1).key;
    return stages.at(std::max(position - 1, 0)).key;
}

}  // namespace vorlane
