#pragma once

#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// The event in which monsters drop rift shards.
class CrystalShardManager : public SingletonGameObject<CrystalShardManager> {
public:
    bool IsDisplayActive() const;
};

}  // namespace vorlane
