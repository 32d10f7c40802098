#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The stat upgrade window.
class UIUpgrade : public UIPopup {
public:
    static inline Ref<UIUpgrade> Instance;

    void CheckUpgradeAbleInChild();

    /// Fills every row anew at the chosen step, and checks which can be bought.
    void RefreshOpenUpgradeUi();
};

}  // namespace vorlane
