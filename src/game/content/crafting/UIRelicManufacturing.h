#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

namespace Tables {
struct ProductionItem;
}

/// The crafting panel of relics.
class UIRelicManufacturing : public UIPopup {
public:
    static inline Ref<UIRelicManufacturing> Instance;

    /// Rewrites the success chance of the selected recipe.
    void RefreshRateText();

    /// Shows that a batch made nothing. @param recipe null for the selected one.
    void FailManufacturingRelic(bool offerAd, const Tables::ProductionItem* recipe);
};

}  // namespace vorlane
