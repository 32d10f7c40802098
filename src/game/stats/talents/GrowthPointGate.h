#pragma once

namespace vorlane {

/// The remote switch of the talent trees.
class GrowthPointGate {
public:
    static void Refresh();
};

}  // namespace vorlane
