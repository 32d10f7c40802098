#pragma once

namespace vorlane {

/// The rules of the infinite tower.
class InfiniteTower {
public:
    /// Whether a run is in progress.
    static bool Active();
};

}  // namespace vorlane
