#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The result of a dungeon or boss fight.
class UIStageReward : public UIPopup {
public:
    static inline Ref<UIStageReward> Instance;
};

}  // namespace vorlane
