#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The crafting panel of relics.
class UIRelicManufacturing : public UIPopup {
public:
    static inline Ref<UIRelicManufacturing> Instance;

    /// Rewrites the success chance of the selected recipe.
    void RefreshRateText();
};

}  // namespace vorlane
