#pragma once

#include "game/content/crafting/UIManufacturingBase.h"

namespace vorlane {

namespace Tables {
struct ProductionItem;
}

/// The crafting panel of relics.
class UIRelicManufacturing : public UIManufacturingBase {
public:
    static inline Ref<UIRelicManufacturing> Instance;

    /// Rewrites the success chance of the selected recipe.
    void RefreshRateText();

    /// Shows that a batch made nothing. @param recipe null for the selected one.
    void FailManufacturingRelic(bool offerAd, const Tables::ProductionItem* recipe);
    void SetManufacturingInfo(const Tables::ProductionItem* recipe);
    /// Whether a relic can be crafted once now.
    bool CheckRelicInfoNoti();

    const Tables::ProductionItem* targetProductionItemTb = nullptr;
    bool isManufacturing = false;
};

}  // namespace vorlane
