#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arcade/ShopTuning.h"
#include "base/Json.h"

namespace vorlane {

/// `config/hellMarketRewards`: the market games' rewards, kept as the tree and read by path when a reward is asked
/// for. The game's path reads and the console's check walk it through these.
struct MarketRewardsTree {
    static constexpr double kGoldMulMax = 100;
    static constexpr std::int64_t kCompleteDiaMax = 1'000'000;
    static constexpr int kBoxSlots = 12;
    static constexpr int kLastGoodsKey = 99;

    /// A map's member, or a list's item at that number; null otherwise, and for a null value.
    static const Json* Child(const Json* node, std::string_view name);
    /// A whole number (or its text) at `field` of `node`; false, with 0, where there is none.
    static bool TryLong(const Json* node, std::string_view field, std::int64_t& value);
    static bool TryDouble(const Json* node, std::string_view field, double& value);
};

/// What of the tree the game would read other than written, named by where it is ("roulette/slots/3/qty: ..."): a
/// number it cannot read, a reward that falls back to the table's row, a switch in neither spelling. Keys of items
/// are checked against `known` where given (the game passes its tables; the console takes every key of 1 or more).
void CheckHellMarketRewards(const Json& value, std::vector<std::string>* problems, const KnownKey& known = {});

}  // namespace vorlane
