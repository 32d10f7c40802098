#pragma once

#include <vector>

#include "base/OrderedMap.h"

namespace vorlane {

/// The event that multiplies dungeon coins.
class CoinBoost {
public:
    /// The counts of a drop group, with that of the coin box raised.
    static std::vector<int> BoxCounts(const std::vector<int>& itemKeys, const std::vector<int>& counts);

    static int ArenaCoin(bool isWin, int baseAmount);
    /// Raises the coin boxes among the drops of a rest that overlapped the event.
    static void RestBoxes(OrderedMap<int, int>& drops, int totalMin);
};

}  // namespace vorlane
