#pragma once

#include <cstdint>

#include "game/foundation/records/GuideEnums.h"

namespace vorlane {

/// What the rest of the game tells the guide's mission, which lies above it in content/missions/ (GuideProgress.cpp
/// there gives the bodies). Each call does nothing while the mission's window is not there.
class GuideProgress {
public:
    static void Count(GUIDE_MISSION_TYPE type, int subType, std::int64_t count);
    static void MenuGridOpened();
    static void MenuGridClosed();
};

}  // namespace vorlane
