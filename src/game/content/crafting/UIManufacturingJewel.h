#pragma once

#include "base/RunState.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

/// The crafting panel of jewels, mana stones, runes and gems.
class UIManufacturingJewel : public UIPopup {
public:
    static inline Ref<UIManufacturingJewel> Instance;

    /// Rewrites the success chance of the selected recipe.
    void RefreshRateText();

    // Recompute the badges of what can be crafted: on the tabs, and on the menu.
    void CheckNotiImg();
    void MainMenuNotiImg();
    static inline int LastTopTab = 0;
    static inline const bool kKept = RunState::Keep(LastTopTab);

    /// Has the crafting badges worked out again.
    static void RequestNotiRecheck();
};

}  // namespace vorlane
