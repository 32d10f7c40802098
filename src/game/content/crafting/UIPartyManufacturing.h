#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The crafting panel of companions and skills.
class UIPartyManufacturing : public UIPopup {
public:
    static inline Ref<UIPartyManufacturing> Instance;

    /// Rewrites the success chance of the selected recipe.
    void RefreshRateText();
};

}  // namespace vorlane
