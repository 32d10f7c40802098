#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The boss challenges.
class UIBoss : public UIPopup {
public:
    static inline Ref<UIBoss> Instance;
};

}  // namespace vorlane
