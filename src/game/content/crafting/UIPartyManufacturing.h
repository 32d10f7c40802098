#pragma once

#include "game/content/crafting/UIManufacturingBase.h"

namespace vorlane {

/// The crafting panel of companions and skills, shown over the jewel crafting panel.
class UIPartyManufacturing : public UIManufacturingBase {
public:
    using MODE = UIManufacturingBase::PartyMode;

    static inline Ref<UIPartyManufacturing> Instance;

    /// Rewrites the success chance of the selected recipe.
    void RefreshRateText();

    static bool IsPanelVisible();
    /// Whether a recipe of that classification can be crafted once now.
    static bool HasCraftableNoti(int classification);
    void ShowPanel(MODE mode);
    void HidePanel();
    /// Shown, or to be shown again when the jewel crafting panel reopens.
    bool PanelOn() const;
    void SetManufacturingInfo(const Tables::ProductionItem* recipe);

    const Tables::ProductionItem* targetProductionItemTb = nullptr;
    MODE mode = MODE::COLLEAGUE;
    bool isManufacturing = false;
};

}  // namespace vorlane
