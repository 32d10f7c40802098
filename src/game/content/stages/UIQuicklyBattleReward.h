#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// Pays a stretch of battle at once.
class UIQuicklyBattleReward : public UIPopup {
public:
    static inline Ref<UIQuicklyBattleReward> Instance;
};

}  // namespace vorlane
