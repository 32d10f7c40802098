#pragma once

#include "base/RunState.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// The event in which monsters drop shells.
class ShellEventManager : public SingletonGameObject<ShellEventManager> {
public:
    int ShellCount() const;
    bool IsDisplayActive() const;
    std::string IconName() const;

    static inline int MATERIAL_KEY = 2500;
    static inline const bool kKept = RunState::Keep(MATERIAL_KEY);

    // Each gives the amount, which is 0 outside the event.
    int RestRewardPreview(int totalMin);
    int GrantRestReward(int totalMin);
    int GrantQuickReward();
    int QuickRewardPreview();
};

}  // namespace vorlane
