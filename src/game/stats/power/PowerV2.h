#pragma once

#include <cstdint>

namespace vorlane {

class Json;

/// The combat power model.
class PowerV2 {
public:
    /// Shown powers are scaled by ten to this power.
    static int UnitExp();

    /// The team power to show and store, given the sum of the actors.
    static std::int64_t OfficialTeam(std::int64_t legacy);

    static std::int64_t SatAdd(std::int64_t a, std::int64_t b);

    /// Takes the whole balance document; null when it is absent.
    static void ApplyFromCombat(const Json& map);
    static void SampleBuffs();
};

}  // namespace vorlane
