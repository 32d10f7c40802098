#pragma once

#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// The event in which monsters drop rift shards.
class CrystalShardManager : public SingletonGameObject<CrystalShardManager> {
public:
    bool IsDisplayActive() const;

    static constexpr int MATERIAL_KEY = 2400;

    // Each gives the amount, which is 0 outside the event.
    int RestRewardPreview(int totalMin);
    int GrantRestReward(int totalMin);
    int GrantQuickReward();
};

}  // namespace vorlane
