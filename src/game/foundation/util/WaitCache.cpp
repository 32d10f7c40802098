/*
 * Rounds a wait to whole steps: 0.12 s is 2.4 steps, so it becomes 0.10 s.
 */
#include "game/foundation/util/WaitCache.h"

#include <algorithm>

#include "base/Numbers.h"

namespace vorlane {

Wait WaitCache::Get(float seconds) {
    const int steps = RoundToInt(std::max(seconds, 0.0F) / QUANT);
    return Seconds(static_cast<float>(steps) * QUANT);
}

}  // namespace vorlane
