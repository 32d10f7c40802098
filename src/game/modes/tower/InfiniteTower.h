#pragma once

#include <cstdint>

namespace vorlane {

/// The rules of the infinite tower.
class InfiniteTower {
public:
    /// Whether a run is in progress.
    static bool Active();

    static double ApplyMonsterTakenD(double damage);
    static std::int64_t ApplyMonsterTaken(std::int64_t damage);

    static bool EnteringNow();
    static void OnCheckStageStep();
};

}  // namespace vorlane
