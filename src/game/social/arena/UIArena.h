#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The arena.
class UIArena : public UIPopup {
public:
    static inline Ref<UIArena> Instance;
    int currentSeasonNum = 0;
};

}  // namespace vorlane
