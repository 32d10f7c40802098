#pragma once

#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// Owns the pooled actors and effects.
class PoolManager : public SingletonGameObject<PoolManager> {
public:
    void ResetBossGenEffect();
};

}  // namespace vorlane
