#pragma once

namespace vorlane {

/// The reward of each day's first arena win.
class ArenaFirstWinManager {
public:
    static bool TryGrant();
};

}  // namespace vorlane
