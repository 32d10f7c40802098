#pragma once

namespace vorlane {

/// The list of running growth packs.
class UIGrowthPackList {
public:
    /// Opens or refreshes the list while a growth pack runs; whether it is open.
    static bool Show();
};

}  // namespace vorlane
