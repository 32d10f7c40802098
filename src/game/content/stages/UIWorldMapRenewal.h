#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The world map.
class UIWorldMapRenewal : public UIPopup {
public:
    static inline Ref<UIWorldMapRenewal> Instance;

    static constexpr int OPEN_WORLD_COUNT = 7;

    static int OpenWorldCount() { return OPEN_WORLD_COUNT; }

    static bool IsWorldLocked(int world) { return world > OPEN_WORLD_COUNT; }
};

}  // namespace vorlane
