#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The leaderboards.
class UIRanking : public UIPopup {
public:
    static inline Ref<UIRanking> Instance;
};

}  // namespace vorlane
