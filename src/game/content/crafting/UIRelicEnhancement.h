#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// Enhances relics.
class UIRelicEnhancement : public UIPopup {
public:
    static inline Ref<UIRelicEnhancement> Instance;
};

}  // namespace vorlane
