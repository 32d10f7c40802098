#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The profile of a ranked player.
class UIRankerInfo : public UIPopup {
public:
    static inline Ref<UIRankerInfo> Instance;
};

}  // namespace vorlane
