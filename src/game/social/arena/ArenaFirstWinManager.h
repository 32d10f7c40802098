#pragma once

#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// The reward of each day's first arena win.
class ArenaFirstWinManager : public SingletonGameObject<ArenaFirstWinManager> {
public:
    static bool TryGrant();
};

}  // namespace vorlane
