#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The dungeon lobby.
class UIDungeon : public UIPopup {
public:
    static inline Ref<UIDungeon> Instance;
};

}  // namespace vorlane
