// Neutral bodies of classes that are declared but not built yet.

namespace vorlane {}  // namespace vorlane

#include "game/stats/power/PowerV2.h"

namespace vorlane {

int PowerV2::UnitExp() {
    return 0;
}

std::int64_t PowerV2::OfficialTeam(std::int64_t legacy) {
    return legacy;
}

std::int64_t PowerV2::SatAdd(std::int64_t a, std::int64_t b) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    return a > 0 && b > kMax - a ? kMax : a + b;
}

void PowerV2::ApplyFromCombat(const Json& map) {}

}  // namespace vorlane

#include "game/stats/power/PowerV2.h"

namespace vorlane {

void PowerV2::SampleBuffs() {}

}  // namespace vorlane
