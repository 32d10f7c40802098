#pragma once

#include <cstdint>

#include "base/OrderedMap.h"
#include "engine/Ref.h"
#include "game/battle/actors/ActorEnums.h"

namespace vorlane {

class Grid;
class RandomStream;

namespace Tables {
struct Stage;
}

/// Samples the pace of the player's kills on the stage field, and rolls the drops of a rest from it.
class RestDropReward {
public:
    static constexpr const char* K_M = "RestDrop_MonPerMin";
    static constexpr const char* K_E = "RestDrop_ElitePerMin";
    static constexpr const char* K_B = "RestDrop_BossPerMin";
    static constexpr const char* K_SEC = "RestDrop_SampleSec";

    /// A longer pause between two kills counts as this long.
    static constexpr double GAP_CLIP_SEC = 10;
    static constexpr int BLOCK_MIN = 10;
    // The share of the sampled kills that a rest is worth.
    static constexpr float ITEM_RATE_BASE = 0.1f;
    static constexpr float ITEM_RATE_DOUBLE = 0.2f;

    static void AddKill(OBJ_TYPE type);
    static bool HasSample();
    static float ItemRate(bool doubled) { return doubled ? ITEM_RATE_DOUBLE : ITEM_RATE_BASE; }

    /// Adds the drops of a rest to a reward map, and tells whether there are any.
    /// The same arguments give the same drops until ClearCache, so that a claim pays what the preview showed.
    static bool AddTo(OrderedMap<int, int>& dic, int totalMin, const Tables::Stage* stage, float ratio);
    static void ClearCache();

    /// How many of `n` trials succeed, at a cost that does not grow with `n`.
    static std::int64_t Binomial(RandomStream& dice, std::int64_t n, double p);
    /// Lays the popup's reward row out at full size; in its scroll view, a row of more than `cellsAtFullSize` starts at
    /// its first cell, and a shorter one is centred.
    static void FitGrid(Ref<Grid> grid, int cellsAtFullSize = 10);
};

}  // namespace vorlane
